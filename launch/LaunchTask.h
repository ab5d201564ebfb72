#pragma once

#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>

#include "LaunchStep.h"
#include "LogModel.h"
#include "LogParser.h"
#include "core/QObjectPtr.h"
#include "core/Task.h"

class BaseInstance;

// The launch of one instance: its steps run in order, every line they report goes censored
// into the launch log, and the game is released only when the owner lets the task proceed.
class LaunchTask : public Task {
    Q_OBJECT

public:
    enum State { NotStarted = 0, Running = 1, Waiting = 2, Failed = 3, Aborted = 4, Finished = 5 };
    Q_ENUM(State)

    // Marks the instance as running; the caller owns the task. `instance` must outlive it.
    static shared_qobject_ptr<LaunchTask> create(BaseInstance *instance);
    ~LaunchTask() override;

    // Steps are added before the task starts.
    void appendStep(shared_qobject_ptr<LaunchStep> step);
    void prependStep(shared_qobject_ptr<LaunchStep> step);
    QList<shared_qobject_ptr<LaunchStep>> steps() const { return m_steps; }
    void setCensorFilter(const QMap<QString, QString> &filter) { m_censorFilter = filter; }
    BaseInstance *instance() const { return m_instance; }
    State state() const { return m_state; }

    void setPid(qint64 pid) { m_pid = pid; }
    // -1 while no game process runs.
    qint64 pid() const { return m_pid; }

    shared_qobject_ptr<LogModel> getLogModel();
    QString censorPrivateInfo(QString in) const;
    // The command with the variables of the instance's launch environment (or, with
    // `isLaunch` false, of its custom-command environment) expanded.
    QString substituteVariables(const QString &cmd, bool isLaunch) const;

    // Lets the waiting step go on; nothing happens unless the launch waits.
    virtual void proceed();
    bool canAbort() const override;

public slots:
    bool abort() override;
    void onLogLines(const QStringList &lines, MessageLevel level = MessageLevel::Launcher);
    void onLogLine(QString line, MessageLevel level = MessageLevel::Launcher);
    void onReadyForLaunch();
    void onStepFinished();
    void onProgressReportingRequested();

signals:
    void readyForLaunch();
    void requestProgress(Task *task);

protected:
    explicit LaunchTask(BaseInstance *instance);
    void executeTask() override;
    void emitSucceeded() override;
    void emitFailed(QString reason) override;

private:
    void finalizeSteps(bool successful, const QString &error);
    bool parseXmlLogs(const QString &line, MessageLevel level);

    BaseInstance *m_instance;
    shared_qobject_ptr<LogModel> m_logModel;
    QList<shared_qobject_ptr<LaunchStep>> m_steps;
    QMap<QString, QString> m_censorFilter;
    int m_currentStep = -1;
    State m_state = NotStarted;
    qint64 m_pid = -1;
    LogParser m_stdoutParser;
    LogParser m_stderrParser;
};

// Expands $NAME and ${NAME} from the environment; unknown or empty variables stay as written.
QString expandVariables(const QString &input, const QProcessEnvironment &env);
