#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QJsonObject;

// The records of the current FTB modpack API: a pack with its version list, and the manifest
// of one version. The readers only check that keys are present and typed; what the values
// mean (paths, addresses, hashes) is judged by the install task.
namespace FTB {

struct Specs {
    int id = 0;
    int minimum = 0;
    int recommended = 0;
};

struct Art {
    int id = 0;
    QString url;
    QString type;
    int width = 0;
    int height = 0;
    bool compressed = false;
    QString sha1;
    int size = 0;
    qint64 updated = 0;
};

struct Author {
    int id = 0;
    QString name;
    QString type;
    QString website;
    qint64 updated = 0;
};

struct VersionEntry {
    int id = 0;
    QString name;
    QString type;
    qint64 updated = 0;
    Specs specs;
};

struct Tag {
    int id = 0;
    QString name;
};

struct Modpack {
    int id = 0;
    QString name;
    QString synopsis;
    QString description;
    QString type;
    bool featured = false;
    int installs = 0;
    int plays = 0;
    qint64 updated = 0;
    qint64 refreshed = 0;
    QList<Art> art;
    QList<Author> authors;
    QList<VersionEntry> versions;
    QList<Tag> tags;
    // The name reduced to lower-case ASCII letters and digits, with ".png": where the
    // browsing pages cache the logo.
    QString logoFileName;
};

struct Target {
    int id = 0;
    QString type;  // "game" or "modloader"; others are ignored
    QString name;  // "minecraft", or the loader's name
    QString version;
    qint64 updated = 0;
};

struct CurseForgeIds {
    int project = 0;
    int file = 0;
};

struct File {
    int id = 0;
    QString type;
    QString path;  // folder inside the game folder, relative
    QString name;
    QString version;
    QString url;  // empty for a file hosted on CurseForge
    QString sha1;
    int size = 0;
    bool clientOnly = false;
    bool serverOnly = false;
    bool optional = false;
    qint64 updated = 0;
    CurseForgeIds curseforge;
};

struct Version {
    int id = 0;
    int parent = 0;
    QString name;
    QString type;
    int installs = 0;
    int plays = 0;
    qint64 updated = 0;
    qint64 refreshed = 0;
    Specs specs;
    QList<Target> targets;
    QList<File> files;
};

// Fill the record from the object, key by key; throw Json::JsonException on the first missing
// or mistyped key, leaving the record partly filled. Optional keys missing from the object may
// be added to it as null members.
void loadModpack(Modpack &m, QJsonObject &obj);
void loadVersion(Version &v, QJsonObject &obj);

}  // namespace FTB

Q_DECLARE_METATYPE(FTB::Modpack)
