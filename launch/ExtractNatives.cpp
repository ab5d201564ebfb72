/*
 * Unpacks the instance's native jars for the game and deletes the "natives/" folder under the
 * instance root in finalize. executeTask hands each jar to unzipNatives, which renames entries
 * where needed and has targetInside approve each path before it is written. The first jar that
 * fails ends the step.
 */
#include "ExtractNatives.h"

#include <QDir>

#include "LaunchTask.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"
#include "java/JavaVersion.h"
#include "game/MinecraftInstance.h"

namespace {
// Only macOS loads natives named ".dylib" that older jars ship as ".jnilib"; elsewhere the
// natives are ".so" files and keep their names.
#ifdef Q_OS_MACOS
constexpr bool systemUsesDylib = true;
#else
constexpr bool systemUsesDylib = false;
#endif

// The entry's path inside the folder, or empty when the path is absolute or climbs out of it.
QString targetInside(const QDir &folder, const QString &entryName)
{
    // Backslashes are refused outright because the loop below splits on "/" alone and would miss a
    // climb such as "..\x".
    if (entryName.isEmpty() || QDir::isAbsolutePath(entryName) || entryName.startsWith(QLatin1Char('/')) ||
        entryName.contains(QLatin1Char('\\')))
        return {};
    // Whole parts are compared: "a..b/x.so" passes, while "a/../x.so" is refused.
    for (const QString &part : entryName.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    return folder.absoluteFilePath(entryName);
}
}  // namespace

bool unzipNatives(const QString &source, const QString &targetFolder, bool applyJnilibHack)
{
    KVLZip::ArchiveReader zip(source);
    const QDir directory(targetFolder);
    auto extPtr = KVLZip::ArchiveWriter::createDiskWriter();
    auto *ext = extPtr.get();
    return zip.parse([&](KVLZip::ArchiveReader::File *file) {
        QString name = file->filename();
        // ".jnilib" has 7 characters: "libfoo.jnilib" (13) keeps its first 6 and becomes
        // "libfoo.dylib". Renaming comes first, so targetInside checks the final name.
        if (applyJnilibHack && name.endsWith(QLatin1String(".jnilib")))
            name = name.left(name.size() - 7) + QStringLiteral(".dylib");
        const QString target = targetInside(directory, name);
        if (target.isEmpty())
            return false;
        return file->writeFile(ext, target, directory, false);
    });
}

void ExtractNatives::executeTask()
{
    auto *instance = static_cast<MinecraftInstance *>(m_parent->instance());
    const QStringList toExtract = instance->getNativeJars();
    if (toExtract.isEmpty()) {
        emitSucceeded();
        return;
    }
    const QString outputPath = instance->getNativePath();
    FS::ensureFolderPathExists(outputPath);
    // Java 8 and later get the renamed files, Java 7 and earlier the original names.
    const bool jniHack = systemUsesDylib && instance->getJavaVersion().major() > 7;
    for (const QString &source : toExtract) {
        if (!unzipNatives(source, outputPath, jniHack)) {
            const QString reason = tr("Couldn't extract native jar '%1' to destination '%2'").arg(source, outputPath);
            emit logLine(QStringLiteral("Couldn't extract native jar '%1' to destination '%2'").arg(source, outputPath), MessageLevel::Fatal);
            emitFailed(reason);
            return;
        }
    }
    emitSucceeded();
}

void ExtractNatives::finalize()
{
    FS::deletePath(FS::PathCombine(m_parent->instance()->instanceRoot(), QStringLiteral("natives/")));
}
