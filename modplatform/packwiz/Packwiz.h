#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "modplatform/ModIndex.h"

// The per-resource ".pw.toml" metadata files that record where a content file came from.
namespace Packwiz::V1 {

struct Mod {
    QString slug;
    QString name;
    QString filename;
    ModPlatform::Side side = ModPlatform::UniversalSide;
    ModPlatform::ModLoaderTypes loaders;
    QStringList mcVersions;
    ModPlatform::IndexedVersionType releaseType;

    QString mode;  // "url" or "metadata:curseforge"
    QString url;
    QString hash_format;
    QString hash;

    ModPlatform::ResourceProvider provider = ModPlatform::ResourceProvider::MODRINTH;
    QVariant file_id;
    QVariant project_id;
    QList<ModPlatform::Dependency> dependencies;

    bool isValid() const { return !slug.isEmpty() && !project_id.isNull(); }
};

// True for a name that stays inside the folder it is joined to: not empty, no separators, not
// "." or "..". Names from metadata files and servers must pass it before they reach the disk.
bool isPlainFileName(const QString &name);

// An invalid record when the file is missing, unreadable or names no plain file.
Mod getIndexForMod(const QDir &indexDir, QString fileName);
Mod getIndexForMod(const QDir &indexDir, const QVariant &projectId);
Mod createModFormat(const QDir &indexDir, const ModPlatform::IndexedPack &project, const ModPlatform::IndexedVersion &version);
// Writes "<slug>.pw.toml" atomically; false (logged) for an invalid record or an unsafe slug.
bool updateModIndex(const QDir &indexDir, const Mod &mod);
// Deletes "<slug>.pw.toml" and nothing else; false (logged) when it is missing or cannot go.
bool deleteModIndex(const QDir &indexDir, const QString &slug);

}  // namespace Packwiz::V1
