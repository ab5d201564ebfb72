#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/Config.h"
#include "support/FakeWebService.h"

// The Technic platform API on a fake, with the build configuration pointed at it for the
// fixture's lifetime: the API base "/technic/", the single pack addresses under "/modpack/".
class TechnicFixture {
public:
    explicit TechnicFixture(FakeWebService &server) : m_server(server)
    {
        m_previous = qgetenv("TORVELLAHOLD_TECHNIC_API_BASE_URL");
        qputenv("TORVELLAHOLD_TECHNIC_API_BASE_URL", (server.baseUrl() + "/technic/").toUtf8());
        Config::reloadOverrides();
    }
    ~TechnicFixture()
    {
        if (m_previous.isNull())
            qunsetenv("TORVELLAHOLD_TECHNIC_API_BASE_URL");
        else
            qputenv("TORVELLAHOLD_TECHNIC_API_BASE_URL", m_previous);
        Config::reloadOverrides();
    }
    TechnicFixture(const TechnicFixture &) = delete;
    TechnicFixture &operator=(const TechnicFixture &) = delete;

    static QJsonObject entry(const QString &name, const QString &slug, const QJsonValue &iconUrl = QJsonValue::Undefined)
    {
        QJsonObject object{{"name", name}, {"slug", slug}};
        if (!iconUrl.isUndefined())
            object["iconUrl"] = iconUrl;
        return object;
    }
    void serveTrending(const QJsonArray &packs)
    {
        m_server.route("GET", "/technic/trending", FakeReply::json(QJsonDocument(QJsonObject{{"modpacks", packs}})));
    }
    void serveSearch(const QJsonArray &packs)
    {
        m_server.route("GET", "/technic/search", FakeReply::json(QJsonDocument(QJsonObject{{"modpacks", packs}})));
    }
    // The platform's metadata of one pack.
    void serveMetadata(const QString &slug, const QJsonObject &metadata)
    {
        m_server.route("GET", "/technic/modpack/" + slug, FakeReply::json(QJsonDocument(metadata)));
    }

private:
    FakeWebService &m_server;
    QByteArray m_previous;
};
