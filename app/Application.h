#pragma once

#include <QApplication>
#include <QDateTime>
#include <QFlag>
#include <QFuture>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QString>

#include <memory>

#include "instances/LaunchMode.h"
#include "core/SecretStore.h"
#include "core/ApplicationServices.h"
#include "core/QObjectPtr.h"
#include "core/GameServices.h"
#include "ui/InterfaceServices.h"

class QFile;
class GlobalSettings;
class GenericPageProvider;
class GlobalSettingsEvents;
class QWidget;
class QNetworkAccessManager;
class ExternalUpdater;
class AccountList;
class InstanceList;
class JavaInstallList;
class BaseInstance;
class BaseProfilerFactory;
class MCEditTool;
class IconList;
class ThemeManager;
class TranslationsModel;
class LocalPeer;
class MinecraftAccount;
struct MinecraftTarget;
class LogModel;
class VarnoWindow;
class InstanceWindow;
class LaunchRegistry;
class ViewLogWindow;
struct CommandLineOptions;

#if defined(APPLICATION)
#undef APPLICATION
#endif
// The application object, for code that runs without a direct reference to it.
#define APPLICATION (static_cast<Application *>(QCoreApplication::instance()))

// The launcher's application object, one per process: the shell that owns the registries for
// the whole run. Its constructor does the whole start-up before the event loop runs, one step
// after the other; main reads the status it leaves to decide what happens next.
class Application final : public QApplication, public ApplicationServices, public GameServices, public InterfaceServices {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    enum Status { StartingUp = 0, Failed = 1, Succeeded = 2, Initialized = 3 };

    enum Capability { None = 0, MicrosoftSignIn = 1 << 0, CurseForge = 1 << 1, GameMode = 1 << 2, MangoHud = 1 << 3 };
    Q_DECLARE_FLAGS(Capabilities, Capability)

    Application(int &argc, char **argv);
    ~Application() override;

    bool event(QEvent *event) override;

    // Resource bundles compiled into the launcher register themselves when it is loaded; this
    // only notes a bundle that is missing from the build.
    static void registerResourceBundle(const char *name);

    Status status() const { return m_status; }
    QString root() const { return m_rootPath; }
    QString dataRoot() const { return m_dataPath; }
    QDateTime startTime() const { return m_startTime; }

    // --- services of the foundation ---
    std::shared_ptr<SettingsObject> settings() const override;
    QNetworkAccessManager *network() const override { return m_network.get(); }
    HttpMetaCache *metacache() const override;
    QString getUserAgent() const override;
    QString getFlameAPIKey() const override;
    QString getModrinthAPIToken() const override;
    QString getMSAClientID() const override;
    int capabilities() const override { return int(m_capabilities); }
    void updateCapabilities() override;

    void updateProxySettings(const QString &proxyTypeStr, const QString &addr, int port, const QString &user,
                             const QString &password) override;
    QString javaPath();

    LogModel *logModel() const override { return m_logModel; }
    AccountList *accounts() const { return m_accounts; }
    InstanceList *instances() const { return m_instances.get(); }
    // Both are made on first use and live until the application ends.
    Meta::Index *metadataIndex() override;
    JavaInstallList *javalist();
    // The profilers a launch can attach, by the id an instance's "Profiler" setting holds.
    const ProfilerMap &profilers() const override { return m_profilers; }
    LaunchRegistry *launches() const { return m_launches; }

    // --- services of the logic ---
    JavaInstallList *javaInstallList() override { return javalist(); }
    AccountList *accountList() const override { return m_accounts; }
    InstanceList *instanceList() const override { return m_instances.get(); }
    QString jarPath(const QString &jarFile) const override { return getJarPath(jarFile); }
    QString managedJavaFolder() const override;
    // Where the secrets of the branded sign-in are kept (SecretStore::systemBackend()). The
    // first call takes the answer asked for on a worker from the start of start-up, waiting
    // for it if need be; later ones ask again, since the session bus may have changed.
    SecretStore::Backend secretBackend();
    bool launchInstance(BaseInstance *instance, LaunchMode mode) override { return launch(instance, mode); }
    bool launchAndJoin(BaseInstance *instance, std::shared_ptr<MinecraftTarget> target) override
    {
        return launch(instance, LaunchMode::Normal, std::move(target));
    }
    QMargins mainWindowFrameMargins() const override;
    QIcon instanceIcon(const QString &key) const override;
    MCEditTool *mcedit() const override { return m_mcedit.get(); }
    IconList *icons() const override;
    ThemeManager *themeManager() const override { return m_themeManager.get(); }
    bool killInstance(BaseInstance *instance) override { return kill(instance); }
    QMetaObject::Connection onGlobalSettingsApplied(QObject *context, std::function<void()> slot) override
    {
        return connect(this, &Application::globalSettingsApplied, context, std::move(slot));
    }
    TranslationsModel *translations() const override { return m_translations.get(); }
    void announceCatChanged(int index) override { emit currentCatChanged(index); }
    std::optional<UpdaterPolicy> updaterPolicy() const override;
    void setUpdaterPolicy(const UpdaterPolicy &policy) override;

