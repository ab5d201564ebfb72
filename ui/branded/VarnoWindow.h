#pragma once

#include <QWidget>

#include "branded/VarnoFlow.h"

#include <functional>

class BaseInstance;
class QCloseEvent;
class QImage;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class VarnoWindowHost;

// The branded start window: a picture panel and a game panel with the Torvella ID account, the
// server, one message line, a progress bar and one large button. It shows what its flow says
// and hands the flow the player's clicks; the flow's questions come up as message boxes. It
// does not show itself.
class VarnoWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoWindow)

public:
    using State = VarnoFlow::State;
    using enum VarnoFlow::State;
    using MemoryFigures = VarnoFlow::MemoryFigures;
    static MemoryFigures memoryFigures(quint64 totalMiB, int defaultMaxJvmMem) { return VarnoFlow::memoryFigures(totalMiB, defaultMaxJvmMem); }

    // Takes ownership of the host, which connects the window's flow to the sign-in client and
    // the application.
    explicit VarnoWindow(VarnoWindowHost *host);
    ~VarnoWindow() override;

    VarnoFlow *flow() const { return m_flow; }

    // The program's icon at the size of the window's header, made once for the program's run and
    // from any thread: the application has it made on a worker at start-up, so that the window
    // does not scale it before its first frame.
    static QImage headerPicture();

    State state() const { return m_flow->state(); }
    void setState(State state) { m_flow->setState(state); }
    void setProgress(qint64 done, qint64 total) { m_flow->setProgress(done, total); }
    // The base pack, looked up afresh; null when it is not installed. Never keep it across a wait.
    BaseInstance *installedPack() const { return m_flow->installedPack(); }
    void launchGame(BaseInstance *pack) { m_flow->launchGame(pack); }
    // Needs a stored manifest: only called once a check has found a newer launcher.
    void requireLauncherUpdate() { m_flow->requireLauncherUpdate(); }
    void refreshServerStatus() { m_flow->refreshServerStatus(); }
    // Returns once the settings dialog has closed.
    void openSettings();

signals:
    void isClosing();
    // Every state the flow takes, for whoever follows the window's course (the end-to-end
    // test does).
    void stateChanged(VarnoWindow::State state);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void follow();
    void present(State state);
    void showMessage(const QString &text, bool error);
    void showProgress(qint64 done, qint64 total);
    void showServerStatus(const QString &text, VarnoServerStatus::Reach reach);
    void changeControls(bool newState, const std::function<void()> &change);
    void attend(VarnoFlow::Attention attention);
    bool ask(const VarnoFlow::Question &question);

    VarnoFlow *m_flow = nullptr;
    // The state last shown; -1 before the first.
    int m_presented = -1;
    // The flow's first checks are queued behind the first frame.
    bool m_checksQueued = false;

    QLabel *m_accountName = nullptr;
    QLabel *m_serverStatus = nullptr;
    QLabel *m_serverDetails = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_accountButton = nullptr;
    QPushButton *m_nicknameButton = nullptr;
    QPushButton *m_primaryButton = nullptr;
    QPushButton *m_launcherUpdateButton = nullptr;
    QRadioButton *m_serverChoice = nullptr;
    QPushButton *m_logButton = nullptr;
    QProgressBar *m_progress = nullptr;
};
