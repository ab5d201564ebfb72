#pragma once

#include "LocalResourceParseTask.h"
#include "WorldSave.h"

// Reads one world save fully, on a worker thread.
class LocalWorldSaveParseTask final : public LocalResourceParseTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalWorldSaveParseTask)
public:
    LocalWorldSaveParseTask(int ticket, shared_qobject_ptr<WorldSave> save) : LocalResourceParseTask(ticket, std::move(save)) {}

protected:
    bool read() override;
    QString notOfKind() const override { return tr("this is not a world"); }
};
