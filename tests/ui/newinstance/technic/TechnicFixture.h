#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/Config.h"
#include "support/FakeWebService.h"

// The Technic platform API on a fake, with the build configuration pointed at it for the
// fixture's lifetime: the API base "/technic/", the single pack addresses under "/modpack/".
// The ATLauncher servers point at the fake too, so that a dialog opening on the ATLauncher
// page asks nothing outside this machine.
class TechnicFixture {
public:
    explicit TechnicFixture(FakeWebService &server) : m_server(server)
    {
        for (const auto &[name, path] : overrides()) {
            m_previous.append(qgetenv(name));
            qputenv(name, (server.baseUrl() + path).toUtf8());
        }
        Config::reloadOverrides();
    }
    ~TechnicFixture()
    {
        for (qsizetype i = 0; i < overrides().size(); ++i) {
            if (m_previous.at(i).isNull())
                qunsetenv(overrides().at(i).first);
            else
                qputenv(overrides().at(i).first, m_previous.at(i));
        }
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
    static QList<QPair<const char *, QString>> overrides()
    {
        return {{"TORVELLAHOLD_TECHNIC_API_BASE_URL", QStringLiteral("/technic/")},
                {"TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", QStringLiteral("/atl/")},
                {"TORVELLAHOLD_ATL_API_BASE_URL", QStringLiteral("/atl-api/")}};
    }

    FakeWebService &m_server;
    QList<QByteArray> m_previous;
};
