#pragma once

#include "SettingKey.h"

// The keys of an instance's own settings file that the foundation itself knows: the INI reader
// converts the form older files stored them in. BaseInstance registers them; everyone else
// names them through instances/InstanceSettingKeys.h.
namespace InstanceFileKeys {

// The ids of the instances linked to this one, a JSON array (older files: a list).
inline constexpr SettingKey<QString> linkedInstances{"linkedInstances", "[]"};

}  // namespace InstanceFileKeys
