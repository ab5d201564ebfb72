/*
 * Sends the handshake and status request once the socket connects, then gathers incoming bytes
 * until the announced packet length has arrived. A packet is a VarInt length followed by its
 * content; the static helpers build these pieces or consume them from the front of a byte array.
 * Parse errors travel as exceptions up to readRawResponse, which turns them into failed.
 */
#include "McClient.h"

#include "core/Exception.h"
#include "core/Json.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
constexpr int protocolVersion = 640;
constexpr int statusState = 1;
}  // namespace

McClient::McClient(QObject *parent, QString domain, QString ip, quint16 port)
    : QObject(parent), m_domain(std::move(domain)), m_ip(std::move(ip)), m_port(port)
{}

void McClient::getStatusData()
{
    qDebug() << "Connecting to socket..";

    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        qDebug() << "Connected to socket successfully";
        sendRequest();
        connect(&m_socket, &QTcpSocket::readyRead, this, &McClient::readRawResponse);
    });
    // Covers a connection that cannot be made as well as one that breaks later.
    connect(&m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) { emitFail("Socket disconnected: " + m_socket.errorString()); });

    m_socket.connectToHost(m_ip, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

// Writes two packets back to back: the handshake, which ends with the state wanted next, and the
// status request, which is just its packet ID. The handshake carries the domain, although the
// socket connects to the resolved address.
void McClient::sendRequest()
{
    QByteArray data;
    writeVarInt(data, 0x00);
    writeVarInt(data, protocolVersion);
    writeString(data, m_domain);
    writeUInt16(data, m_port);
    writeVarInt(data, statusState);
    writePacketToSocket(data);

    writeVarInt(data, 0x00);
    writePacketToSocket(data);
}

// Runs for each chunk the socket delivers and resumes from the saved state. The early returns
// leave that state alone to wait for more bytes; once a packet was parsed or refused, Done makes
// later chunks ignored.
void McClient::readRawResponse()
{
    if (m_responseReadState == ReadState::Done)
        return;

    m_resp.append(m_socket.readAll());
    try {
        if (m_responseReadState == ReadState::WaitingForLength) {
            // A VarInt takes up to five bytes, so with five here the length cannot break off
            // midway. Even the smallest object reply has five: length, packet ID, text length and
            // "{}".
            if (m_resp.size() < 5)
                return;
            m_wantedRespLength = readVarInt(m_resp);
            m_responseReadState = ReadState::WaitingForBody;
            if (m_wantedRespLength > maxReplyLength)
                throw Exception(QStringLiteral("Reply too large (%1 bytes announced, at most %2 accepted)")
                                    .arg(m_wantedRespLength)
                                    .arg(maxReplyLength));
        }
        if (m_resp.size() < m_wantedRespLength)
            return;
        if (m_resp.size() > m_wantedRespLength) {
            qDebug().nospace() << "Warning: Packet length doesn't match actual packet size (" << m_wantedRespLength
                               << " expected vs " << m_resp.size() << " received)";
        }
        parseResponse();
    } catch (const Exception &e) {
        emitFail(e.cause());
    }
    m_responseReadState = ReadState::Done;
}

void McClient::parseResponse()
{
    qDebug() << "Received response successfully";
    emitSucceed(parseStatusReply(m_resp));
}

QJsonObject McClient::parseStatusReply(QByteArray packet)
{
    const int packetId = readVarInt(packet);
    if (packetId != 0x00)
        throw Exception(QStringLiteral("Packet ID doesn't match expected value (0x00 vs 0x%1)").arg(packetId, 0, 16));

    readVarInt(packet);  // the JSON text's length; the rest of the packet is the text

    QJsonParseError error;
    const QJsonDocument document = Json::parseUntilGarbage(packet, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "Failed to parse JSON:" << error.errorString();
        throw Exception(error.errorString());
    }
    // An array or a bare value is no status, not a server without players.
    if (!document.isObject())
        throw Exception(QStringLiteral("The server's status reply is not a JSON object."));
    return document.object();
}

// Seven bits go into each byte, lowest first, and the top bit says that more follow: 640 becomes
// 0x80 0x05. The unsigned copy makes the shift fill with zeros, so -1 ends after five bytes.
void McClient::writeVarInt(QByteArray &data, int value)
{
    auto bits = static_cast<quint32>(value);
    do {
        char byte = static_cast<char>(bits & 0x7F);
        bits >>= 7;
        if (bits != 0)
            byte = static_cast<char>(byte | 0x80);
        data.append(byte);
    } while (bits != 0);
}

void McClient::writeString(QByteArray &data, const QString &value)
{
    // The prefix counts UTF-8 bytes, not characters, so the text is converted first.
    const QByteArray utf8 = value.toUtf8();
    writeVarInt(data, static_cast<int>(utf8.size()));
    data.append(utf8);
}

// High byte first: 25565 (0x63DD) is written as 0x63 0xDD.
void McClient::writeUInt16(QByteArray &data, quint16 value)
{
    data.append(static_cast<char>(value >> 8));
    data.append(static_cast<char>(value & 0xFF));
}

void McClient::writePacketToSocket(QByteArray &data)
{
    QByteArray packet;
    writeVarInt(packet, static_cast<int>(data.size()));
    packet.append(data);
    m_socket.write(packet);
    m_socket.flush();
    data.clear();
}

char McClient::readByte(QByteArray &data)
{
    if (data.isEmpty())
        throw Exception(QStringLiteral("No more bytes to read"));
    const char byte = data.at(0);
    data.remove(0, 1);
    return byte;
}

// Undoes writeVarInt: 0x80 0x05 gives 0 + (5 << 7) = 640. A fifth byte that still announces
// another is refused.
int McClient::readVarInt(QByteArray &data)
{
    quint32 result = 0;
    for (int i = 0; i < 5; ++i) {
        const auto byte = static_cast<quint8>(readByte(data));
        result |= quint32(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0)
            return static_cast<int>(result);
    }
    throw Exception(QStringLiteral("VarInt is too big"));
}

void McClient::emitSucceed(const QJsonObject &data)
{
    emit succeeded(data);
    emit finished();
}

void McClient::emitFail(const QString &error)
{
    qDebug() << "Minecraft server ping for status error:" << error;
    emit failed(error);
    emit finished();
}
