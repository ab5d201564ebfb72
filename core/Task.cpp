/*
 * Drives the life cycle of a job: start() marks it running and calls the subclass's executeTask(),
 * and emitSucceeded(), emitFailed() or emitAborted() records the end and sends the closing
 * signals. m_state guards both ends, as start() refuses a running task and the emit functions
 * refuse one that is not running. Status, details and progress are stored and announced only on a
 * change, and propagateFromOther() feeds another task's signals into the same setters.
 */
#include "Task.h"

#include <QDebug>

Q_LOGGING_CATEGORY(taskLogC, "launcher.task")

Task::Task(bool logging) : m_logging(logging), m_uid(QUuid::createUuid())
{
    // The pool that runs a task never owns it: the Task::Ptr holders do.
    setAutoDelete(false);
    // A static initialiser runs once per process, however many tasks are made. Qt needs the
    // registered types to carry them in queued signals between threads.
    static const bool registered = [] {
        qRegisterMetaType<TaskStepProgress>("TaskStepProgress");
        qRegisterMetaType<TaskStepState>("TaskStepState");
        return true;
    }();
    Q_UNUSED(registered);
}

Task::~Task()
{
    // The subclass part is already destroyed here, so describe() reports the class name as Task;
    // the object name or address and the uid still identify the job.
    if (isRunning())
        qCWarning(taskLogC) << "Task" << describe() << "disposed while running!";
}

QString Task::describe() const
{
    QString name = objectName();
    if (name.isEmpty())
        name = QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    return QStringLiteral("%1(%2 ID: %3)")
        .arg(QString::fromLatin1(metaObject()->className()), name, m_uid.toString(QUuid::WithoutBraces));
}

// Entry point for a thread pool: executeTask() then runs on the pool's thread.
void Task::run()
{
    start();
}

void Task::start()
{
    if (m_logging) {
        switch (m_state) {
        case State::Inactive:
            qCDebug(taskLogC) << "Task" << describe() << "starting for the first time";
            break;
        case State::AbortedByUser:
            qCDebug(taskLogC) << "Task" << describe() << "restarting for after being aborted by user";
            break;
        case State::Failed:
            qCDebug(taskLogC) << "Task" << describe() << "restarting for after failing at first";
            break;
        case State::Succeeded:
            qCDebug(taskLogC) << "Task" << describe() << "restarting for after succeeding at first";
            break;
        case State::Running:
            qCWarning(taskLogC) << "The launcher tried to start task" << describe() << "while it was already running!";
            break;
        }
    }
    // This check stands outside the logging block, so a running task is refused even with logging
    // off. A finished task may be started again.
    if (m_state == State::Running)
        return;
    // Set before executeTask(), because a job may end inside that call and the emit functions
    // ignore a task that is not running.
    m_state = State::Running;
    emit started();
    executeTask();
}

// Ends the task's life cycle but stops no work by itself. The result tells whether the task can be
// aborted, not whether it was: an abortable task that is not running returns true and emits
// nothing.
bool Task::abort()
{
    if (canAbort() && isRunning())
        emitAborted();
    return canAbort();
}

void Task::emitSucceeded()
{
    if (!isRunning()) {
        qCCritical(taskLogC) << "Task" << describe() << "succeeded while not running!!!!";
        return;
    }
    // The state changes before the signals go out, so directly called slots already see a finished
    // task, and a second end reported from one of them is refused.
    m_state = State::Succeeded;
    if (m_logging)
        qCDebug(taskLogC) << "Task" << describe() << "succeeded";
    emit succeeded();
    emit finished();
}

void Task::emitAborted()
{
    if (!isRunning()) {
        qCCritical(taskLogC) << "Task" << describe() << "aborted while not running!!!!";
        return;
    }
    m_state = State::AbortedByUser;
    m_failReason = tr("Aborted");
    if (m_logging)
        qCDebug(taskLogC) << "Task" << describe() << "aborted.";
    emit aborted();
    emit finished();
}

void Task::emitFailed(QString reason)
{
    if (!isRunning()) {
        qCCritical(taskLogC) << "Task" << describe() << "failed while not running!!!!:" << reason;
        return;
    }
    m_state = State::Failed;
    m_failReason = reason;
    // Failures are logged even when m_logging is off, unlike the other two endings.
    qCCritical(taskLogC) << "Task" << describe() << "failed:" << reason;
    emit failed(reason);
    emit finished();
}

void Task::propagateStepProgress(const TaskStepProgress &task_progress)
{
    emit stepProgress(task_progress);
}

void Task::logWarning(const QString &line)
{
    qWarning() << line;
    m_warnings.append(line);
    emit warningLogged(line);
}

void Task::setAbortable(bool can_abort)
{
    m_canAbort = can_abort;
    emit abortStatusChanged(can_abort);
}

void Task::setAbortButtonText(QString text)
{
    emit abortButtonTextChanged(text);
}

void Task::setStatus(const QString &newStatus)
{
    if (m_status == newStatus)
        return;
    m_status = newStatus;
    emit status(m_status);
}

void Task::setDetails(const QString &newDetails)
{
    if (m_details == newDetails)
        return;
    m_details = newDetails;
    emit details(m_details);
}

void Task::setProgress(qint64 current, qint64 total)
{
    // Both numbers must match to be skipped, so a new total alone is still announced.
    if (m_progress == current && m_progressTotal == total)
        return;
    m_progress = current;
    m_progressTotal = total;
    emit progress(m_progress, m_progressTotal);
}

// Does not pass on how `other` ends; the caller has to handle its success, failure or abort.
// `other` must not be null.
void Task::propagateFromOther(Task *other)
{
    connect(other, &Task::status, this, &Task::setStatus);
    connect(other, &Task::details, this, &Task::setDetails);
    connect(other, &Task::progress, this, &Task::setProgress);
    connect(other, &Task::stepProgress, this, &Task::propagateStepProgress);

    // Signals sent before the connections were made are lost, so the present values are copied
    // once by hand.
    setStatus(other->getStatus());
    setDetails(other->getDetails());
    setProgress(other->getProgress(), other->getTotalProgress());
    const auto steps = other->getStepProgress();
    for (const auto &step : steps)
        propagateStepProgress(*step);
}
