#pragma once

#include <QDir>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>

#include <optional>

#include "ArchiveReader.h"
#include "KVLZip.h"
#include "core/Task.h"

namespace KVLZip {

// Extracts an archive, or one sub-folder of it, into a folder on a pool thread. Entries that
// would land outside the folder fail the task, and the folder only changes once every entry
// was written. `takes`, when given, picks the entries by their names as stored.
class ExtractZipTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExtractZipTask)
public:
    ExtractZipTask(QString input, QDir outputDir, QString subdirectory = "", FilterFunction takes = {});
    ~ExtractZipTask() override;

    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void finish();

private:
    using Promise = QPromise<std::optional<QString>>;
    // `promise` only tells whether the task was aborted meanwhile.
    std::optional<QString> extractZip(Promise &promise);

    ArchiveReader m_input;
    QDir m_outputDir;
    QString m_subdirectory;
    FilterFunction m_takes;

    QFuture<std::optional<QString>> m_zipFuture;
    QFutureWatcher<std::optional<QString>> m_zipWatcher;
};

}  // namespace KVLZip
