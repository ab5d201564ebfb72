/*
 * Downloads the account's game profile, with the game token as bearer, and stores the result in
 * the account data. perform() hands the request to AuthRequest::run() with onRequestDone() as its
 * callback, and each path through that handler emits finished() once. The account data must
 * already hold a game token when perform() is called. The request is kept as a member because the
 * handler reads its error, status code and error text afterwards.
 */
#include "MinecraftProfileStep.h"

#include "AuthRequest.h"
#include "Parsers.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "core/LogCensor.h"
#include "net/RawHeaderProxy.h"

#include <QDebug>

MinecraftProfileStep::MinecraftProfileStep(AccountData *data) : AuthStep(data) {}

QString MinecraftProfileStep::describe()
{
    return tr("Fetching the Minecraft profile.");
}

void MinecraftProfileStep::perform()
{
    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile"));
    auto [request, response] = Net::Download::makeByteArray(url);
    m_request = request;
    const QByteArray bearer = "Bearer " + m_data->gameToken.token.toUtf8();
    m_request->addHeaderProxy(new Net::RawHeaderProxy(AuthRequest::jsonHeaders({{"Authorization", bearer}})));
    m_request->enableAutoRetry(true);
    // The init capture is needed because response is a structured binding, which a lambda cannot
    // capture by its plain name before C++20.
    m_job = AuthRequest::run(QStringLiteral("MinecraftProfileStep"), m_request, this,
                             [this, response = response] { onRequestDone(response); });
}

void MinecraftProfileStep::onRequestDone(QByteArray *response)
{
    const QNetworkReply::NetworkError error = m_request->error();
    // ContentNotFoundError is HTTP 404, taken here as an account without a profile and not as a
    // failed request. It has to be tested before the general error branch; a default profile then
    // replaces whatever was stored.
    if (error == QNetworkReply::ContentNotFoundError) {
        m_data->profile = MinecraftProfile();
        emit finished(AccountTaskState::Working, tr("Account has no Minecraft profile."));
        return;
    }
    if (error != QNetworkReply::NoError) {
        qWarning() << "Error getting profile:";
        qWarning() << " HTTP Status       :" << m_request->replyStatusCode();
        qWarning() << " Internal error no.:" << AuthRequest::errorName(error);
        qWarning() << " Error string      :" << m_request->errorString();
        // The body of a failed profile request names no credential, but it can only help a
        // developer: keep it with the other replies.
        qWarning() << " Response:";
        qCDebug(authCredentials).noquote() << LogCensor::loggable(*response);
        emit finished(AuthRequest::stateForError(error, m_data),
                      tr("Minecraft Java profile acquisition failed: %1").arg(m_request->errorString()));
        return;
    }

    // Read into a copy: a reply that cannot be read must not wipe the profile the account has.
    MinecraftProfile profile = m_data->profile;
    if (!Parsers::parseMinecraftProfile(*response, profile)) {
        emit finished(AccountTaskState::FailedSoft, tr("Minecraft Java profile response could not be parsed"));
        return;
    }
    m_data->profile = profile;
    emit finished(AccountTaskState::Working, tr("Got Minecraft profile"));
}
