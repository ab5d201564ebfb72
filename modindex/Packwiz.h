#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include "modindex/ModIndex.h"

// The per-resource ".pw.toml" metadata files that record where a content file came from.
namespace Packwiz::V1 {

struct Mod {
    QString slug;
    QString name;
    QString filename;
    ModPlatform::Side side = ModPlatform::UniversalSide;
    ModPlatform::ModLoaderTypes loaders;
    QStringList mcVersions;  // no duplicates, in game-version order
    ModPlatform::IndexedVersionType releaseType;

    QString mode;  // "url" or "metadata:curseforge"
    QUrl url;  // empty in the CurseForge mode
    QString hash_format;
    QString hash;

    ModPlatform::ResourceProvider provider = ModPlatform::ResourceProvider::MODRINTH;
    QVariant file_id;
    QVariant project_id;
    QString version_number;
    QList<ModPlatform::Dependency> dependencies;

    bool isValid() const { return !slug.isEmpty() && !project_id.isNull(); }
};

// True for a name that stays inside the folder it is joined to: not empty, no separators, not
// "." or "..". Names from metadata files and servers must pass it before they reach the disk.
bool isPlainFileName(const QString &name);

// The record of "<slug>.pw.toml" (a slug that already ends so is the file name), found ignoring
// letter case; its slug is `slug` without that suffix. An empty, invalid record when the file is missing,
// unreadable, lacks its download or update table, or names no plain file.
Mod getIndexForMod(const QDir &indexDir, QString slug);
// The first record whose project id equals `projectId` (a text id never equals a number). An
// empty record when none does.
Mod getIndexForMod(const QDir &indexDir, const QVariant &projectId);
// The folder is not used.
Mod createModFormat(const QDir &indexDir, const ModPlatform::IndexedPack &project, const ModPlatform::IndexedVersion &version);
// Writes "<slug>.pw.toml" atomically, taking over a file whose name differs only in letter case.
// False (logged), with any earlier file kept, for an invalid record, an unsafe slug or file name,
// a missing file or project id, or a failed write.
bool updateModIndex(const QDir &indexDir, const Mod &mod);
// Deletes the file of the slug (ignoring letter case) and nothing else; false (logged) when it is
// missing or cannot go.
bool deleteModIndex(const QDir &indexDir, const QString &slug);

}  // namespace Packwiz::V1
