/*
 * Holds the rows of a resource search and fills them as replies come in. A changed term, sort or
 * filter passes through restartIfChanged to refresh, which starts over. search asks for one page
 * of 25 or looks up a single id, and its handlers append rows and set m_search_state, which
 * decides whether a view may fetch more. loadEntry completes one row with versions and details,
 * and getIcon brings the logos. Picks live in m_selected apart from the rows, so they outlast a
 * reset, and each callback that touches the model first asks isRunning.
 */
#include "ResourceModel.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPixmapCache>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"
#include "ui/InterfaceServices.h"

namespace ResourceDownload {

namespace {

Q_LOGGING_CATEGORY(modelLog, "launcher.ui.download")

// Results come 25 to a page on both platforms.
constexpr int pageSize = 25;

// The limit for the info job; 6 when there are no application settings to ask.
int concurrentDownloads()
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return 6;
    return application->settings()->get(GlobalSettingKeys::NumberOfConcurrentDownloads);
}

// Long descriptions are cut at a break or a blank before the 97th character.
QString shortenedDescription(const QString &description)
{
    if (description.size() <= 100)
        return description;
    // With the last <br> at 40 and the last blank at 90 the text ends at 40, as cutting at 90
    // changes nothing any more; with the last blank at 30 it ends there. With neither, 97
    // characters and the dots make 100.
    const QString head = description.left(97);
    QString cut = head;
    if (const qsizetype br = head.lastIndexOf(QLatin1String("<br>")); br >= 0)
        cut = head.left(br);
    if (const qsizetype blank = head.lastIndexOf(QLatin1Char(' ')); blank >= 0)
        cut = cut.left(blank);
    return cut + QStringLiteral("...");
}

// Returns only when the player has closed the box; events go on being handled meanwhile.
void criticalBox(const QString &text)
{
    QMessageBox::critical(nullptr, ResourceModel::tr("Error"), text);
}

}  // namespace

// Models by address: true from construction, false once destruction begins. A callback can outlive
// its model, so it looks the address up here before it uses the object; an unknown address counts
// as not running.
QHash<const ResourceModel *, bool> ResourceModel::s_running_models;

ResourceModel::ResourceModel(ResourceAPI *api) : m_api(api), m_current_info_job(QString(), concurrentDownloads())
{
    s_running_models.insert(this, true);
}

ResourceModel::~ResourceModel()
{
    // The mark must come before the aborts: their callbacks then return at once, where
    // searchRequestAborted would otherwise start a new search on a model being destroyed.
    s_running_models.insert(this, false);
    // The client reads the replies of its requests: none may end after it has gone.
    if (m_current_search_job && m_current_search_job->isRunning())
        m_current_search_job->abort();
    if (m_current_info_job.isRunning())
        m_current_info_job.abort();
}

bool ResourceModel::isRunning(const ResourceModel *model)
{
    return s_running_models.value(model, false);
}

QVariant ResourceModel::data(const QModelIndex &index, int role) const
{
    const int pos = index.row();
    // An invalid index has row -1 and ends here too. The text does not convert to a pack, so the
    // reply handlers, which read the row through this method, get null for a row that has gone.
    if (pos >= m_packs.size() || pos < 0 || !index.isValid())
        return QStringLiteral("INVALID INDEX %1").arg(pos);

    const ModPlatform::IndexedPack::Ptr &pack = m_packs.at(pos);
    switch (role) {
        case Qt::ToolTipRole:
            return shortenedDescription(pack->description);
        case Qt::DecorationRole: {
            if (!InterfaceServices::instance())
                return {};
            // getIcon changes the download records, hence the const_cast. While it has nothing,
            // the placeholder stands in; dataChanged makes the view ask again once the logo is
            // there.
            QModelIndex at = index;
            if (auto icon = const_cast<ResourceModel *>(this)->getIcon(at, QUrl(pack->logoUrl)); icon.has_value())
                return icon.value();
            return QIcon::fromTheme(QStringLiteral("screenshot-placeholder"));
        }
        case Qt::CheckStateRole:
            // A row is checked when one of its loaded versions is picked; before the versions are
            // loaded it shows as unchecked.
            if (pack->versionsLoaded
                && std::any_of(pack->versions.cbegin(), pack->versions.cend(), [](const auto &v) { return v.is_currently_selected; }))
                return int(Qt::Checked);
            return int(Qt::Unchecked);
        case Qt::SizeHintRole:
            return QSize(0, 58);
        case Qt::UserRole:
            return QVariant::fromValue(pack);
        case Qt::UserRole + 1:
            return pack->name;
        case Qt::UserRole + 2:
            return pack->description;
        case Qt::UserRole + 3:
            return isPackInstalled(pack);
        default:
            return {};
    }
}

