#include "Application.h"

#include <QAccessible>
#include <QTranslator>
#include <QCommandLineParser>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QResource>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <utility>
#include <unistd.h>

#include "ApplicationMessage.h"
#include "CommandLineOptions.h"
#include "DataMigration.h"
#include "accounts/AccountList.h"
#include "accounts/OAuthRedirects.h"
#include "ui/GlobalSettingsEvents.h"
#include "ui/pageframework/GenericPageProvider.h"
#include "ui/pageframework/PageDialog.h"
#include "versions/meta/Index.h"
#include "instances/InstanceList.h"
#include "java/JavaInstallList.h"
#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "ui/desktop/DesktopServices.h"
#include "FirstPaintMark.h"
#include "GlobalSettings.h"
#include "GlobalSettingsPages.h"
#include "GlobalSettingsRegistry.h"
#include "ServiceOverrides.h"
#include "MacAppUpdater.h"
#include "ToolTipFilter.h"
#include "UpdateMarkers.h"
#include "ApplicationVarnoHost.h"
#include "ui/branded/VarnoWindow.h"
#include "branded/VarnoBrandingTextures.h"
#include "ui/icons/IconUtils.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/LocalPeer.h"
#include "core/Setting.h"
#include "net/HttpMetaCache.h"
#include "content/PixmapCache.h"
#include "launch/LogModel.h"
#include "ui/icons/IconList.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/instancewindow/ViewLogWindow.h"
#include "ui/instanceview/AccessibleInstanceView.h"
#include "ui/themes/ThemeManager.h"
#include "ui/translations/TranslationsModel.h"
#include "launch/tools/GenericProfilerFactory.h"
#include "launch/tools/JProfilerFactory.h"
#include "launch/tools/JVisualVMFactory.h"
#include "launch/tools/MCEditTool.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/InterfaceSeams.h"
#include "LaunchRegistry.h"
#include "LogFiles.h"
#include "core/GlobalSettingKeys.h"
#include <QMainWindow>

namespace {

// The Russian interface before the translations registry exists: for the few boxes that start-up
// shows before it can read the settings; it goes again with the box.
class StartupTranslator final {
public:
    StartupTranslator()
    {
        if (m_translator.load(QStringLiteral(":/varno/i18n/ru.qm")))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~StartupTranslator()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    StartupTranslator(const StartupTranslator &) = delete;
    StartupTranslator &operator=(const StartupTranslator &) = delete;

private:
    QTranslator m_translator;
    bool m_installed = false;
};


// ---- the launcher's message handler ----

const char *const plainPattern =
    "%{time process} %{if-debug}Debug:%{endif}%{if-info}Info:%{endif}%{if-warning}Warning:%{endif}%{if-critical}Critical:%{endif}%{if-"
    "fatal}Fatal:%{endif} %{if-category}[%{category}] %{endif}%{message} (%{function}:%{line})";
const char *const colouredPattern =
    "\x1b[2m%{time process}\x1b[0m %{if-debug}\x1b[1m\x1b[32mD:\x1b[0m%{endif}%{if-info}\x1b[1m\x1b[34mI:\x1b[0m%{endif}%{if-warning}"
    "\x1b[1m\x1b[33mW:\x1b[22m%{endif}%{if-critical}\x1b[1m\x1b[31mC:\x1b[22m%{endif}%{if-fatal}\x1b[1m\x1b[7m\x1b[31mF:\x1b[22m%{endif} "
    "%{if-category}\x1b[1m[%{category}]\x1b[22m %{endif}%{message} \x1b[0m\x1b[2m(%{function}:%{line})\x1b[0m";

// Set once during start-up, before the handler is installed, and never changed afterwards.
bool terminalOutput = false;

struct LogTargets {
    QFile *file = nullptr;
    QPointer<LogModel> model;
    // Lines for the model wait here until the model's thread takes them, so lines from worker
    // threads and from the GUI thread reach it in the order they were logged.
    QList<QPair<MessageLevel, QString>> pending;
};

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

LogTargets &logTargets()
{
    static LogTargets targets;
    return targets;
}

// Called with the handler's mutex held.
void flushPendingLocked(LogTargets &targets)
{
    if (!targets.model)
        return;
    const auto lines = std::exchange(targets.pending, {});
    for (const auto &[level, text] : lines)
        targets.model->append(level, text);
}

void flushPendingLines()
{
    QMutexLocker locker(&handlerMutex());
    flushPendingLocked(logTargets());
}

void launcherMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&handlerMutex());
    LogTargets &targets = logTargets();

    if (terminalOutput)
        qSetMessagePattern(QString::fromLatin1(plainPattern));
    QString out = qFormatLogMessage(type, context, message);

    if (targets.model) {
        const bool wasEmpty = targets.pending.isEmpty();
        targets.pending.append({MessageLevel::fromQtMsgType(type), out});
        if (QThread::currentThread() == targets.model->thread())
            flushPendingLocked(targets);
        else if (wasEmpty)
            QMetaObject::invokeMethod(targets.model, &flushPendingLines, Qt::QueuedConnection);
    }

