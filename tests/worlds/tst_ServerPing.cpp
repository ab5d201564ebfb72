/*
 * Checks the Minecraft status ping from its byte encoding up to the finished task. The first test
 * calls the static encoders and decoders of McClient directly. The others run a ServerPingTask
 * against a fake server on the local machine that replies with prepared pieces, then look at the
 * outcome, the player count and the bytes the server received. The pieces must be set before the
 * task starts, and the results come in through the event loop, so the tests wait on signals.
 */
#include "FakeStatusServer.h"

#include "core/Exception.h"
#include "worlds/McClient.h"
#include "worlds/ServerPingTask.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray statusJson = R"({"version":{"name":"1.20.1","protocol":763},"players":{"max":20,"online":5},"description":"x"})";

}  // namespace

class ServerPingTest : public QObject {
    Q_OBJECT

private slots:
    void encodesWireValues()
    {
        QByteArray data;
        // A VarInt carries seven bits per byte, lowest first, and the top bit says that more
        // follow. 640 is 5 * 128 + 0, so the bytes are 80 and 05; 138 is 1 * 128 + 10, which gives
        // 8a and 01.
        McClient::writeVarInt(data, 640);
        QCOMPARE(data.toHex(' '), QByteArray("80 05"));
        data.clear();
        McClient::writeString(data, QString(130, u'a'));
        QCOMPARE(data.left(2).toHex(' '), QByteArray("82 01"));
        // 130 letters plus a length prefix of two bytes, since 130 no longer fits into seven bits.
        QCOMPARE(data.size(), 132);
        data.clear();
        McClient::writeString(data, QStringLiteral("хост"));
        // The prefix counts UTF-8 bytes, not characters: four Cyrillic letters take two bytes
        // each, which makes 8.
        QCOMPARE(data.left(1).toHex(), QByteArray("08"));
        data.clear();
        McClient::writeVarInt(data, 138);
        QCOMPARE(data.toHex(' '), QByteArray("8a 01"));

        QByteArray input = QByteArray::fromHex("ff ff ff ff 07 2a");
        // Reading removes the bytes it used from the front of the array, so the second call starts
        // at 2a and gets 42.
        QCOMPARE(McClient::readVarInt(input), 2147483647);
        QCOMPARE(McClient::readVarInt(input), 42);
        // Five bytes that all announce a further one exceed what a 32-bit number can need, so the
        // reader must stop there with an exception.
        QByteArray tooBig = QByteArray::fromHex("ff ff ff ff ff");
        QVERIFY_THROWS_EXCEPTION(Exception, McClient::readVarInt(tooBig));
        QByteArray empty;
        QVERIFY_THROWS_EXCEPTION(Exception, McClient::readByte(empty));
    }

    void handlesReplies_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("online");
        QTest::addColumn<QString>("reason");  // a prefix of the failure reason

