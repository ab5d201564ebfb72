#pragma once

#include "DataPack.h"
#include "core/Task.h"

// Reads one data or resource pack fully (pack.mcmeta and pack.png) into the pack object. It
// shares the pack, so a folder model that drops the row meanwhile leaves it a live object.
class LocalDataPackParseTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalDataPackParseTask)
public:
    LocalDataPackParseTask(int ticket, DataPack::Ptr pack);

    int ticket() const { return m_ticket; }

protected:
    void executeTask() override;

private:
    int m_ticket;
    DataPack::Ptr m_pack;
};
