#pragma once

#include <QJsonObject>
#include <QString>

#include "modindex/ModIndex.h"

// Readers of the Modrinth interface's JSON: projects and search hits, the extra data of a
// project page, and versions reduced to the one file that gets downloaded. Required keys that
// are missing or of the wrong type throw Json::JsonException; the record may then be partly
// filled, and the caller decides what to do with it.
namespace Modrinth {

// Fills the project fields from a project object or a search hit.
void loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj);
// Fills the links, donations, status and long description, and marks them loaded.
void loadExtraPackData(ModPlatform::IndexedPack &pack, const QJsonObject &obj);
// `preferredHashType` is an algorithm name ("sha512", "sha1"); `fileNameFilter`, when not
// empty, is a text the chosen file's name should contain. The empty version when the object
// lists no game versions or no files, or the chosen file has no URL.
ModPlatform::IndexedVersion loadIndexedPackVersion(const QJsonObject &obj, const QString &preferredHashType = QStringLiteral("sha512"),
                                                   const QString &fileNameFilter = QString());

// Whether a side value ("client_side", "server_side") says the project is needed there.
bool shouldDownloadOnSide(const QString &side);
// Modrinth's form of a game version in the launcher's: "1.14-pre1" becomes "1.14 Pre-Release 1".
QString mapModrinthVersionToMC(const QString &version);

}  // namespace Modrinth
