/*
 * Feeds a pack list view with a platform's search results, page by page. searchWithTerm and
 * refresh lead to performPaginatedSearch, which starts a lookup of one project or a text search;
 * the job's callbacks come back into the searchRequest handlers, which release the job, move
 * m_pagingState and add rows. That state decides whether the view may ask for more and whether a
 * failure leads to a new start. The handlers must release m_runningJob first, since
 * performPaginatedSearch does nothing while that job runs.
 */
#include "PlatformPackListModel.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSize>
#include <QUrl>

#include "ui/newinstance/PackLogoCache.h"

namespace {

Q_LOGGING_CATEGORY(packListLogC, "launcher.newinstance.packs")

constexpr int pageSize = 25;
constexpr int titleRole = Qt::UserRole + 1;
constexpr int descriptionRole = Qt::UserRole + 2;
constexpr int installedRole = Qt::UserRole + 3;

// Compares index and name only. Two empty values count as equal, an empty and a set one as
// different, so neither is dereferenced while empty.
bool sameSorting(const std::optional<ResourceAPI::SortingMethod> &a, const std::optional<ResourceAPI::SortingMethod> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->index == b->index && a->name == b->name;
}

}  // namespace

PlatformPackListModel::PlatformPackListModel(QObject *parent, const QString &logoCacheBase, const QString &logoJobName)
    : QAbstractListModel(parent)
{
    PackLogoCache::Settings settings;
    settings.cacheBase = logoCacheBase;
    settings.jobName = logoJobName;
    m_logos = new PackLogoCache(this, settings, [this](int row) {
        const ModPlatform::IndexedPack &pack = *m_packs.at(row);
        return PackLogoCache::Logo{pack.logoName, QUrl(pack.logoUrl)};
    });
}

// A job still running goes with the model; its handlers find the model gone and do nothing.
PlatformPackListModel::~PlatformPackListModel() = default;

int PlatformPackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_packs.size());
}

int PlatformPackListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

// Takes the first 97 characters and cuts them at their last line break tag or their last blank,
// whichever stands earlier. With the break at 90 and the blank at 95 the result is 90 characters
// plus the dots; with the blank at 80 it is 80. With neither, 97 and the dots make exactly 100.
QString PlatformPackListModel::toolTipOf(const QString &description)
{
    if (description.size() <= 100)
        return description;
    const QString first = description.left(97);
    QString cut = first;
    const qsizetype lineBreak = cut.lastIndexOf(QLatin1String("<br>"));
    if (lineBreak >= 0)
        cut = cut.left(lineBreak);
    const qsizetype blank = first.lastIndexOf(u' ');
    if (blank >= 0 && blank < cut.size())
        cut = cut.left(blank);
    return cut + QLatin1String("...");
}

QVariant PlatformPackListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_packs.size() || index.column() < 0)
        return QStringLiteral("INVALID INDEX %1").arg(row);
    const ModPlatform::IndexedPack::Ptr &pack = m_packs.at(row);
    switch (role) {
    case Qt::DecorationRole:
        return m_logos->decoration(pack->logoName, QUrl(pack->logoUrl));
    case Qt::ToolTipRole:
        return toolTipOf(pack->description);
    case Qt::SizeHintRole:
        return QSize(0, 58);
    case Qt::UserRole:
        return QVariant::fromValue(pack);
    case titleRole:
        return pack->name;
    case descriptionRole:
        return pack->description;
    case installedRole:
        return false;
    default:
        return {};
    }
}

bool PlatformPackListModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_packs.size() || index.column() < 0 || !value.canConvert<ModPlatform::IndexedPack::Ptr>())
        return false;
    const auto pack = value.value<ModPlatform::IndexedPack::Ptr>();
    // A null pack would break data and the logo callback, which dereference the row's pointer
    // without a test.
    if (!pack)
        return false;
    m_packs[row] = pack;
    return true;
}

bool PlatformPackListModel::canFetchMore(const QModelIndex &parent) const
{
    // Stays true while a further page loads; a repeated fetchMore is then stopped by the
    // running-job test in performPaginatedSearch.
    return !parent.isValid() && m_pagingState == MoreAvailable;
}

void PlatformPackListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // The offset leaves 0 only when a full page has arrived, so 0 means there is nothing to
    // continue from.
    if (m_pageOffset == 0) {
        qCWarning(packListLogC) << "fetchMore with 0 offset is wrong...";
        return;
    }
    performPaginatedSearch();
}

void PlatformPackListModel::searchWithTerm(const QString &term, int sort, std::shared_ptr<ModFilterWidget::Filter> filter,
                                           bool filterChanged)
{
    const std::optional<ResourceAPI::SortingMethod> sorting = sortingOf(sort);
    if (!sorting)
        return;
    // QString treats a null and an empty string as equal, hence the extra isNull comparison. The
    // first call gets through whatever the term, as m_activeSort is still empty.
    if (term == m_activeTerm && term.isNull() == m_activeTerm.isNull() && sameSorting(sorting, m_activeSort) && !filterChanged)
        return;
    m_activeTerm = term;
    m_activeSort = sorting;
    m_activeFilter = std::move(filter);
    // A new search gets its own restart and its own try at a lookup. Both are reset before
    // refresh, which can reach the code that reads them.
    m_restarted = false;
    m_searchAsText = false;
    refresh();
}

void PlatformPackListModel::refresh()
{
    if (m_runningJob && m_runningJob->isRunning()) {
        // Set before the abort, because the abort's report ends in searchRequestFailed, which
        // starts anew only when it finds RestartRequested. The old rows stay until then.
        m_pagingState = RestartRequested;
        m_runningJob->abort();
        return;
    }
    beginResetModel();
    m_packs.clear();
    endResetModel();
    m_pageOffset = 0;
    m_pagingState = Idle;
    performPaginatedSearch();
}

