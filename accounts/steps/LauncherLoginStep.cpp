/*
 * Sends the user hash and XSTS token to the game services and stores the access token they answer
 * with in the account. perform() builds and starts the request, and onRequestDone() turns its end
 * into one `finished` signal with a state. The XSTS token must already be in the account data when
 * perform() runs.
 */
#include "LauncherLoginStep.h"

#include "AuthRequest.h"
#include "Parsers.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "core/LogCensor.h"
#include "net/RawHeaderProxy.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

LauncherLoginStep::LauncherLoginStep(AccountData *data) : AuthStep(data) {}

QString LauncherLoginStep::describe()
{
    return tr("Fetching Minecraft access token");
}

void LauncherLoginStep::perform()
{
    // A missing "uhs" gives an empty hash; the request is still sent and it is left to the service
    // to refuse it.
    const QString userHash = m_data->xstsToken.extra.value("uhs").toString();
    QJsonObject body;
    // The two-argument arg() fills both places in one pass, so a percent sign within the hash is
    // not taken for a placeholder.
    body.insert("xtoken", QStringLiteral("XBL3.0 x=%1;%2").arg(userHash, m_data->xstsToken.token));
    body.insert("platform", QStringLiteral("PC_LAUNCHER"));

    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/launcher/login"));
    auto [request, response] = Net::Upload::makeByteArray(url, QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_request = request;
    m_request->addHeaderProxy(new Net::RawHeaderProxy(AuthRequest::jsonHeaders()));
    m_request->enableAutoRetry(true);
    // `response` is copied into the lambda by an initialiser because a structured binding cannot
    // be captured by its plain name before C++20.
    m_job = AuthRequest::run(QStringLiteral("LauncherLoginStep"), m_request, this,
                             [this, response = response] { onRequestDone(response); });
    qDebug() << "Getting Minecraft access token...";
}

void LauncherLoginStep::onRequestDone(QByteArray *response)
{
    // Logged ahead of the checks so that the body of a failed request can be seen as well.
    qCDebug(authCredentials).noquote() << LogCensor::loggable(*response);

    const QNetworkReply::NetworkError error = m_request->error();
    if (error != QNetworkReply::NoError) {
        qWarning() << "Reply error:" << AuthRequest::errorName(error);
        emit finished(AuthRequest::stateForError(error, m_data),
                      tr("Failed to get Minecraft access token: %1").arg(m_request->errorString()));
        return;
    }
    // Reached only without a network error, so a failure here means the body had no usable token.
    // It is a soft failure and leaves lastNetworkError alone.
    if (!Parsers::parseMojangResponse(*response, m_data->gameToken)) {
        qWarning() << "Could not parse login_with_xbox response...";
        emit finished(AccountTaskState::FailedSoft, tr("Failed to parse the Minecraft access token response."));
        return;
    }
    emit finished(AccountTaskState::Working, tr("Got Minecraft access token"));
}
