#pragma once

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/FakeWebService.h"
#include "support/ZipFixture.h"

// A Solder server on a FakeWebService: the build reply under "/api/modpack/<pack>/<build>" and
// each archive under "/archives/<n>.zip", zips built from entries in the test.
namespace TechnicFakes {

inline QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// The bytes of a zip of the entries; empty when it cannot be written.
inline QByteArray zipBytes(const ZipFixture::Entries &entries)
{
    return ZipFixture::bytes(entries);
}

struct Archive {
    QByteArray bytes;
    // "good": the bytes' MD5; anything else is sent as it stands.
    QString md5 = QStringLiteral("good");
};

class Solder {
public:
    explicit Solder(FakeWebService &server) : m_server(server) {}

    // The Solder API address the install task is given.
    QUrl apiUrl() const { return QUrl(m_server.baseUrl() + "/api"); }
    static QString buildPath(const QString &pack, const QString &build) { return "/api/modpack/" + pack + "/" + build; }
    static QString archivePath(int n) { return QStringLiteral("/archives/%1.zip").arg(n); }

    // Serves a build of the archives, in order, with the game version `minecraft`.
    void serveBuild(const QString &pack, const QString &build, const QString &minecraft, const QList<Archive> &archives)
    {
        QJsonArray mods;
        for (int i = 0; i < archives.size(); ++i) {
            m_server.route("GET", archivePath(i), FakeReply::text(archives[i].bytes, 200, "application/zip"));
            const QString hash = archives[i].md5 == QLatin1String("good") ? md5(archives[i].bytes) : archives[i].md5;
            mods.append(QJsonObject{ { "name", QStringLiteral("archive-%1").arg(i) },
                                     { "version", "1" },
                                     { "md5", hash },
                                     { "url", m_server.baseUrl() + archivePath(i) } });
        }
        m_server.route("GET", buildPath(pack, build),
                       FakeReply::json(QJsonDocument(QJsonObject{ { "minecraft", minecraft }, { "mods", mods } })));
    }

private:
    FakeWebService &m_server;
};

}  // namespace TechnicFakes
