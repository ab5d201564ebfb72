/*
 * Gives a runtime folder a bin/java by linking in the contents of a bundle's Home folder. A folder
 * that already has the binary succeeds at once, so running the task again on a finished runtime
 * changes nothing. It fails when no bundle is found or a link cannot be made.
 */
#include "SymlinkTask.h"

#include "core/FileSystem.h"
#include "core/FolderLink.h"
#include "java/download/RuntimeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace Java {

SymlinkTask::SymlinkTask(QString final_path) : Task(true), m_path(std::move(final_path)) {}

void SymlinkTask::executeTask()
{
    setStatus(tr("Checking for Java binary path"));
    const QString binPath = FS::PathCombine(m_path, QStringLiteral("bin"), QStringLiteral("java"));
    if (QFileInfo::exists(binPath)) {
        emitSucceeded();
        return;
    }

    setStatus(tr("Searching for Java binary path"));
    const QString contentsPartialPath = QStringLiteral("Contents/Home/bin/java");
    // Despite the variable's name this is a path under m_path, such as
    // /j/x.jre/Contents/Home/bin/java. Dropping its last 8 characters, "bin/java", leaves
    // /j/x.jre/Contents/Home/.
    const QString relativePathToBin = findBinPath(m_path, contentsPartialPath);
    if (relativePathToBin.isEmpty()) {
        emitFailed(tr("Failed to find Java binary path"));
        return;
    }
    // The Home folder: the found path without its "bin/java".
    const QString folderToLink = relativePathToBin.chopped(8);

    setStatus(tr("Collecting folders to symlink"));
    // Hidden entries are not listed and so get no link.
    const QFileInfoList entries = QDir(folderToLink).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<FS::LinkPair> files;
    setProgress(0, entries.size());
    for (const QFileInfo &entry : entries)
        files.append({entry.absoluteFilePath(), FS::PathCombine(m_path, entry.fileName())});

    setStatus(tr("Symlinking Java binary path"));
    FS::create_link folderLink(files);
    connect(&folderLink, &FS::create_link::fileLinked, this,
            [this](const QString &, const QString &) { setProgress(getProgress() + 1, getTotalProgress()); });
    if (!folderLink()) {
        emitFailed(QString::fromStdString(folderLink.systemError().message()));
        return;
    }
    emitSucceeded();
}

}  // namespace Java
