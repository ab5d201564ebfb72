/*
 * Turns JSON and form bodies into log text in which credentials are replaced. The overload of
 * loggable for bytes tries JSON first, then the form shape, and otherwise gives only a size. JSON
 * passes through censored, which calls itself for nested objects and arrays; both routes ask
 * isSecretKey about each name, so a key added there takes effect in both.
 */
#include "LogCensor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// Form bodies are one line of name=value pairs; anything with blanks or line breaks is not one.
bool looksLikeForm(const QByteArray &body)
{
    // A pair needs a name but may have an empty value: "a=&b=2" matches, while "hello" and
    // "a=1&&b=2" do not.
    static const QRegularExpression form(QStringLiteral("^[^=&\\s]+=[^&\\s]*(&[^=&\\s]+=[^&\\s]*)*$"));
    return form.match(QString::fromUtf8(body)).hasMatch();
}

QString censoredForm(const QByteArray &body)
{
    QStringList pairs;
    for (const QByteArray &pair : body.split('&')) {
        // The first "=" ends the name, so further ones, as in "x=abc==", stay part of the value.
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = pair.left(equals);
        // The name is decoded before it is judged, or "device%5Fcode" would match no key and its
        // value would be logged. The plus signs become blanks first, because a plus that comes out
        // of "%2B" is a real one. The output keeps the name as it was sent.
        const QString decodedName = QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(name).replace('+', ' ')));
        pairs << (LogCensor::isSecretKey(decodedName) ? QString::fromUtf8(name) + QLatin1Char('=') + LogCensor::placeholder()
                                                      : QString::fromUtf8(pair));
    }
    return pairs.join(QLatin1Char('&'));
}

}  // namespace

namespace LogCensor {

QString placeholder()
{
    return QStringLiteral("<censored>");
}

bool isSecretKey(const QString &key)
{
    // Every kind of token (access_token, refresh_token, id_token, the Xbox "Token" and
    // "UserTokens", "xtoken", "accessToken") ends in "token"; the rest are named one by one.
    static const QSet<QString> named = {
        QStringLiteral("code"),         QStringLiteral("device_code"),   QStringLiteral("user_code"),
        QStringLiteral("uhs"),          QStringLiteral("rpsticket"),     QStringLiteral("cookie"),
        QStringLiteral("set-cookie"),   QStringLiteral("session"),       QStringLiteral("sessionid"),
        QStringLiteral("session_id"),   QStringLiteral("password"),      QStringLiteral("secret"),
        QStringLiteral("client_secret"), QStringLiteral("authorization"), QStringLiteral("verifier"),
        QStringLiteral("code_verifier"), QStringLiteral("deletehash"),   QStringLiteral("deletion_key"),
    };
    const QString lower = key.toLower();
    // "UserTokens" is caught by its ending and "Set-Cookie" by the set, while "token_type" meets
    // none of the tests and stays readable.
    return lower.endsWith(QLatin1String("token")) || lower.endsWith(QLatin1String("tokens")) || named.contains(lower);
}

QJsonValue censored(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(censored(element));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject object = value.toObject();
    // A secret key loses its whole value, even an object or an array, so nothing below it is
    // visited.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        out.insert(it.key(), isSecretKey(it.key()) ? QJsonValue(placeholder()) : censored(it.value()));
    return out;
}

QString loggable(const QJsonDocument &document)
{
    if (document.isNull())
        return {};
    const QJsonDocument out = document.isArray() ? QJsonDocument(censored(document.array()).toArray())
                                                 : QJsonDocument(censored(document.object()).toObject());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

QString loggable(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        return loggable(document);
    if (looksLikeForm(body))
        return censoredForm(body);
    return QStringLiteral("<%1 bytes, not shown>").arg(body.size());
}

}  // namespace LogCensor
