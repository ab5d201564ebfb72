#pragma once

#include "versions/NetMode.h"

#include "core/QObjectPtr.h"
#include "core/Task.h"

#include <QPointer>

class PackProfile;

// Reloads a component list from disk and waits for the resolution that the reload starts,
// ending with its outcome. Runs before every launch and after every instance creation.
class MinecraftLoadAndCheck final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinecraftLoadAndCheck)
public:
    // `list` belongs to the instance and outlives the task.
    MinecraftLoadAndCheck(PackProfile *list, Net::Mode netmode);
    ~MinecraftLoadAndCheck() override = default;

    bool canAbort() const override;

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    PackProfile *m_list;
    Task::Ptr m_task;
    Net::Mode m_netmode;
};
