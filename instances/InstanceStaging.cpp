/*
 * Drives a child task from staging folder to committed instance. The constructor reserves the
 * folder and wires up the child's signals, executeTask starts the child, and each way the child
 * can end has a slot that finishes this wrapper. A finished child is not yet a success:
 * childSucceeded still has to commit, and the back-off timer runs it again until the commit works
 * or the waits are used up.
 */
#include "InstanceStaging.h"

#include <QDebug>

#include "core/FileSystem.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"

InstanceStaging::InstanceStaging(InstanceList *parent, InstanceTask *child, SettingsObjectPtr settings)
    : Task(true), m_parent(parent), m_child(child)
{
    m_backoffTimer.setSingleShot(true);
    // May be null; executeTask reports that, because a failure emitted from here would come before
    // the caller can connect to the wrapper.
    m_stagingPath = parent->getStagedInstancePath();
    m_child->setStagingFolder(m_stagingPath);
    m_child->setGlobalSettings(std::move(settings));

    connect(child, &Task::succeeded, this, &InstanceStaging::childSucceeded);
    connect(child, &Task::failed, this, &InstanceStaging::childFailed);
    connect(child, &Task::aborted, this, &InstanceStaging::childAborted);
    connect(child, &Task::abortStatusChanged, this, &Task::setAbortable);
    connect(child, &Task::abortButtonTextChanged, this, &Task::setAbortButtonText);
    connect(child, &Task::status, this, &Task::setStatus);
    connect(child, &Task::details, this, &Task::setDetails);
    connect(child, &Task::progress, this, &Task::setProgress);
    connect(child, &Task::stepProgress, this, &InstanceStaging::propagateStepProgress);
    connect(&m_backoffTimer, &QTimer::timeout, this, &InstanceStaging::childSucceeded);
}

InstanceStaging::~InstanceStaging()
{
    // The child's signals must not reach a half-destroyed wrapper.
    if (m_child)
        m_child->disconnect(this);
}

// Returns the current step and doubles the next, so the first call gives 1 and the fifth gives the
// cap of 16.
unsigned InstanceStaging::nextBackoff()
{
    const unsigned result = m_backoffCurrent;
    m_backoffCurrent = std::clamp(m_backoffCurrent * 2, minBackoff, maxBackoff);
    return result;
}

QStringList InstanceStaging::warnings() const
{
    return m_child ? m_child->warnings() : QStringList();
}

bool InstanceStaging::canAbort() const
{
    return m_child && m_child->canAbort();
}

bool InstanceStaging::abort()
{
    if (!canAbort())
        return false;
    return m_child->abort();
}

void InstanceStaging::executeTask()
{
    if (m_stagingPath.isNull()) {
        emitFailed(tr("Could not create staging folder"));
        return;
    }
    m_child->start();
}

void InstanceStaging::childSucceeded()
{
    const unsigned sleepTime = nextBackoff();
    // The QPointer turns null if the list is destroyed during the child's run or a wait.
    if (!m_parent) {
        m_backoffTimer.stop();
        emitFailed(tr("The instance list went away before the instance could be committed."));
        return;
    }
    if (m_parent->commitStagedInstance(m_stagingPath, *m_child, m_child->groupName(), *m_child)) {
        m_backoffTimer.stop();
        emitSucceeded();
        return;
    }
    // Attempts that fail with 1, 2, 4 and 8 wait 0.5, 1, 2 and 4 seconds; the fifth gets 16 and
    // gives up, after 7.5 seconds of waiting.
    if (sleepTime == maxBackoff) {
        m_backoffTimer.stop();
        emitFailed(tr("Failed to commit instance, even after multiple retries. It is being blocked by something."));
        return;
    }
    qDebug() << "Failed to commit instance" << m_child->name() << "Initiating backoff:" << sleepTime;
    m_backoffTimer.start(int(sleepTime) * 500);
}

void InstanceStaging::childFailed(const QString &reason)
{
    // Cleanup comes before the signal, because a receiver may destroy this wrapper and its path
    // with it.
    m_backoffTimer.stop();
    if (!m_stagingPath.isEmpty())
        FS::deletePath(m_stagingPath);
    emitFailed(reason);
}

void InstanceStaging::childAborted()
{
    m_backoffTimer.stop();
    if (!m_stagingPath.isEmpty())
        FS::deletePath(m_stagingPath);
    emitAborted();
}
