#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "QObjectPtr.h"
#include "TaskStepProgress.h"

Q_DECLARE_LOGGING_CATEGORY(taskLogC)

// Base of every asynchronous job. A subclass implements executeTask(); the work it starts ends
// in exactly one of emitSucceeded(), emitFailed(reason) or emitAborted(). Observers only see
// the signals: started, then status/details/progress, then succeeded/failed/aborted, then
// finished. Calls out of order are logged and otherwise ignored, so a task never ends twice.
class Task : public QObject, public QRunnable {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<Task>;

    enum class State { Inactive = 0, Running = 1, Succeeded = 2, Failed = 3, AbortedByUser = 4 };
    Q_ENUM(State)

    explicit Task(bool logging = true);
    ~Task() override;

    State getState() const { return m_state; }
    QString getStatus() const { return m_status; }
    QString getDetails() const { return m_details; }
    qint64 getProgress() const { return m_progress; }
    qint64 getTotalProgress() const { return m_progressTotal; }
    QUuid getUid() const { return m_uid; }

    bool isRunning() const { return m_state == State::Running; }
    bool isFinished() const
    {
        return m_state == State::Succeeded || m_state == State::Failed || m_state == State::AbortedByUser;
    }
    bool wasSuccessful() const { return m_state == State::Succeeded; }
    QString failReason() const { return m_failReason; }

    virtual bool isMultiStep() const { return false; }
    virtual QStringList warnings() const { return m_warnings; }
    virtual bool canAbort() const { return m_canAbort; }
    virtual QList<TaskStepProgress::Ptr> getStepProgress() const { return {}; }

    // Class name, object name (or address) and uid, as every life-cycle log line shows it.
    QString describe() const;
    void logWarning(const QString &line);
    // Mirrors status, details, progress and step records of `other` from now on.
    void propagateFromOther(Task *other);

signals:
    void started();
    void progress(qint64 current, qint64 total);
    void finished();
    void succeeded();
    void aborted();
    void failed(QString reason);
    void status(QString status);
    void details(QString details);
    void warningLogged(const QString &warning);
    void stepProgress(const TaskStepProgress &task_progress);
    void abortStatusChanged(bool can_abort);
    void abortButtonTextChanged(QString text);

public slots:
    void run() override;
    virtual void start();
    virtual bool abort();

    void setAbortable(bool can_abort);
    void setAbortButtonText(QString text);
    void setStatus(const QString &status);
    void setDetails(const QString &details);
    void setProgress(qint64 current, qint64 total);

protected:
    virtual void executeTask() = 0;

protected slots:
    virtual void emitSucceeded();
    virtual void emitAborted();
    virtual void emitFailed(QString reason = QString());
    virtual void propagateStepProgress(const TaskStepProgress &task_progress);

private:
    State m_state = State::Inactive;
    QStringList m_warnings;
    QString m_failReason = QStringLiteral("");
    QString m_status;
    QString m_details;
    // 64-bit: byte counts of large downloads and copies pass 2 GiB.
    qint64 m_progress = 0;
    qint64 m_progressTotal = 100;
    bool m_logging = true;
    bool m_canAbort = false;
    QUuid m_uid;
};
