#pragma once

#include "SettingKey.h"

// The keys of the launcher's global settings file, in the order app/GlobalSettingsRegistry
// registers them. An instance's settings lay their own value over many of them under the same
// id (instances/InstanceSettingKeys.h, game/MinecraftSettingKeys.h say which).
namespace GlobalSettingKeys {

inline constexpr SettingKey<QString> IconTheme{"IconTheme"};
inline constexpr SettingKey<QString> ApplicationTheme{"ApplicationTheme"};
inline constexpr SettingKey<QString> BackgroundCat{"BackgroundCat", "kitteh"};
inline constexpr SettingKey<QString> LastUsedGroupForNewInstance{"LastUsedGroupForNewInstance"};
inline constexpr SettingKey<bool> MenuBarInsteadOfToolBar{"MenuBarInsteadOfToolBar", false};
inline constexpr SettingKey<int> NumberOfConcurrentTasks{"NumberOfConcurrentTasks", 10};
inline constexpr SettingKey<int> NumberOfConcurrentDownloads{"NumberOfConcurrentDownloads", 6};
inline constexpr SettingKey<int> NumberOfManualRetries{"NumberOfManualRetries", 1};
inline constexpr SettingKey<int> RequestTimeout{"RequestTimeout", 60};

// The monospace family the system resolves for the console.
inline constexpr SettingKey<QString> ConsoleFont{"ConsoleFont", SettingDefault::AtRegistration};
inline constexpr SettingKey<int> ConsoleFontSize{"ConsoleFontSize", 11};
inline constexpr SettingKey<int> ConsoleMaxLines{"ConsoleMaxLines", 100000};
inline constexpr SettingKey<bool> ConsoleOverflowStop{"ConsoleOverflowStop", true};

// Folders; each keeps a bookmark of the folder beside it (FolderBookmark).
inline constexpr SettingKey<QString> InstanceDir{"InstanceDir", "instances"};
inline constexpr SettingKey<QString> CentralModsDir{"CentralModsDir", "mods", OlderIds("ModsDir")};
inline constexpr SettingKey<QString> IconsDir{"IconsDir", "icons"};
// The system's download folder.
inline constexpr SettingKey<QString> DownloadsDir{"DownloadsDir", SettingDefault::AtRegistration};
inline constexpr SettingKey<bool> DownloadsDirWatchRecursive{"DownloadsDirWatchRecursive", false};
inline constexpr SettingKey<bool> MoveModsFromDownloadsDir{"MoveModsFromDownloadsDir", false};
inline constexpr SettingKey<QString> SkinsDir{"SkinsDir", "skins"};
inline constexpr SettingKey<QString> JavaDir{"JavaDir", "java"};
// The bookmark of a folder setting, under the folder's id + "Bookmark".
inline constexpr SettingKeyFamily<QString> FolderBookmark{"%1Bookmark", nullptr};

inline constexpr SettingKey<QString> JsonEditor{"JsonEditor"};
inline constexpr SettingKey<QString> Language{"Language", "ru"};
inline constexpr SettingKey<bool> UseSystemLocale{"UseSystemLocale", false};

inline constexpr SettingKey<bool> ShowConsole{"ShowConsole", false};
inline constexpr SettingKey<bool> AutoCloseConsole{"AutoCloseConsole", false};
inline constexpr SettingKey<bool> ShowConsoleOnError{"ShowConsoleOnError", true};
inline constexpr SettingKey<bool> LogPrePostOutput{"LogPrePostOutput", true};

inline constexpr SettingKey<bool> LaunchMaximized{"LaunchMaximized", false, OlderIds("MCWindowMaximize")};
inline constexpr SettingKey<bool> VarnoFullscreen{"VarnoFullscreen", false};
inline constexpr SettingKey<int> MinecraftWinWidth{"MinecraftWinWidth", 854, OlderIds("MCWindowWidth")};
inline constexpr SettingKey<int> MinecraftWinHeight{"MinecraftWinHeight", 480, OlderIds("MCWindowHeight")};

inline constexpr SettingKey<QString> ProxyType{"ProxyType", "None"};
inline constexpr SettingKey<QString> ProxyAddr{"ProxyAddr", "127.0.0.1", OlderIds("ProxyHostName")};
inline constexpr SettingKey<int> ProxyPort{"ProxyPort", 8080};
inline constexpr SettingKey<QString> ProxyUser{"ProxyUser", nullptr, OlderIds("ProxyUsername")};
// Kept in the protected store of credentials, not in the file.
inline constexpr SettingKey<QString> ProxyPass{"ProxyPass", nullptr, OlderIds("ProxyPassword")};

inline constexpr SettingKey<int> MinMemAlloc{"MinMemAlloc", 512, OlderIds("MinMemoryAlloc")};
// What the system's memory allows (SysInfo::defaultMaxJvmMem()).
inline constexpr SettingKey<int> MaxMemAlloc{"MaxMemAlloc", SettingDefault::AtRegistration, OlderIds("MaxMemoryAlloc")};
inline constexpr SettingKey<int> PermGen{"PermGen", 128};
inline constexpr SettingKey<bool> LowMemWarning{"LowMemWarning", true};

inline constexpr SettingKey<QString> JavaPath{"JavaPath"};
inline constexpr SettingKey<QString> JavaSignature{"JavaSignature"};
inline constexpr SettingKey<QString> JavaArchitecture{"JavaArchitecture"};
inline constexpr SettingKey<QString> JavaRealArchitecture{"JavaRealArchitecture"};
inline constexpr SettingKey<QString> JavaVersion{"JavaVersion"};
inline constexpr SettingKey<QString> JavaVendor{"JavaVendor"};
inline constexpr SettingKey<QString> LastHostname{"LastHostname"};
inline constexpr SettingKey<QString> JvmArgs{"JvmArgs"};
inline constexpr SettingKey<bool> IgnoreJavaCompatibility{"IgnoreJavaCompatibility", false};
inline constexpr SettingKey<bool> IgnoreJavaWizard{"IgnoreJavaWizard", false};
// On unless a Java was chosen by hand before (JavaPath holds one).
inline constexpr SettingKey<bool> AutomaticJavaSwitch{"AutomaticJavaSwitch", SettingDefault::AtRegistration};
inline constexpr SettingKey<bool> AutomaticJavaDownload{"AutomaticJavaDownload", SettingDefault::AtRegistration};
inline constexpr SettingKey<bool> UserAskedAboutAutomaticJavaDownload{"UserAskedAboutAutomaticJavaDownload", false};

inline constexpr SettingKey<bool> OnlineFixes{"OnlineFixes", false};
inline constexpr SettingKey<bool> UseNativeOpenAL{"UseNativeOpenAL", false};
inline constexpr SettingKey<QString> CustomOpenALPath{"CustomOpenALPath"};
inline constexpr SettingKey<bool> UseNativeGLFW{"UseNativeGLFW", false};
inline constexpr SettingKey<QString> CustomGLFWPath{"CustomGLFWPath"};
inline constexpr SettingKey<bool> EnableFeralGamemode{"EnableFeralGamemode", false};
inline constexpr SettingKey<bool> EnableMangoHud{"EnableMangoHud", false};
inline constexpr SettingKey<bool> UseDiscreteGpu{"UseDiscreteGpu", false};
inline constexpr SettingKey<bool> UseZink{"UseZink", false};

inline constexpr SettingKey<bool> ShowGameTime{"ShowGameTime", true};
inline constexpr SettingKey<bool> ShowGlobalGameTime{"ShowGlobalGameTime", true};
inline constexpr SettingKey<bool> RecordGameTime{"RecordGameTime", true};
inline constexpr SettingKey<bool> ShowGameTimeWithoutDays{"ShowGameTimeWithoutDays", false};

inline constexpr SettingKey<bool> ModMetadataDisabled{"ModMetadataDisabled", false};
inline constexpr SettingKey<bool> ModDependenciesDisabled{"ModDependenciesDisabled", false};
inline constexpr SettingKey<bool> SkipModpackUpdatePrompt{"SkipModpackUpdatePrompt", false};
inline constexpr SettingKey<bool> ShowModIncompat{"ShowModIncompat", false};
inline constexpr SettingKey<QString> LastOfflinePlayerName{"LastOfflinePlayerName"};

inline constexpr SettingKey<QString> WrapperCommand{"WrapperCommand"};
inline constexpr SettingKey<QString> PreLaunchCommand{"PreLaunchCommand", nullptr, OlderIds("PreLaunchCmd")};
inline constexpr SettingKey<QString> PostExitCommand{"PostExitCommand", nullptr, OlderIds("PostExitCmd")};

inline constexpr SettingKey<bool> TheCat{"TheCat", false};
inline constexpr SettingKey<int> CatOpacity{"CatOpacity", 100};
inline constexpr SettingKey<QString> CatFit{"CatFit", "fit"};

inline constexpr SettingKey<bool> StatusBarVisible{"StatusBarVisible", true};
inline constexpr SettingKey<bool> ToolbarsLocked{"ToolbarsLocked", false};
inline constexpr SettingKey<QString> InstSortMode{"InstSortMode", "Name"};
inline constexpr SettingKey<QString> InstRenamingMode{"InstRenamingMode", "AskEverytime"};
inline constexpr SettingKey<QString> SelectedInstance{"SelectedInstance"};

// Window states and geometries, as the windows' saveState() and saveGeometry() in base64.
inline constexpr SettingKey<QString> MainWindowState{"MainWindowState"};
inline constexpr SettingKey<QString> MainWindowGeometry{"MainWindowGeometry"};
inline constexpr SettingKey<QString> ConsoleWindowState{"ConsoleWindowState"};
inline constexpr SettingKey<QString> ConsoleWindowGeometry{"ConsoleWindowGeometry"};
inline constexpr SettingKey<QString> SettingsGeometry{"SettingsGeometry"};
inline constexpr SettingKey<QString> PagedGeometry{"PagedGeometry"};
inline constexpr SettingKey<QString> NewInstanceGeometry{"NewInstanceGeometry"};
inline constexpr SettingKey<QString> UpdateDialogGeometry{"UpdateDialogGeometry"};
inline constexpr SettingKey<QString> NewsGeometry{"NewsGeometry"};
inline constexpr SettingKey<QString> ModDownloadGeometry{"ModDownloadGeometry"};
inline constexpr SettingKey<QString> RPDownloadGeometry{"RPDownloadGeometry"};
inline constexpr SettingKey<QString> TPDownloadGeometry{"TPDownloadGeometry"};
inline constexpr SettingKey<QString> ShaderDownloadGeometry{"ShaderDownloadGeometry"};
inline constexpr SettingKey<QString> DataPackDownloadGeometry{"DataPackDownloadGeometry"};
inline constexpr SettingKey<QString> WorldManagementGeometry{"WorldManagementGeometry"};

// The paste service: PastebinURL is the older form of a custom address, moved at start.
inline constexpr SettingKey<QString> PastebinURL{"PastebinURL"};
inline constexpr SettingKey<int> PastebinType{"PastebinType", 3};
inline constexpr SettingKey<QString> PastebinCustomAPIBase{"PastebinCustomAPIBase"};

// Web addresses that replace the built-in service hosts.
inline constexpr SettingKey<QString> MetaURLOverride{"MetaURLOverride"};
inline constexpr SettingKey<QString> ResourceURLOverride{"ResourceURLOverride", nullptr, OlderIds("ResourceURL")};
inline constexpr SettingKey<QString> LegacyFMLLibsURLOverride{"LegacyFMLLibsURLOverride"};

inline constexpr SettingKey<bool> CloseAfterLaunch{"CloseAfterLaunch", false};
inline constexpr SettingKey<bool> QuitAfterGameStop{"QuitAfterGameStop", false};
// The extra environment of the game, a JSON object.
inline constexpr SettingKey<QString> Env{"Env", "{}"};

inline constexpr SettingKey<QString> MSAClientIDOverride{"MSAClientIDOverride"};
// Kept in the protected store of credentials, as is ModrinthToken.
inline constexpr SettingKey<QString> FlameKeyOverride{"FlameKeyOverride", nullptr, OlderIds("CFKeyOverride")};
inline constexpr SettingKey<bool> FallbackMRBlockedMods{"FallbackMRBlockedMods", true};
inline constexpr SettingKey<QString> ModrinthToken{"ModrinthToken"};
inline constexpr SettingKey<QString> UserAgentOverride{"UserAgentOverride"};
inline constexpr SettingKey<QString> FTBAppInstancesPath{"FTBAppInstancesPath"};
inline constexpr SettingKey<QString> TechnicClientID{"TechnicClientID"};

// Not registered by the launcher: the image upload uses it when a settings object has it.
inline constexpr SettingKey<QString> ImgurClientID{"ImgurClientID"};

// The column layout of a resource page ("UI/<page id>_Page/..."): the header state, whether the
// instance keeps a visibility of its own, and which columns show (a JSON object; the default is
// the page's own choice). The global settings hold the shared visibility, an instance the rest.
inline constexpr SettingKeyFamily<QString> PageColumns{"UI/%1_Page/Columns", nullptr};
inline constexpr SettingKeyFamily<bool> PageColumnsOverride{"UI/%1_Page/ColumnsOverride", false};
inline constexpr SettingKeyFamily<QString> PageColumnsVisibility{"UI/%1_Page/ColumnsVisibility", SettingDefault::AtRegistration};
// The visible tool bar buttons of a window in the older launcher, read only to convert them.
inline constexpr SettingKeyFamily<QString> WideBarVisibility{"WideBarVisibility_%1", nullptr};

}  // namespace GlobalSettingKeys
