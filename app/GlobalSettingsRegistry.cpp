/*
 * Registers the launcher's settings on one SettingsObject, group by group, and repairs some stored
 * values as soon as their keys exist. The helpers read keys by way of the same object, so each one
 * runs after the group it depends on: the console limits after the console keys, the paste move
 * after the paste keys, the address check after each override. The order in registerAll()
 * therefore matters, and a new key that a helper reads must be registered above the call. Defaults
 * that depend on the machine or on another setting are worked out during registration.
 */
#include "GlobalSettingsRegistry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QFontInfo>
#include <QStandardPaths>
#include <QUrl>

#include "core/SysInfo.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "launch/LogModel.h"
#include "net/PasteUpload.h"
#include "core/GlobalSettingKeys.h"

namespace GlobalSettingsRegistry {

namespace {

namespace Key = GlobalSettingKeys;

// Asks for Menlo and takes the family that the system matches to it. The monospace hint and the
// fixed pitch steer the match towards another console font where Menlo is not installed.
QString detectedConsoleFont()
{
    QFont consoleFont(QStringLiteral("Menlo"));
    consoleFont.setStyleHint(QFont::Monospace);
    consoleFont.setFixedPitch(true);
    // QFontInfo describes the font that is really used; QFont::family() would still answer with
    // the requested "Menlo".
    const QString resolvedFamily = QFontInfo(consoleFont).family();
    qDebug().nospace() << "Detected default console font: " << resolvedFamily
                       << ", substitutions: " << QFont::substitutions().join(QLatin1Char(','));
    return resolvedFamily;
}

void applyConsoleLimits(SettingsObject &s, LogModel &launcherLog)
{
    bool ok = false;
    // toInt() on the raw variant reports a damaged value through ok. A stored "5000" gives 5000,
    // while "abc" clears ok and the registered default is used for the log; the stored text itself
    // is left as it is.
    int maxLines = s.variant(Key::ConsoleMaxLines).toInt(&ok);
    if (!ok) {
        maxLines = s.getSetting(Key::ConsoleMaxLines)->defValue().toInt();
        qWarning() << "ConsoleMaxLines has nonsensical value, defaulting to" << maxLines;
    }
    launcherLog.setMaxLines(maxLines);
    launcherLog.setStopOnOverflow(s.get(Key::ConsoleOverflowStop));
    // The message takes its number from the log and not from maxLines, so it names the limit the
    // log itself reports. That is why it has to come after setMaxLines().
    launcherLog.setOverflowMessage(QCoreApplication::translate("Application", "Cannot display this log since the log length surpassed %1 lines.").arg(launcherLog.getMaxLines()));
}

// A custom paste address of an older version becomes the custom paste service.
void movePasteAddress(SettingsObject &s)
{
    const QString pasteUrl = s.get(Key::PastebinURL);
    // An empty address, or the default address of paste type 0, is left alone. Anything else
    // becomes the custom base of type 0, and the old key is reset so that the next start finds
    // nothing to move and cannot overwrite a later choice.
    if (!pasteUrl.isEmpty() && pasteUrl != PasteUpload::PasteTypes[0].defaultBaseUrl) {
        s.set(Key::PastebinType, 0);
        s.set(Key::PastebinCustomAPIBase, pasteUrl);
        s.reset(Key::PastebinURL);
    }
    bool ok = false;
    const int pasteType = s.variant(Key::PastebinType).toInt(&ok);
    // Types 0 to 3 are accepted: 3 stays, while 4, -1 or text that is no number is reset. The
    // custom base is reset too, because it belonged to the type that is being dropped. A type just
    // set to 0 by the move above passes, so the moved address survives.
    if (!ok || pasteType < 0 || pasteType > 3) {
        s.reset(Key::PastebinType);
        s.reset(Key::PastebinCustomAPIBase);
    }
}

// Outside addresses that replace the built-in service hosts must be web addresses.
void checkAddressOverride(SettingsObject &s, const SettingKey<QString> &key)
{
    const QString text = s.get(key);
    // An empty text means that no override is set, so there is nothing to check.
    if (text.isEmpty())
        return;
    const QUrl url(text);
    // isValid() alone is not enough, since QUrl also accepts relative references: a bare host name
    // is valid but has an empty scheme, and is reset here. Capital letters in the scheme do no
    // harm, because QUrl stores it in lower case.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        s.reset(key);
}

}  // namespace

void registerAll(SettingsObject &s, LogModel &launcherLog)
{
    s.registerSettings(Key::IconTheme,
                       Key::ApplicationTheme,
                       Key::BackgroundCat,
                       Key::LastUsedGroupForNewInstance,
                       Key::MenuBarInsteadOfToolBar,
                       Key::NumberOfConcurrentTasks,
                       Key::NumberOfConcurrentDownloads,
                       Key::NumberOfManualRetries,
                       Key::RequestTimeout);
    // Finding the family is a match over every font of the system, which the first frame need
    // not wait for: only the consoles and their settings show this font.
    s.declareSetting(Key::ConsoleFont, detectedConsoleFont);
    s.registerSettings(Key::ConsoleFontSize,
                       Key::ConsoleMaxLines,
                       Key::ConsoleOverflowStop);
    applyConsoleLimits(s, launcherLog);

    s.registerSettings(Key::InstanceDir,
                       Key::CentralModsDir,
                       Key::IconsDir);
    // The default is the download folder of the current user and system, so it is looked up now
    // and passed in beside the key.
    s.registerSetting(Key::DownloadsDir, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    s.registerSettings(Key::DownloadsDirWatchRecursive,
                       Key::MoveModsFromDownloadsDir,
                       Key::SkinsDir,
                       Key::JavaDir);
    // Each folder setting gets a bookmark setting of its own, whose key is built from the folder
    // key's id. A new folder setting that needs a bookmark has to be added to this list as well.
    for (const auto &folder : {Key::InstanceDir, Key::CentralModsDir, Key::IconsDir, Key::DownloadsDir, Key::SkinsDir, Key::JavaDir})
        s.registerSetting(Key::FolderBookmark(folder.id()));
    s.registerSettings(Key::JsonEditor,
                       Key::Language);

    // The branded build speaks Russian, whatever an older version or the user stored.
    if (s.get(Key::Language) != QLatin1String("ru"))
        s.set(Key::Language, QStringLiteral("ru"));

    s.registerSettings(Key::UseSystemLocale,
                       Key::ShowConsole,
                       Key::AutoCloseConsole,
                       Key::ShowConsoleOnError,
                       Key::LogPrePostOutput,
                       Key::LaunchMaximized,
                       Key::VarnoFullscreen,
                       Key::MinecraftWinWidth,
                       Key::MinecraftWinHeight,
                       Key::ProxyType,
                       Key::ProxyAddr,
                       Key::ProxyPort,
                       Key::ProxyUser,
                       Key::ProxyPass,
                       Key::MinMemAlloc);
    // This default also depends on the machine, so it is worked out here.
    s.registerSetting(Key::MaxMemAlloc, SysInfo::defaultMaxJvmMem());
    s.registerSettings(Key::PermGen,
                       Key::LowMemWarning,
                       Key::JavaPath,
                       Key::JavaSignature,
                       Key::JavaArchitecture,
                       Key::JavaRealArchitecture,
                       Key::JavaVersion,
                       Key::JavaVendor,
                       Key::LastHostname,
                       Key::JvmArgs,
                       Key::IgnoreJavaCompatibility,
                       Key::IgnoreJavaWizard);
    {
        // A Java chosen by hand before is kept unless the user asks for automatic choice.
        const bool noJavaChosen = s.get(Key::JavaPath).isEmpty();
        // JavaPath has to be registered before it is read for this. With a stored path both
        // automatic settings default to false; with an empty path both default to true.
        s.registerSetting(Key::AutomaticJavaSwitch, noJavaChosen);
        s.registerSetting(Key::AutomaticJavaDownload, noJavaChosen);
    }
    s.registerSettings(Key::UserAskedAboutAutomaticJavaDownload,
                       Key::OnlineFixes,
                       Key::UseNativeOpenAL,
                       Key::CustomOpenALPath,
                       Key::UseNativeGLFW,
                       Key::CustomGLFWPath,
                       Key::EnableFeralGamemode,
                       Key::EnableMangoHud,
                       Key::UseDiscreteGpu,
                       Key::UseZink,
                       Key::ShowGameTime,
                       Key::ShowGlobalGameTime,
                       Key::RecordGameTime,
                       Key::ShowGameTimeWithoutDays,
                       Key::ModMetadataDisabled,
                       Key::ModDependenciesDisabled,
                       Key::SkipModpackUpdatePrompt,
                       Key::ShowModIncompat,
                       Key::LastOfflinePlayerName,
                       Key::WrapperCommand,
                       Key::PreLaunchCommand,
                       Key::PostExitCommand,
                       Key::TheCat,
                       Key::CatOpacity,
                       Key::CatFit,
                       Key::StatusBarVisible,
                       Key::ToolbarsLocked,
                       Key::InstSortMode,
                       Key::InstRenamingMode,
                       Key::SelectedInstance,
                       Key::MainWindowState,
                       Key::MainWindowGeometry,
                       Key::ConsoleWindowState,
                       Key::ConsoleWindowGeometry,
                       Key::SettingsGeometry,
                       Key::PagedGeometry,
                       Key::NewInstanceGeometry,
                       Key::UpdateDialogGeometry,
                       Key::NewsGeometry,
                       Key::ModDownloadGeometry,
                       Key::RPDownloadGeometry,
                       Key::TPDownloadGeometry,
                       Key::ShaderDownloadGeometry,
                       Key::DataPackDownloadGeometry,
                       Key::WorldManagementGeometry,
                       Key::PastebinURL,
                       Key::PastebinType,
                       Key::PastebinCustomAPIBase);
    // Needs the three paste keys registered just above, since it reads and rewrites all of them.
    movePasteAddress(s);

    for (const auto &address : {Key::MetaURLOverride, Key::ResourceURLOverride, Key::LegacyFMLLibsURLOverride}) {
        s.registerSetting(address);
        checkAddressOverride(s, address);
    }

    s.registerSettings(Key::CloseAfterLaunch,
                       Key::QuitAfterGameStop,
                       Key::Env,
                       Key::MSAClientIDOverride,
                       Key::FlameKeyOverride,
                       Key::FallbackMRBlockedMods,
                       Key::ModrinthToken,
                       Key::UserAgentOverride,
                       Key::FTBAppInstancesPath,
                       Key::TechnicClientID);
}

}  // namespace GlobalSettingsRegistry
