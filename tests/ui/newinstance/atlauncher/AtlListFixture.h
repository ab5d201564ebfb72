/*
 * Points the ATLauncher download and API addresses at one local fake server through environment
 * variables, and puts the earlier values back on destruction. A test checks `started`, serves a
 * list built from pack() entries, and can then count how often that list was fetched. The
 * variables belong to the whole process, so fixtures that overlap must be destroyed in reverse
 * order.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/Config.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

// The ATLauncher download and API servers on a fake, with the build configuration pointed at
// them and an application that reaches them, for the fixture's lifetime.
class AtlListFixture {
public:
    AtlListFixture()
    {
        app.networkManager = &network;
        m_previousDownload = qgetenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL");
        m_previousApi = qgetenv("TORVELLAHOLD_ATL_API_BASE_URL");
        started = server.start();
        qputenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", (server.baseUrl() + "/atl/").toUtf8());
        qputenv("TORVELLAHOLD_ATL_API_BASE_URL", (server.baseUrl() + "/api/").toUtf8());
        Config::reloadOverrides();
    }
    // Runs before the members are destroyed, so the addresses are restored while the server still
    // exists.
    ~AtlListFixture()
    {
        restore("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", m_previousDownload);
        restore("TORVELLAHOLD_ATL_API_BASE_URL", m_previousApi);
        Config::reloadOverrides();
    }

    // Versions count down from the size of the list: {"1.12.2", "1.7.10"} gives "2.0" for 1.12.2
    // and "1.0" for 1.7.10. An empty list gives a pack without versions.
    static QJsonObject pack(int id, int position, const QString &name, const QStringList &gameVersions = {"1.12.2"},
                            const QString &description = QString())
    {
        QJsonArray versions;
        int number = int(gameVersions.size());
        for (const QString &game : gameVersions)
            versions.append(QJsonObject{{"version", QStringLiteral("%1.0").arg(number--)}, {"minecraft", game}});
        return {{"id", id},           {"position", position},          {"name", name},
                {"type", "public"},   {"versions", versions},          {"description", description}};
    }

    void serveList(const QJsonDocument &list) { server.route("GET", "/atl/launcher/json/packsnew.json", FakeReply::json(list)); }
    void serveList(const QJsonArray &list) { serveList(QJsonDocument(list)); }
    int listRequests() const { return int(server.requests("GET", "/atl/launcher/json/packsnew.json").size()); }

    TestApplication app;
    QNetworkAccessManager network;
    FakeWebService server;
    bool started = false;

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv returns a null array for an unset variable, which differs from one set to an
        // empty value; only the former is unset again.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_previousDownload;
    QByteArray m_previousApi;
};
