#pragma once

#include <QHash>

#include "modplatform/CheckUpdateTask.h"

class QByteArray;

// The CurseForge update check: each resource's project file list, its newest fitting file
// compared with the installed one by hash, and a link to the page of each newest file that
// CurseForge does not let the launcher download.
class FlameCheckUpdate final : public CheckUpdateTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameCheckUpdate)
public:
    // Every resource must carry metadata.
    using CheckUpdateTask::CheckUpdateTask;

public slots:
    bool abort() override;

protected slots:
    void executeTask() override;

private slots:
    void getLatestVersionCallback(Resource *resource, QByteArray *response);
    void collectBlockedMods();

private:
    Task::Ptr m_job;
    // The newest file's id, for resources whose newest file has no download address.
    QHash<Resource *, QString> m_blocked;
};
