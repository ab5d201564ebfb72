/*
 * Fits the common parse task to texture packs: its constructor accepts no other kind, so read()
 * may downcast, and notOfKind() gives the failure text.
 */
#pragma once

#include "LocalResourceParseTask.h"
#include "TexturePack.h"

// Reads one texture pack fully, on a worker thread.
class LocalTexturePackParseTask final : public LocalResourceParseTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalTexturePackParseTask)
public:
    LocalTexturePackParseTask(int ticket, shared_qobject_ptr<TexturePack> pack) : LocalResourceParseTask(ticket, std::move(pack)) {}

protected:
    bool read() override;
    QString notOfKind() const override { return tr("this is not a texture pack"); }
};
