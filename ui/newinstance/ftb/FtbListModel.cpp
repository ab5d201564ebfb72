/*
 * Loads the FTB catalogue as a chain of requests and shows it as a one-column list. request()
 * fetches the ids, requestFinished() queues them in m_remainingPacks, and each pack's answer or
 * failure removes its id and starts the next request. m_jobPtr holds the job under way and is null
 * between loads; m_load ties answers waiting to be read to their load, so that none adds a row to
 * a later one.
 */
#include "FtbListModel.h"

#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QUrl>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Json.h"
#include "net/Download.h"
#include "ui/newinstance/PackLogoCache.h"

Q_LOGGING_CATEGORY(ftbListLogC, "launcher.newinstance.ftb")

namespace Ftb {

namespace {

QNetworkAccessManager *network()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

const QString squareArt = QStringLiteral("square");

}  // namespace

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent)
{
    PackLogoCache::Settings logos{QStringLiteral("FTBPacks"), QStringLiteral("FTB Icon Download %1")};
    logos.apiHeaders = false;
    // The cache knows rows only by number; this looks up the logo's key and address in m_modpacks,
    // so the row must be a current one.
    m_logos = new PackLogoCache(this, std::move(logos), [this](int row) {
        const FTB::Modpack &pack = m_modpacks.at(row);
        return PackLogoCache::Logo{pack.logoFileName, logoUrl(pack)};
    });
}

// A pack without square art gives an empty address.
QUrl ListModel::logoUrl(const FTB::Modpack &pack)
{
    for (const FTB::Art &art : pack.art) {
        if (art.type == squareArt)
            return QUrl(art.url);
    }
    return {};
}

ListModel::~ListModel() = default;

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_modpacks.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const int pos = index.row();
    // The text is returned for whichever role was asked, before the row is used to read
    // m_modpacks.
    if (!index.isValid() || pos < 0 || pos >= m_modpacks.size())
        return QStringLiteral("INVALID INDEX %1").arg(pos);
    const FTB::Modpack &pack = m_modpacks.at(pos);
    switch (role) {
    case Qt::DisplayRole:
        return pack.name;
    case Qt::ToolTipRole:
        return pack.synopsis;
    case Qt::DecorationRole:
        return m_logos->decoration(pack.logoFileName, logoUrl(pack));
    case Qt::UserRole:
        return QVariant::fromValue(pack);
    default:
        return {};
    }
}

// Builds a job without starting it: the caller stores it in m_jobPtr first, then starts it. Both
// handlers are connected with this model as receiver, which lets abortRequest() cut them off with
// one disconnect.
NetJob::Ptr ListModel::makeJob(const QString &name, const QString &path, void (ListModel::*onSucceeded)(QByteArray *),
                               void (ListModel::*onFailed)(const QString &))
{
    NetJob::Ptr job(new NetJob(name, network()));
    auto [download, response] = Net::Download::makeByteArray(QUrl(BuildConfig.ftbApiBaseUrl + path));
    job->addNetAction(download);
    connect(job.get(), &Task::succeeded, this, [this, onSucceeded, response = response] { (this->*onSucceeded)(response); });
    connect(job.get(), &Task::failed, this, onFailed);
    return job;
}

void ListModel::request()
{
    // A reading still queued from the former load carries the old number, say 3 against 4 now, and
    // is dropped when it runs.
    ++m_load;
    // Must be reset before the new job runs, because packRequestFinished() ignores answers while
    // it is set.
    m_aborted = false;
    beginResetModel();
    m_modpacks.clear();
    endResetModel();
    m_jobPtr = makeJob(QStringLiteral("Ftb::Request"), QStringLiteral("/modpack/all"), &ListModel::requestFinished,
                       &ListModel::requestFailed);
    m_jobPtr->start();
}

void ListModel::abortRequest()
{
    if (!m_jobPtr)
        return;
    // The local pointer keeps the job alive until abort() has returned, while m_jobPtr is already
    // given up.
    NetJob::Ptr job = std::move(m_jobPtr);
    ++m_load;
    // What the job reports while it stops belongs to the load being given up, and so do the
    // answers not yet read.
    job->disconnect(this);
    m_aborted = job->abort();
}

