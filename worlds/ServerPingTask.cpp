/*
 * Chains two helpers: the resolver's answer starts the client, and the client's reply sets the
 * player count and ends the task. One timer spans both stages, and an answer or error stops it
 * before the task ends. The helpers have no parent; they delete themselves on finished, or
 * dropHelpers disposes of them early on timeout and destruction.
 */
#include "ServerPingTask.h"

#include "core/Exception.h"
#include "core/Json.h"
#include "worlds/McClient.h"
#include "worlds/McResolver.h"

#include <QDebug>
#include <QTimer>

// A reply without a usable count still makes the ping a success, with 0 players, unlike the -1 of
// a ping that never succeeded.
int getOnlinePlayers(const QJsonObject &data)
{
    try {
        const QJsonObject players = Json::requireIsType<QJsonObject>(data, "players");
        return Json::requireIsType<int>(players, "online");
    } catch (const Exception &e) {
        qWarning() << "server ping failed to parse response" << e.what();
        return 0;
    }
}

ServerPingTask::ServerPingTask(QString domain, int port) : Task(true), m_domain(std::move(domain)), m_port(port) {}

ServerPingTask::~ServerPingTask()
{
    dropHelpers();
}

void ServerPingTask::executeTask()
{
    qDebug() << "Querying status of" << QStringLiteral("%1:%2").arg(m_domain).arg(m_port);

    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &ServerPingTask::timedOut);
    }
    m_timer->start(m_timeoutMs);

    auto *resolver = new McResolver(nullptr, m_domain, m_port);
    m_resolver = resolver;
    connect(resolver, &McResolver::succeeded, this, &ServerPingTask::resolved);
    connect(resolver, &McResolver::failed, this, [this](const QString &error) {
        m_timer->stop();
        emitFailed(error);
    });
    connect(resolver, &McResolver::finished, resolver, &QObject::deleteLater);
    resolver->ping();
}

void ServerPingTask::resolved(const QString &ip, int port)
{
    qDebug().nospace().noquote() << "Resolved address for " << m_domain << ": " << ip << ":" << port;
    auto *client = new McClient(nullptr, m_domain, ip, static_cast<quint16>(port));
    m_client = client;
    connect(client, &McClient::succeeded, this, [this](const QJsonObject &data) {
        m_timer->stop();
        m_outputOnlinePlayers = getOnlinePlayers(data);
        qDebug() << "Online players:" << m_outputOnlinePlayers;
        emitSucceeded();
    });
    connect(client, &McClient::failed, this, [this](const QString &error) {
        m_timer->stop();
        emitFailed(error);
    });
    connect(client, &McClient::finished, client, &QObject::deleteLater);
    client->getStatusData();
}

void ServerPingTask::timedOut()
{
    // A timeout that comes after the task has ended has nothing left to fail.
    if (!isRunning())
        return;
    // The helpers go with their connections, so a late answer cannot end the task again.
    dropHelpers();
    emitFailed(tr("The server did not answer within %1 seconds.").arg(m_timeoutMs / 1000.0));
}

// Cuts the connections to this task first, since deleteLater leaves the helpers alive until the
// event loop runs and they could still report. The guards are null for helpers already gone.
void ServerPingTask::dropHelpers()
{
    if (m_resolver) {
        m_resolver->disconnect(this);
        m_resolver->deleteLater();
    }
    if (m_client) {
        m_client->disconnect(this);
        m_client->deleteLater();
    }
}
