/*
 * Posts the Microsoft access token held in the account data as a JSON sign-in request, and stores
 * the Xbox token from the reply in the same account data. perform() only starts the request;
 * onRequestDone() runs when it ends and emits finished() once, on whichever path it takes.
 */
#include "XboxUserStep.h"

#include "AuthRequest.h"
#include "Parsers.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "net/RawHeaderProxy.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

XboxUserStep::XboxUserStep(AccountData *data) : AuthStep(data) {}

QString XboxUserStep::describe()
{
    return tr("Logging in as an Xbox user.");
}

void XboxUserStep::perform()
{
    QJsonObject properties;
    properties.insert("AuthMethod", QStringLiteral("RPS"));
    properties.insert("SiteName", AuthEndpoints::xboxUserSiteName());
    // The ticket is the access token behind a "d=" prefix: token "abc" is sent as "d=abc".
    properties.insert("RpsTicket", QStringLiteral("d=%1").arg(m_data->microsoftToken.token));
    QJsonObject body;
    body.insert("Properties", properties);
    body.insert("RelyingParty", AuthEndpoints::xboxLiveRelyingParty());
    body.insert("TokenType", QStringLiteral("JWT"));

    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::xboxUserAuth(), QStringLiteral("/user/authenticate"));
    auto [request, response] = Net::Upload::makeByteArray(url, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Held in a member because onRequestDone() reads the error from it after perform() has
    // returned.
    m_request = request;
    m_request->addHeaderProxy(new Net::RawHeaderProxy(AuthRequest::jsonHeaders({{"x-xbl-contract-version", "1"}})));
    m_request->enableAutoRetry(true);
    m_job = AuthRequest::run(QStringLiteral("XboxUserStep"), m_request, this,
                             [this, response = response] { onRequestDone(response); });
    qDebug() << "First layer of Xbox auth ... commencing.";
}

void XboxUserStep::onRequestDone(QByteArray *response)
{
    if (m_request->error() != QNetworkReply::NoError) {
        qWarning() << "Reply error:" << AuthRequest::errorName(m_request->error());
        emit finished(AuthRequest::stateForError(m_request->error(), m_data),
                      tr("Xbox user authentication failed: %1").arg(m_request->errorString()));
        return;
    }

    // Parsed into a local first, so a reply that cannot be read leaves the account's stored token
    // as it was.
    Token token;
    if (!Parsers::parseXTokenResponse(*response, token, QStringLiteral("UToken"))) {
        qWarning() << "Could not parse user authentication response...";
        emit finished(AccountTaskState::FailedSoft, tr("Xbox user authentication response could not be understood."));
        return;
    }
    // Stored before the signal, since directly connected slots run inside the emit and may already
    // read it.
    m_data->xboxUserToken = token;
    emit finished(AccountTaskState::Working, tr("Got Xbox user token"));
}
