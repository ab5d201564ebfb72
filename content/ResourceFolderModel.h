#pragma once

#include <QAbstractListModel>
#include <QBrush>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSortFilterProxyModel>

#include <atomic>
#include <functional>

#include "Resource.h"
#include "core/ConcurrentTask.h"
#include "modindex/ModIndex.h"

class QFileSystemWatcher;
class SettingsObject;
class ResourceFolderLoadTask;
class ResourceOwner;

// The list model of one content folder. Rows are the folder's entries, keyed by file name; the
// folder is scanned on a worker, merged into the rows without a reset, and each new or changed
// entry is read by the parse task its kind supplies.
class ResourceFolderModel : public QAbstractListModel {
    Q_OBJECT
public:
    // How a column of a page takes its width; the values are the header view's own.
    enum class ColumnResize { Interactive = 0, Stretch = 1, Fixed = 2, ResizeToContents = 3 };

    // `owner` may be null; it is not owned and must outlive the model.
    ResourceFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                        QObject *parent = nullptr);
    ~ResourceFolderModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    virtual QString id() const { return QStringLiteral("resource"); }
    virtual bool startWatching() { return startWatching({indexDir().absolutePath(), m_dir.absolutePath()}); }
    virtual bool stopWatching() { return stopWatching({indexDir().absolutePath(), m_dir.absolutePath()}); }
    virtual QDir indexDir() const { return QDir(QStringLiteral("%1/.index").arg(m_dir.absolutePath())); }

    virtual bool installResource(QString path);
    // Installs the file and then writes the platform metadata of its project and version
    // beside it; false when the file could not be copied (then no metadata is written).
    bool installResourceWithMetadata(const QString &path, const ModPlatform::IndexedPack &pack, const ModPlatform::IndexedVersion &version);
    virtual bool uninstallResource(const QString &fileName, bool preserveMetadata = false);
    virtual bool deleteResources(const QModelIndexList &indexes);
    virtual void deleteMetadata(const QModelIndexList &indexes);
    virtual bool setResourceEnabled(const QModelIndexList &indexes, EnableAction action);

    // False when a scan is running; exactly one more scan then follows it.
    virtual bool update();
    virtual void resolveResource(Resource::Ptr resource);

    bool startWatching(const QStringList &paths);
    bool stopWatching(const QStringList &paths);
    bool isWatching() const { return m_watching; }
    bool hasPendingParseTasks() const { return !m_activeParseTasks.isEmpty(); }

    QDir dir() const { return m_dir; }
    ResourceOwner *owner() const { return m_owner; }
    // The question asked before a resource of a running game is enabled or disabled; true
    // means go ahead. The interface puts it to the player for every model; without it such
    // toggles are refused.
    using ToggleWhileRunningQuestion = std::function<bool()>;
    static void setToggleWhileRunningQuestion(ToggleWhileRunningQuestion question);
    // Asks this model's toggles instead of the interface's question.
    void setConfirmToggleWhileRunning(ToggleWhileRunningQuestion confirm) { m_confirmToggle = std::move(confirm); }
    void setShowIncompatibilities(bool show) { m_showIncompat = show; }

    bool validateIndex(const QModelIndex &index) const;
    QBrush rowBackground(int row) const;
    QString instDirPath() const;
    SortType columnToSortKey(int column) const { return m_columnSortKeys.at(column); }
    QList<ColumnResize> columnResizeModes() const { return m_columnResizeModes; }
    QList<bool> hideableColumns() const { return m_hideableColumns; }
    QStringList columnNames() const { return m_columnNames; }
    QString translatedColumnName(int column) const { return m_translatedColumnNames.value(column); }
    // The settings of the instance that owns the folder; null without an owner or settings.
    std::shared_ptr<SettingsObject> instanceSettings() const;

    // Null for an unknown id.
    Resource::Ptr find(const QString &id) const;
    QList<Resource *> allResources() const;
    QList<Resource *> selectedResources(const QModelIndexList &indexes) const;
    qsizetype size() const { return m_resources.size(); }
    Resource &at(int row) { return *m_resources.at(row); }
    const Resource &at(int row) const { return *m_resources.at(row); }

    class ProxyModel : public QSortFilterProxyModel {
    public:
        using QSortFilterProxyModel::QSortFilterProxyModel;

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };
    ProxyModel *createFilterProxyModel(QObject *parent = nullptr) { return new ProxyModel(parent); }

signals:
    void updateFinished();
    void parseFinished();

public slots:
    void directoryChanged(const QString &path);

protected:
    // Waits until no worker and no scan reports to this model any more. A subclass whose members
    // the reports reach calls it first in its own destructor, while those members still live.
    void finishPendingWork();
    virtual Task *createPreUpdateTask() { return nullptr; }
    virtual Resource *createResource(const QFileInfo &file) { return new Resource(file); }
    // Null when the kind has nothing to read. The task may share the resource: a row dropped
    // while it runs must not leave it writing into a deleted object.
    virtual Task *createParseTask(const Resource::Ptr &) { return nullptr; }

    ResourceFolderLoadTask *createUpdateTask();
    void applyUpdates(QSet<QString> &currentSet, QSet<QString> &newSet, QMap<QString, Resource::Ptr> &newResources);
    void rebuildRowIndex();
    // The copy of installResource, without the scan that follows it.
    bool copyIntoFolder(QString path);

protected slots:
    virtual void onUpdateSucceeded();
    virtual void onUpdateFailed() {}
    virtual void onParseSucceeded(int ticket, QString resourceId);
    virtual void onParseFailed(int ticket, QString resourceId);

protected:
    QList<SortType> m_columnSortKeys;
    QStringList m_columnNames;
    QStringList m_translatedColumnNames;
    QList<ColumnResize> m_columnResizeModes;
    QList<bool> m_hideableColumns;
    QStringList m_columnToolTips;

    QDir m_dir;
    ResourceOwner *m_owner = nullptr;
    QFileSystemWatcher *m_watcher;
    bool m_watching = false;
    bool m_isIndexed = false;
    bool m_cleanOrphans = true;
    bool m_showIncompat = false;
    ToggleWhileRunningQuestion m_confirmToggle;

    Task::Ptr m_currentUpdateTask;
    bool m_scheduledUpdate = false;

    QList<Resource::Ptr> m_resources;
    QMap<QString, int> m_resourcesIndex;

    ConcurrentTask m_parseRunner;
    bool m_parseRunnerStarted = false;
    QMap<int, Task::Ptr> m_activeParseTasks;
    std::atomic<int> m_nextResolutionTicket = 0;
};
