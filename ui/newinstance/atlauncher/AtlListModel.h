#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>

#include "core/QObjectPtr.h"
#include "modplatform/atlauncher/ATLPackIndex.h"

class NetJob;
class PackLogoCache;

namespace Atl {

// The whole ATLauncher pack list, fetched in one request; the packs a player may install (public,
// not system packs, with at least one version) in the order of the reply.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    using LogoCallback = std::function<void(const QString &path)>;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    // Empties the list and fetches it anew; a reply to an earlier request is dropped.
    void request();
    // Whether a list request runs.
    bool isLoading() const { return bool(m_jobPtr); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The path of the cached logo file under `logo`; `callback` runs once the file is there,
    // while `receiver` lives and no later getLogo or dropWaitingLogo came.
    void getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver = nullptr);
    void dropWaitingLogo();
    // The address of a pack's logo on the download server.
    static QString logoUrl(const ATLauncher::IndexedPack &pack);

    // The tool tip of a description: at most 100 characters, cut at a line break or blank.
    static QString toolTipOf(const QString &description);

private slots:
    void requestFinished(QByteArray *body);
    void requestFailed(QString reason);

private:
    QList<ATLauncher::IndexedPack> m_packs;
    PackLogoCache *m_logos = nullptr;
    shared_qobject_ptr<NetJob> m_jobPtr;
};

}  // namespace Atl