    out += QLatin1Char('\n');
    if (targets.file) {
        targets.file->write(out.toUtf8());
        targets.file->flush();
    }
    if (terminalOutput) {
        qSetMessagePattern(QString::fromLatin1(colouredPattern));
        out = qFormatLogMessage(type, context, message) + QLatin1Char('\n');
    }
    std::fputs(out.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Application", text);
}

}  // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setUpIdentity();
    const CommandLineOptions cli = CommandLineOptions::parse(arguments());
    if (const auto exitCode = cli.answerWithoutRunning())
        ::exit(*exitCode);
    m_liveCheck = cli.alive;

    m_globalSettingsEvents = new GlobalSettingsEvents(this);
    connect(this, &Application::globalSettingsAboutToOpen, m_globalSettingsEvents, &GlobalSettingsEvents::aboutToOpen);
    connect(this, &Application::globalSettingsApplied, m_globalSettingsEvents, &GlobalSettingsEvents::applied);
    setUpInterface();
    if (!chooseDataFolder(cli) || !becomeTheOnlyCopy() || !initLogging())
        return;
    offerDataMigration();
    logStartupInfo();
    if (m_liveCheck)
        writeLiveCheck();

    ApplicationServices::setInstance(this);
    GameServices::setInstance(this);
    InterfaceServices::setInstance(this);
    initGlobalSettings();
    initNetwork();
    m_themeManager = std::make_unique<ThemeManager>();
    initInstances();
    initAccounts();
    initMetaCache();
    initTranslations();
    initExternalTools();
    connectApplicationSignals();
    if (!handleUpdateMarkers())
        return;
    applyBrandedDefaults();
    performMainStartupAction();
}

void Application::setUpIdentity()
{
    // The branded bundle first; the other bundles follow in main once start-up has worked.
    registerResourceBundle("varno");
    if (isatty(STDOUT_FILENO))
        terminalOutput = true;

    setOrganizationName(BuildConfig.applicationName);
    setOrganizationDomain(BuildConfig.siteDomain);
    setApplicationName(BuildConfig.applicationName);
    // Every window of the program names it in its own title ("Torvella Varno", an instance's
    // "Torvella Varno: …"); the platform would add a display name to each one that does not end
    // with it ("Настройки — Torvella Varno 11.1.1"). An empty one adds nothing.
    setApplicationDisplayName(QString());
    setApplicationVersion(BuildConfig.printableVersionString() + QLatin1Char('\n') + BuildConfig.gitCommit);
    setDesktopFileName(BuildConfig.reverseDnsId);
    m_startTime = QDateTime::currentDateTime();
    // The branded window's header takes the icon scaled, which is made here too.
    m_brandIcon = QtConcurrent::run([] {
        VarnoWindow::headerPicture();
        return IconUtils::readOwnPng(QStringLiteral(":/varno/icon.png"));
    });
    // The list of the system's fonts and the brand font's registration, which the window's first
    // text needs, are made on a worker while the rest of start-up goes on (the font database
    // guards itself); the first text waits for them only if they are not done by then. The font
    // system reads its configuration on the way: read on a worker of its own from the start of
    // main, beside the application object's connection to the display, it slowed that
    // connection by more than it saved.
    m_fonts = QtConcurrent::run([] {
        VarnoBrandingTextures::brandFamily();
        QFontDatabase::families();
    });
    m_secretBackend = QtConcurrent::run(&SecretStore::systemBackend);
    setQuitOnLastWindowClosed(false);
    setQuitLockEnabled(false);
}

bool Application::becomeTheOnlyCopy()
{
    // Copies with different data folders or versions never meet.
    const ApplicationId appId = ApplicationId::fromPathAndVersion(QDir::current().absolutePath(), BuildConfig.printableVersionString());
    m_applicationId = appId.toString();
    m_peer = new LocalPeer(this, appId);
    connect(m_peer, &LocalPeer::messageReceived, this, &Application::messageReceived);
    // The lock is taken now; the socket a later copy talks to is opened once the first frame is
    // out (showMainWindow), and a copy started meanwhile tries again a moment later.
    if (!m_peer->isClientServingLater())
        return true;
    ApplicationMessage activate;
    activate.command = QStringLiteral("activate");
    if (!m_peer->sendMessage(activate.serialize(), 2000)) {
        std::fputs("Unable to redirect command to already running instance\n", stderr);
        std::fflush(stderr);
        // Nothing of the start may still run while the statics go.
        m_brandIcon.waitForFinished();
        m_fonts.waitForFinished();
        m_secretBackend.waitForFinished();
        ::exit(1);
    }
    m_status = Succeeded;
    return false;
}

void Application::offerDataMigration()
{
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!DataMigration::offer(m_dataPath, FS::PathCombine(userData, QStringLiteral("../../Dravix")), QStringLiteral("Dravix"),
                              QStringLiteral("dravix.cfg")))
        DataMigration::offer(m_dataPath, FS::PathCombine(userData, QStringLiteral("../../ostrevo")), QStringLiteral("Ostrevo"),
                             QStringLiteral("ostrevo.cfg"));
}

