#pragma once

#include "core/Task.h"

class UpdateTarget;

// Brings an instance's assets index up to date, then fetches every object it lists that is
// missing under "assets/objects".
class AssetUpdateTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetUpdateTask)
public:
    // `instance` must outlive the task.
    explicit AssetUpdateTask(UpdateTarget *instance);
    ~AssetUpdateTask() override = default;

    bool canAbort() const override { return true; }
    // The base of asset object downloads, ending in "/" unless an override says otherwise.
    static QString resourceUrl();

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void assetIndexFinished();
    void assetIndexFailed(QString reason);
    void assetsFailed(QString reason);

private:
    void connectJob();

    UpdateTarget *m_inst;
    // The index download, then the download of the objects.
    Task::Ptr downloadJob;
};
