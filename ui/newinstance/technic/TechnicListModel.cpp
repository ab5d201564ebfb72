/*
 * Turns a search term into one request to the Technic API and its JSON reply into list rows.
 * searchWithTerm() stores the term and either starts performSearch() or aborts the running job,
 * whose end then starts the new search. searchAddress() picks the address and sets the search
 * mode, which searchRequestFinished() later uses to choose between the two reply formats.
 * m_searchJob is the shared state behind this: while it is set no second request starts, and a
 * signal from a job that is not m_searchJob is ignored.
 */
#include "TechnicListModel.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSize>
#include <QUrlQuery>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/SettingsObject.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"
#include "ui/newinstance/PackLogoCache.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {
Q_LOGGING_CATEGORY(technicListC, "launcher.newinstance.technic")

// The platform's address of one pack, "<scheme>://api.technicpack.net/modpack/": the address a
// player pastes from the platform's site, whatever port or path the API base is configured
// with. Only a base on another host (a fake on this machine) takes the pack addresses along.
QString modpackPrefix(const QString &scheme)
{
    static const QString platformHost = QStringLiteral("api.technicpack.net");
    const QUrl base(BuildConfig.technicApiBaseUrl);
    // A base without a host counts as the platform's own. A base on localhost with port 8080 gives
    // localhost:8080 as the host part, since authority() keeps the port.
    const bool elsewhere = !base.host().isEmpty() && base.host().compare(platformHost, Qt::CaseInsensitive) != 0;
    return scheme + QStringLiteral("://") + (elsewhere ? base.authority() : platformHost) + QStringLiteral("/modpack/");
}

// The platform's own scheme for the single pack request: https, or plain http to a fake on
// this machine.
QString platformScheme()
{
    const QUrl base(BuildConfig.technicApiBaseUrl);
    // Plain http needs both conditions, so an http base on a remote host still gives https.
    return base.scheme() == QLatin1String("http") && SecureAddress::isHttpsOrLoopback(base) ? QStringLiteral("http")
                                                                                            : QStringLiteral("https");
}

// "slug." and the suffix of the icon's file name.
QString logoNameOf(const QString &slug, const QString &iconUrl)
{
    // fileName() looks at the path alone, so a query after it does not get into the suffix. Slug
    // "mypack" with an icon file "logo.png" gives "mypack.png"; an icon file without a dot gives
    // "mypack." with nothing after the dot.
    const QString fileName = QUrl(iconUrl).fileName(QUrl::FullyDecoded);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return slug + QLatin1Char('.') + (dot < 0 ? QString() : fileName.mid(dot + 1));
}
}  // namespace

namespace Technic {

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent)
{
    PackLogoCache::Settings logos;
    logos.cacheBase = QStringLiteral("TechnicPacks");
    logos.jobName = QStringLiteral("Technic Icon Download %1");
    logos.keepsCallbacks = false;
    // The same "null" that searchRequestFinished() stores as logo name for a pack without an icon.
    logos.keysWithoutLogo = {QStringLiteral("null")};
    m_logos = new PackLogoCache(this, logos, [this](int row) {
        // at() needs a row within m_packs, so a row kept from before a reset must not be asked
        // for.
        const Modpack &pack = m_packs.at(row);
        return PackLogoCache::Logo{pack.logoName, QUrl(pack.logoUrl)};
    });
}

ListModel::~ListModel() = default;

int ListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_packs.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_packs.size() || index.column() < 0)
        return QStringLiteral("INVALID INDEX %1").arg(row);
    const Modpack &pack = m_packs.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case ProjectItemDelegate::TitleRole: return pack.name;
    case Qt::DecorationRole: return m_logos->decoration(pack.logoName, QUrl(pack.logoUrl));
    case Qt::ToolTipRole:
    case ProjectItemDelegate::DescriptionRole: return pack.description;
    case Qt::SizeHintRole: return QSize(0, 58);
    // Hands out a copy of the whole pack. The page completes its copy with the metadata, and the
    // row here keeps the few fields the search filled.
    case Qt::UserRole: return QVariant::fromValue(pack);
    case ProjectItemDelegate::InstalledRole: return false;
    default: return {};
    }
}

void ListModel::getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver)
{
    m_logos->getLogo(logo, QUrl(logoUrl), std::move(callback), receiver);
}

