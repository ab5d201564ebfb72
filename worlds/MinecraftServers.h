#pragma once

#include <QString>

#include <memory>

namespace nbt {
class tag_compound;
}

// The game's multiplayer server list, "servers.dat" in an instance's game folder: one
// uncompressed big-endian NBT compound with an empty name, holding the List "servers" of
// Compounds ("name", "ip", optional "icon" and "acceptTextures").
namespace MinecraftServers {

// The root compound; null when the file cannot be read or parsed, or its root has a name.
std::unique_ptr<nbt::tag_compound> read(const QString &path);

// Stores the tree atomically, creating the folder; false on any failure, the old file kept.
bool write(const QString &path, const nbt::tag_compound &root);

// Makes sure the list names the server at `address`: an entry for the same host (letter case
// ignored) and port keeps the user's own name, a placeholder or missing name is replaced with
// `name`, and a new entry is appended when none matches. Everything else in the file stays
// as it was, and a file that does not parse is never touched. True when the file lists the
// server on return.
bool ensureListed(const QString &path, const QString &name, const QString &address);

}  // namespace MinecraftServers