QHash<int, QByteArray> ResourceModel::roleNames() const
{
    return {
        {Qt::DecorationRole, "decoration"}, {Qt::ToolTipRole, "toolTip"},   {Qt::SizeHintRole, "sizeHint"},
        {Qt::UserRole, "pack"},             {Qt::UserRole + 1, "title"},    {Qt::UserRole + 2, "description"},
        {Qt::UserRole + 3, "installed"},
    };
}

// The role is not looked at: the value must hold a pack, which replaces the row's record as a
// whole.
bool ResourceModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    const int pos = index.row();
    if (pos >= m_packs.size() || pos < 0 || !index.isValid())
        return false;
    // A value without a project would leave a row without its record.
    auto pack = value.value<ModPlatform::IndexedPack::Ptr>();
    if (!pack)
        return false;
    m_packs[pos] = std::move(pack);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ResourceModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index);
}

void ResourceModel::fetchMore(const QModelIndex &parent)
{
    // Looser than canFetchMore: in the Idle phase a view is told there is nothing to fetch, but a
    // direct call still searches.
    if (parent.isValid() || m_search_state == SearchPhase::Done)
        return;
    search();
}

bool ResourceModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_search_state == SearchPhase::MoreAvailable;
}

QString ResourceModel::debugName() const
{
    return QStringLiteral("ResourceDownload (Model)");
}

std::optional<ResourceAPI::SortingMethod> ResourceModel::getCurrentSortingMethodByIndex() const
{
    // Matched by the method's own index, not by its place in the list. Without a match the request
    // carries no sort.
    for (const auto &method : m_api->getSortingMethods()) {
        if (unsigned(method.index) == m_current_sort_index)
            return method;
    }
    return std::nullopt;
}

void ResourceModel::search()
{
    // One search at a time: a call during a running one is dropped, which is why refresh aborts
    // instead of searching at once.
    if (m_current_search_job && m_current_search_job->isRunning())
        return;

    // A term such as #abc asks for the project with the id abc; a lone # is searched as text. The
    // lookup is left out while a restart is pending and for the term whose lookup last ended in
    // 404.
    const bool lookup = m_search_state != SearchPhase::RestartPending && m_search_term.startsWith(QLatin1Char('#'))
                        && m_search_term.size() > 1 && m_textOnlyTerm != m_search_term;
    if (lookup) {
        auto project = std::make_shared<ModPlatform::IndexedPack>();
        // The client puts the id into the address as one encoded path segment.
        project->addonId = m_search_term.mid(1);
        ResourceAPI::Callback<ModPlatform::IndexedPack::Ptr> callbacks;
        callbacks.on_succeed = [this](ModPlatform::IndexedPack::Ptr &pack) {
            if (!isRunning(this))
                return;
            searchRequestForOneSucceeded(pack);
        };
        callbacks.on_fail = [this, term = m_search_term](const QString &reason, int status) {
            if (!isRunning(this))
                return;
            // No project has that id. Both fields must be set before searchRequestFailed runs: the
            // phase makes it search again, and the remembered term keeps that and later searches
            // for the same term textual.
            if (status == 404) {
                m_search_state = SearchPhase::RestartPending;
                m_textOnlyTerm = term;
            }
            searchRequestFailed(reason, status);
        };
        callbacks.on_abort = [this] {
            if (!isRunning(this))
                return;
            searchRequestAborted();
        };
        if (auto job = m_api->getProjectInfo({project}, std::move(callbacks), false))
            runSearchJob(job);
        return;
    }

    ResourceAPI::Callback<QList<ModPlatform::IndexedPack::Ptr>> callbacks;
    callbacks.on_succeed = [this](QList<ModPlatform::IndexedPack::Ptr> &packs) {
        if (!isRunning(this))
            return;
        searchRequestSucceeded(packs);
    };
    callbacks.on_fail = [this](const QString &reason, int status) {
        if (!isRunning(this))
            return;
        searchRequestFailed(reason, status);
    };
    callbacks.on_abort = [this] {
        if (!isRunning(this))
            return;
        searchRequestAborted();
    };
    // The arguments are built anew for each request, so they carry the current offset, term and
    // sort.
    if (auto job = m_api->searchProjects(createSearchArguments(), std::move(callbacks)))
        runSearchJob(job);
}