void ListModel::searchWithTerm(const QString &term)
{
    // The stored term starts as a null string, so a first term that is empty but not null still
    // counts as new and loads the trending packs.
    if (m_searchTerm == term && m_searchTerm.isNull() == term.isNull())
        return;
    m_searchTerm = term;
    if (m_searchJob) {
        // Set first: the job may report its end from inside abort().
        m_searchState = SearchState::RestartRequested;
        m_searchJob->abort();
        // The old rows stay until the job has ended; searchRequestFailed() then clears them and
        // searches for the term stored above.
        return;
    }
    beginResetModel();
    m_packs.clear();
    endResetModel();
    m_searchState = SearchState::Idle;
    performSearch();
}

QUrl ListModel::searchAddress(const QString &term, SearchMode *mode)
{
    // The tests run from the most specific form to the plainest: an empty term, a pasted pack
    // address, "#" and a slug, and last a text search. Whatever is not recognized as naming one
    // pack is therefore searched for as text.
    QUrl url;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("build"), BuildConfig.technicBuildName);
    *mode = SearchMode::SinglePack;
    if (term.isEmpty()) {
        url = QUrl(BuildConfig.technicApiBaseUrl + QStringLiteral("trending"));
        *mode = SearchMode::ListQuery;
    }
    else if (term.startsWith(modpackPrefix(QStringLiteral("http")))) {
        // A pasted address in the clear is asked for over TLS.
        url = QUrl(QStringLiteral("https://") + term.mid(7), QUrl::TolerantMode);
    }
    else if (term.startsWith(modpackPrefix(QStringLiteral("https")))) {
        url = QUrl(term, QUrl::TolerantMode);
    }
    else if (term.startsWith(QLatin1Char('#'))) {
        // The slug is one path segment, whatever was typed.
        url = QUrl(modpackPrefix(platformScheme()) + QString::fromLatin1(QUrl::toPercentEncoding(term.mid(1))));
    }
    else {
        url = QUrl(BuildConfig.technicApiBaseUrl + QStringLiteral("search"));
        // Encoded beforehand, because a bare "&" or "+" has a meaning of its own in a query: "a&b"
        // is sent as "a%26b" and remains one value.
        query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(term)));
        *mode = SearchMode::ListQuery;
    }
    if (*mode == SearchMode::SinglePack && url.hasQuery()) {
        // The pasted address keeps its own parameters, before the build.
        QUrlQuery own(url);
        // Items are read and added in encoded form, so escapes survive the copy. An address pasted
        // with "?x=1" ends in "?x=1&build=" and the build name.
        for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded))
            own.addQueryItem(key, value);
        query = own;
    }
    url.setQuery(query);
    return url;
}

void ListModel::performSearch()
{
    // One search at a time; a new term reaches a busy model through the abort in searchWithTerm().
    if (m_searchJob)
        return;
    auto *services = ApplicationServices::instance();
    auto job = shared_qobject_ptr<NetJob>(new NetJob(QStringLiteral("Technic::Search"), services ? services->network() : nullptr));
    QUrl url = searchAddress(m_searchTerm, &m_searchMode);
    const QString clientId = services && services->settings() ? services->settings()->get(GlobalSettingKeys::TechnicClientID) : QString();
    // Without a client id the parameter is left out altogether, not sent empty.
    if (!clientId.isEmpty()) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("cid"), QString::fromLatin1(QUrl::toPercentEncoding(clientId)));
        url.setQuery(query);
    }
    auto [download, body] = Net::ApiDownload::makeByteArray(url);
    job->addNetAction(download);
    // A job reports its end once here: a stopped job may say both that it failed and that it
    // was aborted, and the second must not end the search that replaced it.
    connect(job.get(), &Task::succeeded, this, [this, job = job.get(), body = body] {
        if (m_searchJob.get() == job)
            searchRequestFinished(body);
    });
    connect(job.get(), &Task::failed, this, [this, job = job.get()](const QString &reason) {
        if (m_searchJob.get() == job)
            searchRequestFailed(reason);
    });
    connect(job.get(), &Task::aborted, this, [this, job = job.get()] {
        if (m_searchJob.get() == job)
            searchRequestFailed(tr("Aborted"));
    });
    // Stored before start(), because the handlers above compare against it: an end reported from
    // inside start() would otherwise be ignored.
    m_searchJob = job;
    job->start();
}

