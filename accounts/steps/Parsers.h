#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

struct Token;
struct MinecraftProfile;

// Readers of the sign-in services' replies. They log and return false on a reply they cannot
// use; apart from getDateTime they write their output only on success.
namespace Parsers {

bool getDateTime(QJsonValue value, QDateTime &out);
bool getString(QJsonValue value, QString &out);
bool getNumber(QJsonValue value, double &out);
bool getNumber(QJsonValue value, qint64 &out);
bool getBool(QJsonValue value, bool &out);

// An Xbox user or XSTS token reply; `name` only appears in log lines.
bool parseXTokenResponse(QByteArray &data, Token &output, QString name);
// The game-services login reply; the token's times and text are written only when all of the
// reply was read.
bool parseMojangResponse(QByteArray &data, Token &output);
bool parseRolloutResponse(QByteArray &data, bool &result);
// The game-services profile of the signed-in player.
bool parseMinecraftProfile(QByteArray &data, MinecraftProfile &output);
// Another player's profile from the session service. Throws Json::JsonException when the
// reply is valid JSON but not an object.
bool parseMinecraftProfileMojang(QByteArray &data, MinecraftProfile &output);

}  // namespace Parsers
