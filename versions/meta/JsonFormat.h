#pragma once

#include "Require.h"

#include <QJsonObject>
#include <QList>

// Pieces shared by the readers of the meta-data server's files and the version files.
namespace Meta {

enum class MetadataVersion { Unrecognised = -1, Version1 = 1 };

MetadataVersion currentFormatVersion();
MetadataVersion parseFormatVersion(const QJsonObject &object, bool required = true);
void serializeFormatVersion(QJsonObject &object, MetadataVersion version);
// Throws Json::JsonException for a malformed list.
void parseRequires(const QJsonObject &object, RequireSet *target, const char *key = "requires");
// `requires` may be null.
void serializeRequires(QJsonObject &object, const RequireSet *requirements, const char *key = "requires");
// The key's array, every element an object ("Document"). Throws Json::JsonException.
QList<QJsonObject> requireObjectArray(const QJsonObject &object, const QString &key);
// Throws Meta::ParseException unless the object carries a known format version.
void requireKnownFormat(const QJsonObject &object);

}  // namespace Meta
