#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "ApplicationId.h"

class QLocalServer;
class QLocalSocket;
class LockedFile;

// Keeps one copy of the launcher per identifier: the copy that holds the lock file listens on
// a local socket, a later copy hands it one message and ends. Socket and lock live in the
// user's runtime folder, which only the user can enter, and the peer's user is checked on both
// ends. Messages are opaque bytes, answered with "ack".
class LocalPeer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalPeer)
public:
    // Messages declared longer than this are refused; commands are small JSON documents.
    static constexpr quint32 maxMessageSize = 1024 * 1024;

    LocalPeer(QObject *parent, const ApplicationId &appId);
    ~LocalPeer() override;

    // True only when another process holds the lock; otherwise this process serves.
    bool isClient();
    // As isClient(), but this process, holding the lock, listens only once serve() is called: a
    // copy started meanwhile finds no socket at its first try, and sendMessage tries again.
    bool isClientServingLater();
    // Listens on the socket, once isClientServingLater() took the lock; again, nothing more.
    void serve();
    // Blocks for up to about twice `timeout` ms; true once the running copy answered "ack".
    bool sendMessage(const QByteArray &message, int timeout);
    ApplicationId applicationId() const { return m_id; }

    // Where the socket and the lock file are made: the user's runtime folder.
    static QString runtimeFolder();
    // Whether the other end of a connected local socket runs as this process's user.
    static bool peerIsThisUser(const QLocalSocket &socket);

signals:
    void messageReceived(const QByteArray &message);

public slots:
    void receiveConnection();

private:
    ApplicationId m_id;
    QString m_socketName;
    std::unique_ptr<QLocalServer> m_server;
    std::unique_ptr<LockedFile> m_lockFile;
    bool m_serving = false;
    bool m_listening = false;
};
