// The link helper: connects to the launcher's local socket given with -s, reads the links to
// make, makes each one (hard links with -H true) and answers with one outcome per link.
#include <QCoreApplication>
#include <QDataStream>
#include <QLocalSocket>
#include <QStringList>
#include <QtEndian>

#include <cstdio>
#include <optional>

#include "core/FileSystem.h"
#include "core/FolderLink.h"
#include "core/LocalPeer.h"

namespace {

constexpr int readTimeoutMs = 30000;
// A path is at most a few thousand characters; anything longer is not a path of ours.
constexpr quint32 maxStringBytes = 1024 * 1024;
constexpr quint32 maxLinks = 1000000;

std::optional<QByteArray> readExactly(QLocalSocket &socket, qint64 count)
{
    QByteArray data;
    while (data.size() < count) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(readTimeoutMs))
            return std::nullopt;
        data += socket.read(count - data.size());
    }
    return data;
}

std::optional<quint32> readNumber(QLocalSocket &socket)
{
    const auto bytes = readExactly(socket, 4);
    if (!bytes)
        return std::nullopt;
    return qFromBigEndian<quint32>(bytes->constData());
}

// QDataStream's QString layout, with the declared length checked before anything is read.
std::optional<QString> readString(QLocalSocket &socket)
{
    const auto length = readNumber(socket);
    if (!length)
        return std::nullopt;
    if (*length == 0xFFFFFFFFu)
        return QString();
    if (*length > maxStringBytes || *length % 2 != 0)
        return std::nullopt;
    const auto bytes = readExactly(socket, *length);
    if (!bytes)
        return std::nullopt;
    QString text(qsizetype(*length / 2), Qt::Uninitialized);
    qFromBigEndian<char16_t>(bytes->constData(), *length / 2, text.data());
    return text;
}

int fail(const char *why)
{
    std::fprintf(stderr, "link helper: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype serverAt = args.indexOf("-s");
    const qsizetype hardAt = args.indexOf("-H");
    if (serverAt < 0 || serverAt + 1 >= args.size())
        return fail("usage: -s <server> -H <true|false>");
    const QString server = args.at(serverAt + 1);
    const bool useHardLinks = hardAt >= 0 && args.value(hardAt + 1) == "true";

    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(readTimeoutMs))
        return fail("cannot connect to the launcher");
    if (!LocalPeer::peerIsThisUser(socket))
        return fail("the socket belongs to another user");

    // The block size counts characters, not bytes; the strings carry their own lengths.
    if (!readNumber(socket))
        return fail("no request");
    const auto count = readNumber(socket);
    if (!count || *count > maxLinks)
        return fail("bad link count");

    QList<FS::LinkOutcome> outcomes;
    for (quint32 i = 0; i < *count; ++i) {
        const auto src = readString(socket);
        const auto dst = readString(socket);
        if (!src || !dst)
            return fail("truncated request");
        FS::LinkOutcome outcome{*src, *dst, {}, 0};
        std::error_code error;
        FS::ensureFilePathExists(*dst);
        if (!FS::makeLink({*src, *dst}, useHardLinks, error)) {
            outcome.errorMessage = QString::fromStdString(error.message());
            outcome.errorCode = error.value();
        }
        outcomes.append(outcome);
    }

    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << quint32(outcomes.size());
    for (const FS::LinkOutcome &outcome : std::as_const(outcomes))
        out << outcome.src << outcome.dst << outcome.errorMessage << qint32(outcome.errorCode);
    QByteArray reply;
    QDataStream header(&reply, QIODevice::WriteOnly);
    header << quint32(body.size());
    reply += body;

    socket.write(reply);
    if (!socket.waitForBytesWritten(readTimeoutMs) && socket.bytesToWrite() > 0)
        return fail("could not answer");
    socket.waitForDisconnected(readTimeoutMs);
    return 0;
}
