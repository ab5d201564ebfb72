#pragma once

#include "core/SettingKey.h"

// The keys of the game's kind of instance (MinecraftInstance) in its instance.cfg, beside those
// of every instance (instances/InstanceSettingKeys.h, which also holds the game's keys that the
// instance layer reads), in the order MinecraftInstance registers them.
namespace MinecraftSettingKeys {

// Gates of the instance's own values of global keys: LaunchMaximized, MinecraftWinWidth and
// MinecraftWinHeight; MinMemAlloc, MaxMemAlloc, PermGen and LowMemWarning; EnableFeralGamemode,
// EnableMangoHud, UseDiscreteGpu and UseZink; CloseAfterLaunch and QuitAfterGameStop; OnlineFixes.
inline constexpr SettingKey<bool> OverrideWindow{"OverrideWindow", false};
inline constexpr SettingKey<bool> OverrideMemory{"OverrideMemory", false};
inline constexpr SettingKey<bool> OverridePerformance{"OverridePerformance", false};
inline constexpr SettingKey<bool> OverrideMiscellaneous{"OverrideMiscellaneous", false};
inline constexpr SettingKey<bool> OverrideLegacySettings{"OverrideLegacySettings", false};

inline constexpr SettingKey<bool> JoinServerOnLaunch{"JoinServerOnLaunch", false};
inline constexpr SettingKey<QString> JoinServerOnLaunchAddress{"JoinServerOnLaunchAddress"};
inline constexpr SettingKey<QString> JoinWorldOnLaunch{"JoinWorldOnLaunch"};
inline constexpr SettingKey<bool> UseAccountForInstance{"UseAccountForInstance", false};
inline constexpr SettingKey<QString> InstanceAccountId{"InstanceAccountId"};

// What the pack export dialog filled in last time.
inline constexpr SettingKey<QString> ExportName{"ExportName"};
inline constexpr SettingKey<QString> ExportVersion{"ExportVersion", "1.0.0"};
inline constexpr SettingKey<QString> ExportSummary{"ExportSummary"};
inline constexpr SettingKey<QString> ExportAuthor{"ExportAuthor"};
inline constexpr SettingKey<bool> ExportOptionalFiles{"ExportOptionalFiles", true};
// In MiB; never stored until the player chooses a value.
inline constexpr SettingKey<int> ExportRecommendedRAM{"ExportRecommendedRAM", SettingDefault::None};

inline constexpr SettingKey<bool> GlobalDataPacksEnabled{"GlobalDataPacksEnabled", false};
inline constexpr SettingKey<QString> GlobalDataPacksPath{"GlobalDataPacksPath"};

// The loaders the mod download pages filter on, a JSON array, when the instance overrides them.
inline constexpr SettingKey<bool> OverrideModDownloadLoaders{"OverrideModDownloadLoaders", false};
inline constexpr SettingKey<QString> ModDownloadLoaders{"ModDownloadLoaders", "[]"};

}  // namespace MinecraftSettingKeys