void Application::initNetwork()
{
    m_network = std::make_unique<QNetworkAccessManager>();
    updateProxySettings(m_settings->get(GlobalSettingKeys::ProxyType), m_settings->get(GlobalSettingKeys::ProxyAddr),
                        quint16(m_settings->variant(GlobalSettingKeys::ProxyPort).toUInt()), m_settings->get(GlobalSettingKeys::ProxyUser),
                        m_settings->get(GlobalSettingKeys::ProxyPass));
    qInfo() << "<> Network done.";

    // Reading the folder settings once resolves their bookmarks, so the folders are reachable.
    for (const auto &folder : {GlobalSettingKeys::InstanceDir, GlobalSettingKeys::CentralModsDir, GlobalSettingKeys::IconsDir,
                               GlobalSettingKeys::DownloadsDir, GlobalSettingKeys::SkinsDir, GlobalSettingKeys::JavaDir})
        m_settings->get(folder);
}

// The instance icons are read when something first asks for them: the branded window's first
// frame shows none, and the scan of the icon folders and the built-in sets need not hold it up.
IconList *Application::icons() const
{
    if (!m_icons && m_settings) {
        const QString iconsDir = m_settings->getSetting(GlobalSettingKeys::IconsDir)->get().toString();
        m_icons = std::make_unique<IconList>(QStringList{QStringLiteral(":/icons/ostrevo/32x32/instances/"), QStringLiteral(":/icons/ostrevo/50x50/instances/"),
                                                         QStringLiteral(":/icons/ostrevo/128x128/instances/"),
                                                         QStringLiteral(":/icons/ostrevo/scalable/instances/")},
                                             iconsDir);
        IconList *list = m_icons.get();
        connect(m_settings->getSetting(GlobalSettingKeys::IconsDir).get(), &Setting::SettingChanged, list,
                [list](const Setting &, const QVariant &value) { list->directoryChanged(value.toString()); }, Qt::DirectConnection);
        qInfo() << "<> Instance icons initialized.";
    }
    return m_icons.get();
}

QIcon Application::instanceIcon(const QString &key) const
{
    IconList *list = icons();
    return list ? list->getIcon(key) : QIcon();
}

void Application::initInstances()
{
    const QString instDir = m_settings->get(GlobalSettingKeys::InstanceDir);
    qInfo() << "Instance path              :" << instDir;
    if (FS::checkProblemticPathJava(QDir(instDir)))
        qWarning() << "Your instance path contains \'!\' and this is known to cause java problems!";
    m_instances = std::make_shared<InstanceList>(m_settings, instDir);
    connect(m_settings->getSetting(GlobalSettingKeys::InstanceDir).get(), &Setting::SettingChanged, m_instances.get(),
            &InstanceList::on_InstFolderChanged);
    qInfo() << "Loading Instances...";
    m_instances->loadList();
    qInfo() << "<> Instances loaded.";
}

void Application::initAccounts()
{
    m_accounts = new AccountList(this);
    qInfo() << "Loading accounts...";
    m_accounts->setListFilePath(QStringLiteral("accounts.json"), true);
    m_accounts->loadList();
    m_accounts->fillQueue();
    qInfo() << "<> Accounts loaded.";
}

void Application::initMetaCache()
{
    m_metacache = std::make_unique<HttpMetaCache>(QStringLiteral("metacache"));
    for (const auto &[base, folder] : std::initializer_list<std::pair<const char *, const char *>>{
             {"asset_indexes", "assets/indexes"},
             {"libraries", "libraries"},
             {"fmllibs", "mods/minecraftforge/libs"},
             {"general", "cache"},
             {"ATLauncherPacks", "cache/ATLauncherPacks"},
             {"FTBPacks", "cache/FTBPacks"},
             {"TechnicPacks", "cache/TechnicPacks"},
             {"FlamePacks", "cache/FlamePacks"},
             {"FlameMods", "cache/FlameMods"},
             {"ModrinthPacks", "cache/ModrinthPacks"},
             {"ModrinthModpacks", "cache/ModrinthModpacks"},
             {"translations", "translations"},
             {"meta", "meta"},
             {"java", "cache/java"},
             {"feed", "cache/feed"},
         })
        m_metacache->addBase(QString::fromLatin1(base), QDir(QString::fromLatin1(folder)).absolutePath());
    m_metacache->Load();
    qInfo() << "<> Cache initialized.";
}

void Application::initTranslations()
{
    // The language is chosen now, for the first frame speaks it; the index of the others waits
    // for that frame (showMainWindow).
    m_translations = std::make_unique<TranslationsModel>(QStringLiteral("translations"), nullptr, TranslationsModel::IndexDownload::Held);
    m_translations->selectLanguage(m_settings->get(GlobalSettingKeys::Language));
    m_translations->downloadIndex();
    qInfo() << "Your language is" << m_translations->selectedLanguage();
    qInfo() << "<> Translations loaded.";
}

