#include "InstanceCreationTask.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "core/Seam.h"
#include "core/SequentialTask.h"

namespace {

Seam<InstanceCreationTask::LoadAndCheckFactory> loadAndCheckFactory("InstanceCreationTask::loadAndCheckFactory");

}  // namespace

void InstanceCreationTask::setLoadAndCheckFactory(LoadAndCheckFactory factory)
{
    loadAndCheckFactory.install(std::move(factory));
}

InstanceCreationTask::InstanceCreationTask() = default;

InstanceCreationTask::~InstanceCreationTask() = default;

bool InstanceCreationTask::abort()
{
    if (!canAbort())
        return false;
    m_abort = true;
    if (m_gameFilesTask)
        return m_gameFilesTask->abort();
    return Task::abort();
}

void InstanceCreationTask::executeTask()
{
    setAbortable(true);

    if (updateInstance()) {
        emitSucceeded();
        return;
    }
    if (m_abort) {
        emitAborted();
        return;
    }

    m_created_instance = createInstance();
    if (!m_created_instance) {
        // The subclass may have ended the task itself already.
        if (m_abort || !isRunning())
            return;
        qWarning() << "Instance creation failed!";
        if (!m_error_message.isEmpty()) {
            qWarning() << "Reason:" << m_error_message;
            emitFailed(tr("Error while creating new instance:\n%1").arg(m_error_message));
        } else {
            emitFailed(tr("Error while creating new instance."));
        }
        return;
    }

    // The old version's files stay until the commit: removing them here would break the
    // installed instance whenever the download below fails or the commit never happens.
    if (replacesExisting()) {
        qDebug() << "Old files to remove at commit:" << m_files_to_remove.size();
        setFilesToRemoveOnCommit(m_files_to_remove);
    }
    if (m_abort)
        return;

    setAbortable(true);
    setAbortButtonText(tr("Skip"));
    qDebug() << "Downloading game files";

    const auto updateTasks = m_created_instance->createUpdateTask();
    if (updateTasks.isEmpty()) {
        releaseCreatedInstance();
        emitSucceeded();
        return;
    }
    auto task = makeShared<SequentialTask>(QString());
    if (loadAndCheckFactory.isInstalled()) {
        if (auto check = loadAndCheckFactory.get()(m_created_instance.get()))
            task->addTask(check);
    }
    for (const auto &sub : updateTasks)
        task->addTask(sub);
    connect(task.get(), &Task::finished, this, &InstanceCreationTask::downloadFinished);
    propagateFromOther(task.get());
    setDetails(tr("Downloading game files"));
    m_gameFilesTask = task;
    m_gameFilesTask->start();
}

void InstanceCreationTask::downloadFinished()
{
    if (m_gameFilesTask->wasSuccessful() || m_abort) {
        releaseCreatedInstance();
        emitSucceeded();
    } else {
        emitFailed(tr("Could not download game files: %1").arg(m_gameFilesTask->failReason()));
    }
}

void InstanceCreationTask::releaseCreatedInstance()
{
    // The success commits the staging folder into its place: a save the object would make later
    // (one it has scheduled, or on its destruction) must not go to a folder that is gone.
    m_created_instance->saveNow();
    m_created_instance.reset();
}

void InstanceCreationTask::scheduleToDelete(QObject *parent, const QDir &dir, const QString &path, bool checkDisabled)
{
    if (path.isEmpty())
        return;
    if (path.startsWith(QLatin1String("saves/"))) {
        if (m_shouldDeleteSaves == DeleteSavesAnswer::NotAsked)
            m_shouldDeleteSaves = askIfShouldDeleteSaves(parent);
        if (m_shouldDeleteSaves == DeleteSavesAnswer::KeepSaves)
            return;
    }
    // The path comes from a pack's file list: it must name a file inside the instance.
    const QString root = QDir::cleanPath(dir.absolutePath());
    const auto inside = [&root](const QString &candidate) {
        return QDir::cleanPath(candidate).startsWith(root + QLatin1Char('/'));
    };
    const QString absolute = QDir::cleanPath(dir.absoluteFilePath(path));
    if (QDir::isAbsolutePath(path) || !inside(absolute)) {
        qWarning() << "Not scheduling" << path << "for removal: it is outside of" << root;
        return;
    }
    qDebug() << "Scheduling" << path << "for removal";
    m_files_to_remove.append(absolute);
    if (checkDisabled) {
        static const QString disabled = QStringLiteral(".disabled");
        const QString other = path.endsWith(disabled) ? path.chopped(disabled.size()) : path + disabled;
        m_files_to_remove.append(QDir::cleanPath(dir.absoluteFilePath(other)));
    }
}
