/*
 * Binds the common parse task to shader packs: the typed constructor is what allows read() to
 * downcast, and notOfKind() words the failure.
 */
#pragma once

#include "LocalResourceParseTask.h"
#include "ShaderPack.h"

// Reads one shader pack fully, on a worker thread.
class LocalShaderPackParseTask final : public LocalResourceParseTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalShaderPackParseTask)
public:
    LocalShaderPackParseTask(int ticket, shared_qobject_ptr<ShaderPack> pack) : LocalResourceParseTask(ticket, std::move(pack)) {}

protected:
    bool read() override;
    QString notOfKind() const override { return tr("this is not a shader pack"); }
};
