#pragma once

#include <QDir>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include "PathFilter.h"

// Keeps the list of files below one root folder that a filter accepts, and watches the folder
// tree (and, on request, the files) for changes. A folder change rescans the whole tree.
class RecursiveFileSystemWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecursiveFileSystemWatcher)
public:
    explicit RecursiveFileSystemWatcher(QObject *parent = nullptr);

    void setRootDir(const QDir &root);
    QDir rootDir() const { return m_root; }
    void setWatchFiles(bool watchFiles);
    // Takes effect at the next scan.
    void setFilter(PathFilter filter) { m_filter = std::move(filter); }

    // Paths relative to the root; empty without a filter.
    QStringList files() const { return m_files; }

signals:
    void filesChanged();
    void fileChanged(const QString &path);

public slots:
    void enable();
    void disable();

protected slots:
    void fileChange(const QString &path);
    void directoryChange(const QString &path);

private:
    QStringList scanRecursive(const QDir &dir);
    void addFilesToWatcherRecursive(const QDir &dir);
    void setFiles(const QStringList &files);

    QDir m_root;
    bool m_watchFiles = false;
    bool m_isEnabled = false;
    PathFilter m_filter;
    QFileSystemWatcher *m_watcher;
    QStringList m_files;
};
