/*
 * Sets up a loaded instance list over a given folder and runs tasks through its staging wrapper.
 * The folder is created before the list is made and loaded over it.
 */
#include "InstanceStagingFixture.h"

#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "core/Task.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"

#include <QSignalSpy>

InstanceStagingFixture::InstanceStagingFixture(QString instancesDir, std::shared_ptr<SettingsObject> global)
    : m_instancesDir(std::move(instancesDir))
{
    QDir().mkpath(m_instancesDir);
    m_list = std::make_unique<InstanceList>(std::move(global), m_instancesDir);
    m_list->loadList();
}

InstanceStagingFixture::~InstanceStagingFixture() = default;

QString InstanceStagingFixture::stagingDir() const
{
    return FS::PathCombine(m_instancesDir, QStringLiteral(".tmp"));
}

QStringList InstanceStagingFixture::staged(QDir::Filters filters) const
{
    return QDir(stagingDir()).entryList(filters);
}

std::unique_ptr<Task> InstanceStagingFixture::wrap(InstanceTask *task) const
{
    return std::unique_ptr<Task>(m_list->wrapInstanceTask(task));
}

bool InstanceStagingFixture::run(Task &wrapper, int timeoutMs, const std::function<void(Task &)> &whileRunning)
{
    // The spy must exist before start(): a task may end inside that call, and wait() reacts only
    // to later signals. For the same reason the recorded signals are checked first, and the wait
    // is skipped if there are any.
    QSignalSpy finished(&wrapper, &Task::finished);
    wrapper.start();
    if (whileRunning && !wrapper.isFinished())
        whileRunning(wrapper);
    return !finished.isEmpty() || finished.wait(timeoutMs);
}
