#pragma once

#include "BaseEntity.h"

#include "net/NetJob.h"

namespace Meta {

// The one load protocol of every meta-data entity.
class BaseEntityLoadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseEntityLoadTask)
public:
    // `entity` must outlive the task.
    BaseEntityLoadTask(BaseEntity *entity, Net::Mode mode, bool force);

    bool canAbort() const override;

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    BaseEntity *m_entity;
    Net::Mode m_mode;
    bool m_force;
    NetJob::Ptr m_task;
};

}  // namespace Meta
