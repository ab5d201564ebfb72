#include "ExtractZipTask.h"

#include <QThreadPool>
#include <QtConcurrentRun>

#include "ArchiveStaging.h"
#include "ArchiveWriter.h"
#include "core/FileSystem.h"

namespace KVLZip {

ExtractZipTask::ExtractZipTask(QString input, QDir outputDir, QString subdirectory)
    : Task(true), m_input(std::move(input)), m_outputDir(std::move(outputDir)), m_subdirectory(std::move(subdirectory))
{}

ExtractZipTask::~ExtractZipTask()
{
    m_zipWatcher.waitForFinished();
}

void ExtractZipTask::executeTask()
{
    m_zipFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this](Promise &promise) { promise.addResult(extractZip(promise)); });
    connect(&m_zipWatcher, &QFutureWatcher<std::optional<QString>>::finished, this, &ExtractZipTask::finish);
    m_zipWatcher.setFuture(m_zipFuture);
}

std::optional<QString> ExtractZipTask::extractZip(Promise &promise)
{
    const QString target = m_outputDir.absolutePath();
    qDebug() << "Extracting subdir" << m_subdirectory << "from" << m_input.getZipName() << "to" << target;

    if (!m_input.collectFiles(true))
        return tr("Failed to enumerate files in archive");
    if (m_input.getFiles().isEmpty()) {
        logWarning(tr("Extracting empty archives seems odd..."));
        return std::nullopt;
    }

    ArchiveStaging staging(target);
    QString error;
    if (!staging.prepare(&error))
        return error;

    auto disk = ArchiveWriter::createDiskWriter();
    setStatus(tr("Extracting files..."));
    setProgress(0, m_input.getFiles().size());
    std::optional<QString> result;

    const bool walked = m_input.parse([&](ArchiveReader::File *file) {
        if (promise.isCanceled())
            return false;
        setProgress(getProgress() + 1, getTotalProgress());

        const auto placement = staging.place(file->filename(), m_subdirectory);
        if (!placement)
            return true;
        setStatus(tr("Unpacking: ") + placement->taken);
        if (!placement->inside) {
            result = tr("Extracting %1 was cancelled, because it was effectively outside of the target path %2")
                         .arg(placement->name, target);
            return false;
        }
        if (!placement->subPath.isEmpty() && !FS::ensureFolderPathExists(FS::PathCombine(staging.root(), placement->subPath))) {
            result = tr("Failed to extract file %1 to %2").arg(placement->taken, placement->targetPath);
            return false;
        }
        if (!file->writeFile(disk.get(), staging.stagedPath(placement->targetPath), QDir(staging.root()), false)) {
            result = tr("Failed to extract file %1 to %2").arg(placement->taken, placement->targetPath);
            return false;
        }
        qDebug() << "Extracted file" << placement->name << "to" << placement->targetPath;
        return true;
    });

    if (!walked) {
        staging.discard();
        if (!result)
            result = tr("Failed to parse file %1").arg(m_input.getZipName());
        return result;
    }
    if (promise.isCanceled()) {
        staging.discard();
        return std::nullopt;
    }
    if (!staging.commit(&error))
        return error;
    return std::nullopt;
}

void ExtractZipTask::finish()
{
    if (m_zipFuture.isCanceled()) {
        emitAborted();
        return;
    }
    const std::optional<QString> result = m_zipFuture.result();
    if (result)
        emitFailed(*result);
    else
        emitSucceeded();
}

bool ExtractZipTask::abort()
{
    if (m_zipFuture.isRunning()) {
        m_zipFuture.cancel();
        return true;
    }
    return false;
}

}  // namespace KVLZip