void ListModel::searchRequestFinished(QByteArray *body)
{
    // Copied while the job is still held, so nothing below depends on the buffer outliving the
    // job.
    const QByteArray bytes = *body;
    m_searchJob.reset();

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(technicListC) << "Error while parsing JSON response from Technic at" << parseError.offset
                                << "reason:" << parseError.errorString();
        qCWarning(technicListC) << bytes;
        return;
    }

    // Collected apart from m_packs, so that an entry which throws halfway leaves the shown rows
    // untouched: a reply is taken whole or not at all.
    QList<Modpack> packs;
    try {
        const QJsonObject root = Json::requireObject(document, QStringLiteral("Document"));
        if (m_searchMode == SearchMode::ListQuery) {
            const QJsonArray entries = Json::requireIsType<QJsonArray>(root, QStringLiteral("modpacks"));
            for (const QJsonValue &entry : entries) {
                const QJsonObject object = Json::requireIsType<QJsonObject>(entry, QStringLiteral("Value"));
                Modpack pack;
                pack.name = Json::requireIsType<QString>(object, QStringLiteral("name"));
                pack.slug = Json::requireIsType<QString>(object, QStringLiteral("slug"));
                // This slug is left out of the list; the entries after it are still read.
                if (pack.slug == QLatin1String("vanilla"))
                    continue;
                const QJsonValue icon = object.value(QStringLiteral("iconUrl"));
                // A missing icon, a JSON null and any other value that is not a string all become
                // the text "null", which marks a pack without a logo.
                const QString iconUrl = icon.isString() ? icon.toString() : QStringLiteral("null");
                if (iconUrl == QLatin1String("null")) {
                    pack.logoUrl = pack.logoName = QStringLiteral("null");
                }
                else {
                    pack.logoUrl = iconUrl;
                    pack.logoName = logoNameOf(pack.slug, iconUrl);
                }
                // A pack starts out as broken, and the page offers nothing for a broken one, so
                // each pack read completely has to clear the flag.
                pack.broken = false;
                packs.append(pack);
            }
        }
        else if (!root.contains(QStringLiteral("error"))) {
            // The single reply uses other keys than the list: "displayName" is the title here, and
            // "name" is the slug. A reply with an "error" key does not get here and adds no row.
            Modpack pack;
            pack.name = Json::requireIsType<QString>(root, QStringLiteral("displayName"));
            pack.slug = Json::requireIsType<QString>(root, QStringLiteral("name"));
            // The key may be absent, but once present it must be an object with a string "url";
            // otherwise the exception drops the reply.
            if (root.contains(QStringLiteral("icon"))) {
                const QJsonObject icon = Json::requireIsType<QJsonObject>(root, QStringLiteral("icon"));
                pack.logoUrl = Json::requireIsType<QString>(icon, QStringLiteral("url"));
                pack.logoName = logoNameOf(pack.slug, pack.logoUrl);
            }
            else {
                pack.logoUrl = pack.logoName = QStringLiteral("null");
            }
            pack.broken = false;
            packs.append(pack);
        }
    } catch (const Json::JsonException &e) {
        qCCritical(technicListC) << "Couldn't parse technic search results:" << e.cause();
        return;
    }

    m_searchState = SearchState::Finished;
    // An empty insert has no valid row range, as its last row would come before its first.
    if (packs.isEmpty())
        return;
    // The last row is inclusive: three packs added to an empty list are rows 0 to 2.
    beginInsertRows({}, int(m_packs.size()), int(m_packs.size() + packs.size() - 1));
    m_packs.append(packs);
    endInsertRows();
}

void ListModel::searchRequestFailed(QString reason)
{
    Q_UNUSED(reason)
    m_searchJob.reset();
    // The job ended because a newer term stopped it. The rows of the older term go now, and the
    // state returns to Idle before the next request, so that a later failure is not taken for
    // another restart.
    if (m_searchState == SearchState::RestartRequested) {
        beginResetModel();
        m_packs.clear();
        endResetModel();
        m_searchState = SearchState::Idle;
        performSearch();
        return;
    }
    // An ordinary failure starts nothing new; the list was already emptied when this search began.
    m_searchState = SearchState::Finished;
}

}  // namespace Technic
