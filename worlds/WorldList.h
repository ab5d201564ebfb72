#pragma once

#include "World.h"

#include <QAbstractListModel>
#include <QDir>
#include <QList>
#include <QString>

class QFileSystemWatcher;
class QMimeData;

// Bytes on disk of a world: a zip archive's size, the sum of a folder's files, -1 otherwise.
qint64 calculateWorldSize(const QFileInfo &file);

// The saved worlds of an instance: one row per world folder in its saves folder, refreshed by a
// watch on that folder, with sizes measured on the thread pool and drag and drop of world
// folders in and out.
class WorldList final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorldList)

public:
    enum Columns { NameColumn, GameModeColumn, LastPlayedColumn, SizeColumn, InfoColumn };

    enum Roles {
        ObjectRole = Qt::UserRole + 1,
        FolderRole,
        SeedRole,
        NameRole,
        GameModeRole,
        LastPlayedRole,
        SizeRole,
        IconFileRole,
        // Names the worlds page and the sorting proxy use.
        WorldPointerRole = ObjectRole,
        FolderPathRole = FolderRole,
        LevelNameRole = NameRole,
        IconPathRole = IconFileRole,
    };

    // `instanceRoot` is the instance's root folder, against which links are judged. Creates the
    // saves folder when it is missing.
    WorldList(const QString &dir, const QString &instanceRoot, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    void startWatching();
    void stopWatching();

    virtual void update();
    // False when the world could not be removed; its row then stays.
    virtual bool deleteWorld(int index);
    virtual bool resetIcon(int index);
    // Removes the rows of the worlds that could be removed; false when any could not.
    virtual bool deleteWorlds(int first, int last);
    virtual bool isValid() const;

    // Installs the world of a folder or zip archive into the list's folder; false when it holds
    // no valid world or the install failed (nothing is then left behind).
    bool installWorld(const QFileInfo &filename);

    QDir dir() const { return m_dir; }
    QString instDirPath() const;
    const QList<World> &allWorlds() const { return m_worlds; }

signals:
    void changed();

public slots:
    void loadWorldsAsync();

private slots:
    void directoryChanged(const QString &path);

private:
    void sizeMeasured(int row, const QFileInfo &container, qint64 size);

    QString m_instanceRoot;
    QFileSystemWatcher *m_watcher;
    bool m_isWatching = false;
    QDir m_dir;
    QList<World> m_worlds;
};
