#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include "TechnicModpack.h"
#include "core/QObjectPtr.h"

class NetJob;
class PackLogoCache;

namespace Technic {

// The packs of one Technic search: the trending packs for an empty term, the platform's text
// search, or the one pack a term names ("#" and its slug, or its pasted API address). Each new
// term is a new request; one typed while a request runs replaces it once it has stopped.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    enum class SearchState { Idle = 0, RestartRequested = 1, Finished = 2 };
    enum class SearchMode { ListQuery = 0, SinglePack = 1 };
    using LogoCallback = std::function<void(const QString &path)>;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    void searchWithTerm(const QString &term);
    // The search job while it runs; null otherwise.
    shared_qobject_ptr<NetJob> runningSearchJob() const { return m_searchJob; }
    SearchState searchState() const { return m_searchState; }

    // The address asked for `term`, the client id left out; `mode` tells the kind of reply.
    static QUrl searchAddress(const QString &term, SearchMode *mode);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The cached logo file for a page's suggestion; the callback runs only when the file is
    // at hand already (Technic's pages ask again on the next selection).
    void getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver = nullptr);

private slots:
    void searchRequestFinished(QByteArray *body);
    void searchRequestFailed(QString reason);

private:
    void performSearch();

    QList<Modpack> m_packs;
    PackLogoCache *m_logos = nullptr;
    QString m_searchTerm;
    SearchState m_searchState = SearchState::Idle;
    SearchMode m_searchMode = SearchMode::ListQuery;
    shared_qobject_ptr<NetJob> m_searchJob;
};

}  // namespace Technic
