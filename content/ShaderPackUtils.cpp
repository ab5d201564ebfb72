/*
 * Checks a folder or zip archive for a "shaders" folder and marks the pack VALID when there is
 * one. A pack starts out INVALID, so a failed check simply leaves it as it was.
 */
#include "ShaderPackUtils.h"

#include <QDebug>
#include <QDir>

#include "ResourceFiles.h"
#include "ShaderPack.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveReader.h"

namespace ShaderPackUtils {

bool process(ShaderPack &pack, ProcessingLevel level)
{
    switch (pack.type()) {
        case ResourceType::FOLDER: return processFolder(pack, level);
        case ResourceType::ZIPFILE: return processZIP(pack, level);
        default: qWarning() << "Invalid type for shader pack parse task!"; return false;
    }
}

bool processFolder(ShaderPack &pack, ProcessingLevel)
{
    // In a folder, "shaders" must lie directly at the top; the wrapped layout is accepted only in
    // archives.
    if (!QFileInfo(FS::PathCombine(pack.fileInfo().filePath(), QStringLiteral("shaders"))).isDir())
        return false;
    pack.setPackFormat(ShaderPackFormat::VALID);
    return true;
}

bool processZIP(ShaderPack &pack, ProcessingLevel)
{
    auto archive = ResourceFiles::openArchive(pack.fileInfo().filePath());
    if (!archive.collectFiles(false))
        return false;
    bool found = archive.exists(QStringLiteral("/shaders"));
    // Packs often wrap everything in one more folder.
    for (const QString &name : archive.getFiles()) {
        if (found)
            break;
        // "Pack/shaders/a.fsh" matches, while "shaders/a.fsh" has no leading slash and is left to
        // the exists() call above.
        found = name.contains(QLatin1String("/shaders/"), Qt::CaseInsensitive);
    }
    if (!found)
        return false;
    pack.setPackFormat(ShaderPackFormat::VALID);
    return true;
}

bool validate(QFileInfo file)
{
    // The temporary pack only carries the result, so a bare file can be tested without a model
    // row.
    ShaderPack pack(file);
    return process(pack, ProcessingLevel::BASIC) && pack.valid();
}

}  // namespace ShaderPackUtils