void Application::initExternalTools()
{
    m_profilers.emplace(QStringLiteral("jprofiler"), std::make_shared<JProfilerFactory>());
    m_profilers.emplace(QStringLiteral("jvisualvm"), std::make_shared<JVisualVMFactory>());
    m_profilers.emplace(QStringLiteral("generic"), std::make_shared<GenericProfilerFactory>());
    for (const auto &[id, factory] : m_profilers)
        factory->registerSettings(m_settings);
    m_mcedit = std::make_unique<MCEditTool>(m_settings);

    m_launches = new LaunchRegistry(m_profilers, this);
    connect(m_launches, &LaunchRegistry::updateAllowedChanged, this, &Application::updateAllowedChanged);
    connect(m_launches, &LaunchRegistry::managedLaunchProgress, this, &Application::managedLaunchProgress);
    connect(m_launches, &LaunchRegistry::managedGameStarted, this, &Application::managedGameStarted);
    connect(m_launches, &LaunchRegistry::managedLaunchFinished, this, &Application::managedLaunchFinished);
    connect(m_launches, &LaunchRegistry::launchEnded, this, &Application::launchEnded);
    connect(m_launches, &LaunchRegistry::instanceWindowOpened, this, [this] { m_openWindows++; });
    connect(m_launches, &LaunchRegistry::instanceWindowClosed, this, &Application::on_windowClose);
}

void Application::connectApplicationSignals()
{
    connect(this, &Application::clickedOnDock, this, &Application::showMainWindow, Qt::DirectConnection);
    // The browser sign-in's redirect arrives as a launcher link; the waiting sign-in listens on
    // the redirect carrier.
    connect(this, &Application::oauthReplyRecieved, OAuthRedirects::instance(), &OAuthRedirects::deliver);
    connect(this, &QCoreApplication::aboutToQuit, this, [this] {
        m_settings->resumeSave();
        if (m_instances)
            m_instances->saveNow();
        if (m_logFile) {
            m_logFile->flush();
            m_logFile->close();
        }
    });
    updateCapabilities();
}

bool Application::handleUpdateMarkers()
{
    if (::handleUpdateMarkers(m_dataPath))
        return true;
    QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    return false;
}

void Application::setUpInterface()
{
    InterfaceSeams::install({.restoreMainWindow = [this] { showMainWindow(); }});
    QAccessible::installFactory(groupViewAccessibleFactory);
    if (qgetenv("XDG_CURRENT_DESKTOP") == "gamescope")
        installEventFilter(new ToolTipFilter(this));
}

void Application::applyBrandedDefaults()
{
    // The branded build manages Java itself and never asks the player to retry a download.
    // The settings file is written once for all of them, and only after the main window's first
    // frame (or at the end, whichever comes first): a durable write waits for the disk.
    m_settings->suspendSave();
    m_settings->set(GlobalSettingKeys::AutomaticJavaSwitch, true);
    m_settings->set(GlobalSettingKeys::AutomaticJavaDownload, BuildConfig.javaDownloaderEnabled);
    m_settings->set(GlobalSettingKeys::NumberOfManualRetries, 0);

    m_themeManager->applyCurrentlySelectedTheme(true);
}

Application::~Application()
{
    // The seams point into this object; nothing may reach it through them once it is gone.
    InterfaceSeams::remove();
    // A start that ended early leaves nothing running behind it.
    m_brandIcon.waitForFinished();
    m_fonts.waitForFinished();
    m_secretBackend.waitForFinished();
    qInstallMessageHandler(nullptr);
    {
        QMutexLocker locker(&handlerMutex());
        logTargets().file = nullptr;
        logTargets().model = nullptr;
        logTargets().pending.clear();
    }
    InterfaceServices::setInstance(nullptr);
    GameServices::setInstance(nullptr);
    ApplicationServices::setInstance(nullptr);
    m_profilers.clear();
    m_themeManager.reset();
    m_mcedit.reset();
    m_translations.reset();
    m_javalist.reset();
    m_instances.reset();
    m_icons.reset();
    m_settings.reset();
    m_metadataIndex.reset();
    m_metacache.reset();
    m_updater.reset();
    m_network.reset();
}

Meta::Index *Application::metadataIndex()
{
    if (!m_metadataIndex)
        m_metadataIndex = std::make_shared<Meta::Index>();
    return m_metadataIndex.get();
}

void Application::ShowGlobalSettings(QWidget *parent, const QString &pageId)
{
    if (!m_globalSettingsProvider)
        return;
    emit globalSettingsAboutToOpen();
    m_settings->suspendSave();
    {
        PageDialog dialog(m_globalSettingsProvider.get(), pageId, parent);
        // The provider is made before the interface language is chosen; the title is read now.
        dialog.setWindowTitle(tr("Settings"));
        connect(&dialog, &PageDialog::applied, this, &Application::globalSettingsApplied);
        dialog.exec();
    }
    m_settings->resumeSave();
}

