#pragma once

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

#include "ArchiveWriter.h"
#include "core/Task.h"

namespace KVLZip {

// Writes a folder's files, and files made in memory, into a new zip on a pool thread. The zip
// is built under a temporary name and replaces the output only on success, so a failed or
// aborted export leaves whatever was at the output path.
class ExportToZipTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportToZipTask)
public:
    // `destinationPrefix` goes before every relative path (empty, or a folder ending in "/").
    ExportToZipTask(QString outputPath, QDir dir, QList<QFileInfo> files, QString destinationPrefix = "",
                    bool followSymlinks = false);
    ~ExportToZipTask() override;

    // Added first, under their own names; call before start().
    void addMemoryFile(const QString &name, const QByteArray &data) { m_extraFiles.insert(name, data); }
    // Paths relative to the folder that are left out; call before start().
    void setSkippedPaths(const QStringList &paths) { m_skipPaths = QSet<QString>(paths.cbegin(), paths.cend()); }

    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void finish();

private:
    using Promise = QPromise<std::optional<QString>>;
    // `promise` only tells whether the task was aborted meanwhile.
    std::optional<QString> exportZip(Promise &promise);

    QString m_outputPath;
    QString m_partialPath;
    ArchiveWriter m_output;
    QDir m_dir;
    QList<QFileInfo> m_files;
    QString m_destinationPrefix;
    bool m_followSymlinks;
    QSet<QString> m_skipPaths;
    QMap<QString, QByteArray> m_extraFiles;
    bool m_abortRequested = false;

    QFuture<std::optional<QString>> m_buildZipFuture;
    QFutureWatcher<std::optional<QString>> m_buildZipWatcher;
};

}  // namespace KVLZip
