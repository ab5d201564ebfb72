#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "modplatform/legacy_ftb/PackHelpers.h"
#include "support/FakeWebService.h"

// The legacy FTB file server on a FakeWebService: its pack lists and the zips of pack versions,
// at the paths the base address (pointed at the fake) is followed by.
namespace LegacyFTBFakes {

// Where the zip of `version` of `pack` lies: "modpacks/" or "privatepacks/", the folder, the
// version with "_" for ".", the file.
inline QString zipPath(const LegacyFTB::Modpack &pack, QString version)
{
    const QString folder = pack.type == LegacyFTB::PackType::Private ? QStringLiteral("/privatepacks/") : QStringLiteral("/modpacks/");
    return folder + pack.dir + "/" + version.replace('.', '_') + "/" + pack.file;
}

// A pack list holding the given <modpack .../> elements.
inline QByteArray list(const QByteArray &elements)
{
    return "<?xml version=\"1.0\"?>\n<modpacks>\n" + elements + "</modpacks>\n";
}

// A <modpack .../> element of a pack list; its folder is the name without blanks, its file that
// folder with ".zip".
inline QByteArray element(const QString &name, const QString &logo, const QString &mcVersion, const QString &oldVersions = "1.0",
                          const QString &version = "1.0", const QString &mods = "ModA;ModB")
{
    return QStringLiteral(R"(<modpack name="%1" author="Author &lt;b&gt;bold&lt;/b&gt;" description="About %1" oldVersions="%2" version="%3" mcVersion="%4" mods="%5" logo="%6" dir="%7" url="%7.zip"/>)")
               .arg(name, oldVersions, version, mcVersion, mods, logo, QString(name).remove(' '))
               .toUtf8() +
           "\n";
}

// The pack.json of a pack zip that names a Forge version among its libraries.
inline QByteArray forgePackJson()
{
    return QJsonDocument(QJsonObject{{"libraries", QJsonArray{QJsonObject{{"name", "net.minecraftforge:minecraftforge:9.11.1.965"}}}}}).toJson();
}

inline void serveZip(FakeWebService &server, const LegacyFTB::Modpack &pack, const QString &version, const QByteArray &zip)
{
    server.route("GET", zipPath(pack, version), FakeReply::text(zip, 200, "application/zip"));
}

}  // namespace LegacyFTBFakes
