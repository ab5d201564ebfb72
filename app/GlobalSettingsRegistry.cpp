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

namespace GlobalSettingsRegistry {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Application", text);
}

}  // namespace

void registerAll(SettingsObject &s, LogModel &launcherLog)
{
    const auto reg = [&s](const QString &id, const QVariant &def) { s.registerSetting(id, def); };
    const auto regOld = [&s](const QStringList &keys, const QVariant &def) { s.registerSetting(keys, def); };

    reg(QStringLiteral("IconTheme"), QString());
    reg(QStringLiteral("ApplicationTheme"), QString());
    reg(QStringLiteral("BackgroundCat"), QStringLiteral("kitteh"));
    reg(QStringLiteral("LastUsedGroupForNewInstance"), QString());
    reg(QStringLiteral("MenuBarInsteadOfToolBar"), false);
    reg(QStringLiteral("NumberOfConcurrentTasks"), 10);
    reg(QStringLiteral("NumberOfConcurrentDownloads"), 6);
    reg(QStringLiteral("NumberOfManualRetries"), 1);
    reg(QStringLiteral("RequestTimeout"), 60);
    {
        QFont consoleFont(QStringLiteral("Menlo"));
        consoleFont.setStyleHint(QFont::Monospace);
        consoleFont.setFixedPitch(true);
        const QString resolvedFamily = QFontInfo(consoleFont).family();
        qDebug().nospace() << "Detected default console font: " << resolvedFamily
                           << ", substitutions: " << QFont::substitutions().join(QLatin1Char(','));
        reg(QStringLiteral("ConsoleFont"), resolvedFamily);
    }
    reg(QStringLiteral("ConsoleFontSize"), 11);
    reg(QStringLiteral("ConsoleMaxLines"), 100000);
    reg(QStringLiteral("ConsoleOverflowStop"), true);

    {
        bool ok = false;
        int maxLines = s.get(QStringLiteral("ConsoleMaxLines")).toInt(&ok);
        if (!ok) {
            maxLines = s.getSetting(QStringLiteral("ConsoleMaxLines"))->defValue().toInt();
            qWarning() << "ConsoleMaxLines has nonsensical value, defaulting to" << maxLines;
        }
        launcherLog.setMaxLines(maxLines);
        launcherLog.setStopOnOverflow(s.get(QStringLiteral("ConsoleOverflowStop")).toBool());
        launcherLog.setOverflowMessage(tr("Cannot display this log since the log length surpassed %1 lines.").arg(launcherLog.getMaxLines()));
    }

    reg(QStringLiteral("InstanceDir"), QStringLiteral("instances"));
    regOld({QStringLiteral("CentralModsDir"), QStringLiteral("ModsDir")}, QStringLiteral("mods"));
    reg(QStringLiteral("IconsDir"), QStringLiteral("icons"));
    reg(QStringLiteral("DownloadsDir"), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    reg(QStringLiteral("DownloadsDirWatchRecursive"), false);
    reg(QStringLiteral("MoveModsFromDownloadsDir"), false);
    reg(QStringLiteral("SkinsDir"), QStringLiteral("skins"));
    reg(QStringLiteral("JavaDir"), QStringLiteral("java"));
    for (const char *folder : {"InstanceDir", "CentralModsDir", "IconsDir", "DownloadsDir", "SkinsDir", "JavaDir"})
        reg(QString::fromLatin1(folder) + QStringLiteral("Bookmark"), QString());
    reg(QStringLiteral("JsonEditor"), QString());
    reg(QStringLiteral("Language"), QStringLiteral("ru"));

    // The branded build speaks Russian, whatever an older version or the user stored.
    if (s.get(QStringLiteral("Language")).toString() != QLatin1String("ru"))
        s.set(QStringLiteral("Language"), QStringLiteral("ru"));

    reg(QStringLiteral("UseSystemLocale"), false);
    reg(QStringLiteral("ShowConsole"), false);
    reg(QStringLiteral("AutoCloseConsole"), false);
    reg(QStringLiteral("ShowConsoleOnError"), true);
    reg(QStringLiteral("LogPrePostOutput"), true);
    regOld({QStringLiteral("LaunchMaximized"), QStringLiteral("MCWindowMaximize")}, false);
    reg(QStringLiteral("VarnoFullscreen"), false);
    regOld({QStringLiteral("MinecraftWinWidth"), QStringLiteral("MCWindowWidth")}, 854);
    regOld({QStringLiteral("MinecraftWinHeight"), QStringLiteral("MCWindowHeight")}, 480);
    reg(QStringLiteral("ProxyType"), QStringLiteral("None"));
    regOld({QStringLiteral("ProxyAddr"), QStringLiteral("ProxyHostName")}, QStringLiteral("127.0.0.1"));
    reg(QStringLiteral("ProxyPort"), 8080);
    regOld({QStringLiteral("ProxyUser"), QStringLiteral("ProxyUsername")}, QString());
    regOld({QStringLiteral("ProxyPass"), QStringLiteral("ProxyPassword")}, QString());
    regOld({QStringLiteral("MinMemAlloc"), QStringLiteral("MinMemoryAlloc")}, 512);
    regOld({QStringLiteral("MaxMemAlloc"), QStringLiteral("MaxMemoryAlloc")}, SysInfo::defaultMaxJvmMem());
    reg(QStringLiteral("PermGen"), 128);
    reg(QStringLiteral("LowMemWarning"), true);
    reg(QStringLiteral("JavaPath"), QString());
    reg(QStringLiteral("JavaSignature"), QString());
    reg(QStringLiteral("JavaArchitecture"), QString());
    reg(QStringLiteral("JavaRealArchitecture"), QString());
    reg(QStringLiteral("JavaVersion"), QString());
    reg(QStringLiteral("JavaVendor"), QString());
    reg(QStringLiteral("LastHostname"), QString());
    reg(QStringLiteral("JvmArgs"), QString());
    reg(QStringLiteral("IgnoreJavaCompatibility"), false);
    reg(QStringLiteral("IgnoreJavaWizard"), false);
    {
        // A Java chosen by hand before is kept unless the user asks for automatic choice.
        const bool noJavaChosen = s.get(QStringLiteral("JavaPath")).toString().isEmpty();
        reg(QStringLiteral("AutomaticJavaSwitch"), noJavaChosen);
        reg(QStringLiteral("AutomaticJavaDownload"), noJavaChosen);
    }
    reg(QStringLiteral("UserAskedAboutAutomaticJavaDownload"), false);
    reg(QStringLiteral("OnlineFixes"), false);
    reg(QStringLiteral("UseNativeOpenAL"), false);
    reg(QStringLiteral("CustomOpenALPath"), QString());
    reg(QStringLiteral("UseNativeGLFW"), false);
    reg(QStringLiteral("CustomGLFWPath"), QString());
    reg(QStringLiteral("EnableFeralGamemode"), false);
    reg(QStringLiteral("EnableMangoHud"), false);
    reg(QStringLiteral("UseDiscreteGpu"), false);
    reg(QStringLiteral("UseZink"), false);
    reg(QStringLiteral("ShowGameTime"), true);
    reg(QStringLiteral("ShowGlobalGameTime"), true);
    reg(QStringLiteral("RecordGameTime"), true);
    reg(QStringLiteral("ShowGameTimeWithoutDays"), false);
    reg(QStringLiteral("ModMetadataDisabled"), false);
    reg(QStringLiteral("ModDependenciesDisabled"), false);
    reg(QStringLiteral("SkipModpackUpdatePrompt"), false);
    reg(QStringLiteral("ShowModIncompat"), false);
    reg(QStringLiteral("LastOfflinePlayerName"), QString());
    reg(QStringLiteral("WrapperCommand"), QString());
    regOld({QStringLiteral("PreLaunchCommand"), QStringLiteral("PreLaunchCmd")}, QString());
    regOld({QStringLiteral("PostExitCommand"), QStringLiteral("PostExitCmd")}, QString());
    reg(QStringLiteral("TheCat"), false);
    reg(QStringLiteral("CatOpacity"), 100);
    reg(QStringLiteral("CatFit"), QStringLiteral("fit"));
    reg(QStringLiteral("StatusBarVisible"), true);
    reg(QStringLiteral("ToolbarsLocked"), false);
    reg(QStringLiteral("InstSortMode"), QStringLiteral("Name"));
    reg(QStringLiteral("InstRenamingMode"), QStringLiteral("AskEverytime"));
    reg(QStringLiteral("SelectedInstance"), QString());
    for (const char *key : {"MainWindowState", "MainWindowGeometry", "ConsoleWindowState", "ConsoleWindowGeometry", "SettingsGeometry",
                            "PagedGeometry", "NewInstanceGeometry", "UpdateDialogGeometry", "NewsGeometry", "ModDownloadGeometry",
                            "RPDownloadGeometry", "TPDownloadGeometry", "ShaderDownloadGeometry", "DataPackDownloadGeometry",
                            "WorldManagementGeometry"})
        reg(QString::fromLatin1(key), QString());
    reg(QStringLiteral("PastebinURL"), QString());
    reg(QStringLiteral("PastebinType"), 3);
    reg(QStringLiteral("PastebinCustomAPIBase"), QString());

    {
        const QString pasteUrl = s.get(QStringLiteral("PastebinURL")).toString();
        if (!pasteUrl.isEmpty() && pasteUrl != PasteUpload::PasteTypes[0].defaultBaseUrl) {
            s.set(QStringLiteral("PastebinType"), 0);
            s.set(QStringLiteral("PastebinCustomAPIBase"), pasteUrl);
            s.reset(QStringLiteral("PastebinURL"));
        }
        bool ok = false;
        const int pasteType = s.get(QStringLiteral("PastebinType")).toInt(&ok);
        if (!ok || pasteType < 0 || pasteType > 3) {
            s.reset(QStringLiteral("PastebinType"));
            s.reset(QStringLiteral("PastebinCustomAPIBase"));
        }
    }

    // Outside addresses that replace the built-in service hosts must be web addresses.
    const auto checkAddressOverride = [&s](const QString &id) {
        const QString text = s.get(id).toString();
        if (text.isEmpty())
            return;
        const QUrl url(text);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            s.reset(id);
    };
    reg(QStringLiteral("MetaURLOverride"), QString());
    checkAddressOverride(QStringLiteral("MetaURLOverride"));
    regOld({QStringLiteral("ResourceURLOverride"), QStringLiteral("ResourceURL")}, QString());
    checkAddressOverride(QStringLiteral("ResourceURLOverride"));
    reg(QStringLiteral("LegacyFMLLibsURLOverride"), QString());
    checkAddressOverride(QStringLiteral("LegacyFMLLibsURLOverride"));

    reg(QStringLiteral("CloseAfterLaunch"), false);
    reg(QStringLiteral("QuitAfterGameStop"), false);
    reg(QStringLiteral("Env"), QStringLiteral("{}"));
    reg(QStringLiteral("MSAClientIDOverride"), QString());
    regOld({QStringLiteral("FlameKeyOverride"), QStringLiteral("CFKeyOverride")}, QString());
    reg(QStringLiteral("FallbackMRBlockedMods"), true);
    reg(QStringLiteral("ModrinthToken"), QString());
    reg(QStringLiteral("UserAgentOverride"), QString());
    reg(QStringLiteral("FTBAppInstancesPath"), QString());
    reg(QStringLiteral("TechnicClientID"), QString());}

}  // namespace GlobalSettingsRegistry
