#pragma once

#include <QList>
#include <QString>

class Mod;

namespace KVLZip {

// Builds the game jar with jar mods laid over it: the last enabled mod that holds a name wins,
// every mod wins over the game jar, and the game jar's META-INF entries are left out.
bool createModdedJar(const QString &sourceJarPath, const QString &targetJarPath, const QList<Mod *> &mods);

}  // namespace KVLZip
