#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include "core/FolderCopy.h"
#include "core/PathFilter.h"
#include "core/Task.h"

// Copies the chosen files of an older launcher's data folder into the current one, on a
// worker thread: a dry run counts the files, then the copy reports each one. Files already in
// the target are never overwritten; the task fails when any file could not be copied.
class DataMigrationTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataMigrationTask)

public:
    DataMigrationTask(const QString &sourcePath, const QString &targetPath, PathFilter pathMatcher);
    ~DataMigrationTask() override;

    // A path of more than 50 characters as its first 20, "…" and its last 29.
    static QString shortenedPath(const QString &path);

protected:
    void executeTask() override;

private slots:
    void dryRunFinished();
    void dryRunAborted();
    void copyFinished();
    void copyAborted();
    // Runs on the GUI thread, in the order the worker copied the files.
    void reportCopied(const QString &relativePath, qint64 copied);

private:
    // Holds the source, the target and the matcher.
    FS::copy m_copy;
    qint64 m_toCopy = 0;
    QFuture<bool> m_copyFuture;
    QFutureWatcher<bool> m_copyFutureWatcher;
};
