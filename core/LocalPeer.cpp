/*
 * Decides by a lock file whether this process is the first copy, and passes one message from a
 * later copy to the first over a local socket. isClientServingLater() tries the lock and sets
 * m_serving, serve() opens the socket after that, and isClient() does both in turn. sendMessage()
 * connects, writes a length and the bytes and waits for the answer; receiveConnection() reads them
 * on the other side, answers and emits messageReceived(). Both ends compare the peer's user id
 * with their own before exchanging data.
 */
#include "LocalPeer.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <optional>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "LockedFile.h"

namespace {

// Asks the system, not the peer, who is at the other end: through SO_PEERCRED where it is defined,
// otherwise through getpeereid().
std::optional<uid_t> peerUser(qintptr descriptor)
{
#if defined(SO_PEERCRED)
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(descriptor), &uid, &gid) != 0)
        return std::nullopt;
    return uid;
#endif
}

}  // namespace

bool LocalPeer::peerIsThisUser(const QLocalSocket &socket)
{
    const auto uid = peerUser(socket.socketDescriptor());
    // A failed lookup counts as a different user.
    return uid && *uid == ::getuid();
}

QString LocalPeer::runtimeFolder()
{
    // Qt makes sure the folder belongs to the user and is closed to everybody else.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir().mkpath(runtime))
        return runtime;
    // Never the shared temporary folder: another local user could take the lock or the socket
    // name there first. A folder of the user's own cache, closed to everybody else, stands in.
    const QString fallback = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).absoluteFilePath(QStringLiteral("runtime"));
    // Each step runs only if the one before succeeded, so permissions are changed only on a folder
    // this user owns.
    const bool usable = QDir().mkpath(fallback) && QFileInfo(fallback).ownerId() == ::getuid() &&
                        QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (usable)
        qWarning() << "No runtime folder for the single-instance lock; using" << fallback;
    else
        qWarning() << "No private folder for the single-instance lock; the lock in" << fallback << "may not work";
    return fallback;
}

LocalPeer::LocalPeer(QObject *parent, const ApplicationId &appId)
    : QObject(parent), m_id(appId), m_server(std::make_unique<QLocalServer>())
{
    const QString folder = QDir(runtimeFolder()).absolutePath();
    m_socketName = folder + u'/' + m_id.toString();
    m_lockFile = std::make_unique<LockedFile>(m_socketName + "-lockfile");
    m_lockFile->open(QIODevice::ReadWrite);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
}

LocalPeer::~LocalPeer()
{
    m_lockFile.reset();
    m_server.reset();
}

bool LocalPeer::isClient()
{
    if (isClientServingLater())
        return true;
    serve();
    return false;
}

bool LocalPeer::isClientServingLater()
{
    // Once m_serving is set the answer stays false, even when this process had to start without
    // the lock.
    if (m_lockFile->isLocked() || m_serving)
        return false;

    if (!m_lockFile->lock(LockedFile::WriteLocked, false)) {
        if (m_lockFile->heldElsewhere())
            return true;
        // Nobody else holds it: a lock file that cannot be locked must not keep the program
        // from starting.
        qWarning() << "Could not lock" << m_lockFile->fileName() << "- running without the single-instance lock";
    }

    m_serving = true;
    return false;
}

void LocalPeer::serve()
{
    if (!m_serving || m_listening)
        return;
    // Set before listening, so a second call cannot connect the signal twice, even after a failed
    // listen().
    m_listening = true;
    bool listening = m_server->listen(m_socketName);
    if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // A copy that crashed can leave its socket file behind, which blocks the name. No other
        // holder of the lock was found before this point, so the leftover is removed and listening
        // is tried once more.
        QLocalServer::removeServer(m_socketName);
        listening = m_server->listen(m_socketName);
    }
    if (!listening)
        qWarning("QtSingleCoreApplication: listen on local socket failed, %s", qPrintable(m_server->errorString()));
    connect(m_server.get(), &QLocalServer::newConnection, this, &LocalPeer::receiveConnection);
}

bool LocalPeer::sendMessage(const QByteArray &message, int timeout)
{
    // This has a side effect: if no other process holds the lock, the call takes it, starts
    // serving and returns false without sending.
    if (!isClient())
        return false;

    QLocalSocket socket;
    bool connected = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        socket.connectToServer(m_socketName);
        // A timeout of 5000 allows 2500 ms for each of the two tries, with a pause of 250 ms
        // between them for a copy that holds the lock but does not listen yet.
        connected = socket.waitForConnected(timeout / 2);
        if (connected || attempt == 1)
            break;
        QThread::msleep(250);
    }
    if (!connected)
        return false;
    if (!peerIsThisUser(socket)) {
        qWarning() << "The single-instance socket" << m_socketName << "belongs to another user";
        return false;
    }

    QDataStream stream(&socket);
    // writeBytes() puts a 32-bit length before the data, so 3 bytes travel as 7;
    // receiveConnection() reads that length first.
    stream.writeBytes(message.constData(), uint(message.size()));
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(timeout))
        return false;
    if (!socket.waitForReadyRead(timeout))
        return false;
    return socket.read(3) == "ack";
}

void LocalPeer::receiveConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    // The server is the socket's parent and would keep it until its own end; owning it here frees
    // it on every return.
    std::unique_ptr<QLocalSocket> owner(socket);
    if (!peerIsThisUser(*socket)) {
        qWarning() << "Refused a single-instance message from another user";
        return;
    }

    // A connection that closes or stays silent before its length arrived is dropped.
    while (socket->bytesAvailable() < qint64(sizeof(quint32))) {
        if (!socket->waitForReadyRead(30000))
            return;
    }
    QDataStream stream(socket);
    quint32 remaining = 0;
    stream >> remaining;
    // The length is the sender's claim, so it is checked before a buffer of that size is
    // allocated.
    if (remaining > maxMessageSize) {
        qWarning() << "Refused a single-instance message of" << remaining << "bytes";
        return;
    }

    QByteArray message(qsizetype(remaining), Qt::Uninitialized);
    char *cursor = message.data();
    while (remaining > 0) {
        // A read may return less than asked. If 10 bytes were announced and 4 arrive, the cursor
        // moves by 4 and 6 remain; after 2 seconds of silence the loop ends and the resize below
        // cuts the buffer to those 4, dropping its unfilled tail.
        const qint64 got = socket->read(cursor, remaining);
        if (got < 0) {
            qWarning("QtLocalPeer: Message reception failed %s", socket->errorString().toLatin1().constData());
            return;
        }
        cursor += got;
        remaining -= quint32(got);
        if (remaining == 0 || !socket->waitForReadyRead(2000))
            break;
    }
    // a sender that stopped early: only what arrived is handed on
    message.resize(message.size() - qsizetype(remaining));

    socket->write("ack", 3);
    socket->waitForBytesWritten(1000);
    socket->waitForDisconnected(1000);
    // The sender has its answer and the socket is gone before the signal is emitted, so a slow
    // receiver does not keep the other process waiting.
    owner.reset();
    emit messageReceived(message);
}