void ListModel::requestFinished(QByteArray *response)
{
    // The bytes are taken out before the job is released, so the parsing below does not depend on
    // the download's buffer.
    const QByteArray bytes = std::exchange(*response, QByteArray());
    m_jobPtr.reset();
    m_remainingPacks.clear();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(ftbListLogC) << "Error while parsing JSON response from FTB at " << error.offset << " reason: " << error.errorString();
        qCWarning(ftbListLogC) << bytes;
        return;
    }
    // {"packs": [5, 8]} queues 5 and 8. A missing or wrongly typed "packs" reads as an empty
    // array, so no pack is requested and the list stays empty.
    for (const QJsonValue &id : document.object().value(QStringLiteral("packs")).toArray())
        m_remainingPacks.append(id.toInt());
    if (!m_remainingPacks.isEmpty()) {
        // The id stays in m_remainingPacks while its request runs; the answer or the failure takes
        // it out.
        m_currentPack = m_remainingPacks.first();
        requestPack();
    }
}

void ListModel::requestFailed(const QString &)
{
    m_jobPtr.reset();
    m_remainingPacks.clear();
}

void ListModel::requestPack()
{
    m_jobPtr = makeJob(QStringLiteral("Ftb::Search"), QStringLiteral("/modpack/%1").arg(m_currentPack),
                       &ListModel::packRequestFinished, &ListModel::packRequestFailed);
    m_jobPtr->start();
}

void ListModel::nextPack()
{
    if (m_remainingPacks.isEmpty())
        return;
    m_currentPack = m_remainingPacks.first();
    requestPack();
}

void ListModel::packRequestFinished(QByteArray *response)
{
    if (!m_jobPtr || m_aborted)
        return;
    const QByteArray bytes = std::exchange(*response, QByteArray());
    m_jobPtr.reset();
    m_remainingPacks.removeOne(m_currentPack);
    // After the last pack there is no transfer to overlap with, so its answer is read at once.
    if (m_remainingPacks.isEmpty()) {
        addPack(bytes);
        return;
    }
    // The packs come one after the other: the next one is asked for before this answer is
    // read, so that reading it and adding its row overlap the next transfer instead of
    // delaying it. The job starts through a queued call; this reading is queued behind it.
    nextPack();
    QMetaObject::invokeMethod(
        this, [this, bytes, load = m_load] {
            // Between queuing and running, the load may have been given up or begun anew, and then
            // this pack no longer belongs in the list.
            if (load == m_load)
                addPack(bytes);
        },
        Qt::QueuedConnection);
}

void ListModel::addPack(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(ftbListLogC) << "Error while parsing JSON response from FTB at " << error.offset << " reason: " << error.errorString();
        qCWarning(ftbListLogC) << bytes;
        return;
    }
    QJsonObject object = document.object();
    // Filled as a local, so a manifest that throws halfway leaves no partial pack in the list.
    FTB::Modpack pack;
    try {
        FTB::loadModpack(pack, object);
    } catch (const Json::JsonException &e) {
        qCDebug(ftbListLogC) << bytes;
        qCWarning(ftbListLogC) << "Error while reading pack manifest from FTB: " << e.cause();
        return;
    }
    if (pack.versions.isEmpty()) {
        qCWarning(ftbListLogC).nospace() << "FTB Pack " << pack.id << " ignored. reason: lacking any versions";
        return;
    }
    // One row goes in at the end: with 4 packs, first and last are both 4. The call must come
    // before the append, since views rely on the old row count until then.
    beginInsertRows(QModelIndex(), int(m_modpacks.size()), int(m_modpacks.size()));
    m_modpacks.append(std::move(pack));
    endInsertRows();
}

void ListModel::packRequestFailed(const QString &reason)
{
    m_jobPtr.reset();
    // Removed before nextPack(), which takes the first id left; otherwise the failed pack would be
    // requested again.
    m_remainingPacks.removeOne(m_currentPack);
    qCWarning(ftbListLogC) << "FTB Pack" << m_currentPack << "could not be fetched:" << reason;
    if (!m_aborted)
        nextPack();
}

void ListModel::getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver)
{
    m_logos->getLogo(logo, QUrl(logoUrl), std::move(callback), receiver);
}

void ListModel::dropWaitingLogo()
{
    m_logos->dropWaitingCallback();
}

}  // namespace Ftb
