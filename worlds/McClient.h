#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpSocket>

// Asks one game server for its status over the game's own protocol: handshake, status request,
// and the single reply packet whose JSON document it hands out. One-shot: emits succeeded or
// failed, then finished; the owner deletes it after finished.
class McClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(McClient)

public:
    // Status replies carry a description, the player sample and an icon; a real one fits well
    // within the protocol's largest packet, and anything announced beyond it is refused rather
    // than buffered.
    static constexpr int maxReplyLength = 2097151;

    McClient(QObject *parent, QString domain, QString ip, quint16 port);

    void getStatusData();

    // The wire encodings, exposed for tests.
    static void writeVarInt(QByteArray &data, int value);
    static void writeString(QByteArray &data, const QString &value);
    static void writeUInt16(QByteArray &data, quint16 value);
    // Throw Exception: "No more bytes to read", "VarInt is too big".
    static char readByte(QByteArray &data);
    static int readVarInt(QByteArray &data);
    // The JSON object of a status reply packet (after its length). Throws Exception when the
    // packet is not one or its JSON is broken or no object.
    static QJsonObject parseStatusReply(QByteArray packet);

signals:
    void succeeded(QJsonObject data);
    void failed(QString error);
    void finished();

private slots:
    void readRawResponse();

private:
    enum class ReadState { WaitingForLength, WaitingForBody, Done };

    void sendRequest();
    void writePacketToSocket(QByteArray &data);
    void parseResponse();
    void emitSucceed(const QJsonObject &data);
    void emitFail(const QString &error);

    QString m_domain;
    QString m_ip;
    quint16 m_port;
    QTcpSocket m_socket;
    ReadState m_responseReadState = ReadState::WaitingForLength;
    int m_wantedRespLength = 0;
    QByteArray m_resp;
};
