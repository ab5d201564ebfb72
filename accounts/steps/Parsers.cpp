/*
 * Converts JSON replies of the sign-in and profile services into Token and MinecraftProfile
 * values. The reply parsers log the body through logReply(), check the syntax with
 * parseDocument(), then pull out fields with the small typed getters, which refuse a value of the
 * wrong type instead of converting it. A missing key yields an undefined QJsonValue, so it fails
 * the same type check as a wrong value. Tokens and profiles are marked Confirmed only at the end
 * of a successful read. Nothing is shared between calls; the results go into the caller's objects.
 */
#include "Parsers.h"

#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "core/Json.h"
#include "core/LogCensor.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Seven days in seconds, 604800; a double so that it compares directly with the lifetime read from
// JSON.
constexpr double maxTokenLifetime = 7 * 24 * 60 * 60;

// Replies can contain tokens, so the body goes only to the credentials category, after passing
// through LogCensor.
void logReply(const QByteArray &data)
{
    qCDebug(authCredentials).noquote() << LogCensor::loggable(data);
}

// Parses the reply; on failure logs `what` with the parser's error text.
bool parseDocument(const QByteArray &data, QJsonDocument &document, const char *what)
{
    QJsonParseError error;
    document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << what << error.errorString();
        return false;
    }
    return true;
}

// The id and the name every profile reply starts with.
bool readIdAndName(const QJsonObject &object, MinecraftProfile &output)
{
    if (!object.value("id").isString()) {
        qWarning() << "Minecraft profile id is not a string";
        return false;
    }
    output.id = object.value("id").toString();
    if (!object.value("name").isString()) {
        qWarning() << "Minecraft profile name is not a string";
        return false;
    }
    output.name = object.value("name").toString();
    return true;
}

}  // namespace