Task::Ptr PlatformPackListModel::runningSearchJob() const
{
    return m_runningJob && m_runningJob->isRunning() ? m_runningJob : Task::Ptr();
}

void PlatformPackListModel::startJob(const Task::Ptr &job)
{
    // Stored before it starts: a job that finishes inside start() has its handler reset
    // m_runningJob, and storing it afterwards would bring back a finished job.
    m_runningJob = job;
    if (job)
        job->start();
}

void PlatformPackListModel::performPaginatedSearch()
{
    if (m_runningJob && m_runningJob->isRunning())
        return;
    // The handlers run inside the client's job, which may outlive the model.
    QPointer<PlatformPackListModel> self(this);
    // An abort counts as a failure with status 0. The one made by refresh comes through here too
    // and sets off the restart.
    const auto aborted = [self] {
        qCCritical(packListLogC) << "Search task aborted by an unknown reason!";
        if (self)
            self->searchRequestFailed(QStringLiteral("Aborted"), 0);
    };

    const QString lookupId = m_pagingState == RestartRequested || m_searchAsText ? QString() : lookupIdOf(m_activeTerm);
    if (!lookupId.isEmpty()) {
        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        setLookupId(*pack, lookupId);
        ResourceAPI::Callback<ModPlatform::IndexedPack::Ptr> callbacks;
        callbacks.on_succeed = [self](ModPlatform::IndexedPack::Ptr &found) {
            if (self)
                self->searchRequestForOneSucceeded(found);
        };
        callbacks.on_fail = [self](const QString &reason, int status) {
            if (!self)
                return;
            // Both are set before the failure is reported: RestartRequested makes
            // searchRequestFailed start over, and m_searchAsText makes that start a text search.
            if (status == 404) {
                self->m_pagingState = RestartRequested;
                self->m_searchAsText = true;
            }
            self->searchRequestFailed(reason, status);
        };
        callbacks.on_abort = aborted;
        startJob(api().getProjectInfo({pack}, std::move(callbacks), false));
        return;
    }

    ResourceAPI::SearchArgs args;
    args.type = ModPlatform::ResourceType::MODPACK;
    args.offset = m_pageOffset;
    args.search = m_activeTerm;
    args.sorting = m_activeSort;
    args.side = ModPlatform::NoSide;
    if (m_activeFilter) {
        args.loaders = m_activeFilter->loaders;
        args.versions = QList<Version>(m_activeFilter->versions.begin(), m_activeFilter->versions.end());
        args.categoryIds = m_activeFilter->categoryIds;
        args.openSource = m_activeFilter->openSource;
    }
    ResourceAPI::Callback<QList<ModPlatform::IndexedPack::Ptr>> callbacks;
    callbacks.on_succeed = [self](QList<ModPlatform::IndexedPack::Ptr> &packs) {
        if (self)
            self->searchRequestFinished(packs);
    };
    callbacks.on_fail = [self](const QString &reason, int status) {
        if (self)
            self->searchRequestFailed(reason, status);
    };
    callbacks.on_abort = aborted;
    startJob(api().searchProjects(std::move(args), std::move(callbacks)));
}

void PlatformPackListModel::searchRequestFinished(const QList<ModPlatform::IndexedPack::Ptr> &packs)
{
    m_runningJob.reset();
    // Fewer than 25 packs mean the last page: 25 packs and then 10 end in Finished with 35 rows.
    // When the total is a multiple of 25, one further request brings an empty list and ends the
    // paging.
    if (packs.size() < pageSize) {
        m_pagingState = Finished;
    } else {
        m_pageOffset += pageSize;
        m_pagingState = MoreAvailable;
    }
    // Tested after the state change, so an empty page still ends the paging; the row range below
    // would otherwise end before it begins, which beginInsertRows does not allow.
    if (packs.isEmpty())
        return;
    const int first = int(m_packs.size());
    // The last row is inclusive: 10 packs behind 25 rows are announced as rows 25 to 34.
    beginInsertRows(QModelIndex(), first, first + int(packs.size()) - 1);
    m_packs.append(packs);
    endInsertRows();
}

// Leaves m_pagingState alone; after refresh that is Idle, so canFetchMore stays false and the view
// asks for no second page.
void PlatformPackListModel::searchRequestForOneSucceeded(const ModPlatform::IndexedPack::Ptr &pack)
{
    m_runningJob.reset();
    if (!pack)
        return;
    const int row = int(m_packs.size());
    beginInsertRows(QModelIndex(), row, row);
    m_packs.append(pack);
    endInsertRows();
}

void PlatformPackListModel::searchRequestFailed(const QString &reason, int status)
{
    qCDebug(packListLogC) << "Pack search failed:" << reason << status;
    // The job that reports here may be one that was aborted for a new search: it is done.
    m_runningJob.reset();
    reportFailure(status);
    if (m_pagingState == RestartRequested && !m_restarted) {
        // Set before the restart, whose job may fail before the call returns; that second failure
        // then falls through to Finished.
        m_restarted = true;
        restartFromFirstPage();
        return;
    }
    m_pagingState = Finished;
}

void PlatformPackListModel::restartFromFirstPage()
{
    beginResetModel();
    m_packs.clear();
    endResetModel();
    m_pageOffset = 0;
    performPaginatedSearch();
}

void PlatformPackListModel::getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver)
{
    m_logos->getLogo(logo, QUrl(logoUrl), std::move(callback), receiver);
}
