/*
 * Finds a world by its level.dat and records the world folder's name and layout in the WorldSave.
 * process() picks the search by the save's type; the folder and the zip search both yield an
 * optional name and format, which store() writes into the save. The first match wins, and further
 * worlds are ignored.
 */
#include "WorldSaveUtils.h"

#include <QDebug>
#include <QDir>

#include <optional>
#include <utility>

#include "ResourceFiles.h"
#include "WorldSave.h"
#include "core/archive/ArchiveReader.h"

namespace {

using Found = std::optional<std::pair<QString, WorldSaveFormat>>;

// A world folder's name taken from an archive: nothing that names no folder or leads out.
bool usableFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

// Goes through the folders by name, ignoring case. With "Alpha/level.dat" next to "saves", Alpha
// is met first and gives SINGLE. Once "saves" is reached, its result is final even when empty, and
// inSaves keeps a second "saves" inside it from being entered as another level.
Found searchFolder(const QDir &dir, bool inSaves)
{
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (!inSaves && entry.fileName() == QLatin1String("saves"))
            return searchFolder(QDir(entry.filePath()), true);
        if (QFileInfo(QDir(entry.filePath()).filePath(QStringLiteral("level.dat"))).isFile())
            return std::pair{entry.fileName(), inSaves ? WorldSaveFormat::MULTI : WorldSaveFormat::SINGLE};
    }
    return std::nullopt;
}

bool store(WorldSave &save, const Found &found)
{
    // Without a match the save is left as it was; a new one stays INVALID, so valid() is false.
    if (!found)
        return false;
    save.setSaveDirName(found->first);
    save.setSaveFormat(found->second);
    return true;
}

}  // namespace

namespace WorldSaveUtils {

bool process(WorldSave &save, ProcessingLevel level)
{
    switch (save.type()) {
        case ResourceType::FOLDER: return processFolder(save, level);
        case ResourceType::ZIPFILE: return processZIP(save, level);
        default: qWarning() << "Invalid type for world save parse task!"; return false;
    }
}

bool processZIP(WorldSave &save, ProcessingLevel)
{
    auto archive = ResourceFiles::openArchive(save.fileInfo().filePath());
    if (!archive.collectFiles(true))
        return false;
    const bool inSaves = archive.exists(QStringLiteral("/saves"));
    Found found;
    for (QString name : archive.getFiles()) {
        if (inSaves) {
            if (!name.startsWith(QLatin1String("saves/"), Qt::CaseInsensitive))
                continue;
            // Drops the 6 characters of "saves/", so "saves/World/level.dat" goes on as
            // "World/level.dat" and both layouts share the checks below.
            name.remove(0, 6);
        }
        if (!name.endsWith(QLatin1String("/level.dat"), Qt::CaseInsensitive))
            continue;
        // Splitting at the first slash allows exactly one folder above level.dat: "a/b/level.dat"
        // leaves "b/level.dat" after the slash and is passed over.
        const qsizetype slash = name.indexOf(u'/');
        const QString folder = name.left(slash);
        if (name.mid(slash + 1) != QLatin1String("level.dat") || !usableFolderName(folder))
            continue;
        found = std::pair{folder, inSaves ? WorldSaveFormat::MULTI : WorldSaveFormat::SINGLE};
        break;
    }
    return store(save, found);
}

bool processFolder(WorldSave &save, ProcessingLevel)
{
    return store(save, searchFolder(QDir(save.fileInfo().filePath()), false));
}

bool validate(QFileInfo file)
{
    WorldSave save(file);
    return process(save, ProcessingLevel::BASIC) && save.valid();
}

}  // namespace WorldSaveUtils