std::optional<InterfaceServices::UpdaterPolicy> Application::updaterPolicy() const
{
    // The stand-in of the home platform's updater checks nothing: its interval and switch
    // would be settings without effect, so the pages get none to show.
    if (!m_updater || dynamic_cast<MacAppUpdater *>(m_updater.get()))
        return std::nullopt;
    return UpdaterPolicy{m_updater->getAutomaticallyChecksForUpdates(), m_updater->getUpdateCheckInterval()};
}

void Application::setUpdaterPolicy(const UpdaterPolicy &policy)
{
    if (!m_updater)
        return;
    m_updater->setAutomaticallyChecksForUpdates(policy.automatic);
    m_updater->setUpdateCheckInterval(policy.intervalSeconds);
}

JavaInstallList *Application::javalist()
{
    if (!m_javalist)
        m_javalist = std::make_shared<JavaInstallList>(nullptr, false);
    return m_javalist.get();
}

void Application::registerResourceBundle(const char *name)
{
    Q_UNUSED(name)
}

bool Application::chooseDataFolder(const CommandLineOptions &cli)
{
    m_startPaths.workingDirAtStart = QDir::currentPath();
    m_startPaths.binPath = applicationDirPath();
    // Installed, the program lives in <prefix>/bin, and the jars and shared files beside it
    // under <prefix>; in the build tree that is the build folder.
    m_rootPath = QDir(FS::PathCombine(m_startPaths.binPath, QStringLiteral(".."))).absolutePath();

    const QString &workingDirAtStart = m_startPaths.workingDirAtStart;
    QString &adjustedBy = m_startPaths.adjustedBy;
    QString dataPath;
    const QString environmentName = BuildConfig.applicationName.toUpper() + QStringLiteral("_DATA_DIR");
    const QString environmentValue = qEnvironmentVariable(environmentName.toLocal8Bit().constData());
    // A relative folder is made absolute against the folder the program was started in, so
    // that every marker file and log path names the same place whatever changes the working
    // directory later.
    if (!cli.dataDir.isEmpty()) {
        dataPath = QDir(workingDirAtStart).absoluteFilePath(cli.dataDir);
        adjustedBy = QStringLiteral("Command line");
    } else if (BuildConfig.testProfile) {
        dataPath = FS::PathCombine(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation), QStringLiteral("qa"));
        adjustedBy = QStringLiteral("Torvella Varno test profile");
    } else if (!environmentValue.isEmpty()) {
        dataPath = QDir(workingDirAtStart).absoluteFilePath(environmentValue);
        adjustedBy = QStringLiteral("System environment");
    } else {
        if (DesktopServices::isSnap())
            dataPath = qEnvironmentVariable("SNAP_USER_COMMON");
        else
            dataPath = FS::PathCombine(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), QStringLiteral(".."));
        adjustedBy = QStringLiteral("Persistent data path");
    }
    dataPath = QDir::cleanPath(QDir(workingDirAtStart).absoluteFilePath(dataPath));
    m_startPaths.dataDirFromUser = !cli.dataDir.isEmpty() || adjustedBy == QLatin1String("System environment");

    // These boxes come before the settings, and with them the chosen language, can be read:
    // they speak the interface's own language, loaded only when one is shown.
    if (!FS::ensureFolderPathExists(dataPath)) {
        const StartupTranslator russian;
        showFatalErrorMessage(tr("The launcher data folder could not be created."),
                              tr("The launcher data folder could not be created.\n\nMake sure you have the right permissions to "
                                 "the launcher data folder and any folder needed to access it.\n(%1)\n\nThe launcher cannot "
                                 "continue until you fix this problem.")
                                  .arg(dataPath));
        return false;
    }
    if (!QDir::setCurrent(dataPath)) {
        const StartupTranslator russian;
        showFatalErrorMessage(tr("The launcher data folder could not be opened."),
                              tr("The launcher data folder could not be opened.\n\nMake sure you have the right permissions to "
                                 "the launcher data folder.\n(%1)\n\nThe launcher cannot continue until you fix this problem.")
                                  .arg(dataPath));
        return false;
    }
    // A folder that opens may still take no file (no permission, a full or read-only disk); told
    // here with its real reason, not by the first file that later fails to appear in it.
    if (!FS::whyNotWritable(dataPath).isEmpty()) {
        const StartupTranslator russian;
        // Asked again under the translator, so that the reason reads in the box's language.
        const QString unwritable = FS::whyNotWritable(dataPath);
        qWarning() << "The data folder" << dataPath << "cannot be written:" << unwritable;
        showFatalErrorMessage(tr("The launcher data folder is not writable!"),
                              tr("The launcher cannot write into its data folder: %1.\n\nMake sure you have write permissions to the "
                                 "data folder and free space on its disk.\n(%2)\n\nThe launcher cannot continue until you fix this problem.")
                                  .arg(unwritable, dataPath));
        return false;
    }
    m_dataPath = dataPath;
    return true;
}

