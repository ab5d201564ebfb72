#pragma once

#include <QPointer>
#include <QWidget>

class BaseInstance;
class QCloseEvent;
class QFrame;
class QLabel;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QRadioButton;
class Task;
class VarnoPackUpdateRun;
class VarnoServerStatus;
class VarnoUpdateCheck;
class VarnoWindowHost;

// The branded start window: a picture panel and a game panel with the Torvella ID account, the
// server, one message line, a progress bar and one large button. Everything the player does
// runs through twelve states; the state decides the button's text and whether it works, the
// secondary controls shown and the default message. It does not show itself.
class VarnoWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoWindow)

public:
    enum State : qint32 {
        SignedOut = 0,
        WaitingForBrowser = 1,
        StartingSignIn = 2,
        CheckingProfile = 3,
        NicknameNeeded = 4,
        ProfileFailed = 5,
        Ready = 6,
        CheckingUpdates = 7,
        UpdatingPack = 8,
        InstallingPack = 9,
        PreparingGame = 10,
        GameRunning = 11,
    };
    Q_ENUM(State)

    // The memory choices of the settings dialog for a machine with `totalMiB` (0: unknown).
    struct MemoryFigures {
        int maximum = 0;
        int recommended = 0;
    };
    static MemoryFigures memoryFigures(quint64 totalMiB, int defaultMaxJvmMem);

    // The program's window, on the application and the site sign-in client.
    VarnoWindow();
    // Takes ownership of the host, which connects the window to the sign-in client and the
    // application.
    explicit VarnoWindow(VarnoWindowHost *host);
    ~VarnoWindow() override;

    State state() const { return m_state; }
    void setState(State state);
    void setMessage(const QString &text, bool error);
    void setProgress(qint64 done, qint64 total);
    void updatePackStatus();
    // The base pack, looked up afresh; null when it is not installed. Never keep it across a wait.
    BaseInstance *installedPack() const;
    void refreshPlayerProfile();

    void play();
    void prepareResourcePacks(BaseInstance *pack);
    void launchGame(BaseInstance *pack);
    void checkUpdates(bool showState, bool manual);
    void checkLauncherUpdate();
    bool launcherUpdateAvailable() const;
    void installLauncherUpdate();
    // Needs a stored manifest: only called once a check has found a newer launcher.
    void requireLauncherUpdate();
    void updatePack(BaseInstance *pack, bool goOnToPlay);
    void openSettings();
    void refreshServerStatus();

signals:
    void isClosing();
    // Every setState, for whoever follows the window's course (the end-to-end test does).
    void stateChanged(VarnoWindow::State state);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void connectSignals();
    void start();
    void primaryAction();
    void accountAction();
    void openLog();
    void openSite(const QString &path);
    void focusPrimary();
    void backToReady();
    void setRunningTask(Task *task);
    void basePackInstalled(Task *task);
    void resourcePacksPrepared(bool ok, const QString &gameFolder);
    void gameSessionReplied(QNetworkReply *reply, const QString &gameFolder);
    void launchFinished(const QString &reason);
    void updatesChecked(bool succeeded, bool manual, bool manifestChanged, int installedRevision);
    void packUpdateFinished(VarnoPackUpdateRun *run, bool goOnToPlay);
    bool packOutdated(const BaseInstance *pack) const;

    VarnoWindowHost *m_host = nullptr;
    State m_state = SignedOut;

    QLabel *m_accountName = nullptr;
    QLabel *m_serverStatus = nullptr;
    QLabel *m_serverDetails = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_accountButton = nullptr;
    QPushButton *m_nicknameButton = nullptr;
    QPushButton *m_primaryButton = nullptr;
    QPushButton *m_launcherUpdateButton = nullptr;
    QRadioButton *m_serverChoice = nullptr;
    QProgressBar *m_progress = nullptr;

    VarnoUpdateCheck *m_updateCheck = nullptr;
    VarnoServerStatus *m_status = nullptr;
    QPointer<Task> m_runningTask;
    bool m_gameStarted = false;
};
