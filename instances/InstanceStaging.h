#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

#include "core/SettingsObject.h"
#include "core/Task.h"

class InstanceList;
class InstanceTask;

// Runs an instance task in a fresh staging folder and commits the result into the instances
// folder, retrying with a growing back-off while something blocks the commit. A failed or
// aborted task takes its staging folder with it.
class InstanceStaging final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceStaging)
public:
    // Takes `child` over.
    InstanceStaging(InstanceList *parent, InstanceTask *child, SettingsObjectPtr settings);
    ~InstanceStaging() override;

    QStringList warnings() const override;
    bool canAbort() const override;
    bool abort() override;

    QString stagingPath() const { return m_stagingPath; }

protected:
    void executeTask() override;

private slots:
    void childSucceeded();
    void childFailed(const QString &reason);
    void childAborted();

private:
    // 1, 2, 4, 8, 16, 16, ... (in half seconds)
    unsigned nextBackoff();

    static constexpr unsigned minBackoff = 1;
    static constexpr unsigned maxBackoff = 16;
    QPointer<InstanceList> m_parent;
    unsigned m_backoffCurrent = minBackoff;
    QString m_stagingPath;
    std::unique_ptr<InstanceTask> m_child;
    QTimer m_backoffTimer;
};