namespace Parsers {

// Takes ISO 8601 text such as "2024-05-01T12:00:00Z". The output is assigned before it is checked,
// so text that does not parse leaves an invalid QDateTime there.
bool getDateTime(QJsonValue value, QDateTime &out)
{
    if (!value.isString())
        return false;
    out = QDateTime::fromString(value.toString(), Qt::ISODate);
    return out.isValid();
}

// An empty string counts as success; a caller that needs text has to test for that itself. A
// number such as 5 is refused, not turned into "5".
bool getString(QJsonValue value, QString &out)
{
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool getNumber(QJsonValue value, double &out)
{
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

// JSON numbers arrive here as doubles, so the fraction is cut off toward zero (3.9 gives 3) and
// whole numbers beyond 2^53 may already be rounded.
bool getNumber(QJsonValue value, qint64 &out)
{
    if (!value.isDouble())
        return false;
    // Only a number inside the 64-bit range converts; 2^63 itself is one past it.
    const double number = value.toDouble();
    // Converting an out-of-range double to an integer is undefined behaviour, so the range has to
    // be tested before the cast. Written as a negation, the test would refuse NaN too, since every
    // comparison with NaN is false.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
        return false;
    out = qint64(number);
    return true;
}

bool getBool(QJsonValue value, bool &out)
{
    if (!value.isBool())
        return false;
    out = value.toBool();
    return true;
}

// Fills the times and the token text first and the claims last, writing into the output as it
// goes. A caller should therefore pass a fresh Token and use it only on true, as
// XboxAuthorizationStep does.
bool parseXTokenResponse(QByteArray &data, Token &output, QString name)
{
    qDebug() << "Parsing" << name << ":";
    logReply(data);
    QJsonDocument document;
    if (!parseDocument(data, document, "Failed to parse X token response as JSON:"))
        return false;
    const QJsonObject object = document.object();

    if (!getDateTime(object.value("IssueInstant"), output.issueTime)) {
        qWarning() << "User IssueInstant is not a timestamp";
        return false;
    }
    if (!getDateTime(object.value("NotAfter"), output.expiry)) {
        qWarning() << "User NotAfter is not a timestamp";
        return false;
    }
    if (!getString(object.value("Token"), output.token)) {
        qWarning() << "User Token is not a string";
        return false;
    }
    // toObject() gives an empty object when DisplayClaims is missing or has another type, so both
    // cases end in the array check below.
    const QJsonValue claims = object.value("DisplayClaims").toObject().value("xui");
    if (!claims.isArray()) {
        qWarning() << "Missing xui claims array";
        return false;
    }
    for (const QJsonValue &element : claims.toArray()) {
        const QJsonObject claim = element.toObject();
        // Only the first claim object with a "uhs" key is used. An element that is not an object
        // becomes an empty one and is skipped here.
        if (!claim.contains("uhs"))
            continue;
        // All claims of that object are copied, uhs included: {"uhs": "12", "gtg": "Ann"} gives
        // two entries in extra. XboxAuthorizationStep later compares the uhs entry with that of
        // the user token. A single claim that is not a string rejects the whole reply.
        for (auto it = claim.constBegin(); it != claim.constEnd(); ++it) {
            QString value;
            if (!getString(it.value(), value)) {
                qWarning() << "display claim" << it.key() << "is not a string...";
                return false;
            }
            output.extra[it.key()] = value;
        }
        output.certainty = Certainty::Confirmed;
        qDebug() << name << "is valid.";
        return true;
    }
    qWarning() << "Missing uhs";
    return false;
}

bool parseMojangResponse(QByteArray &data, Token &output)
{
    qDebug() << "Parsing Mojang response...";
    logReply(data);
    QJsonDocument document;
    if (!parseDocument(data, document, "Failed to parse response from api.minecraftservices.com/launcher/login as JSON:"))
        return false;
    const QJsonObject object = document.object();

    double expiresIn = 0;
    if (!getNumber(object.value("expires_in"), expiresIn)) {
        qWarning() << "expires_in is not a valid number";
        return false;
    }
    // The service grants a day; a lifetime outside a week is no lifetime it gave.
    if (!(expiresIn >= 0 && expiresIn <= maxTokenLifetime)) {
        qWarning() << "expires_in is outside 0 to" << maxTokenLifetime << "seconds:" << expiresIn;
        return false;
    }
    QString username;
    if (!getString(object.value("username"), username)) {
        qWarning() << "username is not valid";
        return false;
    }
    QString accessToken;
    if (!getString(object.value("access_token"), accessToken)) {
        qWarning() << "access_token is not valid";
        return false;
    }
    // Only a reply that was read completely changes the stored token, so a half-read one can
    // never pair a fresh expiry with the old token text.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Both times come from one clock reading, so they lie exactly the granted lifetime apart: an
    // expires_in of 86400 puts the expiry one day after issueTime. The bounds check above keeps
    // the cast to qint64 in range; a fraction of a second is dropped.
    output.issueTime = now;
    output.expiry = now.addSecs(qint64(expiresIn));
    output.token = accessToken;
    output.certainty = Certainty::Confirmed;
    qDebug() << "Mojang response is valid.";
    return true;
}

bool parseRolloutResponse(QByteArray &data, bool &result)
{
    qDebug() << "Parsing Rollout response...";
    logReply(data);
    QJsonDocument document;
    if (!parseDocument(data, document, "Failed to parse response from https://api.minecraftservices.com/rollout/v1/msamigration as JSON:"))
        return false;
    const QJsonObject object = document.object();

    QString feature;
    if (!getString(object.value("feature"), feature)) {
        qWarning() << "Rollout feature is not a string";
        return false;
    }
    // The flag means something only for the feature it was asked about, so an answer that names
    // another feature is refused before its value is read.
    if (feature != QLatin1String("msamigration")) {
        qWarning().noquote() << "Rollout feature is not what we expected (msamigration), but is instead \"" + feature + "\"";
        return false;
    }
    // This is the last check, and getBool() writes only on success, so the caller's result is
    // unchanged whenever this function returns false.
    if (!getBool(object.value("rollout"), result)) {
        qWarning() << "Rollout feature is not a boolean";
        return false;
    }
    return true;
}

// Requires an id and a name, while skins and capes are optional and unusable entries are passed
// over. Fields are stored as they are read, so the caller should pass a copy and keep it only on
// true, as MinecraftProfileStep does.
bool parseMinecraftProfile(QByteArray &data, MinecraftProfile &output)
{
    qDebug() << "Parsing Minecraft profile...";
    logReply(data);
    QJsonDocument document;
    if (!parseDocument(data, document, "Failed to parse response from api.minecraftservices.com/minecraft/profile as JSON:"))
        return false;
    const QJsonObject object = document.object();

    if (!readIdAndName(object, output))
        return false;

    // The first skin that is ACTIVE and has all its fields wins. If none qualifies, or the array
    // is missing, output.skin stays as the caller passed it in.
    for (const QJsonValue &element : object.value("skins").toArray()) {
        const QJsonObject skinObject = element.toObject();
        ProfileSkin skin;
        QString state;
        if (!getString(skinObject.value("id"), skin.id) || !getString(skinObject.value("state"), state)
            || state != QLatin1String("ACTIVE") || !getString(skinObject.value("url"), skin.url)
            || !getString(skinObject.value("variant"), skin.variant))
            continue;
        skin.url = AuthEndpoints::secureTextureUrl(skin.url);
        output.skin = skin;
        break;
    }

    QString wornCape;
    for (const QJsonValue &element : object.value("capes").toArray()) {
        const QJsonObject capeObject = element.toObject();
        ProfileCape cape;
        QString state;
        // The id is the key in the cape map and the state tells which cape is worn, so an entry
        // without either cannot be used.
        if (!getString(capeObject.value("id"), cape.id) || !getString(capeObject.value("state"), state))
            continue;
        if (state == QLatin1String("ACTIVE"))
            wornCape = cape.id;
        if (!getString(capeObject.value("url"), cape.url) || !getString(capeObject.value("alias"), cape.alias))
            continue;
        cape.url = AuthEndpoints::secureTextureUrl(cape.url);
        output.capes[cape.id] = cape;
    }
    // Assigned after the loop even when empty, so a reply without an ACTIVE cape clears the worn
    // cape the profile had before.
    output.cape = wornCape;
    output.certainty = Certainty::Confirmed;
    return true;
}

namespace {

constexpr const char *kNullSkinId = "00000000-0000-0000-0000-000000000000";

// The model a profile without a skin of its own shows, derived from its id.
bool usesSlimDefault(const QString &profileId)
{
    // Removing the dashes lets both the 36-character and the 32-character form of an id through.
    // Any other length gets the classic model.
    QString id = profileId;
    id.remove(u'-');
    if (id.size() != 32)
        return false;
    bool ok = false;
    // Sixteen hex digits are 64 bits, so each half of the id fits a quint64 exactly. A half that
    // is not hex counts as zero.
    quint64 first = id.left(16).toULongLong(&ok, 16);
    if (!ok)
        first = 0;
    quint64 second = id.right(16).toULongLong(&ok, 16);
    if (!ok)
        second = 0;
    const quint64 mixed = first ^ second;
    // Slim when bits 0 and 32 of the XORed halves differ, which is the lowest bit of Java's
    // UUID.hashCode(). For an id of zeros ending in 1, mixed is 1: bit 0 is 1, bit 32 is 0, so the
    // model is slim. Ending in 2, both bits are 0 and it is classic.
    return ((mixed >> 0) & 1) != ((mixed >> 32) & 1);
}

}  // namespace

// The textures sit one level deeper than in the other profile reply: a property named "textures"
// holds Base64 text, which decodes to a second JSON document with the SKIN and CAPE entries.
bool parseMinecraftProfileMojang(QByteArray &data, MinecraftProfile &output)
{
    qDebug() << "Parsing Minecraft profile...";
    logReply(data);
    QJsonDocument document;
    if (!parseDocument(data, document, "Failed to parse response as JSON:"))
        return false;
    const QJsonObject object = Json::requireObject(document, QStringLiteral("mojang minecraft profile"));

    if (!readIdAndName(object, output))
        return false;

    QByteArray payload;
    for (const QJsonValue &element : object.value("properties").toArray()) {
        const QJsonObject property = element.toObject();
        if (property.value("name") != QJsonValue(QStringLiteral("textures")) || !property.value("value").isString())
            continue;
        // With this flag malformed Base64 gives a failed result; the default mode would skip the
        // bad characters and return damaged data. The loop then tries the next textures property.
        const auto decoded = QByteArray::fromBase64Encoding(property.value("value").toString().toUtf8(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        payload = decoded ? *decoded : QByteArray();
        if (!payload.isEmpty())
            break;
    }
    if (payload.isNull()) {
        qWarning() << "No texture payload data";
        return false;
    }

    QJsonDocument texturesDocument;
    if (!parseDocument(payload, texturesDocument, "Failed to parse response as JSON:"))
        return false;
    const QJsonObject texturesRoot = Json::requireObject(texturesDocument, QStringLiteral("session texture payload"));
    if (!texturesRoot.value("textures").isObject()) {
        qWarning() << "No textures array in response";
        return false;
    }
    const QJsonObject textures = texturesRoot.value("textures").toObject();

    // The default skin is filled in before the entries are read, so a player whose payload has no
    // SKIN entry still gets an address and a variant. It needs output.id, which readIdAndName()
    // has set by now.
    const bool slim = usesSlimDefault(output.id);
    ProfileSkin skin;
    // This id stays even when a SKIN entry supplies the address, because no id is read from the
    // payload.
    skin.id = QString::fromLatin1(kNullSkinId);
    skin.variant = slim ? QStringLiteral("SLIM") : QStringLiteral("CLASSIC");
    skin.url = QStringLiteral("https://%1/texture/%2")
                   .arg(AuthEndpoints::textureHost(),
                        slim ? QStringLiteral("83cee5ca6afcdb171285aa00e8049c297b2dbeba0efb8ff970a5677a1b644032")
                             : QStringLiteral("1a4af718455d4aab528e7a61f86fa25e6a369d1768dcb13f7df319a713eb810b"));
    ProfileCape cape;

    for (auto it = textures.constBegin(); it != textures.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        if (it.key() == QLatin1String("SKIN")) {
            if (!getString(entry.value("url"), skin.url)) {
                qWarning() << "Skin url is not a string";
                return false;
            }
            skin.url = AuthEndpoints::secureTextureUrl(skin.url);
            const QJsonValue model = entry.value("metadata").toObject().value("model");
            if (model.isString())
                skin.variant = model.toString();
        } else if (it.key() == QLatin1String("CAPE")) {
            if (!getString(entry.value("url"), cape.url)) {
                qWarning() << "Cape url is not a string";
                return false;
            }
            cape.url = AuthEndpoints::secureTextureUrl(cape.url);
            // The alias also serves as the mark, tested after the loop, that a CAPE entry was
            // found.
            cape.alias = QStringLiteral("cape");
        }
    }

    // Skin and capes are stored only after the loop, so an entry with a bad url returns false
    // without changing them.
    output.skin = skin;
    if (cape.alias == QLatin1String("cape")) {
        // No cape id is read from the payload, so the fixed key "cape" links the single map entry
        // to the worn cape.
        output.capes = {{QStringLiteral("cape"), cape}};
        output.cape = QStringLiteral("cape");
    }
    output.certainty = Certainty::Confirmed;
    return true;
}

}  // namespace Parsers
