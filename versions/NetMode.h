#pragma once

namespace Net {

// Whether a load may ask the server (Online) or must make do with what is stored (Offline).
enum class Mode { Offline = 0, Online = 1 };

}  // namespace Net
