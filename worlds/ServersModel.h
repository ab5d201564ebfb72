#pragma once

#include "ServerEntry.h"
#include "core/ConcurrentTask.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace nbt {
class tag_compound;
}

// The server list of one instance's game folder ("servers.dat"): loads and saves the file,
// saves edits after a delay, follows changes the game or the launcher make to the file while
// the list is shown, and pings every server for its player count.
class ServersModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServersModel)

public:
    enum Columns { NameColumn, AddressColumn, OnlineColumn };

    static constexpr int saveDelayMs = 5000;

    ServersModel(const QString &gameFolder, QObject *parent = nullptr);
    // Writes a pending save, so that no edit is lost.
    ~ServersModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void load();
    void scheduleSave();
    // Enter and leave the running state of the game: no edits while locked.
    void lock();
    void unlock();
    // The page opens and closes: the file is followed while the list is shown.
    void startObserving();
    void stopObserving();
    void queryStatus();

    // Null when the row is outside the list.
    const ServerEntry *entry(int row) const;
    void setName(int row, const QString &name);
    void setAddress(int row, const QString &address);
    void setAcceptTextures(int row, int policy);
    // The row of the new entry, or -1 while locked.
    int addEntry(int position);
    bool removeEntry(int row);
    bool moveEntryUp(int row);
    bool moveEntryDown(int row);

    bool isLoaded() const { return m_loaded; }
    bool isLocked() const { return m_locked; }
    bool isSavePending() const { return m_dirty; }
    QString filePath() const;

    // How many pings run at once; read from "NumberOfConcurrentTasks" when not set.
    void setConcurrentPings(int limit) { m_concurrentPings = limit; }
    void setPingTimeout(int milliseconds) { m_pingTimeoutMs = milliseconds; }

public slots:
    void save_internal();

private slots:
    void dirChanged(const QString &path);
    void fileChanged(const QString &path);

private:
    void updateWatching();
    void entryEdited(int row);
    ServerEntry newEntry();
    int rowOf(quint64 id) const;

    QString m_path;
    QList<ServerEntry> m_entries;
    // The root as last read, for the keys of the game's own beside "servers".
    std::shared_ptr<const nbt::tag_compound> m_storedRoot;
    // The file as last read or written: changes of the folder that leave it alone, our own
    // saves included, do not reload the list.
    QByteArray m_knownContent;
    bool m_loaded = false;
    bool m_locked = false;
    bool m_observed = false;
    bool m_dirty = false;
    QFileSystemWatcher *m_watcher;
    QTimer *m_saveTimer;
    ConcurrentTask::Ptr m_currentQueryTask;
    quint64 m_queryGeneration = 0;
    quint64 m_nextId = 1;
    int m_concurrentPings = -1;
    int m_pingTimeoutMs = -1;
};
