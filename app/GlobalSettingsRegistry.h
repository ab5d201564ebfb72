#pragma once

class LogModel;
class SettingsObject;

// The launcher-wide configuration vocabulary: every global key with its default and the older
// names it still reads, registered in a fixed order. Some stored values are repaired on the
// way (the interface language, the paste service, the service address overrides), and the
// console limits are handed to the launcher's own log.
namespace GlobalSettingsRegistry {

// Call once, on a settings object that has no launcher keys registered yet.
void registerAll(SettingsObject &s, LogModel &launcherLog);

}  // namespace GlobalSettingsRegistry
