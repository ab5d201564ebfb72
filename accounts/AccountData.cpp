/*
 * Converts an account record to and from its JSON object in the accounts file, and gives its names
 * and status as text. saveState writes through the ToJson helpers and resumeStateFromV3 reads
 * through the matching FromJson helpers, so a key or value type changed on one side must change on
 * the other. Reading is lenient: a token with a bad time or a malformed profile comes back empty
 * while the rest is kept, and only an unusable type refuses the record. Certainty is not written
 * but derived again on reading.
 */
#include "AccountData.h"

#include "AuthEndpoints.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonValue>

Q_LOGGING_CATEGORY(authCredentialsCategory, "launcher.auth.credentials", QtWarningMsg)

const QLoggingCategory &authCredentials()
{
    return authCredentialsCategory();
}

namespace {

// 10000-01-01T00:00:00Z in seconds.
constexpr double latestTime = 253402300800.0;

// Adds nothing to the parent when the token must not be stored or has no token, refresh token or
// extra data, so a missing key stands for an empty token. Times alone do not earn an entry.
void tokenToJson(QJsonObject &parent, const QString &key, const Token &token)
{
    if (!token.saveToFile)
        return;
    if (token.token.isEmpty() && token.refreshToken.isEmpty() && token.extra.isEmpty())
        return;
    QJsonObject out;
    // Milliseconds are cut to whole seconds, so 1700000000900 is stored as 1700000000 and a time
    // read back can be almost a second earlier. An invalid time writes no key.
    if (token.issueTime.isValid())
        out["iat"] = QJsonValue(qint64(token.issueTime.toMSecsSinceEpoch() / 1000));
    if (token.expiry.isValid())
        out["exp"] = QJsonValue(qint64(token.expiry.toMSecsSinceEpoch() / 1000));
    if (!token.token.isEmpty())
        out["token"] = token.token;
    if (!token.refreshToken.isEmpty())
        out["refresh_token"] = token.refreshToken;
    if (!token.extra.isEmpty())
        out["extra"] = QJsonObject::fromVariantMap(token.extra);
    parent[key] = out;
}

// Gives a default Token, with certainty Absent, when the key is missing, is not an object or holds
// an empty object; none of these is logged.
Token tokenFromJson(const QJsonObject &parent, const QString &key)
{
    Token out;
    const QJsonObject object = parent.value(key).toObject();
    if (object.isEmpty())
        return out;

    // Whole seconds, truncated toward zero, then milliseconds; a time that is not between 1970
    // and the year 9999 was never written by us, and the token it belongs to is not used.
    const auto seconds = [](const QJsonValue &value, QDateTime &time) {
        // A missing or non-numeric time is accepted and leaves the field invalid; only a number
        // outside the range rejects the token.
        if (!value.isDouble())
            return true;
        const double number = value.toDouble();
        // Testing before the cast keeps the number within what qint64 can hold, and the negated
        // form would refuse a NaN too. For example, 1700000000.9 becomes 1700000000000 ms, while
        // 253402300800 is refused.
        if (!(number >= 0 && number < latestTime))
            return false;
        time = QDateTime::fromMSecsSinceEpoch(qint64(number) * 1000, Qt::UTC);
        return true;
    };
    if (!seconds(object.value("iat"), out.issueTime) || !seconds(object.value("exp"), out.expiry)) {
        qWarning().noquote() << "The stored" << key << "token has a time out of range; it is read as no token.";
        return {};
    }
    // Certainty follows the token string alone: an entry with only a refresh token is kept but
    // stays Absent.
    if (object.value("token").isString()) {
        out.token = object.value("token").toString();
        out.certainty = Certainty::Stored;
    }
    if (object.value("refresh_token").isString())
        out.refreshToken = object.value("refresh_token").toString();
    if (object.value("extra").isObject())
        out.extra = object.value("extra").toObject().toVariantMap();
    return out;
}

// Writes the skin object and the capes array even when they are empty, because profileFromJson
// rejects a profile that lacks either.
QJsonObject profileToJson(const MinecraftProfile &profile)
{
    QJsonObject out;
    out["id"] = profile.id;
    out["name"] = profile.name;
    if (!profile.cape.isEmpty())
        out["cape"] = profile.cape;

    QJsonObject skin;
    skin["id"] = profile.skin.id;
    skin["url"] = profile.skin.url;
    skin["variant"] = profile.skin.variant;
    if (!profile.skin.data.isEmpty())
        skin["data"] = QString::fromLatin1(profile.skin.data.toBase64());
    out["skin"] = skin;

    QJsonArray capes;
    for (const ProfileCape &cape : profile.capes) {  // QMap iterates in ascending id order
        QJsonObject capeObject;
        capeObject["id"] = cape.id;
        capeObject["url"] = cape.url;
        capeObject["alias"] = cape.alias;
        if (!cape.data.isEmpty())
            capeObject["data"] = QString::fromLatin1(cape.data.toBase64());
        capes.append(capeObject);
    }
    out["capes"] = capes;
    return out;
}

// Reads the image bytes of a skin or cape; false when the value is neither absent nor a string.
bool imageData(const QJsonObject &object, QByteArray &out)
{
    const QJsonValue value = object.value("data");
    // The writer leaves the key out for empty bytes, so this is no error. A JSON null is not
    // undefined and fails the next test.
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    out = QByteArray::fromBase64(value.toString().toLatin1());
    return true;
}

// All or nothing: each failed check returns a fresh profile with certainty Absent, so a
// half-filled one never reaches the caller. An absent or empty profile object gives the same
// result without a warning.
MinecraftProfile profileFromJson(const QJsonObject &parent)
{
    const QJsonObject object = parent.value("profile").toObject();
    if (object.isEmpty())
        return {};

    MinecraftProfile out;
    if (!object.value("id").isString() || !object.value("name").isString()) {
        qWarning() << "mandatory profile attributes are missing or of unexpected type";
        return {};
    }
    out.id = object.value("id").toString();
    out.name = object.value("name").toString();

    if (!object.value("skin").isObject()) {
        qWarning() << "skin is missing";
        return {};
    }
    const QJsonObject skin = object.value("skin").toObject();
    if (!skin.value("id").isString() || !skin.value("url").isString() || !skin.value("variant").isString()) {
        qWarning() << "mandatory skin attributes are missing or of unexpected type";
        return {};
    }
    out.skin.id = skin.value("id").toString();
    out.skin.url = AuthEndpoints::secureTextureUrl(skin.value("url").toString());
    out.skin.variant = skin.value("variant").toString();
    if (!imageData(skin, out.skin.data)) {
        qWarning() << "skin data is something unexpected";
        return {};
    }

    if (!object.value("capes").isArray()) {
        qWarning() << "capes is not an array!";
        return {};
    }
    for (const QJsonValue &capeValue : object.value("capes").toArray()) {
        if (!capeValue.isObject()) {
            qWarning() << "cape is not an object!";
            return {};
        }
        const QJsonObject capeObject = capeValue.toObject();
        if (!capeObject.value("id").isString() || !capeObject.value("url").isString()
            || !capeObject.value("alias").isString()) {
            qWarning() << "mandatory cape attributes are missing or of unexpected type";
            return {};
        }
        ProfileCape cape;
        cape.id = capeObject.value("id").toString();
        cape.url = AuthEndpoints::secureTextureUrl(capeObject.value("url").toString());
        cape.alias = capeObject.value("alias").toString();
        if (!imageData(capeObject, cape.data)) {
            qWarning() << "cape data is something unexpected";
            return {};
        }
        // Of two capes with the same id, the later one in the array wins.
        out.capes.insert(cape.id, cape);
    }

    // Must run after the loop has filled the map. A worn cape that is not among the loaded ones is
    // dropped without rejecting the profile, which keeps a set cape a key of capes.
    const QJsonValue worn = object.value("cape");
    if (worn.isString() && out.capes.contains(worn.toString()))
        out.cape = worn.toString();
    out.certainty = Certainty::Stored;
    return out;
}

}  // namespace

