#pragma once

#include <atomic>

#include "Resource.h"
#include "core/Task.h"

// The common shape of the pack parse tasks: one full read of one shared resource under its
// folder model's ticket. An abort cannot cut a read short; it decides how a good read ends.
class LocalResourceParseTask : public Task {
    Q_OBJECT
public:
    LocalResourceParseTask(int ticket, Resource::Ptr resource);

    int ticket() const { return m_ticket; }
    bool canAbort() const override { return true; }
    bool abort() override;

protected:
    void executeTask() override;
    // The reader's full read; false when the resource is not of the kind.
    virtual bool read() = 0;
    virtual QString notOfKind() const = 0;

    Resource::Ptr m_resource;

private:
    int m_ticket;
    std::atomic<bool> m_aborted = false;
};
