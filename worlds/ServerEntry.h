#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace nbt {
class tag_compound;
}

// One server of an instance's server list, as the servers page edits it.
struct ServerEntry {
    enum class AcceptTextures { Ask = 0, Always = 1, Never = 2 };

    QString name;
    // As the user wrote it: a host, optionally ":" and a port.
    QString address;
    AcceptTextures acceptTextures = AcceptTextures::Ask;
    // The bytes of an image file; may be empty.
    QByteArray icon;

    // Last status result: players online, or -1 after a failed ping.
    int onlinePlayers = 0;
    bool statusKnown = false;

    // The entry as the file had it, so that keys of the game's own that the page does not
    // edit are written back unchanged; null for entries the page made.
    std::shared_ptr<const nbt::tag_compound> stored;
    // Tells entries apart across moves and reloads, so a status result finds its own entry.
    quint64 id = 0;
};