// An offline account stores only its type, game token and profile; the client id and the sign-in
// tokens are left out even if they are set.
QJsonObject AccountData::saveState() const
{
    QJsonObject out;
    if (type == AccountKind::MSA) {
        out["type"] = QStringLiteral("MSA");
        out["msa-client-id"] = clientId;
        tokenToJson(out, "msa", microsoftToken);
        tokenToJson(out, "utoken", xboxUserToken);
        tokenToJson(out, "xrp-mc", xstsToken);
    } else {
        out["type"] = QStringLiteral("Offline");
    }
    tokenToJson(out, "ygg", gameToken);
    if (!profile.id.isEmpty())
        out["profile"] = profileToJson(profile);
    return out;
}

bool AccountData::resumeStateFromV3(const QJsonObject &data)
{
    const QJsonValue typeValue = data.value("type");
    if (!typeValue.isString()) {
        qWarning() << "Failed to parse account data: type is missing.";
        return false;
    }
    const QString typeText = typeValue.toString();
    if (typeText == QLatin1String("MSA")) {
        type = AccountKind::MSA;
    } else if (typeText == QLatin1String("Offline")) {
        type = AccountKind::Offline;
    } else {
        qWarning() << "Failed to parse account data: type is not recognized.";
        return false;
    }

    // For an offline account these fields keep their previous values. For MSA, a missing client id
    // keeps the old one, but a missing token entry overwrites the old token with an empty one.
    if (type == AccountKind::MSA) {
        if (data.value("msa-client-id").isString())
            clientId = data.value("msa-client-id").toString();
        microsoftToken = tokenFromJson(data, "msa");
        xboxUserToken = tokenFromJson(data, "utoken");
        xstsToken = tokenFromJson(data, "xrp-mc");
    }

    gameToken = tokenFromJson(data, "ygg");
    // Older files wrote this word for offline accounts; launches expect the placeholder "0".
    if (gameToken.token == QLatin1String("offline"))
        gameToken.token = QStringLiteral("0");

    // A missing or rejected profile does not fail the load: the account stays, with its tokens as
    // read, an empty profile and certainty Absent.
    profile = profileFromJson(data);
    certainty = profile.certainty;
    return true;
}

QString AccountData::accessToken() const
{
    return gameToken.token;
}

QString AccountData::profileId() const
{
    return profile.id;
}

QString AccountData::profileName() const
{
    // The fallback is translated display text, so it must not serve as a key or as a test for a
    // missing profile.
    if (profile.name.isEmpty())
        return tr("No Minecraft profile");
    return profile.name;
}

QString AccountData::lastError() const
{
    return lastErrorText;
}

QString getAccountStatus(AccountState state)
{
    // Without a default label a compiler can warn about a state that has no case; a value outside
    // the enumeration ends at the last return.
    switch (state) {
    case AccountState::Unchecked: return AccountData::tr("Unchecked", "Account status");
    case AccountState::Offline: return AccountData::tr("Offline", "Account status");
    case AccountState::Working: return AccountData::tr("Working", "Account status");
    case AccountState::Ready: return AccountData::tr("Ready", "Account status");
    case AccountState::Disabled: return AccountData::tr("Disabled", "Account status");
    case AccountState::Errored: return AccountData::tr("Errored", "Account status");
    case AccountState::Expired: return AccountData::tr("Expired", "Account status");
    case AccountState::Gone: return AccountData::tr("Gone", "Account status");
    }
    return AccountData::tr("Unknown", "Account status");
}
