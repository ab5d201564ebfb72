#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "VarnoServerStatus.h"

class BaseInstance;
class QNetworkReply;
class QUrl;
class NetJob;
class Task;
class VarnoPackUpdateRun;
class VarnoUpdateCheck;
class VarnoWindowHost;

// The branded window's course without its widgets: the twelve states and what moves the
// player between them, the message line, the progress, the update check, the server status
// and every step of Play and of the pack update. It reaches the outside only through its
// host; its signals tell a view what to show, and the view hands it the player's clicks.
class VarnoFlow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoFlow)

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

    // What a state shows besides the primary text and the message.
    struct Controls {
        bool primaryEnabled = false;
        bool accountShown = false;
        QString accountText;
        bool nicknameShown = false;
        bool serverChoiceEnabled = false;
        bool progressShown = false;
    };
    static Controls controlsOf(State state);

    // A question with two answers that the flow cannot decide for the player.
    struct Question {
        enum class Kind { LauncherUpdateRequired, ResourcePacksFailed };
        Kind kind = Kind::LauncherUpdateRequired;
        QString title;
        QString text;
        QString acceptText;
        QString rejectText;
        bool acceptIsDefault = false;
    };
    // Puts the question to the player and says whether they accepted; it may run an event
    // loop, so the flow looks at the world afresh after it.
    using Asker = std::function<bool(const Question &question)>;

    // Whoever shows the flow is asked to bring itself to the player's attention.
    enum class Attention {
        FocusPrimary,  // give the primary action the keyboard focus
        ShowIfHidden,
        BringForward,  // show normal, raise, activate and focus the primary action
    };

    // What a request to close the view comes to.
    enum class CloseAnswer {
        Close,  // the sign-in is cancelled; the view may go
        Hide,   // the work goes on without the view
        Stay,   // a job that cannot be stopped holds the view open
    };

    // The memory choices of the settings for a machine with `totalMiB` (0: unknown).
    struct MemoryFigures {
        int maximum = 0;
        int recommended = 0;
    };
    static MemoryFigures memoryFigures(quint64 totalMiB, int defaultMaxJvmMem);

    // The two game settings the player may change.
    struct GameSettings {
        int maxMemory = 0;
        bool fullscreen = false;
    };

    // Takes ownership of the host. Nothing happens before start() or begin().
    explicit VarnoFlow(VarnoWindowHost *host, QObject *parent = nullptr);
    ~VarnoFlow() override;

    // Without an asker every question gets the safe answer (no), and the log says so.
    void setAsker(Asker asker);
    // The first state from the stored session, then the server status and the update check,
    // each repeated on its timer: begin() and startChecks() at once. Call once, when the view
    // listens.
    void start();
    // The two halves of start(), for a view that shows the first state before anything goes
    // to the site: begin() takes the first state (and checks a stored session), startChecks()
    // sends the first server status and update check and starts their timers. Each once, in
    // this order.
    void begin();
    void startChecks();

    State state() const { return m_state; }
    QString primaryText() const { return m_primaryText; }
    QString message() const { return m_message; }
    bool messageIsError() const { return m_messageIsError; }

    void setState(State state);
    void setMessage(const QString &text, bool error);
    void setProgress(qint64 done, qint64 total);
    void updatePackStatus();
    // The base pack, looked up afresh; null when it is not installed. Never keep it across a wait.
    BaseInstance *installedPack() const;
    // Makes the base pack known again when the list kept it without its settings (a damaged
    // settings file set aside), so that Play runs it in its own folder instead of installing
    // it anew beside it. The next ready state says so.
    void repairDamagedPack();

    // --- the player's actions
    void primaryAction();
    void accountAction();
    void refreshPlayerProfile();
    void checkLauncherUpdate();
    void openSite(const QString &path);
    void openLog();
    CloseAnswer closeRequested();

    // --- the steps of Play and of the updates
    void play();
    void prepareResourcePacks(BaseInstance *pack);
    void launchGame(BaseInstance *pack);
    void checkUpdates(bool showState, bool manual);
    bool launcherUpdateAvailable() const;
    void installLauncherUpdate();
    // Needs a stored manifest: only called once a check has found a newer launcher.
    void requireLauncherUpdate();
    void updatePack(BaseInstance *pack, bool goOnToPlay);
    void refreshServerStatus();

    // --- the game settings
    MemoryFigures machineMemoryFigures() const;
    GameSettings gameSettings() const;
    // The maximum memory as given; the initial memory follows it down, never above it.
    void saveGameSettings(const GameSettings &chosen);

signals:
    // After the state's primary text and message have been announced.
    void stateChanged(VarnoFlow::State state);
    void primaryTextChanged(const QString &text);
    void messageChanged(const QString &text, bool error);
    // A total of 0 or less: busy, without a measure.
    void progressChanged(qint64 done, qint64 total);
    // The account's name (to be elided by the view) or what stands for it, and the nickname tip.
    void accountChanged(const QString &name, const QString &toolTip);
    void packStatusChanged(const QString &details);
    void launcherUpdateOfferChanged(const QString &text, bool shown, bool enabled);
    void serverStatusChanged(const QString &text, VarnoServerStatus::Reach reach);
    void attentionWanted(VarnoFlow::Attention attention);

private:
    bool ask(const Question &question);
    void backToReady();
    void setRunningTask(Task *task);
    void setPrimaryText(const QString &text);
    void openLink(const QUrl &url);
    void announceLauncherOffer(bool enabled);
    void basePackInstalled(Task *task);
    // `reason`: why they could not be prepared, one line; empty when they were.
    void resourcePacksPrepared(const QString &gameFolder, const QString &reason);
    // What the player reads of a failed texture download; the request's own text goes to the log.
    static QString texturePackFailure(NetJob &job);
    void gameSessionReplied(QNetworkReply *reply, const QString &gameFolder);
    void gameStarted();
    void launchFinished(const QString &reason);
    void updatesChecked(bool succeeded, bool manual, bool manifestChanged, int installedRevision);
    void packUpdateFinished(VarnoPackUpdateRun *run, bool goOnToPlay);
    bool packOutdated(const BaseInstance *pack) const;

    VarnoWindowHost *m_host = nullptr;
    Asker m_asker;
    State m_state = SignedOut;
    QString m_primaryText;
    QString m_message;
    bool m_messageIsError = false;

    VarnoUpdateCheck *m_updateCheck = nullptr;
    VarnoServerStatus *m_status = nullptr;
    QPointer<Task> m_runningTask;
    bool m_gameStarted = false;
    QString m_repairNotice;
};
