/*
 * Writes a new jar from the enabled jar mods and the game jar. createModdedJar() walks the mods
 * from last to first and merges the game jar at the end, so the set of names already taken must be
 * filled by the mods before that merge. Once the writer is open, a step that fails closes it,
 * deletes the half-written target and ends the build with false.
 */
#include "ModdedJar.h"

#include <QDebug>
#include <QDir>
#include <QSet>

#include "Mod.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/KVLZip.h"

namespace KVLZip {

namespace {

// A folder mod's files go in under names that start with the folder's own name; like the other
// kinds, a name already taken by a later mod is left to that mod.
bool addFolderMod(ArchiveWriter &zip, const QFileInfo &folder, QSet<QString> &contained)
{
    QList<QFileInfo> files;
    if (!collectFileListRecursively(folder.absoluteFilePath(), QString(), &files, nullptr))
        return false;
    const QDir parent = folder.absoluteDir();
    QList<QFileInfo> fresh;
    for (const QFileInfo &file : files) {
        // The name is relative to the folder's parent and so keeps the folder: for mods/foo, the
        // file mods/foo/a/b.class is claimed as foo/a/b.class.
        const QString name = parent.relativeFilePath(file.absoluteFilePath());
        if (contained.contains(name))
            continue;
        contained.insert(name);
        fresh.append(file);
    }
    return compressDirFiles(zip, parent.absolutePath(), fresh);
}

}  // namespace

bool createModdedJar(const QString &sourceJarPath, const QString &targetJarPath, const QList<Mod *> &mods)
{
    ArchiveWriter zipOut(targetJarPath);
    if (!zipOut.open()) {
        FS::deletePath(targetJarPath);
        qCritical() << "Failed to open the minecraft.jar for modding";
        return false;
    }

    QSet<QString> addedFiles;
    for (auto it = mods.crbegin(); it != mods.crend(); ++it) {
        const Mod *mod = *it;
        if (!mod->enabled())
            continue;
        const QFileInfo file = mod->fileinfo();
        bool added = false;
        switch (mod->type()) {
            case ResourceType::ZIPFILE:
                added = mergeZipFiles(zipOut, file, addedFiles);
                break;
            case ResourceType::SINGLEFILE:
                added = zipOut.addFile(file.absoluteFilePath(), file.fileName());
                if (added)
                    addedFiles.insert(file.fileName());
                break;
            case ResourceType::FOLDER:
                added = addFolderMod(zipOut, file, addedFiles);
                if (added)
                    qDebug() << "Adding folder" << file.fileName() << "from" << file.absoluteFilePath();
                break;
            // LITEMOD and UNKNOWN end up here, so one enabled mod of those kinds fails the whole
            // build; a disabled one is skipped before the switch.
            default:
                zipOut.close();
                FS::deletePath(targetJarPath);
                qCritical() << "Failed to add unknown mod type" << file.fileName() << "to the jar.";
                return false;
        }
        if (!added) {
            zipOut.close();
            FS::deletePath(targetJarPath);
            qCritical() << "Failed to add" << file.fileName() << "to the jar.";
            return false;
        }
    }

    // True keeps the entry. A signed jar has its signatures there, and they would not match
    // replaced classes. The filter goes with the game jar alone; the mods are merged without it.
    const auto keepOutMetaInf = [](const QString &name) { return !name.contains("META-INF"); };
    if (!mergeZipFiles(zipOut, QFileInfo(sourceJarPath), addedFiles, keepOutMetaInf)) {
        zipOut.close();
        FS::deletePath(targetJarPath);
        qCritical() << "Failed to insert minecraft.jar contents.";
        return false;
    }
    // A zip's central directory comes at its end, so the jar counts as built only once close()
    // succeeds.
    if (!zipOut.close()) {
        FS::deletePath(targetJarPath);
        qCritical() << "Failed to finalize minecraft.jar!";
        return false;
    }
    return true;
}

}  // namespace KVLZip
