/*
 * Downloads the XML pack lists of legacy FTB and turns them into Modpack records. fetch() gets the
 * public and third-party lists in one job and answers with a finished, failed or aborted signal,
 * gathering the packs in two member lists that it clears first. fetchPrivate() runs an independent
 * job per pack code and reports packs and failures with their code. Both paths share
 * parseAndAddPacks, which repairs or marks entries whose version list is unusable. The downloaded
 * bytes belong to the jobs, so they are parsed before a job is released.
 */
#include "PackFetchTask.h"

#include <QDomDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>

#include "core/Config.h"
#include "modplatform/modpack/PackAddress.h"
#include "net/ApiDownload.h"
#include "net/Download.h"

Q_LOGGING_CATEGORY(legacyFtbFetchC, "launcher.modplatform.legacyftb")

namespace LegacyFTB {

PackFetchTask::PackFetchTask(QNetworkAccessManager *network) : m_network(network) {}

PackFetchTask::~PackFetchTask() = default;

void PackFetchTask::fetch()
{
    publicPacks.clear();
    thirdPartyPacks.clear();

    jobPtr = NetJob::Ptr(new NetJob(QStringLiteral("LegacyFTB::ModpackFetch"), m_network));

    const QUrl publicPacksUrl(BuildConfig.legacyFtbBaseUrl + QStringLiteral("static/modpacks.xml"));
    qCDebug(legacyFtbFetchC) << "Downloading public version info from" << publicPacksUrl.toString();
    auto [publicDownload, publicData] = Net::ApiDownload::makeByteArray(publicPacksUrl);
    jobPtr->addNetAction(publicDownload);

    const QUrl thirdPartyUrl(BuildConfig.legacyFtbBaseUrl + QStringLiteral("static/thirdparty.xml"));
    qCDebug(legacyFtbFetchC) << "Downloading thirdparty version info from" << thirdPartyUrl.toString();
    auto [thirdPartyDownload, thirdPartyData] = Net::Download::makeByteArray(thirdPartyUrl);
    jobPtr->addNetAction(thirdPartyDownload);

    // C++17 does not let a lambda capture structured bindings, so the pointers are copied to plain
    // variables first.
    QByteArray *publicBytes = publicData;
    QByteArray *thirdPartyBytes = thirdPartyData;
    connect(jobPtr.get(), &NetJob::succeeded, this,
            [this, publicBytes, thirdPartyBytes] { fileDownloadFinished(publicBytes, thirdPartyBytes); });
    connect(jobPtr.get(), &NetJob::failed, this, &PackFetchTask::fileDownloadFailed);
    connect(jobPtr.get(), &NetJob::aborted, this, &PackFetchTask::fileDownloadAborted);
    // Started only after the connections are made, so no outcome can be missed.
    jobPtr->start();
}

void PackFetchTask::fetchPrivate(const QStringList &toFetch)
{
    const QString privatePackBaseUrl = BuildConfig.legacyFtbBaseUrl + QStringLiteral("static/%1.xml");

    for (const QString &packCode : toFetch) {
        // Nothing else owns this job: the three outcome handlers below release it, with
        // deleteLater because they run inside one of its own signals.
        auto *job = new NetJob(QStringLiteral("Fetching private pack"), m_network);
        // The code is typed by the user: it stays one segment of the address.
        auto [download, data] = Net::ApiDownload::makeByteArray(QUrl(privatePackBaseUrl.arg(PackAddress::urlSegment(packCode))));
        job->addNetAction(download);
        job->setAskRetry(false);

        QByteArray *bytes = data;
        connect(job, &NetJob::succeeded, this, [this, job, bytes, packCode] {
            ModpackList packs;
            parseAndAddPacks(*bytes, PackType::Private, packs);
            for (auto &pack : packs) {
                // The parser does not know the code, so it is set here, before the pack goes out.
                pack.packCode = packCode;
                emit privateFileDownloadFinished(pack);
            }
            job->deleteLater();
        });
        connect(job, &NetJob::failed, this, [this, job, packCode](const QString &reason) {
            emit privateFileDownloadFailed(reason, packCode);
            job->deleteLater();
        });
        connect(job, &NetJob::aborted, this, [this, job] {
            job->deleteLater();
            emit aborted();
        });
        job->start();
    }
}

// Appends to the list without clearing it. False means the XML could not be parsed, and the list
// is then untouched; well-formed XML without modpack elements is a success that adds nothing.
bool PackFetchTask::parseAndAddPacks(const QByteArray &data, PackType packType, ModpackList &list)
{
    QDomDocument doc;
    QString errorMsg = QStringLiteral("Unknown error.");
    int errorLine = -1;
    int errorCol = -1;
    if (!doc.setContent(data, false, &errorMsg, &errorLine, &errorCol)) {
        qCWarning(legacyFtbFetchC).noquote() << QStringLiteral("Failed to fetch modpack data: %1 %2:%3!").arg(errorMsg).arg(errorLine).arg(errorCol);
        return false;
    }

    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("modpack"));
    for (int i = 0; i < nodes.length(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        Modpack modpack;
        modpack.name = element.attribute(QStringLiteral("name"));
        modpack.currentVersion = element.attribute(QStringLiteral("version"));
        modpack.mcVersion = element.attribute(QStringLiteral("mcVersion"));
        modpack.description = element.attribute(QStringLiteral("description"));
        modpack.mods = element.attribute(QStringLiteral("mods"));
        modpack.logo = element.attribute(QStringLiteral("logo"));
        modpack.oldVersions = element.attribute(QStringLiteral("oldVersions")).split(QLatin1Char(';'));
        modpack.bugged = false;

        // "1.2;1.1;" splits into "1.2", "1.1" and an empty part; removing that part marks the pack
        // as bugged and keeps two versions. A missing attribute splits into one empty part, so it
        // counts as bugged as well.
        const auto removed = modpack.oldVersions.removeAll(QString());
        if (removed > 0) {
            modpack.bugged = true;
            qCWarning(legacyFtbFetchC) << "Removed some empty versions from" << modpack.name;
        }
        // With no old versions left, a current version of "3.0" becomes the only entry. Without
        // one the pack is marked broken but still added to the list, so receivers have to look at
        // that flag.
        if (modpack.oldVersions.isEmpty()) {
            if (!modpack.currentVersion.isEmpty()) {
                modpack.oldVersions.append(modpack.currentVersion);
                qCWarning(legacyFtbFetchC).noquote()
                    << "Added current version to oldVersions because oldVersions was empty! (" + modpack.name + ")";
            } else {
                modpack.broken = true;
                qCWarning(legacyFtbFetchC) << "Broken pack:" << modpack.name << "=> No valid version!";
            }
        }

        modpack.author = element.attribute(QStringLiteral("author"));
        modpack.dir = element.attribute(QStringLiteral("dir"));
        modpack.file = element.attribute(QStringLiteral("url"));
        modpack.type = packType;
        list.append(modpack);
    }
    return true;
}

void PackFetchTask::fileDownloadFinished(QByteArray *publicData, QByteArray *thirdPartyData)
{
    // Both lists are parsed even if the first fails, so the message can name both. Packs from a
    // list that did parse stay in their member list although failed is emitted.
    QStringList failedLists;
    if (!parseAndAddPacks(*publicData, PackType::Public, publicPacks))
        failedLists.append(tr("Public Packs"));
    if (!parseAndAddPacks(*thirdPartyData, PackType::ThirdParty, thirdPartyPacks))
        failedLists.append(tr("Third Party Packs"));
    // The byte arrays belong to the job's downloads: done with them, the job can go.
    jobPtr.reset();

    if (failedLists.isEmpty())
        emit finished(publicPacks, thirdPartyPacks);
    else
        emit failed(tr("Failed to download some pack lists: %1").arg(failedLists.join(QStringLiteral("\n- "))));
}

// Does not reset jobPtr, so the failed job is held until the next fetch() replaces it or this
// object goes.
void PackFetchTask::fileDownloadFailed(QString reason)
{
    qCWarning(legacyFtbFetchC) << "Fetching FTBPacks failed:" << reason;
    emit failed(reason);
}

void PackFetchTask::fileDownloadAborted()
{
    emit aborted();
}

}  // namespace LegacyFTB
