#pragma once

#include "core/SettingKey.h"

// The global keys of the external tools, which each tool's factory (or the tool) registers.
namespace ToolSettingKeys {

inline constexpr SettingKey<QString> JProfilerPath{"JProfilerPath"};
inline constexpr SettingKey<int> JProfilerPort{"JProfilerPort", 42042};
// The VisualVM program found on the search path.
inline constexpr SettingKey<QString> JVisualVMPath{"JVisualVMPath", SettingDefault::AtRegistration};
inline constexpr SettingKey<QString> MCEditPath{"MCEditPath"};

}  // namespace ToolSettingKeys