bool Application::initLogging()
{
    const QString logsFolder = QStringLiteral("logs");
    if (LogFiles::makeFolder(logsFolder)) {
        // Older versions kept their logs directly in the data folder.
        for (int i = 0; i < LogFiles::Kept; i++) {
            const QString oldName = LogFiles::fileName(i);
            if (QFileInfo::exists(oldName))
                FS::move(oldName, FS::PathCombine(logsFolder, oldName));
        }
    }
    LogFiles::rotate(logsFolder);

    m_logFile = std::make_unique<QFile>(FS::PathCombine(logsFolder, LogFiles::fileName(0)));
    // Created owner-only, so no one else can open it while it is new.
    if (!m_logFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const StartupTranslator russian;
        showFatalErrorMessage(tr("The launcher data folder is not writable!"),
                              tr("The launcher couldn't create a log file - %1.\n\nMake sure you have write permissions to the "
                                 "data folder.\n(%2)\n\nThe launcher cannot continue until you fix this problem.")
                                  .arg(m_logFile->errorString(), m_dataPath));
        return false;
    }

    m_logModel = new LogModel(this);
    {
        QMutexLocker locker(&handlerMutex());
        logTargets().file = m_logFile.get();
        logTargets().model = m_logModel;
    }
    qInstallMessageHandler(launcherMessageHandler);
    qSetMessagePattern(QString::fromLatin1(plainPattern));

    loadLoggingRules();
    qInfo() << "<> Log initialized.";
    return true;
}

void Application::loadLoggingRules()
{
    QString rulesFile;
    const QString inDataFolder = FS::PathCombine(m_dataPath, QStringLiteral("qtlogging.ini"));
    qInfo() << "Testing" << inDataFolder << "...";
    if (QFileInfo::exists(inDataFolder))
        rulesFile = inDataFolder;
    if (rulesFile.isEmpty() && !m_startPaths.dataDirFromUser) {
        const QString found =
            QStandardPaths::locate(QStandardPaths::AppDataLocation, FS::PathCombine(QStringLiteral(".."), QStringLiteral("qtlogging.ini")));
        if (!found.isEmpty()) {
            qInfo() << "Found" << found << "...";
            rulesFile = found;
        }
    }
    if (rulesFile.isEmpty()) {
        const QString inRoot = FS::PathCombine(m_rootPath, QStringLiteral("qtlogging.ini"));
        qInfo() << "Testing" << inRoot << "...";
        if (QFileInfo::exists(inRoot))
            rulesFile = inRoot;
    }
    if (rulesFile.isEmpty())
        return;

    qInfo() << "Loading logging rules from:" << rulesFile;
    QSettings rules(rulesFile, QSettings::IniFormat);
    rules.beginGroup(QStringLiteral("Rules"));
    QStringList filterRules;
    qInfo() << "Setting log rules:";
    for (const QString &key : rules.childKeys()) {
        const QString rule = QStringLiteral("%1=%2").arg(key, rules.value(key).toString());
        filterRules << rule;
        qInfo() << "    " << rule;
    }
    QLoggingCategory::setFilterRules(filterRules.join(QLatin1Char('\n')));
}

void Application::logStartupInfo()
{
    qInfo().noquote() << BuildConfig.productDisplayName + QStringLiteral(", ") +
                             QString(BuildConfig.legalNotice).replace(QLatin1Char('\n'), QStringLiteral(", "));
    qInfo() << "Version                    :" << BuildConfig.printableVersionString();
    qInfo() << "Platform                   :" << BuildConfig.buildPlatform;
    qInfo() << "Git commit                 :" << BuildConfig.gitCommit;
    qInfo() << "Git refspec                :" << BuildConfig.gitRefspec;
    qInfo() << "Compiled for               :" << BuildConfig.systemID();
    qInfo() << "Compiled by                :" << BuildConfig.compilerID();
    qInfo() << "Build Artifact             :" << BuildConfig.buildArtifact;
    qInfo().noquote() << "Updates Enabled            :" << (updaterEnabled() ? "Yes" : "No");
    qInfo() << "Work dir before adjustment :" << m_startPaths.workingDirAtStart;
    qInfo() << "Work dir after adjustment  :" << QDir::currentPath();
    qInfo() << "Adjusted by                :" << m_startPaths.adjustedBy;
    qInfo() << "Binary path                :" << m_startPaths.binPath;
    qInfo() << "Application root path      :" << m_rootPath;
    qInfo() << "<> Paths set.";
}

void Application::writeLiveCheck()
{
    QFile check(QStringLiteral("live.check"));
    if (!check.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "Could not open" << "live.check" << "for writing:" << check.errorString();
        return;
    }
    const QByteArray payload = m_applicationId.toUtf8();
    if (check.write(payload) < payload.size()) {
        qWarning() << "Could not write into" << "live.check" << "error:" << check.errorString();
        check.remove();
        return;
    }
    check.close();
}

void Application::showFatalErrorMessage(const QString &title, const QString &content)
{
    m_status = Failed;
    // Also on standard error: a box alone is lost where nobody looks at the screen.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(title), qPrintable(content));
    std::fflush(stderr);
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(nullptr, title, content, QMessageBox::Critical));
    box->exec();
}

