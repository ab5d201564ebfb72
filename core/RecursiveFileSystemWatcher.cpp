/*
 * Keeps two things apart: the filtered list of files, renewed by a scan, and the paths registered
 * with Qt's watcher, which exist only while enabled. A folder change leads to a new scan, and
 * setFiles() announces it only when the list differs. Changes of root or of file watching switch
 * the watcher off and on again around the new value.
 */
#include "RecursiveFileSystemWatcher.h"

RecursiveFileSystemWatcher::RecursiveFileSystemWatcher(QObject *parent)
    : QObject(parent), m_root(QString()), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &RecursiveFileSystemWatcher::fileChange);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &RecursiveFileSystemWatcher::directoryChange);
}

void RecursiveFileSystemWatcher::setRootDir(const QDir &root)
{
    const bool wasEnabled = m_isEnabled;
    disable();
    m_root = root;
    // The scan runs even while disabled, so filesChanged can be emitted before watching resumes. A
    // filter has to be set by now, or the list comes out empty.
    setFiles(scanRecursive(m_root));
    if (wasEnabled)
        enable();
}

void RecursiveFileSystemWatcher::setWatchFiles(bool watchFiles)
{
    // enable() does nothing when already enabled, so the paths must be dropped first for the new
    // choice to take effect.
    const bool wasEnabled = m_isEnabled;
    disable();
    m_watchFiles = watchFiles;
    if (wasEnabled)
        enable();
}

void RecursiveFileSystemWatcher::enable()
{
    if (m_isEnabled)
        return;
    addFilesToWatcherRecursive(m_root);
    m_isEnabled = true;
}

void RecursiveFileSystemWatcher::disable()
{
    if (!m_isEnabled)
        return;
    m_isEnabled = false;
    // Qt warns when removePaths is given an empty list.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
}

void RecursiveFileSystemWatcher::setFiles(const QStringList &files)
{
    // Order counts in this comparison, and the scans are unsorted, so the same files listed in
    // another order are announced as a change.
    if (files == m_files)
        return;
    m_files = files;
    emit filesChanged();
}

void RecursiveFileSystemWatcher::addFilesToWatcherRecursive(const QDir &dir)
{
    // Qt's watcher does not descend by itself, so each folder is added on its own.
    m_watcher->addPath(dir.absolutePath());
    const auto folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders)
        addFilesToWatcherRecursive(QDir(folder.absoluteFilePath()));
    if (m_watchFiles) {
        const auto files = dir.entryInfoList(QDir::Files);
        for (const QFileInfo &file : files)
            m_watcher->addPath(file.absoluteFilePath());
    }
}

QStringList RecursiveFileSystemWatcher::scanRecursive(const QDir &dir)
{
    QStringList found;
    if (!m_filter)
        return found;
    const auto folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QString &folder : folders)
        found.append(scanRecursive(QDir(dir.filePath(folder))));
    const auto files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &file : files) {
        // Relative to the root even deep in the recursion: with root "/a", the file "/a/b/c.txt"
        // reaches the filter as "b/c.txt".
        const QString relative = m_root.relativeFilePath(dir.filePath(file));
        if (m_filter(relative))
            found.append(relative);
    }
    return found;
}

void RecursiveFileSystemWatcher::fileChange(const QString &path)
{
    // Passes on the absolute path the file was registered with, unlike the relative ones in
    // files().
    emit fileChanged(path);
}

void RecursiveFileSystemWatcher::directoryChange(const QString &)
{
    setFiles(scanRecursive(m_root));
}
