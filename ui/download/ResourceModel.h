#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QUrl>

#include <optional>

#include "content/ResourceDownloadTask.h"
#include "core/ConcurrentTask.h"
#include "modindex/ModIndex.h"
#include "modplatform/ResourceAPI.h"
#include "net/NetJob.h"

class ResourceFolderModel;

namespace ResourceDownload {

using DownloadTaskPtr = shared_qobject_ptr<ResourceDownloadTask>;

class ResourcePage;

// The result list of one provider page: the paged search of one platform for one kind of
// resource, the version list and details of the project the player looks at, the project
// icons, and the player's picks as ready download tasks. The kind models build the request
// arguments and decide what passes their filters. Everything runs on the GUI thread.
class ResourceModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString search_term READ getSearchTerm WRITE setSearchTerm)

public:
    enum class SearchPhase : int { Idle = 0, MoreAvailable = 1, RestartPending = 2, Done = 3 };

    // Takes the client over.
    explicit ResourceModel(ResourceAPI *api);
    ~ResourceModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_packs.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    virtual QString debugName() const;
    // The HTTP meta-cache base the icons are stored under.
    virtual QString metaEntryBase() const = 0;
    // The file id of the installed version of the project; empty when none is known.
    virtual QVariant getInstalledPackVersion(ModPlatform::IndexedPack::Ptr) const { return {}; }
    virtual bool optedOut(const ModPlatform::IndexedVersion &) const { return false; }
    virtual bool checkFilters(ModPlatform::IndexedPack::Ptr) { return true; }
    virtual bool checkVersionFilters(const ModPlatform::IndexedVersion &version) { return !optedOut(version); }
    virtual bool isPackInstalled(ModPlatform::IndexedPack::Ptr) const { return false; }

    QString getSearchTerm() const { return m_search_term; }
    SearchPhase searchPhase() const { return m_search_state; }
    // The last search request; null before the first.
    Task::Ptr activeSearchJob() const { return m_current_search_job; }
    const ResourceAPI &api() const { return *m_api; }

    // The sorting method of the platform whose index is the chosen one; none when nothing matches.
    std::optional<ResourceAPI::SortingMethod> getCurrentSortingMethodByIndex() const;

    // Null when the program runs without an application or the icon cannot be had yet; a
    // download starts then, and the row is repainted when it is in.
    std::optional<QIcon> getIcon(QModelIndex &index, const QUrl &url);

public slots:
    void fetchMore(const QModelIndex &parent) override;
    bool canFetchMore(const QModelIndex &parent) const override;

    void setSearchTerm(QString term) { m_search_term = std::move(term); }

    virtual ResourceAPI::SearchArgs createSearchArguments() = 0;
    virtual ResourceAPI::VersionSearchArgs createVersionsArguments(const QModelIndex &) = 0;
    virtual ResourceAPI::ProjectInfoArgs createInfoArguments(const QModelIndex &) = 0;

    // Dropped, not queued, while a search runs.
    virtual void search();
    virtual void loadEntry(const QModelIndex &);
    // Starts again from the first page.
    void refresh();

    // `version` is the entry of the project's own version list; it is marked picked.
    void addPack(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, ResourceFolderModel *packs,
                 bool is_indexed = false, QString downloadReason = QStringLiteral("standalone"));
    void removePack(const QString &rem);
    QList<DownloadTaskPtr> selectedPacks() const { return m_selected; }

signals:
    void versionListUpdated(const QModelIndex &index);
    void projectInfoUpdated(const QModelIndex &index);

protected:
    void clearData();
    // Stores the term and sort and starts again, unless nothing changed (a null and an empty
    // term differ).
    void restartIfChanged(const QString &term, unsigned int sort, bool filterChanged);
    void runSearchJob(Task::Ptr task);
    void runInfoJob(Task::Ptr task);

    // The request handlers; the callbacks reach them only while the model lives.
    void searchRequestSucceeded(QList<ModPlatform::IndexedPack::Ptr> &packs);
    void searchRequestForOneSucceeded(ModPlatform::IndexedPack::Ptr pack);
    void searchRequestFailed(const QString &reason, int networkErrorCode);
    void searchRequestAborted();
    void versionRequestSucceeded(QList<ModPlatform::IndexedVersion> &versions, const QVariant &projectId, const QModelIndex &index);
    void infoRequestSucceeded(ModPlatform::IndexedPack::Ptr pack, const QModelIndex &index);

    // Whether a callback of a request made by `model` may still touch it.
    static bool isRunning(const ResourceModel *model);

    SearchPhase m_search_state = SearchPhase::Idle;
    int m_next_search_offset = 0;
    QString m_search_term;
    unsigned int m_current_sort_index = 0;

    std::unique_ptr<ResourceAPI> m_api;
    Task::Ptr m_current_search_job;
    ConcurrentTask m_current_info_job;

    NetJob::Ptr m_current_icon_job;
    QSet<QUrl> m_currently_running_icon_actions;
    QSet<QUrl> m_failed_icon_actions;

    QList<ModPlatform::IndexedPack::Ptr> m_packs;
    QList<DownloadTaskPtr> m_selected;

private:
    // The term whose project lookup found nothing: it is searched as text from then on, its
    // later pages included, instead of being looked up again.
    std::optional<QString> m_textOnlyTerm;
    // A failing search restarts once while a restart is pending; a second failure ends it.
    bool m_restartedAfterFailure = false;

    // Model address -> alive; entries stay after the model is gone.
    static QHash<const ResourceModel *, bool> s_running_models;
};

}  // namespace ResourceDownload
