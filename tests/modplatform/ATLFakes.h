#pragma once

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "modplatform/atlauncher/ATLUserInteractionSupport.h"
#include "support/FakeWebService.h"

// A player who answers an ATLauncher install's questions from a script and notes what was asked.
class ScriptedAtlUser final : public ATLauncher::UserInteractionSupport {
public:
    // Names to choose; nothing: cancel. Defaults to every optional mod offered.
    std::optional<QList<QString>> optionalAnswer;
    bool chooseAllOptional = true;
    QString versionAnswer;

    QList<QStringList> optionalOffers;
    QStringList versionQuestions;  // "<uid> for <minecraft>" per question
    QStringList messages;

    std::optional<QList<QString>> chooseOptionalMods(const ATLauncher::PackVersion &, QList<ATLauncher::VersionMod> mods) override
    {
        QStringList names;
        for (const auto &mod : mods)
            names << mod.name;
        optionalOffers << names;
        if (chooseAllOptional)
            return names;
        return optionalAnswer;
    }

    QString chooseVersion(std::shared_ptr<Meta::VersionList> versions, QString minecraftVersion) override;

    void displayMessage(QString message) override { messages << message; }
};

#include "versions/meta/VersionList.h"

inline QString ScriptedAtlUser::chooseVersion(std::shared_ptr<Meta::VersionList> versions, QString minecraftVersion)
{
    versionQuestions << (versions ? versions->uid() : QString()) + " for " + minecraftVersion;
    return versionAnswer;
}

// The ATLauncher download server on a FakeWebService: pack version descriptions, configs
// archives and the files the packs name, all below "/atl/". Point the build configuration at
// it with TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL = base().
class FakeAtlServer {
public:
    explicit FakeAtlServer(FakeWebService &server) : m_server(server) {}

    QString base() const { return m_server.baseUrl() + QStringLiteral("/atl/"); }

    static QString md5(const QByteArray &data)
    {
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    }
    static QString sha1(const QByteArray &data)
    {
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    }

    // A public pack of the pack list, its versions all for the game version `game`.
    static QJsonObject listEntry(int id, int position, const QString &name, const QStringList &versions, const QString &game,
                                 const QString &description)
    {
        QJsonArray list;
        for (const QString &version : versions)
            list.append(QJsonObject{{"version", version}, {"minecraft", game}});
        return {{"id", id}, {"position", position}, {"name", name}, {"type", "public"}, {"versions", list}, {"description", description}};
    }

    static QString versionPath(const QString &safeName, const QString &version)
    {
        return QStringLiteral("/atl/packs/%1/versions/%2/").arg(safeName, version);
    }

    // Serves Configs.json of that version (and Configs.zip when `configsZip` is given).
    void publish(const QString &safeName, const QString &version, const QJsonObject &description,
                 const QByteArray &configsZip = QByteArray())
    {
        m_server.route("GET", versionPath(safeName, version) + "Configs.json", FakeReply::json(QJsonDocument(description)));
        if (!configsZip.isNull())
            m_server.route("GET", versionPath(safeName, version) + "Configs.zip",
                           FakeReply::text(configsZip, 200, "application/zip"));
    }

    // Serves `content` at "/atl/<relative>"; the relative path is what a "server" entry names.
    QString serve(const QString &relative, const QByteArray &content, const FakeReply &reply = {})
    {
        FakeReply served = reply;
        if (served.body.isEmpty() && served.delivery == FakeReply::Delivery::Normal)
            served.body = content;
        m_server.route("GET", QStringLiteral("/atl/") + relative, served);
        return relative;
    }

    // A mod entry fetched from the server, its MD5 taken from `content`.
    QJsonObject serverMod(const QString &name, const QString &file, const QString &type, const QByteArray &content,
                          QJsonObject extra = {})
    {
        QJsonObject mod { { "name", name },   { "version", "1.0" },           { "url", serve("mods/" + file, content) },
                          { "file", file },   { "md5", md5(content) },         { "download", "server" },
                          { "type", type },   { "client", true } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            mod[it.key()] = it.value();
        return mod;
    }

    int requests(const QString &relative) const
    {
        return int(m_server.requests("GET", QStringLiteral("/atl/") + relative).size());
    }

private:
    FakeWebService &m_server;
};
