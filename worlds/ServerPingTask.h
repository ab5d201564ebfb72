#pragma once

#include "core/Task.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

class McClient;
class McResolver;
class QTimer;

// "players"."online" of a status reply; 0 (with a warning) when the reply has no such number.
int getOnlinePlayers(const QJsonObject &data);

// Resolves one server, asks it for its status and keeps the number of players online.
class ServerPingTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerPingTask)

public:
    // A server that accepts the connection and never answers must not keep its row pending
    // for ever.
    static constexpr int defaultTimeoutMs = 10000;

    ServerPingTask(QString domain, int port);
    ~ServerPingTask() override;

    // -1 until a ping succeeded.
    int onlinePlayers() const { return m_outputOnlinePlayers; }

    // Applies to pings started afterwards.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

protected:
    void executeTask() override;

private:
    void resolved(const QString &ip, int port);
    void timedOut();
    void dropHelpers();

    QString m_domain;
    int m_port;
    int m_outputOnlinePlayers = -1;
    int m_timeoutMs = defaultTimeoutMs;
    QTimer *m_timer = nullptr;
    // Both delete themselves after finishing; the guards tell whether they still exist.
    QPointer<McResolver> m_resolver;
    QPointer<McClient> m_client;
};
