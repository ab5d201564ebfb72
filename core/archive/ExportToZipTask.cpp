#include "ExportToZipTask.h"

#include <QFile>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrentRun>

#include <cstdio>

#include "core/FileSystem.h"

namespace {

QString partialPathFor(const QString &outputPath)
{
    const QFileInfo output(outputPath);
    return output.absolutePath() + "/." + output.fileName() + "." + QUuid::createUuid().toString(QUuid::Id128) + ".part";
}

}  // namespace

namespace KVLZip {

ExportToZipTask::ExportToZipTask(QString outputPath, QDir dir, QList<QFileInfo> files, QString destinationPrefix, bool followSymlinks)
    : Task(true)
    , m_outputPath(std::move(outputPath))
    , m_partialPath(partialPathFor(m_outputPath))
    , m_output(m_partialPath)
    , m_dir(std::move(dir))
    , m_files(std::move(files))
    , m_destinationPrefix(std::move(destinationPrefix))
    , m_followSymlinks(followSymlinks)
{
    setAbortable(true);
}

ExportToZipTask::~ExportToZipTask()
{
    m_buildZipWatcher.waitForFinished();
}

void ExportToZipTask::executeTask()
{
    setStatus(tr("Adding files..."));
    setProgress(0, m_files.length());
    m_buildZipFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this](Promise &promise) { promise.addResult(exportZip(promise)); });
    connect(&m_buildZipWatcher, &QFutureWatcher<std::optional<QString>>::finished, this, &ExportToZipTask::finish);
    m_buildZipWatcher.setFuture(m_buildZipFuture);
}

std::optional<QString> ExportToZipTask::exportZip(Promise &promise)
{
    if (!m_dir.exists())
        return tr("Folder doesn't exist");
    if (!m_output.open())
        return tr("Could not create file");

    for (auto it = m_extraFiles.constBegin(); it != m_extraFiles.constEnd(); ++it) {
        if (promise.isCanceled())
            return std::nullopt;
        if (!m_output.addFile(it.key(), it.value()))
            return tr("Could not add:") + it.key();
    }

    for (const QFileInfo &file : std::as_const(m_files)) {
        if (promise.isCanceled())
            return std::nullopt;

        const QString absolute = file.absoluteFilePath();
        const QString relative = m_dir.relativeFilePath(absolute);
        setStatus(tr("Compressing: ") + relative);
        setProgress(getProgress() + 1, getTotalProgress());
        if (m_skipPaths.contains(relative))
            continue;
        // A file that is no link reads the same through the path the walk found as through its
        // real path, without resolving every folder on the way; a link gives way to its target.
        const QString source = m_followSymlinks && file.isSymLink() ? file.symLinkTarget() : absolute;
        if (!m_output.addFile(source, m_destinationPrefix + relative))
            return tr("Could not read and compress %1").arg(relative);
    }

    if (!m_output.close())
        return tr("A zip error occurred");
    return std::nullopt;
}

void ExportToZipTask::finish()
{
    if (m_abortRequested || m_buildZipFuture.isCanceled()) {
        m_output.close();
        FS::deletePath(m_partialPath);
        emitAborted();
        return;
    }
    const std::optional<QString> result = m_buildZipFuture.result();
    if (result) {
        m_output.close();
        FS::deletePath(m_partialPath);
        emitFailed(*result);
        return;
    }
    if (std::rename(QFile::encodeName(m_partialPath).constData(), QFile::encodeName(m_outputPath).constData()) != 0) {
        FS::deletePath(m_partialPath);
        emitFailed(tr("Could not replace %1 with the new zip").arg(m_outputPath));
        return;
    }
    emitSucceeded();
}

bool ExportToZipTask::abort()
{
    // In time until finish() puts the new zip in place, also once the worker is done with it:
    // the player who clicked Abort keeps the older zip, and is never told of an abort that
    // did not happen.
    if (!isRunning())
        return false;
    m_abortRequested = true;
    m_buildZipFuture.cancel();
    return true;
}

}  // namespace KVLZip
