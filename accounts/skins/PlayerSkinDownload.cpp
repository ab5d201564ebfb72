/*
 * Chains three requests in one job, with a gate task between each two of them. The constructor
 * wires everything up before the job starts: the success handler of one request parses its reply,
 * writes the address into the next request and then opens the gate that holds it back. m_problem
 * and m_profile carry the outcome to the caller. A failed request or an unusable reply leaves its
 * reason in m_problem, and an unusable reply also aborts the job.
 */
#include "PlayerSkinDownload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "WaitTask.h"
#include "accounts/AuthEndpoints.h"
#include "accounts/steps/Parsers.h"
#include "core/Exception.h"
#include "net/Download.h"
#include "net/Logging.h"

namespace {

// A bare id passes; the 36-character form with dashes does not.
bool isProfileId(const QString &id)
{
    static const QRegularExpression rule(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return rule.match(id).hasMatch();
}

}  // namespace

PlayerSkinDownload::Ptr PlayerSkinDownload::make(const QString &name, const QString &target, QNetworkAccessManager *network)
{
    return Ptr(new PlayerSkinDownload(name, target, network));
}

QString PlayerSkinDownload::parseLookup(const QByteArray &reply, QString *problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(taskMCSkinsLogC) << "Error while parsing JSON response from Minecraft skin service at" << error.offset
                                   << "reason:" << error.errorString();
        *problem = tr("failed to parse get user UUID response");
        return {};
    }
    // A JSON array, or an id that is not a string such as {"id": 5}, also comes out as an empty
    // text here.
    const QString id = document.object().value("id").toString();
    if (id.isEmpty()) {
        *problem = tr("user id is empty");
        return {};
    }
    if (!isProfileId(id)) {
        *problem = tr("failed to parse get user UUID response");
        return {};
    }
    return id;
}

// A false result and an exception of the parser both end as nullopt, so a profile the parser gave
// up on never gets out.
std::optional<MinecraftProfile> PlayerSkinDownload::parseProfile(QByteArray reply)
{
    MinecraftProfile profile;
    try {
        if (Parsers::parseMinecraftProfileMojang(reply, profile))
            return profile;
    } catch (const Exception &) {
    }
    return std::nullopt;
}

PlayerSkinDownload::PlayerSkinDownload(const QString &name, const QString &target, QNetworkAccessManager *network)
    : NetJob(tr("Download user skin"), network, 1)
{
    setAskRetry(false);

    auto lookupGate = makeShared<WaitTask>();
    auto profileGate = makeShared<WaitTask>();

    // The name goes into the address as one path segment, whatever it holds.
    QUrl lookupUrl = AuthEndpoints::gameServices();
    // StrictMode keeps the escapes as written: "a/b" stays "a%2Fb", while the default mode would
    // escape the percent sign again to "a%252Fb".
    lookupUrl.setPath(QStringLiteral("/minecraft/profile/lookup/name/") + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                      QUrl::StrictMode);
    auto [lookup, lookupBytes] = Net::Download::makeByteArray(lookupUrl);
    // Its address needs the id from the lookup, so it starts empty and is set in the lookup's
    // handler; skinDownload likewise waits for the profile.
    auto [profileRequest, profileBytes] = Net::Download::makeByteArray(QUrl());
    auto skinDownload = Net::Download::makeFile(QUrl(), target);

    // A gate has to open on abort and failure too, else the queue would stay stuck behind it.
    connect(lookup.get(), &Task::aborted, lookupGate.get(), &WaitTask::quit);
    connect(lookup.get(), &Task::failed, this, [this](QString reason) {
        qCCritical(taskMCSkinsLogC) << "Couldn't get user UUID:" << reason;
        m_problem = tr("failed to get user UUID");
    });
    connect(lookup.get(), &Task::failed, lookupGate.get(), &WaitTask::quit);
    connect(profileRequest.get(), &Task::aborted, profileGate.get(), &WaitTask::quit);
    connect(profileRequest.get(), &Task::failed, profileGate.get(), &WaitTask::quit);
    connect(profileRequest.get(), &Task::failed, this, [this](QString reason) {
        qCCritical(taskMCSkinsLogC) << "Couldn't get user profile:" << reason;
        m_problem = tr("failed to get user profile");
    });
    connect(skinDownload.get(), &Task::failed, this, [this](QString reason) {
        qCCritical(taskMCSkinsLogC) << "Couldn't download skin:" << reason;
        m_problem = tr("failed to download skin");
    });

    connect(lookup.get(), &Task::succeeded, this,
            [this, lookupBytes = lookupBytes, profileRequest = profileRequest, lookupGate = lookupGate.get()] {
                QString problem;
                const QString id = parseLookup(*lookupBytes, &problem);
                if (id.isEmpty()) {
                    m_problem = problem;
                    // Nothing after the lookup can work without its answer; its reason stands.
                    abort();
                } else {
                    profileRequest->setUrl(AuthEndpoints::withPath(AuthEndpoints::sessionServer(),
                                                                   QStringLiteral("/session/minecraft/profile/") + id));
                }
                // Opened last, because the next request must have its address by then.
                lookupGate->quit();
            });
    connect(profileRequest.get(), &Task::succeeded, this,
            [this, profileBytes = profileBytes, skinDownload = skinDownload, profileGate = profileGate.get()] {
                if (const auto profile = parseProfile(*profileBytes)) {
                    m_profile = *profile;
                    // m_profile keeps the address as the server gave it; the download uses what
                    // fetchableTextureUrl() makes of it.
                    skinDownload->setUrl(AuthEndpoints::fetchableTextureUrl(m_profile.skin.url));
                } else {
                    m_problem = tr("failed to parse get user profile response");
                    abort();
                }
                profileGate->quit();
            });

    // The order of these calls is the order of the chain: each gate stands right behind the
    // request that opens it.
    addNetAction(lookup);
    addTask(lookupGate);
    addNetAction(profileRequest);
    addTask(profileGate);
    addNetAction(skinDownload);
}