void ResourceModel::loadEntry(const QModelIndex &entry)
{
    const auto pack = m_packs.value(entry.row());
    if (!pack)
        return;

    if (!m_current_info_job.isRunning())
        m_current_info_job.clear();

    // Versions and details are asked for separately, each only while missing; a row that has both
    // causes no request.
    if (!pack->versionsLoaded) {
        ResourceAPI::Callback<QList<ModPlatform::IndexedVersion>> callbacks;
        // The project id travels with the callback, because by the time the reply comes the row
        // may show another project.
        callbacks.on_succeed = [this, entry, projectId = pack->addonId](QList<ModPlatform::IndexedVersion> &versions) {
            if (!isRunning(this))
                return;
            versionRequestSucceeded(versions, projectId, entry);
        };
        // Touches no model state, so it needs no guard.
        callbacks.on_fail = [](const QString &reason, int) {
            criticalBox(tr("A network error occurred. Could not load project versions: %1").arg(reason));
        };
        if (auto job = m_api->getProjectVersions(createVersionsArguments(entry), std::move(callbacks)))
            runInfoJob(job);
    }

    if (!pack->extraDataLoaded) {
        ResourceAPI::Callback<ModPlatform::IndexedPack::Ptr> callbacks;
        callbacks.on_succeed = [this, entry](ModPlatform::IndexedPack::Ptr &delivered) {
            if (!isRunning(this))
                return;
            infoRequestSucceeded(delivered, entry);
        };
        callbacks.on_fail = [this](const QString &reason, int) {
            if (!isRunning(this))
                return;
            criticalBox(tr("A network error occurred. Could not load project info: %1").arg(reason));
        };
        callbacks.on_abort = [this] {
            if (!isRunning(this))
                return;
            qCCritical(modelLog) << tr("The request was aborted for an unknown reason");
        };
        if (auto job = m_api->getProjectInfo(createInfoArguments(entry), std::move(callbacks), true))
            runInfoJob(job);
    }
}

void ResourceModel::refresh()
{
    // Noted before the abort, after which the job no longer counts as running.
    const bool infoRunning = m_current_info_job.isRunning();
    if (infoRunning)
        m_current_info_job.abort();

    // A fresh start gets its one restart after a failure back.
    m_restartedAfterFailure = false;
    // The running search is only aborted: its abort callback empties the list and searches again,
    // with the term and sort already stored by restartIfChanged.
    if (m_current_search_job && m_current_search_job->isRunning()) {
        m_current_search_job->abort();
        m_search_state = SearchPhase::RestartPending;
        return;
    }
    if (infoRunning) {
        m_search_state = SearchPhase::RestartPending;
        return;
    }

    clearData();
    m_search_state = SearchPhase::Idle;
    m_next_search_offset = 0;
    search();
}

void ResourceModel::restartIfChanged(const QString &term, unsigned int sort, bool filterChanged)
{
    // QString treats null and empty as equal, so nullness is compared on its own; an empty term
    // after a null one thus still starts a search.
    if (m_search_term == term && m_search_term.isNull() == term.isNull() && m_current_sort_index == sort && !filterChanged)
        return;
    setSearchTerm(term);
    m_current_sort_index = sort;
    refresh();
}

// The reset reaches the page through the modelReset connection made in makePage, and persistent
// indexes to the old rows become invalid.
void ResourceModel::clearData()
{
    beginResetModel();
    m_packs.clear();
    endResetModel();
}

void ResourceModel::runSearchJob(Task::Ptr task)
{
    // Stored before the start, so that a callback or a second search call finds this task as the
    // current one.
    m_current_search_job = std::move(task);
    m_current_search_job->start();
}