        const QByteArray whole = reply(statusJson);
        QTest::newRow("whole reply") << QList<QByteArray>{whole} << true << 5 << QString();
        QTest::newRow("in pieces, first below five bytes")
            << QList<QByteArray>{whole.left(3), whole.mid(3, 40), whole.mid(43)} << true << 5 << QString();
        // Bytes after the JSON don't spoil a reply, whether the packet length counts them, as
        // here, or not, as in the next row.
        QTest::newRow("garbage inside the length") << QList<QByteArray>{reply(statusJson, 0, "\x01trailing")} << true << 5 << QString();
        QTest::newRow("bytes beyond the length") << QList<QByteArray>{whole + "extra"} << true << 5 << QString();
        // A valid status without a usable number counts as a success with 0 players. A failed ping
        // leaves -1, so the two can be told apart.
        QTest::newRow("no players") << QList<QByteArray>{reply(R"({"description":"x"})")} << true << 0 << QString();
        QTest::newRow("online not a number") << QList<QByteArray>{reply(R"({"players":{"online":"many"}})")} << true << 0 << QString();
        QTest::newRow("packet id 1") << QList<QByteArray>{reply(statusJson, 1)} << false << -1
                                     << QString("Packet ID doesn't match expected value (0x00 vs 0x1)");
        QTest::newRow("packet id 26") << QList<QByteArray>{reply(statusJson, 26)} << false << -1
                                      << QString("Packet ID doesn't match expected value (0x00 vs 0x1a)");
        // JSON that is no object is no status at all, not a server with nobody on it.
        QTest::newRow("JSON array") << QList<QByteArray>{reply(R"([{"players":{"online":5}}])")} << false << -1
                                    << QString("The server's status reply is not a JSON object.");
        QTest::newRow("JSON number") << QList<QByteArray>{reply("12345")} << false << -1 << QString();
        QTest::newRow("garbled JSON") << QList<QByteArray>{reply("{\"players\": [}")} << false << -1 << QString("");
        QTest::newRow("length VarInt too big") << QList<QByteArray>{QByteArray::fromHex("ffffffffff00")} << false << -1
                                               << QString("VarInt is too big");
        // Length 4, packet id 0, then three bytes that each promise another one: the packet ends
        // in the middle of the JSON length.
        QTest::newRow("ends before the JSON length") << QList<QByteArray>{QByteArray::fromHex("0400808080")} << false << -1
                                                     << QString("No more bytes to read");
        // Only 64 bytes follow the announced 16 MiB, so the refusal has to come from the length
        // alone, without waiting for the rest.
        QTest::newRow("announces 16 MiB") << QList<QByteArray>{varInt(16 * 1024 * 1024) + QByteArray(64, '\0')} << false << -1
                                          << QString("Reply too large");
        QTest::newRow("silent server") << QList<QByteArray>{} << false << -1 << QString("The server did not answer");
        // Length 3, id 0, a string length of 1 and one byte of text. The packet is complete, but
        // with four bytes in all it ends just like silence.
        QTest::newRow("complete reply under five bytes") << QList<QByteArray>{QByteArray::fromHex("03000100")} << false << -1
                                                         << QString("The server did not answer");
    }
    void handlesReplies()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, success);
        QFETCH(int, online);
        QFETCH(QString, reason);

        FakeStatusServer server;
        server.replyPieces = pieces;
        QVERIFY(server.port() != 0);

        ServerPingTask task("127.0.0.1", server.port());
        // Far shorter than the 20000 the test waits below, so a silent server ends in the task's
        // own timeout and not in a failed wait.
        task.setTimeout(1500);
        QSignalSpy finished(&task, &Task::finished);
        QSignalSpy failed(&task, &Task::failed);
        task.start();
        // Waits for finished because it comes after success and failure alike; the checks below
        // then tell the two apart.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);

        QCOMPARE(task.wasSuccessful(), success);
        QCOMPARE(task.onlinePlayers(), online);
        if (!success) {
            QCOMPARE(failed.count(), 1);
            const QString actual = failed.first().first().toString();
            QVERIFY2(actual.startsWith(reason), qPrintable(actual));
            QVERIFY(!actual.isEmpty());
        }

        // Handshake (id 0, protocol 640, the host as entered, the port, next state 1), then the
        // status request.
        QByteArray handshake = QByteArray::fromHex("10 00 80 05 09") + "127.0.0.1";
        // The port goes out with its high byte first: 25565 would be 63 dd. The leading 10 (16) is
        // the packet length: 1 for the id, 2 for the protocol, 10 for the host with its prefix, 2
        // for the port and 1 for the state.
        handshake.append(char(server.port() >> 8)).append(char(server.port() & 0xFF)).append('\x01');
        // Checked for failing rows too, as the request is sent before any reply can be judged.
        QCOMPARE(server.received.toHex(' '), (handshake + QByteArray::fromHex("01 00")).toHex(' '));
    }

    void refusedConnection()
    {
        quint16 port;
        {
            FakeStatusServer server;
            // Borrows a port that was just free and closes it again, so that nothing is listening
            // there when the task connects.
            port = server.port();
            server.close();
        }
        ServerPingTask task("127.0.0.1", port);
        QSignalSpy failed(&task, &Task::failed);
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QVERIFY2(failed.first().first().toString().startsWith("Socket disconnected: "), qPrintable(failed.first().first().toString()));
        QCOMPARE(task.onlinePlayers(), -1);
    }

    void resultsOutliveTheirTask()
    {
        // A task destroyed while its ping is under way takes its helpers down with it.
        FakeStatusServer server;
        auto *task = new ServerPingTask("127.0.0.1", server.port());
        task->start();
        // The task must be deleted in the middle of its ping, so the test first waits until the
        // request has reached the server.
        QTRY_VERIFY_WITH_TIMEOUT(!server.received.isEmpty(), 20000);
        delete task;
        // Let the queued calls run once; nothing is waited for.
        QCoreApplication::processEvents();
        // Deferred deletions are not carried out by processEvents, so they are sent explicitly.
        // There is nothing to compare here: a late call into the deleted task would show up as a
        // crash.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_GUILESS_MAIN(ServerPingTest)
#include "tst_ServerPing.moc"
