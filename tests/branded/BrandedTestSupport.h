#pragma once

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "../net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "branded/VarnoPackUpdate.h"
#include "core/Config.h"

// Replies as columns of test tables.
Q_DECLARE_METATYPE(FakeReply)

// A fake branded site on 127.0.0.1, made the site's base address for as long as it lives, and
// the application services that the branded classes ask for their network manager.
class FakeSite {
public:
    FakeSite()
    {
        application.networkManager = &network;
        if (service.start()) {
            qputenv("TORVELLAHOLD_SITE_URL", service.baseUrl().toUtf8());
            Config::reloadOverrides();
        }
    }
    ~FakeSite()
    {
        qunsetenv("TORVELLAHOLD_SITE_URL");
        Config::reloadOverrides();
    }
    FakeSite(const FakeSite &) = delete;
    FakeSite &operator=(const FakeSite &) = delete;

    bool isListening() const { return service.port() != 0; }

    // Points the site address somewhere the launcher must not talk to in plain http.
    static void useInsecureAddress()
    {
        qputenv("TORVELLAHOLD_SITE_URL", "http://site.example.invalid");
        Config::reloadOverrides();
    }

    QNetworkAccessManager network;
    TestApplication application;
    FakeWebService service;
};

inline QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// A manifest of `revision` listing each path with the digest of its content.
inline VarnoPackUpdate::Manifest manifestOf(int revision, const QMap<QString, QByteArray> &files)
{
    VarnoPackUpdate::Manifest manifest;
    manifest.revision = revision;
    for (auto it = files.begin(); it != files.end(); ++it)
        manifest.files.insert(it.key(), sha256(it.value()));
    return manifest;
}

// The branded update manifest of `revision` with the given files, as the site publishes it.
inline QByteArray manifestJson(int revision, const QMap<QString, QByteArray> &files = {}, int launcherRevision = 0,
                               const QStringList &remove = {})
{
    QJsonObject listed;
    for (auto it = files.begin(); it != files.end(); ++it)
        listed.insert(it.key(), QString::fromLatin1(sha256(it.value()).toHex()));
    return QJsonDocument(QJsonObject{{"schema", 1},
                                     {"macArm64LauncherRevision", launcherRevision},
                                     {"game", QJsonObject{{"revision", revision}, {"files", listed}, {"remove", QJsonArray::fromStringList(remove)}}}})
        .toJson();
}

// The manifest and its objects on the fake site, for the update checks.
inline void serveManifest(FakeWebService &site, int revision, const QMap<QString, QByteArray> &files = {}, int launcherRevision = 0,
                          const QStringList &remove = {})
{
    site.route("GET", "/updates/releases.json", FakeReply::json(manifestJson(revision, files, launcherRevision, remove)));
    for (auto it = files.begin(); it != files.end(); ++it)
        site.route("GET", "/updates/objects/" + sha256(it.value()).toHex(), FakeReply::text(it.value(), 200, "application/octet-stream"));
}
