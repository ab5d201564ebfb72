#pragma once

#include "core/Task.h"

class UpdateTarget;

// Makes sure the instance's game folder exists.
class FoldersTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FoldersTask)
public:
    // `instance` must outlive the task.
    explicit FoldersTask(UpdateTarget *instance);

protected:
    void executeTask() override;

private:
    UpdateTarget *m_inst;
};
