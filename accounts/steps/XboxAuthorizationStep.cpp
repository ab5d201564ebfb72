/*
 * Exchanges the Xbox user token for an XSTS token that is valid for one relying party, and writes
 * it to the Token given to the constructor. perform() posts the request, and onRequestDone()
 * either checks and stores the token or reports a failure. An HTTP 401 goes on to
 * processSTSError(), which turns the service's XErr code into a message for the user. Every
 * outcome emits finished() once, and the target token changes only on success. The user token,
 * including its uhs claim, must be in the account data before perform() runs.
 */
#include "XboxAuthorizationStep.h"

#include "AuthRequest.h"
#include "Parsers.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "core/LogCensor.h"
#include "net/RawHeaderProxy.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The full address becomes the target, while the visible text is only its host, which keeps the
// messages short. The result is HTML, so whatever shows these messages has to render rich text.
QString link(const QString &address)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address, QUrl(address).host());
}

}  // namespace

// The token is kept as a plain pointer and written when the reply arrives, so the object behind it
// must live at least that long. The relying party goes into the request; the authorization kind
// appears only in messages and log lines.
XboxAuthorizationStep::XboxAuthorizationStep(AccountData *data, Token *token, QString relyingParty,
                                             QString authorizationKind)
    : AuthStep(data), m_token(token), m_relyingParty(relyingParty), m_authorizationKind(authorizationKind)
{}

QString XboxAuthorizationStep::describe()
{
    return tr("Getting authorization to access %1 services.").arg(m_authorizationKind);
}

void XboxAuthorizationStep::perform()
{
    QJsonObject properties;
    properties.insert("SandboxId", QStringLiteral("RETAIL"));
    // UserTokens is a JSON array even though a single token is sent.
    properties.insert("UserTokens", QJsonArray{m_data->xboxUserToken.token});
    QJsonObject body;
    body.insert("Properties", properties);
    body.insert("RelyingParty", m_relyingParty);
    body.insert("TokenType", QStringLiteral("JWT"));

    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::xsts(), QStringLiteral("/xsts/authorize"));
    auto [request, response] = Net::Upload::makeByteArray(url, QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_request = request;
    m_request->addHeaderProxy(new Net::RawHeaderProxy(AuthRequest::jsonHeaders({{"x-xbl-contract-version", "1"}})));
    m_request->enableAutoRetry(true);
    m_job = AuthRequest::run(QStringLiteral("XboxAuthorizationStep"), m_request, this,
                             [this, response = response] { onRequestDone(response); });
    qDebug() << "Getting authorization token for" << m_relyingParty;
}

void XboxAuthorizationStep::onRequestDone(QByteArray *response)
{
    qCDebug(authCredentials).noquote() << LogCensor::loggable(*response);

    const QNetworkReply::NetworkError error = m_request->error();
    if (error != QNetworkReply::NoError) {
        qWarning() << "Reply error:" << AuthRequest::errorName(error);
        const AccountTaskState state = AuthRequest::stateForError(error, m_data);
        // Offline is reported before the body is examined, since without an answer from the
        // service there is no XErr to explain.
        if (state == AccountTaskState::Offline) {
            emit finished(state, tr("Failed to get authorization for %1 services: %2")
                                     .arg(m_authorizationKind, m_request->errorString()));
            return;
        }
        // True means processSTSError() has already emitted finished(); going on would emit it a
        // second time.
        if (processSTSError(*response))
            return;
        emit finished(AccountTaskState::FailedSoft,
                      tr("Unknown STS error for %1 services: %2").arg(m_authorizationKind, m_request->errorString()));
        return;
    }

    // Parsed into a local token, so that neither a bad reply nor a user hash mismatch can disturb
    // the one the account holds.
    Token token;
    if (!Parsers::parseXTokenResponse(*response, token, m_authorizationKind)) {
        emit finished(AccountTaskState::FailedSoft,
                      tr("Could not parse authorization response for access to %1 services.").arg(m_authorizationKind));
        return;
    }
    // The uhs claim identifies the user, so it must equal the one that came with the user token.
    // If the user token carries "12" and this reply "34", the new token belongs to someone else
    // and is dropped.
    if (token.extra.value("uhs") != m_data->xboxUserToken.extra.value("uhs")) {
        emit finished(AccountTaskState::FailedSoft,
                      tr("Server has changed %1 authorization user hash in the reply. Something is wrong.")
                          .arg(m_authorizationKind));
        return;
    }
    *m_token = token;
    emit finished(AccountTaskState::Working, tr("Got authorization to access %1").arg(m_relyingParty));
}