// Versions and details share one job: a running job takes the new task in, a finished one is
// emptied first and started again.
void ResourceModel::runInfoJob(Task::Ptr task)
{
    if (!m_current_info_job.isRunning())
        m_current_info_job.clear();
    m_current_info_job.addTask(std::move(task));
    if (!m_current_info_job.isRunning())
        m_current_info_job.start();
}

// Answers from the pixmap cache, or queues a download and returns nothing for now. data calls this
// whenever a view wants the decoration, so a repeated call for the same address has to be cheap.
std::optional<QIcon> ResourceModel::getIcon(QModelIndex &index, const QUrl &url)
{
    QPixmap pixmap;
    if (QPixmapCache::find(url.toString(), &pixmap))
        return QIcon(pixmap);

    auto *application = ApplicationServices::instance();
    if (!application || !application->metacache() || url.isEmpty())
        return std::nullopt;

    // One job serves all logos of this model; with the retry question off, a missing logo does not
    // interrupt the player.
    if (!m_current_icon_job) {
        m_current_icon_job.reset(new NetJob(QStringLiteral("IconJob"), application->network()));
        m_current_icon_job->setAskRetry(false);
    }

    // Stops each repaint from queuing the same download again. A failed address stays in its set,
    // so this model does not keep asking for a logo that cannot be had.
    if (m_currently_running_icon_actions.contains(url) || m_failed_icon_actions.contains(url))
        return std::nullopt;

    // The hash turns an address of any length into 40 hex digits, usable as a file name.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(url.toEncoded(QUrl::FullyEncoded), QCryptographicHash::Sha1).toHex());
    MetaEntry::Ptr entry = application->metacache()->resolveEntry(metaEntryBase(), QStringLiteral("logos/%1").arg(hash));
    // The platform's header rules come with the cached download: a key goes to its API hosts only.
    auto download = Net::ApiDownload::makeCached(url, entry);

    // A plain index could point to another project when the logo arrives. The persistent one
    // follows its row and turns invalid when the list is reset.
    const QPersistentModelIndex row(index);
    connect(download.get(), &Task::succeeded, this, [this, row, url, entry] {
        // The pixmap, at most 64 by 64, goes into the cache before dataChanged, so that the
        // repaint this causes finds it there.
        const QIcon icon(entry->getFullPath());
        QPixmapCache::insert(url.toString(), icon.pixmap(icon.actualSize({64, 64})));
        m_currently_running_icon_actions.remove(url);
        if (row.isValid())
            emit dataChanged(row, row, {Qt::DecorationRole});
    });
    connect(download.get(), &Task::failed, this, [this, url] {
        m_currently_running_icon_actions.remove(url);
        m_failed_icon_actions.insert(url);
    });

    m_currently_running_icon_actions.insert(url);
    m_current_icon_job->addNetAction(download);
    if (!m_current_icon_job->isRunning())
        QMetaObject::invokeMethod(m_current_icon_job.get(), &Task::start);
    return std::nullopt;
}

// Marks the caller's own version record, from which data derives the row's check mark. Duplicates
// are not looked for here; the dialog removes the name from all pages beforehand.
void ResourceModel::addPack(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, ResourceFolderModel *packs,
                            bool is_indexed, QString downloadReason)
{
    version.is_currently_selected = true;
    m_selected.append(DownloadTaskPtr(new ResourceDownloadTask(pack, version, packs, is_indexed, std::move(downloadReason))));
}

void ResourceModel::removePack(const QString &rem)
{
    // All picks of that name go. The flags are cleared only if the project is still listed: after
    // another search it may have no row here.
    m_selected.removeIf([&rem](const DownloadTaskPtr &task) { return task->getName() == rem; });
    const auto pack = std::find_if(m_packs.begin(), m_packs.end(), [&rem](const auto &p) { return p->name == rem; });
    if (pack == m_packs.end() || !(*pack)->versionsLoaded)
        return;
    for (auto &version : (*pack)->versions)
        version.is_currently_selected = false;
}

