#pragma once

// A game server on 127.0.0.1 for the status ping tests.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "worlds/McClient.h"

// A game server that answers status requests on 127.0.0.1 with whatever the test scripted:
// a reply sent in pieces, or nothing at all.
class FakeStatusServer : public QObject {
public:
    QList<QByteArray> replyPieces;  // empty: never answer
    QByteArray received;

    FakeStatusServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    received.append(socket->readAll());
                    // The status request (length 1, id 0) ends what the client sends.
                    if (!m_answered && received.endsWith(QByteArray::fromHex("0100"))) {
                        m_answered = true;
                        sendPiece(socket, 0);
                    }
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }

private:
    void sendPiece(QTcpSocket *socket, int index)
    {
        if (index >= replyPieces.size())
            return;
        socket->write(replyPieces.at(index));
        socket->flush();
        // Let the piece travel on its own before the next one follows.
        QTimer::singleShot(50, socket, [this, socket, index] { sendPiece(socket, index + 1); });
    }

    QTcpServer m_server;
    bool m_answered = false;
};

inline QByteArray varInt(int value)
{
    QByteArray data;
    McClient::writeVarInt(data, value);
    return data;
}

// A framed status reply: length, packet id, JSON length, JSON text and optional extra bytes
// inside the announced length.
inline QByteArray reply(const QByteArray &json, int packetId = 0, const QByteArray &inside = {})
{
    const QByteArray body = varInt(packetId) + varInt(int(json.size())) + json + inside;
    return varInt(int(body.size())) + body;
}
