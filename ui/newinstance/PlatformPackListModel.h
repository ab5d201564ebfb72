#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "core/Task.h"
#include "modindex/ModIndex.h"
#include "modplatform/ResourceAPI.h"
#include "ui/widgets/ModFilterWidget.h"

// The search results of one mod platform's modpacks, 25 at a time, grown when the view scrolls
// to the end. A term the platform treats as a project id looks that one project up instead;
// when the platform does not know it, the same term is searched as text. Each row is one
// shared pack that the page completes (versions, details) and stores back with setData.
//
// At most one search or lookup runs at a time. A new search while one runs aborts it and starts
// when the abort has been reported; a search that fails after such a restart is not restarted
// again, so a dead network ends in Finished instead of a loop.
class PackLogoCache;

class PlatformPackListModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlatformPackListModel)
public:
    enum PagingState { Idle = 0, MoreAvailable = 1, RestartRequested = 2, Finished = 3 };
    // The full path of a logo file in the cache.
    using LogoCallback = std::function<void(QString)>;

    // `logoCacheBase` is the meta-cache base of the logos, `logoJobName` names their downloads
    // ("%1" the logo).
    PlatformPackListModel(QObject *parent, const QString &logoCacheBase, const QString &logoJobName);
    ~PlatformPackListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Stores the pack held in `value` (whatever the role) without a change signal; false for an
    // index outside the list.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Nothing happens when the term, the sort key and the filter are what they were.
    void searchWithTerm(const QString &term, int sort, std::shared_ptr<ModFilterWidget::Filter> filter, bool filterChanged);
    // The current search again from its first page.
    void refresh();
    // Null while no search or lookup runs.
    Task::Ptr runningSearchJob() const;
    PagingState pagingState() const { return m_pagingState; }

    // Calls back with the path of the pack's logo file once it is in the cache, while
    // `receiver` lives and no later getLogo came. The path's file name is a safe icon name.
    void getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver);

    // A description for a tool tip: whole up to 100 characters, else cut at a break or blank
    // before the 97th and ended with "...".
    static QString toolTipOf(const QString &description);

public slots:
    void performPaginatedSearch();
    void searchRequestFinished(const QList<ModPlatform::IndexedPack::Ptr> &packs);
    void searchRequestFailed(const QString &reason, int status);
    void searchRequestForOneSucceeded(const ModPlatform::IndexedPack::Ptr &pack);

protected:
    virtual const ResourceAPI &api() const = 0;
    // The project id a term asks for; empty when the term is searched as text.
    virtual QString lookupIdOf(const QString &term) const = 0;
    // The platform's sorting for a sort-box index; nothing for an index it has none for.
    virtual std::optional<ResourceAPI::SortingMethod> sortingOf(int index) const = 0;
    // What the player is told of a failed search; nothing by default.
    virtual void reportFailure(int status) { Q_UNUSED(status) }
    // The pack's id as the lookup sets it.
    virtual void setLookupId(ModPlatform::IndexedPack &pack, const QString &id) const = 0;

private:
    void restartFromFirstPage();
    void startJob(const Task::Ptr &job);

    PackLogoCache *m_logos = nullptr;
    QList<ModPlatform::IndexedPack::Ptr> m_packs;
    QString m_activeTerm;
    std::optional<ResourceAPI::SortingMethod> m_activeSort;
    std::shared_ptr<ModFilterWidget::Filter> m_activeFilter;
    int m_pageOffset = 0;
    PagingState m_pagingState = Idle;
    Task::Ptr m_runningJob;
    // The search has used its one restart.
    bool m_restarted = false;
    // A lookup answered that the project does not exist: the term's next pages are text pages.
    bool m_searchAsText = false;
};