// Returns true when it has emitted finished() itself, and false when it has emitted nothing and
// the caller must still report the error.
bool XboxAuthorizationStep::processSTSError(const QByteArray &response)
{
    // AuthenticationRequiredError is HTTP 401, the only status whose body is searched for an XErr
    // code. For other errors the caller reports the network error text.
    if (m_request->error() != QNetworkReply::AuthenticationRequiredError)
        return false;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qWarning() << "Cannot parse error XSTS response as JSON:" << parseError.errorString();
        emit finished(AccountTaskState::FailedSoft, tr("Cannot parse %1 authorization error response as JSON: %2")
                                                        .arg(m_authorizationKind, parseError.errorString()));
        return true;
    }

    // The codes below are above 2147483647, the largest 32-bit signed value, so the variable and
    // the getNumber() overload have to be 64-bit.
    qint64 code = 0;
    // A body that is not an object, a missing XErr and an XErr sent as a string all end here,
    // because getNumber() accepts only a JSON number.
    if (!Parsers::getNumber(document.object().value("XErr"), code)) {
        emit finished(AccountTaskState::FailedSoft,
                      tr("XErr element is missing from %1 authorization error response.").arg(m_authorizationKind));
        return true;
    }

    QString message;
    // The code selects only the text; each case ends in FailedSoft. For example, 2148916233 gives
    // the message about the missing Xbox Live profile with a store link, while a code not listed
    // is shown as a number so that the user can quote it.
    switch (code) {
    case 2148916227:
        message = tr("This Microsoft account was banned by Xbox for violating one or more Community Standards for "
                     "Xbox and is unable to be used.");
        break;
    case 2148916229:
        message = tr("This Microsoft account is currently restricted and your guardian has not given you permission "
                     "to play online. Login to %1 and have your guardian change your permissions.")
                      .arg(link(QStringLiteral("https://account.microsoft.com/family/")));
        break;
    case 2148916233:
        message = tr("This Microsoft account does not have an Xbox Live profile. Buy the game on %1 first.")
                      .arg(link(QStringLiteral("https://www.minecraft.net/en-us/store/minecraft-java-edition")));
        break;
    case 2148916234:
        message = tr("This Microsoft account has not accepted Xbox's Terms of Service. Please login and accept them.");
        break;
    case 2148916235:
        message = tr("Xbox Live is not available in your country. You've been blocked.");
        break;
    case 2148916236:
        message = tr("This Microsoft account requires proof of age to play. Please login to %1 to provide proof of age.")
                      .arg(link(QStringLiteral("https://login.live.com/login.srf")));
        break;
    case 2148916237:
        message = tr("This Microsoft account has reached its limit for playtime. This Microsoft account has been "
                     "blocked from logging in.");
        break;
    case 2148916238:
        message = tr("This Microsoft account is underaged and is not linked to a family.\n\nPlease set up your "
                     "account according to %1.")
                      .arg(link(QStringLiteral("https://help.minecraft.net/hc/en-us/articles/4408968616077")));
        break;
    default:
        message = tr("XSTS authentication ended with unrecognized error(s):\n\n%1").arg(code);
        break;
    }
    emit finished(AccountTaskState::FailedSoft, message);
    return true;
}