void ResourceModel::searchRequestSucceeded(QList<ModPlatform::IndexedPack::Ptr> &newList)
{
    QList<ModPlatform::IndexedPack::Ptr> kept;
    kept.reserve(newList.size());
    for (auto pack : newList) {
        // An earlier pick keeps its loaded versions and picked flag.
        for (const auto &picked : std::as_const(m_selected)) {
            const auto &record = picked->getPack();
            if (record->provider == pack->provider && record->addonId == pack->addonId) {
                pack = record;
                break;
            }
        }
        // Filtered after the exchange above, so the check sees the record that would be shown.
        if (checkFilters(pack))
            kept.append(pack);
    }

    m_restartedAfterFailure = false;
    // Counts the reply as it came, not what the filters kept: 25 results of which 5 remain still
    // mean another page, and the offset goes from 0 to 25. With 24 results the search is done.
    if (newList.size() >= pageSize) {
        m_next_search_offset += pageSize;
        m_search_state = SearchPhase::MoreAvailable;
    }
    else {
        m_search_state = SearchPhase::Done;
    }

    // An empty insertion would have its last row before its first, which beginInsertRows does not
    // allow.
    if (kept.isEmpty())
        return;
    const int first = int(m_packs.size());
    // The last row is inclusive: 10 new packs after 25 rows take rows 25 to 34.
    beginInsertRows({}, first, first + int(kept.size()) - 1);
    m_packs.append(kept);
    endInsertRows();
}

void ResourceModel::searchRequestForOneSucceeded(ModPlatform::IndexedPack::Ptr pack)
{
    // An id names one project, so there are no further pages. The filters are not applied to it.
    m_search_state = SearchPhase::Done;
    const int row = int(m_packs.size());
    beginInsertRows({}, row, row);
    m_packs.append(std::move(pack));
    endInsertRows();
}

void ResourceModel::searchRequestFailed(const QString &, int networkErrorCode)
{
    // A 404 shows no box, since a failed lookup goes on as a text search.
    switch (networkErrorCode) {
        case 404:
            break;
        case 409:
            criticalBox(tr("API version too old!\nPlease update %1!").arg(BuildConfig.productDisplayName));
            break;
        default:
            criticalBox(tr("A network error occurred. Could not load mods."));
            break;
    }

    if (m_search_state == SearchPhase::RestartPending && !m_restartedAfterFailure) {
        // One restart: a failed lookup becomes a text search, and a search that keeps failing
        // does not ask again and again.
        m_restartedAfterFailure = true;
        clearData();
        m_next_search_offset = 0;
        search();
        return;
    }
    // Done keeps fetchMore from asking again until refresh sets a new phase.
    m_search_state = SearchPhase::Done;
}

void ResourceModel::searchRequestAborted()
{
    // Logged unless a restart is pending; either way the list is emptied and the search begins
    // again at offset 0.
    if (m_search_state != SearchPhase::RestartPending)
        qCCritical(modelLog) << "Search task in" << debugName() << "aborted by an unknown reason!";

    clearData();
    m_next_search_offset = 0;
    search();
}

void ResourceModel::versionRequestSucceeded(QList<ModPlatform::IndexedVersion> &versions, const QVariant &projectId,
                                            const QModelIndex &index)
{
    // Reads the row as it is now: if a new search has put another project there, or none, the
    // reply is dropped.
    auto current = data(index, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
    if (!current || current->addonId != projectId)
        return;
    // The record is shared, so this already changes the one in the row; setData stores the same
    // pointer again to tell the views.
    current->versions = versions;
    current->versionsLoaded = true;
    if (setData(index, QVariant::fromValue(current), Qt::UserRole))
        emit versionListUpdated(index);
    else
        qCWarning(modelLog) << "Failed to cache resource versions!";
}

// Puts the delivered record into the row, provided the row still shows the same project; otherwise
// the reply is dropped without a signal.
void ResourceModel::infoRequestSucceeded(ModPlatform::IndexedPack::Ptr pack, const QModelIndex &index)
{
    auto current = data(index, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
    if (!current || !pack || current->addonId != pack->addonId)
        return;
    if (setData(index, QVariant::fromValue(pack), Qt::UserRole))
        emit projectInfoUpdated(index);
    else
        qCWarning(modelLog) << "Failed to cache resource info!";
}

}  // namespace ResourceDownload