    // Opens the global settings modally at `pageId`; returns once the dialog has closed.
    void ShowGlobalSettings(QWidget *parent, const QString &pageId = QString());
    void showGlobalSettings(QWidget *parent, const QString &pageId) override { ShowGlobalSettings(parent, pageId); }
    GlobalSettingsEvents *globalSettingsEvents() const override { return m_globalSettingsEvents; }
    // Null in a build without self-update, and before the start-up action.
    ExternalUpdater *updater() const { return m_updater.get(); }
    bool updaterEnabled() const;
    void triggerUpdateCheck();
    QString updaterBinaryName() const;

    // --- utilities ---
    // Empty when the jar is in none of the jars folders.
    QString getJarPath(const QString &jarFile) const;
    bool openJsonEditor(const QString &filename) override;
    QIcon logo() const override;
    void addQSavePath(const QString &path) { ApplicationServices::addQSavePath(path); }
    void removeQSavePath(const QString &path) { ApplicationServices::removeQSavePath(path); }
    bool checkQSavePath(const QString &path) { return ApplicationServices::checkQSavePath(path); }

    // --- windows ---
    void showMainWindow();
    // Shows or builds the instance's window, at the page when one is named; null for no instance.
    InstanceWindow *showInstanceWindow(BaseInstance *instance, const QString &page = QString());
    ViewLogWindow *showLogWindow();
    bool shouldExitNow() const;
    bool updatesAreAllowed() const;
    void updateIsRunning(bool running);

    // Sets the status to Failed, shows a critical box and returns when it is closed.
    void showFatalErrorMessage(const QString &title, const QString &content);

signals:
    void updateAllowedChanged(bool status);
    void globalSettingsAboutToOpen();
    void globalSettingsApplied();
    void currentCatChanged(int index);
    void managedLaunchProgress(qint64 current, qint64 total);
    void managedGameStarted();
    void managedLaunchFinished(const QString &reason);
    void oauthReplyRecieved(QVariantMap reply);
    void clickedOnDock();

public slots:
    // Starts a launch of the instance from the event loop; false when nothing happened.
    bool launch(BaseInstance *instance, LaunchMode mode = LaunchMode::Normal, std::shared_ptr<MinecraftTarget> targetToJoin = nullptr,
                shared_qobject_ptr<MinecraftAccount> accountToUse = nullptr, const QString &offlineName = QString(), bool managed = false);
    bool kill(BaseInstance *instance);
    void closeCurrentWindow();
    void on_windowClose();
    void messageReceived(const QByteArray &message);

private:
    // The start-up steps, in the order the constructor runs them. A step that returns false
    // has ended start-up and set the status.
    void setUpIdentity();
    bool chooseDataFolder(const CommandLineOptions &cli);
    bool becomeTheOnlyCopy();
    bool initLogging();
    void loadLoggingRules();
    void offerDataMigration();
    void logStartupInfo();
    void writeLiveCheck();
    void initGlobalSettings();
    void initNetwork();
    void initInstances();
    void initAccounts();
    void initMetaCache();
    void initTranslations();
    void initExternalTools();
    void connectApplicationSignals();
    bool handleUpdateMarkers();
    void setUpInterface();
    void applyBrandedDefaults();
    void performMainStartupAction();

    void launchEnded(bool succeeded);
    void exitWhenDone(int exitCode);

    // Where start-up found things, for the start-up log.
    struct StartPaths {
        QString workingDirAtStart;
        QString binPath;
        QString adjustedBy;
        bool dataDirFromUser = false;
    };
    StartPaths m_startPaths;
    QString m_applicationId;

    QDateTime m_startTime;
    // The program's icon, decoded on a worker from the start of start-up until the branded
    // defaults set it: the decode took as long as a whole step of start-up.
    QFuture<QImage> m_brandIcon;
    // The font database filled and the brand font registered, on a worker.
    QFuture<void> m_fonts;
    // Whether the session bus offers a store of secrets, on a worker: asked on the interface
    // thread, the bus held up the branded window's construction for most of a millisecond.
    QFuture<SecretStore::Backend> m_secretBackend;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ExternalUpdater> m_updater;
    std::unique_ptr<HttpMetaCache> m_metacache;
    std::shared_ptr<Meta::Index> m_metadataIndex;
    std::shared_ptr<GlobalSettings> m_settings;
    // Built on first use (icons()).
    mutable std::unique_ptr<IconList> m_icons;
    std::shared_ptr<InstanceList> m_instances;
    std::shared_ptr<JavaInstallList> m_javalist;
    std::unique_ptr<TranslationsModel> m_translations;
    std::unique_ptr<GenericPageProvider> m_globalSettingsProvider;
    // Repeats globalSettingsAboutToOpen and globalSettingsApplied for the windows; a child.
    GlobalSettingsEvents *m_globalSettingsEvents = nullptr;
    std::unique_ptr<MCEditTool> m_mcedit;
    std::unique_ptr<ThemeManager> m_themeManager;
    ProfilerMap m_profilers;
    QString m_rootPath;
    QString m_dataPath;
    AccountList *m_accounts = nullptr;
    Status m_status = StartingUp;
    Capabilities m_capabilities;
    Qt::ApplicationState m_prevAppState = Qt::ApplicationInactive;
    LaunchRegistry *m_launches = nullptr;
    qint64 m_openWindows = 0;
    QPointer<VarnoWindow> m_mainWindow;
    QPointer<ViewLogWindow> m_logWindow;
    LocalPeer *m_peer = nullptr;
    bool m_liveCheck = false;
    std::unique_ptr<QFile> m_logFile;
    LogModel *m_logModel = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Application::Capabilities)
