#pragma once

// How a launch signs in.
enum class LaunchMode : int { Normal = 0, Offline = 1 };
