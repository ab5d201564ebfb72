#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

#include "modplatform/ftb/FTBPackManifest.h"
#include "net/NetJob.h"

class PackLogoCache;
class QUrl;

namespace Ftb {

// The catalogue of current FTB packs: the id list, then each pack's description, one request
// after the other, a row appended for each usable pack as its answer is read. A pack that cannot
// be fetched or read is logged and passed over, so one bad pack does not end the catalogue.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    using LogoCallback = std::function<void(const QString &path)>;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Empties the list and loads the catalogue anew. Call while no job runs.
    void request();
    // Precondition: a job runs (isRunning()).
    void abortRequest();

    bool isRunning() const { return m_jobPtr != nullptr; }
    // Whether the last abort took: the next opening of the page loads again.
    bool wasAborted() const { return m_aborted; }

    // The logo file of a pack, keyed by its logo file name: at once when it is loaded, else once
    // its download is whole, while this is the latest request and `receiver` lives.
    void getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver);
    // The page's suggestion went: a logo still on its way calls nobody back.
    void dropWaitingLogo();

private slots:
    void requestFinished(QByteArray *response);
    void requestFailed(const QString &reason);
    void requestPack();
    void packRequestFinished(QByteArray *response);
    void packRequestFailed(const QString &reason);

private:
    NetJob::Ptr makeJob(const QString &name, const QString &path, void (ListModel::*onSucceeded)(QByteArray *),
                        void (ListModel::*onFailed)(const QString &));
    // Goes on with the next id, if any.
    void nextPack();
    // Reads one pack's answer and appends its row when the pack is usable; logs why not.
    void addPack(const QByteArray &bytes);

    // The address of the pack's logo: its first square art.
    static QUrl logoUrl(const FTB::Modpack &pack);

    QList<FTB::Modpack> m_modpacks;
    PackLogoCache *m_logos = nullptr;
    NetJob::Ptr m_jobPtr;
    bool m_aborted = false;
    // Counts the loads begun and given up: an answer read late belongs to the load it came in.
    quint64 m_load = 0;
    int m_currentPack = 0;
    QList<int> m_remainingPacks;
};

}  // namespace Ftb