void Application::performMainStartupAction()
{
    m_status = Initialized;
    // The staging area of new instances: nothing half-made outlives the run that made it.
    FS::deletePath(FS::PathCombine(m_settings->get(GlobalSettingKeys::InstanceDir), QStringLiteral(".tmp")));
    showMainWindow();
    if (updaterEnabled()) {
        qDebug() << "Initializing updater";
        m_updater = std::make_unique<MacAppUpdater>();
        qDebug() << "<> Updater started.";
    }
}

bool Application::event(QEvent *event)
{
    if (event->type() == QEvent::ApplicationStateChange) {
        const auto newState = applicationState();
        if (m_prevAppState == Qt::ApplicationActive && newState == Qt::ApplicationActive)
            emit clickedOnDock();
        m_prevAppState = newState;
    }
    return QApplication::event(event);
}

// ---- services ----

std::shared_ptr<SettingsObject> Application::settings() const
{
    return m_settings;
}

HttpMetaCache *Application::metacache() const
{
    return m_metacache.get();
}

QString Application::getUserAgent() const
{
    return ServiceOverrides::userAgent(m_settings.get());
}

QString Application::getFlameAPIKey() const
{
    return ServiceOverrides::flameApiKey(m_settings.get());
}

QString Application::getModrinthAPIToken() const
{
    return ServiceOverrides::modrinthToken(m_settings.get());
}

QString Application::getMSAClientID() const
{
    return ServiceOverrides::msaClientId(m_settings.get());
}

void Application::updateCapabilities()
{
    m_capabilities = None;
    if (!getMSAClientID().isEmpty())
        m_capabilities |= MicrosoftSignIn;
    if (!getFlameAPIKey().isEmpty())
        m_capabilities |= CurseForge;
}

bool Application::updaterEnabled() const
{
    return BuildConfig.updatesEnabled;
}

void Application::triggerUpdateCheck()
{
    if (auto *updater = m_updater.get()) {
        qDebug() << "Checking for updates.";
        updater->setBetaAllowed(false);
        updater->checkForUpdates();
    } else {
        qDebug() << "Updater not available.";
    }
}

QString Application::updaterBinaryName() const
{
    return QStringLiteral("bin/%1_updater").arg(BuildConfig.binaryName);
}

// ---- utilities ----

