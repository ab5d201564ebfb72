#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Watches folders, each on its own (not the folders below it), and says which entry of which
// folder changed, with one watch per folder and none per file: a caller that keeps a view of a
// tree rereads the one entry, not the tree. On Linux the kernel's notices (inotify) name the
// entry; elsewhere Qt's file system watcher says that a folder changed and its entries are
// compared with the last look (watching the files too, so that a rewrite is seen).
class FolderWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderWatcher)

public:
    enum class Change {
        Created,  // a new entry: created, linked or moved in (also over an existing one)
        Written,  // a file was written and closed
        Removed,  // deleted or moved away
    };
    Q_ENUM(Change)

    // How the changes are learnt; System is the best this system has, Portable works everywhere.
    enum class Backend { System, Portable };

    explicit FolderWatcher(QObject *parent = nullptr);
    explicit FolderWatcher(Backend backend, QObject *parent = nullptr);
    ~FolderWatcher() override;

    // False when the path is no folder or the system gives no more watches. A watched folder
    // stays as given, so the signals carry the caller's spelling of it.
    bool addFolder(const QString &folder);
    void removeFolder(const QString &folder);
    void clear();
    QStringList folders() const;

signals:
    // `name` is the entry's file name inside `folder`, which may itself be a folder.
    void entryChanged(const QString &folder, const QString &name, FolderWatcher::Change change);
    // The watched folder itself was deleted or moved away; it is watched no more.
    void folderGone(const QString &folder);
    // The system dropped notices: what a caller knows of every watched folder may be stale.
    void overflowed();

public:
    class Engine;

private:
    std::unique_ptr<Engine> m_engine;
};
