#pragma once

#include "core/Task.h"
#include "net/NetJob.h"

class UpdateTarget;

// Downloads every library the instance's launch profile names into the shared libraries
// folder and checks that the user's own ("local") files are present.
class LibrariesTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibrariesTask)
public:
    // `instance` must outlive the task.
    explicit LibrariesTask(UpdateTarget *instance);

    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void jarlibFailed(QString reason);

private:
    UpdateTarget *m_inst;
    NetJob::Ptr downloadJob;
};
