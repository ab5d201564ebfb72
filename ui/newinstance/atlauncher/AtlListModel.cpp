/*
 * Downloads the pack list as one JSON document and serves it as a flat, one-column list. request()
 * empties the rows and starts a job, requestFinished() parses the reply into a local list and
 * appends it in one insertion, and data() answers from the stored packs, with logos coming from
 * the logo cache. m_jobPtr ties these together: it keeps the running job alive, tells which reply
 * is current, and is what isLoading() reads.
 */
#include "AtlListModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSize>
#include <QTextDocumentFragment>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Json.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"
#include "ui/newinstance/PackLogoCache.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {
Q_LOGGING_CATEGORY(atlListC, "launcher.newinstance.atlauncher")
}

namespace Atl {

ListModel::ListModel(QObject *parent) : QAbstractListModel(parent)
{
    PackLogoCache::Settings logos;
    logos.cacheBase = QStringLiteral("ATLauncherPacks");
    logos.jobName = QStringLiteral("ATLauncher Icon Download %1");
    logos.placeholder = QStringLiteral("atlauncher-placeholder");
    // Gives the cache the same key and address for a row as data() passes for the decoration, so a
    // change to one has to be made in the other too.
    m_logos = new PackLogoCache(this, logos, [this](int row) {
        const ATLauncher::IndexedPack &pack = m_packs.at(row);
        return PackLogoCache::Logo{pack.safeName, QUrl(logoUrl(pack))};
    });
}

ListModel::~ListModel() = default;

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_packs.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QString ListModel::toolTipOf(const QString &description)
{
    if (description.size() <= 100)
        return description;
    // 97 characters plus the three dots make the limit of 100. The cut falls at the earlier of the
    // last line break and the last blank within them: a break at 60 and a blank at 90 cut at 60, a
    // break at 90 and a blank at 80 cut at 80. With neither, all 97 characters stay.
    const QString head = description.left(97);
    QString text = head;
    if (const qsizetype lineBreak = head.lastIndexOf(QLatin1String("<br>")); lineBreak >= 0)
        text = head.left(lineBreak);
    if (const qsizetype blank = head.lastIndexOf(QLatin1Char(' ')); blank >= 0 && blank < text.size())
        text = text.left(blank);
    return text + QStringLiteral("...");
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_packs.size())
        return QStringLiteral("INVALID INDEX %1").arg(row);

    const ATLauncher::IndexedPack &pack = m_packs.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case ProjectItemDelegate::TitleRole: return pack.name;
    case Qt::ToolTipRole: return toolTipOf(pack.description);
    case Qt::DecorationRole: return m_logos->decoration(pack.safeName, QUrl(logoUrl(pack)));
    case Qt::SizeHintRole: return QSize(0, 58);
    // The filter model compares this value's exact type before reading it, so handing out another
    // type here would make its searches and sortings find no pack.
    case Qt::UserRole: return QVariant::fromValue(pack);
    // The platform writes its descriptions in markup, which the row draws as plain text.
    case ProjectItemDelegate::DescriptionRole: return QTextDocumentFragment::fromHtml(pack.description).toPlainText();
    case ProjectItemDelegate::InstalledRole: return false;
    default: return {};
    }
}

QString ListModel::logoUrl(const ATLauncher::IndexedPack &pack)
{
    // No slash is put in between, so the configured base address has to end with one.
    return BuildConfig.atlDownloadBaseUrl + QStringLiteral("launcher/images/%1").arg(pack.safeName);
}

void ListModel::getLogo(const QString &logo, const QString &logoUrl, LogoCallback callback, const QObject *receiver)
{
    m_logos->getLogo(logo, QUrl(logoUrl), std::move(callback), receiver);
}

void ListModel::dropWaitingLogo()
{
    m_logos->dropWaitingCallback();
}

void ListModel::request()
{
    beginResetModel();
    m_packs.clear();
    endResetModel();

    auto *services = ApplicationServices::instance();
    auto job = shared_qobject_ptr<NetJob>(new NetJob(QStringLiteral("Atl::Request"), services ? services->network() : nullptr));
    auto [download, body] = Net::ApiDownload::makeByteArray(QUrl(BuildConfig.atlDownloadBaseUrl + QStringLiteral("launcher/json/packsnew.json")));
    job->addNetAction(download);
    // A later request() puts another job into m_jobPtr, so the comparison fails for the older job
    // and its reply is ignored. The job is captured as a plain pointer because a shared one, held
    // by the job's own connection, would keep the job alive.
    connect(job.get(), &Task::succeeded, this, [this, job = job.get(), body = body] {
        if (m_jobPtr.get() == job)
            requestFinished(body);
    });
    connect(job.get(), &Task::failed, this, [this, job = job.get()](const QString &reason) {
        if (m_jobPtr.get() == job)
            requestFailed(reason);
    });
    // Stored before the start, so that a job finishing at once still passes the comparison above.
    m_jobPtr = job;
    job->start();
}

void ListModel::requestFinished(QByteArray *body)
{
    // The body belongs to the request the job holds: take the bytes before letting it go.
    const QByteArray bytes = *body;
    // Released before parsing, so isLoading() is false again on each of the early returns below.
    m_jobPtr.reset();

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(atlListC) << "Error while parsing JSON response from ATL at" << parseError.offset
                            << "reason:" << parseError.errorString();
        qCWarning(atlListC) << bytes;
        return;
    }

    QList<ATLauncher::IndexedPack> packs;
    const QJsonArray entries = document.array();
    for (const QJsonValue &entry : entries) {
        QJsonObject object = entry.toObject();
        ATLauncher::IndexedPack pack;
        // One unreadable entry gives up the whole reply. The packs read so far are only in the
        // local list, so the model simply stays empty.
        try {
            ATLauncher::loadIndexedPack(pack, object);
        } catch (const Json::JsonException &e) {
            qCDebug(atlListC) << QString::fromUtf8(bytes);
            qCWarning(atlListC) << "Error while reading pack manifest from ATLauncher:" << e.cause();
            return;
        }
        // The sort by game version relies on the version check made here.
        if (pack.versions.isEmpty() || pack.type != ATLauncher::PackType::Public || pack.system)
            continue;
        packs.append(std::move(pack));
    }
    // An empty insertion has no valid row range: with no rows yet, it would run from 0 to -1,
    // whereas three packs give 0 to 2.
    if (packs.isEmpty())
        return;
    beginInsertRows({}, int(m_packs.size()), int(m_packs.size() + packs.size() - 1));
    m_packs.append(packs);
    endInsertRows();
}

// The rows were already cleared by request(), so after a failure the list stays empty until the
// next request.
void ListModel::requestFailed(QString reason)
{
    Q_UNUSED(reason)
    m_jobPtr.reset();
}

}  // namespace Atl
