#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What a Solder server says about a Technic pack: its builds, and for one build the game
// version and the archives that make it up.
namespace TechnicSolder {

struct Pack {
    QString recommended;
    QString latest;
    QStringList builds;
};

struct PackBuildEntry {
    QString name;
    // Empty when the server gives none.
    QString version;
    // Hex MD5 of the archive; may be empty.
    QString md5;
    QString url;
};

struct PackBuild {
    // May be empty.
    QString minecraft;
    QList<PackBuildEntry> mods;
};

// Fill `pack` from the server's reply; throw Json::JsonException at the first required member
// that is missing or mistyped, leaving what was read before it in the record.
void loadPack(Pack &pack, QJsonObject &obj);
void loadPackBuild(PackBuild &packBuild, QJsonObject &obj);

}  // namespace TechnicSolder