QString Application::getJarPath(const QString &jarFile) const
{
    const QString binPath = applicationDirPath();
    const QStringList candidates = {
        FS::PathCombine(binPath, QStringLiteral(".."), QStringLiteral("Resources"), QStringLiteral("jars")),
        FS::PathCombine(m_rootPath, QStringLiteral("jars")),
        FS::PathCombine(binPath, QStringLiteral("jars")),
        FS::PathCombine(binPath, QStringLiteral(".."), QStringLiteral("jars")),
        // An installed launcher keeps its jars in the data folder of the install prefix.
        FS::PathCombine(binPath, QStringLiteral("../share"), BuildConfig.binaryName + QStringLiteral("/jars")),
    };
    for (const QString &folder : candidates) {
        const QString path = FS::PathCombine(folder, jarFile);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool Application::openJsonEditor(const QString &filename)
{
    const QString file = QDir::current().absoluteFilePath(filename);
    const QString editor = m_settings->get(GlobalSettingKeys::JsonEditor);
    if (!editor.isEmpty())
        return DesktopServices::run(editor, {file});
    return DesktopServices::openUrl(QUrl::fromLocalFile(file));
}

QIcon Application::logo() const
{
    return QIcon(QStringLiteral(":/") + BuildConfig.iconFileName);
}

// ---- windows ----

void Application::showMainWindow()
{
    if (m_mainWindow) {
        m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
        m_mainWindow->show();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
        return;
    }
    // The program's window, on the application and the site sign-in client.
    m_mainWindow = new VarnoWindow(new ApplicationVarnoHost);
    if (m_launches)
        m_launches->setMainWindow(m_mainWindow);
    connect(m_mainWindow, &VarnoWindow::isClosing, this, &Application::on_windowClose);
    m_openWindows++;
    // The settings held back at start-up are written once the window is on the screen, and the
    // socket for later copies is opened then, and the program's icon set for the windows that
    // follow. So is the translations index asked for, after the frame's own work.
    m_mainWindow->installEventFilter(new FirstPaintMark(m_mainWindow, [this, settings = std::weak_ptr<GlobalSettings>(m_settings)] {
        qInfo() << "<> First frame shown.";
        if (const auto held = settings.lock())
            held->resumeSave();
        if (m_peer)
            m_peer->serve();
        // The program's icon, for the branded window and the windows that come later. A window's
        // icon is converted twice and sent to the display as the window is made, 256 KiB each
        // time for this one, so the branded window takes it once its first frame is out.
        if (m_brandIcon.isValid())
            setWindowIcon(QIcon(QPixmap::fromImage(std::exchange(m_brandIcon, {}).result())));
        QMetaObject::invokeMethod(
            this, [this] {
                if (m_translations)
                    m_translations->releaseIndexDownload();
            },
            Qt::QueuedConnection);
    }));
    // Asked for by the start-up benchmark; the filter installed last sees the frame first.
    if (!qEnvironmentVariableIsEmpty("TORVELLAHOLD_MARK_FIRST_PAINT"))
        m_mainWindow->installEventFilter(new FirstPaintMark(m_mainWindow));
    m_mainWindow->show();
}

bool Application::launch(BaseInstance *instance, LaunchMode mode, std::shared_ptr<MinecraftTarget> targetToJoin,
                         shared_qobject_ptr<MinecraftAccount> accountToUse, const QString &offlineName, bool managed)
{
    return m_launches && m_launches->launch(instance, mode, std::move(targetToJoin), std::move(accountToUse), offlineName, managed);
}

bool Application::kill(BaseInstance *instance)
{
    return m_launches && m_launches->kill(instance);
}

void Application::launchEnded(bool succeeded)
{
    if (shouldExitNow()) {
        m_status = succeeded ? Succeeded : Failed;
        exit(succeeded ? 0 : 1);
    }
}

void Application::closeCurrentWindow()
{
    if (QWindow *window = focusWindow())
        window->close();
}

InstanceWindow *Application::showInstanceWindow(BaseInstance *instance, const QString &page)
{
    return m_launches ? m_launches->showInstanceWindow(instance, page) : nullptr;
}

ViewLogWindow *Application::showLogWindow()
{
    if (m_logWindow) {
        m_logWindow->setWindowState(m_logWindow->windowState() & ~Qt::WindowMinimized);
        m_logWindow->raise();
        m_logWindow->activateWindow();
        return m_logWindow;
    }
    m_logWindow = new ViewLogWindow();
    connect(m_logWindow, &ViewLogWindow::isClosing, this, &Application::on_windowClose);
    m_openWindows++;
    return m_logWindow;
}

void Application::on_windowClose()
{
    m_openWindows--;
    if (sender() == m_logWindow)
        m_logWindow = nullptr;
    if (sender() == m_mainWindow)
        m_mainWindow = nullptr;
    if (shouldExitNow())
        exit(0);
}

bool Application::shouldExitNow() const
{
    return (!m_launches || m_launches->runningInstances() == 0) && m_openWindows == 0;
}

bool Application::updatesAreAllowed() const
{
    return !m_launches || m_launches->updatesAreAllowed();
}

void Application::updateIsRunning(bool running)
{
    if (m_launches)
        m_launches->setUpdateRunning(running);
}

QString Application::managedJavaFolder() const
{
    return ServiceOverrides::javaFolder(m_settings.get());
}

QMargins Application::mainWindowFrameMargins() const
{
    for (auto *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        if (!window)
            continue;
        if (auto *handle = window->windowHandle())
            return handle->frameMargins();
        break;
    }
    return {};
}

void Application::messageReceived(const QByteArray &message)
{
    ApplicationMessage received;
    try {
        received.parse(message);
    } catch (const Json::JsonException &e) {
        qWarning() << "Dropped a message from another copy of the launcher that could not be read:" << e.cause();
        return;
    }
    if (m_status == Initialized && received.command == QLatin1String("activate")) {
        qDebug() << "Another copy of the launcher asked for the main window.";
        showMainWindow();
    }
}

void Application::updateProxySettings(const QString &proxyTypeStr, const QString &addr, int port, const QString &user,
                                      const QString &password)
{
    const QNetworkProxy proxy = ServiceOverrides::applyProxy(proxyTypeStr, addr, port, user, password);
    if (m_network)
        m_network->setProxy(proxy);
}

SecretStore::Backend Application::secretBackend()
{
    if (!m_secretBackend.isValid())
        return SecretStore::systemBackend();
    return std::exchange(m_secretBackend, {}).result();
}

QString Application::javaPath()
{
    return ServiceOverrides::javaFolder(m_settings.get());
}

void Application::initGlobalSettings()
{
    const QStringList credentialIds = {GlobalSettingKeys::ProxyPass.id(), GlobalSettingKeys::FlameKeyOverride.id(),
                                       GlobalSettingKeys::ModrinthToken.id()};
    m_settings = std::make_shared<GlobalSettings>(
        QStringList{BuildConfig.configFileName, QStringLiteral("dravix.cfg"), QStringLiteral("ostrevo.cfg")},
        QFileInfo(BuildConfig.configFileName).completeBaseName() + QStringLiteral(".credentials"), credentialIds, this);
    GlobalSettingsRegistry::registerAll(*m_settings, *m_logModel);

    m_settings->moveCredentialsToStore();

    m_globalSettingsProvider = std::make_unique<GenericPageProvider>(tr("Settings"));
    GlobalSettingsPages::addAll(*m_globalSettingsProvider);
    // The content models' pictures share one cache; it lives as long as the application.
    new PixmapCache(this);
    qInfo() << "<> Settings loaded.";
}
