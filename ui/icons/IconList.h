#pragma once

#include <QAbstractListModel>
#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "KVLIcon.h"
#include "core/FolderWatcher.h"

class Setting;

// The instance icons, one row per key: the built-in pictures, drawn by the current icon theme,
// and the image files of the user's icons folder and every folder below it. A file named like a
// built-in icon shows in its place; deleting the file brings the built-in picture back. The
// folder is watched, so icons copied in by hand appear without a restart; a change rereads only the
// entry it names (a new folder's tree), not the whole folder.
//
// The key of a file is its name without its last suffix, whatever folder it lies in: instances
// store keys, so this rule is part of their data.
class IconList final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconList)

public:
    // `builtinPaths` are folders (resources) whose file names are icon names of the theme.
    IconList(const QStringList &builtinPaths, const QString &path, QObject *parent = nullptr);
    ~IconList() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    // -1 when the key is unknown; "default" is the name old instances use for "grass".
    int getIconIndex(const QString &key) const;
    // Null when the key is unknown. Valid only until the list next changes.
    const KVLIcon *icon(const QString &key) const;
    // The "grass" picture for an unknown key; an empty icon when that is missing too.
    QIcon getIcon(const QString &key) const;
    bool iconFileExists(const QString &key) const;
    // The folder of the key's icon file; the icons folder when it has none.
    QString iconDirectory(const QString &key) const;
    QString getDirectory() const;

    // Copies an image file into the icons folder, under `name` when one is given, and never over
    // a file that is there. The watcher's notice brings it into the list.
    void installIcon(const QString &file, const QString &name);
    void installIcons(const QStringList &files);
    // False when the key has no icon file; the rescan that follows drops the picture.
    bool deleteIcon(const QString &key);
    bool trashIcon(const QString &key);
    // The key's picture at 128 by 128 pixels.
    void saveIcon(const QString &key, const QString &path, const char *format) const;

signals:
    // The picture shown for the key may have changed; an empty key once the list is built.
    void iconUpdated(QString key);

public slots:
    // A new icons folder; the same folder walks it again, as after lost notices.
    void directoryChanged(const QString &path);
    void fileChanged(const QString &path);
    void SettingChanged(const Setting &setting, QVariant value);

private:
    // Walks the icons folder (made when missing), watching each folder, and brings the rows in
    // line with what it finds.
    void scan();
    // Watches `folder` and every folder below it and takes in their files, in the walk's order.
    // `found`, when given, collects the files instead of taking them in, and `walked` the folders.
    void addTree(const QString &folder, QStringList *found = nullptr, QSet<QString> *walked = nullptr);
    void entryChanged(const QString &folder, const QString &name, FolderWatcher::Change change);
    // A file that is new or was rewritten.
    void fileAppeared(const QString &folder, const QString &name);
    // A file or a whole folder that is gone.
    void forget(const QString &path);
    void fileGone(const QString &path);
    void forgetAll();
    // Whether `a` comes before `b` in the walk: the folder's depth, its names, then the file's.
    bool walksBefore(const QString &a, const QString &b) const;
    QString formatName(const QString &path) const;
    void addThemeIcon(const QString &name, const QStringList &builtInFiles = {});
    bool addIcon(const QString &key, const QString &name, const QString &path, IconType type);
    void removeFileVariant(const QString &path);
    // Puts the rows added since the last call in order.
    void settle();
    // The first `sortedRows` rows are in order already.
    void sortIconList(qsizetype sortedRows);
    void reindex();

    FolderWatcher *m_watcher;
    // The file names of each watched folder, and every file of the tree by key, whether or not
    // it shows: of two files of one key the later in the walk shows, the other when it goes.
    QHash<QString, QSet<QString>> m_folderFiles;
    QHash<QString, QStringList> m_filesByKey;
    // Whether the rows have been put in order once; rows are only ever added at the end after that.
    bool m_sorted = false;
    // Rows added at the end since the last settle().
    qsizetype m_appended = 0;
    QMap<QString, int> m_nameIndex;
    QList<KVLIcon> m_icons;
    QDir m_dir;
};
