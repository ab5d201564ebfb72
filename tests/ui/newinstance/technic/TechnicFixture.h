/*
 * Registers canned JSON replies on a fake server that the caller owns: pack lists wrapped as
 * {"modpacks": [...]} for trending and search, and one metadata object per slug.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ui/newinstance/PackServerBases.h"
#include "support/FakeWebService.h"

// The Technic platform API on a fake, with the platform addresses pointed at it for the
// fixture's lifetime (PackServerBases).
class TechnicFixture {
public:
    // Only a reference to the server is kept, so the server must outlive the fixture.
    explicit TechnicFixture(FakeWebService &server) : m_server(server), m_bases(server) {}
    TechnicFixture(const TechnicFixture &) = delete;
    TechnicFixture &operator=(const TechnicFixture &) = delete;

    // Without an icon argument the iconUrl key is left out altogether; passing a JSON null keeps
    // the key with a null value.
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
        // Each slug gets its own route, so several packs can be served side by side.
        m_server.route("GET", "/technic/modpack/" + slug, FakeReply::json(QJsonDocument(metadata)));
    }

private:
    FakeWebService &m_server;
    PackServerBases m_bases;
};
