#pragma once

#include "core/InstanceFileKeys.h"
#include "core/SettingKey.h"

// The keys of an instance's own settings file (instance.cfg) that every kind of instance has,
// in the order BaseInstance registers them, and the keys of the game's kind that the instance
// layer itself reads (the rest are in game/MinecraftSettingKeys.h). An instance also lays its
// own value over many global keys (core/GlobalSettingKeys.h) under the same id, each group of
// them switched on by an Override... key of its own.
namespace InstanceSettingKeys {

inline constexpr SettingKey<QString> name{"name", "Unnamed Instance"};
inline constexpr SettingKey<QString> iconKey{"iconKey", "default"};
inline constexpr SettingKey<QString> notes{"notes"};
// Milliseconds since the epoch.
inline constexpr SettingKey<qint64> lastLaunchTime{"lastLaunchTime", 0};
// Seconds.
inline constexpr SettingKey<qint64> totalTimePlayed{"totalTimePlayed", 0};
inline constexpr SettingKey<qint64> lastTimePlayed{"lastTimePlayed", 0};
using InstanceFileKeys::linkedInstances;
// The shortcuts made of the instance, a JSON array.
inline constexpr SettingKey<QString> shortcuts{"shortcuts"};
inline constexpr SettingKey<QString> uuid{"uuid"};

// Gates of the instance's own values of global keys: ShowGameTime and RecordGameTime; the
// commands; ShowConsole, AutoCloseConsole, ShowConsoleOnError and LogPrePostOutput.
inline constexpr SettingKey<bool> OverrideGameTime{"OverrideGameTime", false};
inline constexpr SettingKey<QString> InstanceType{"InstanceType"};
inline constexpr SettingKey<bool> OverrideCommands{"OverrideCommands", false, OlderIds("OverrideLaunchCmd")};
inline constexpr SettingKey<bool> OverrideConsole{"OverrideConsole", false};

// The pack the instance was installed from.
inline constexpr SettingKey<bool> ManagedPack{"ManagedPack", false};
inline constexpr SettingKey<QString> ManagedPackType{"ManagedPackType"};
inline constexpr SettingKey<QString> ManagedPackID{"ManagedPackID"};
inline constexpr SettingKey<QString> ManagedPackName{"ManagedPackName"};
inline constexpr SettingKey<QString> ManagedPackVersionID{"ManagedPackVersionID"};
inline constexpr SettingKey<QString> ManagedPackVersionName{"ManagedPackVersionName"};
inline constexpr SettingKey<QString> ManagedPackURL{"ManagedPackURL"};
inline constexpr SettingKey<QString> Profiler{"Profiler"};

// Registered by the game's kind (MinecraftInstance). The gates of the instance's own Java
// (JavaPath and IgnoreJavaCompatibility, and the facts of that Java), Java arguments, native
// library workarounds and environment; and whether the launcher chose the Java itself.
inline constexpr SettingKey<bool> OverrideJavaLocation{"OverrideJavaLocation", false};
inline constexpr SettingKey<bool> OverrideJavaArgs{"OverrideJavaArgs", false};
inline constexpr SettingKey<bool> AutomaticJava{"AutomaticJava", false};
inline constexpr SettingKey<bool> OverrideNativeWorkarounds{"OverrideNativeWorkarounds", false};
inline constexpr SettingKey<bool> OverrideEnv{"OverrideEnv", false};
// A gate of the Java that older instance files may still hold; nothing registers it.
inline constexpr SettingKey<bool> OverrideJava{"OverrideJava", SettingDefault::None};

}  // namespace InstanceSettingKeys
