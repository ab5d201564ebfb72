/*
 * Collects component version files in memory and turns them into the routes of a small meta-data
 * service. addVersion() fills the maps, and addGameWithFiles() does so through it after
 * registering routes for the two game files. publish() then serialises each file, hashes the
 * bytes, builds each package's version list from those hashes and, last, the index from the hashes
 * of the lists. A version added after publish() is not served until publish() is called again.
 */
#pragma once

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <initializer_list>
#include <tuple>

#include "support/FakeWebService.h"

// The meta-data server's files for a handful of packages, each version file given whole; the
// version lists and the index are derived from them, with their checksums.
class FakeMetaServer {
public:
    // Only a reference is kept, so the web service must outlive this object.
    explicit FakeMetaServer(FakeWebService &server) : m_server(server) {}

    // `file` is a component version file; it needs "version" and may carry "requires".
    // `listedAs` serves the file under another id than the one it names itself.
    void addVersion(const QString &uid, QJsonObject file, bool recommended = false, const QString &listedAs = QString())
    {
        // The key joins the uid with the version the file names itself, because publish() looks
        // the other id up by the same two parts.
        if (!listedAs.isEmpty())
            m_listedAs[uid + "/" + file.value("version").toString()] = listedAs;
        // insert() overwrites, so a formatVersion or uid in the given file gives way to these two,
        // while releaseTime and type are filled in only when absent.
        file.insert("formatVersion", 1);
        file.insert("uid", uid);
        if (!file.contains("releaseTime"))
            file.insert("releaseTime", "2023-06-12T12:00:00+00:00");
        if (!file.contains("type"))
            file.insert("type", "release");
        m_files[uid].append({ file, recommended });
    }

    // The game version `version` whose client jar and (empty) asset index the same server hands
    // out, so that an instance of it gets its game files without leaving 127.0.0.1.
    void addGameWithFiles(const QString &version, bool recommended = true)
    {
        const QByteArray assets = R"({"objects":{}})";
        const QByteArray clientJar = "not really a jar";
        // The address goes into the version file as text here, so the web service must have been
        // started before this call: until then its port is 0.
        const QString base = m_server.baseUrl();
        m_server.route("GET", "/client.jar", FakeReply::text(clientJar));
        m_server.route("GET", "/assets/5.json", FakeReply::json(assets));
        const auto sha1 = [](const QByteArray &data) {
            return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
        };
        // Checksums and sizes come from the same byte arrays the routes above hand out, so
        // changing the content cannot leave them out of step.
        addVersion("net.minecraft",
                   { { "version", version },
                     { "name", "Minecraft" },
                     { "mainClass", "net.minecraft.client.main.Main" },
                     { "mainJar", QJsonObject {
                           { "name", "com.mojang:minecraft:" + version + ":client" },
                           { "downloads", QJsonObject { { "artifact", QJsonObject {
                                 { "url", base + "/client.jar" }, { "sha1", sha1(clientJar) }, { "size", clientJar.size() } } } } } } },
                     { "assetIndex", QJsonObject { { "id", "5" },
                                                   { "sha1", sha1(assets) },
                                                   { "size", assets.size() },
                                                   { "totalSize", 0 },
                                                   { "url", base + "/assets/5.json" } } } },
                   recommended);
    }

    // Calling this again after adding versions is fine, since route() replaces an earlier route
    // for the same method and path.
    void publish()
    {
        QJsonArray packages;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            QJsonArray versions;
            for (const auto &[file, recommended] : it.value()) {
                // Serialised once for both the reply and its sha256 below, so the checksum is over
                // exactly the bytes a client receives.
                const auto bytes = QJsonDocument(file).toJson();
                // Falls back to the file's own version. A file with version "2" listed as "3" is
                // served at 3.json and listed as "3", while its content still says "2".
                const auto id = m_listedAs.value(it.key() + "/" + file.value("version").toString(),
                                                 file.value("version").toString());
                m_server.route("GET", QStringLiteral("/v1/%1/%2.json").arg(it.key(), id), FakeReply::json(bytes));
                QJsonObject entry { { "version", id },
                                    { "type", file.value("type") },
                                    { "releaseTime", file.value("releaseTime") },
                                    { "recommended", recommended },
                                    { "sha256", sha256(bytes) } };
                if (file.contains("requires"))
                    entry.insert("requires", file.value("requires"));
                if (file.contains("volatile"))
                    entry.insert("volatile", file.value("volatile"));
                versions.append(entry);
            }
            // Built only after the loop has gathered all versions of the package, because the
            // index stores the checksum of this finished text.
            const auto list = QJsonDocument(QJsonObject {
                { "formatVersion", 1 }, { "uid", it.key() }, { "name", it.key() }, { "versions", versions } }).toJson();
            m_server.route("GET", QStringLiteral("/v1/%1/index.json").arg(it.key()), FakeReply::json(list));
            packages.append(QJsonObject { { "uid", it.key() }, { "name", it.key() }, { "sha256", sha256(list) } });
        }
        m_server.route("GET", "/v1/index.json",
                       FakeReply::json(QJsonDocument(QJsonObject { { "formatVersion", 1 }, { "packages", packages } })));
    }

    // Builds a "requires" array from (uid, equals, suggests) triples. An empty string leaves that
    // key out: {"a", "1", ""} gives {"uid": "a", "equals": "1"}. The pointers are dereferenced, so
    // none may be null.
    static QJsonArray reqs(std::initializer_list<std::tuple<const char *, const char *, const char *>> entries)
    {
        QJsonArray out;
        for (const auto &[uid, equals, suggests] : entries) {
            QJsonObject obj { { "uid", uid } };
            if (*equals)
                obj.insert("equals", equals);
            if (*suggests)
                obj.insert("suggests", suggests);
            out.append(obj);
        }
        return out;
    }

private:
    static QString sha256(const QByteArray &data)
    {
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    }

    FakeWebService &m_server;
    QMap<QString, QList<std::pair<QJsonObject, bool>>> m_files;
    QMap<QString, QString> m_listedAs;
};
