#pragma once

#include <QFileInfo>
#include <QSharedPointer>

#include <atomic>

#include "ModDetails.h"
#include "Resource.h"
#include "core/Task.h"

// Reads one mod file's metadata off the interface thread. A file that is not a mod still
// succeeds, with empty details; its creator then sees an invalid mod.
class LocalModParseTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalModParseTask)
public:
    struct Result {
        ModDetails details;
    };
    using ResultPtr = QSharedPointer<Result>;

    LocalModParseTask(int ticket, ResourceType type, const QFileInfo &modFile);

    int ticket() const { return m_ticket; }
    // Filled once the task has run; shared, so it may outlive the task.
    ResultPtr result() const { return m_result; }

    bool canAbort() const override { return true; }
    bool abort() override;

protected:
    void executeTask() override;

private:
    int m_ticket;
    ResourceType m_type;
    QFileInfo m_modFile;
    ResultPtr m_result;
    std::atomic<bool> m_aborted = false;
};
