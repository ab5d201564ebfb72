#pragma once

#include <QByteArray>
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

inline void serveZip(FakeWebService &server, const LegacyFTB::Modpack &pack, const QString &version, const QByteArray &zip)
{
    server.route("GET", zipPath(pack, version), FakeReply::text(zip, 200, "application/zip"));
}

}  // namespace LegacyFTBFakes
