#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class InstanceList;
class InstanceTask;
class SettingsObject;
class Task;

// An instance list over a folder of its own, as the tests of the tasks that make instances set
// it up: the list loaded, the folder it stages new instances in, and a task run to its end
// through the list's staging wrapper.
class InstanceStagingFixture {
public:
    // Makes `instancesDir` when it is missing and loads a list over it whose instances fall
    // back on `global`.
    InstanceStagingFixture(QString instancesDir, std::shared_ptr<SettingsObject> global);
    ~InstanceStagingFixture();
    InstanceStagingFixture(const InstanceStagingFixture &) = delete;
    InstanceStagingFixture &operator=(const InstanceStagingFixture &) = delete;

    InstanceList &list() const { return *m_list; }
    // The folder inside the instances folder where the list stages what its tasks make.
    QString stagingDir() const;
    // The names in the staging folder; none when it is missing.
    QStringList staged(QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) const;

    // `task` inside the list's staging wrapper, which owns it from now on.
    std::unique_ptr<Task> wrap(InstanceTask *task) const;
    // Starts `wrapper`, hands it to `whileRunning` once it has started unless it has already
    // ended, and waits up to `timeoutMs` for its end; false when it did not end in time.
    static bool run(Task &wrapper, int timeoutMs, const std::function<void(Task &)> &whileRunning = {});

private:
    QString m_instancesDir;
    std::unique_ptr<InstanceList> m_list;
};
