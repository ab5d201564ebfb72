/*
 * Follows a server address from typed text to the host and port a launch uses, covering parsing,
 * host name validation, the service record lookup and the log of resolved servers. The lookup step
 * is pointed at a name server living in the test process, so query and reply both pass through the
 * event loop that runs while the test waits for the task. The step writes its result into a shared
 * target, which is compared afterwards together with the task's log. A setup made by init()
 * supplies the instance for each test or data row.
 */
#include <QDnsLookup>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include "LaunchTestInstance.h"
#include "launch/LaunchTask.h"
#include "launch/LookupServerAddress.h"
#include "instances/MinecraftTarget.h"
#include "launch/PrintServers.h"

namespace {

// Answers DNS queries on 127.0.0.1:53 with one prepared reply: a service record, none, or
// "no such name".
class FakeDnsServer {
public:
    enum class Reply { Record, NoRecords, NoSuchName };

    bool listen() { return m_socket.bind(QHostAddress::LocalHost, 53); }

    // The reply settings are copied into the lambda, so the arguments need not outlive this call.
    // Each call adds another connection, so a second one would answer each query twice.
    void answer(Reply reply, const QByteArray &host = {}, quint16 port = 0)
    {
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [=, this] {
            // One readyRead may stand for several datagrams, so the queue is emptied each time.
            while (m_socket.hasPendingDatagrams()) {
                QHostAddress sender;
                quint16 senderPort = 0;
                QByteArray query(int(m_socket.pendingDatagramSize()), '\0');
                m_socket.readDatagram(query.data(), query.size(), &sender, &senderPort);
                queries << query;
                m_socket.writeDatagram(respond(query, reply, host, port), sender, senderPort);
            }
        });
    }

    QList<QByteArray> queries;

private:
    // DNS numbers are big-endian: 0x8183 goes out as the bytes 0x81, 0x83.
    static void put16(QByteArray &out, quint16 value)
    {
        out.append(char(value >> 8)).append(char(value & 0xff));
    }

    static QByteArray respond(const QByteArray &query, Reply reply, const QByteArray &host, quint16 port)
    {
        // The question ends after its name's zero byte and four bytes of type and class.
        const qsizetype nameEnd = query.indexOf('\0', 12);
        // The resolver matches a reply to its query by these two ID bytes.
        QByteArray out = query.left(2);
        put16(out, reply == Reply::NoSuchName ? 0x8183 : 0x8180);
        put16(out, 1);
        // NoRecords is a successful reply with an answer count of zero; NoSuchName also has no
        // answers but carries error code 3 in the flags above.
        put16(out, reply == Reply::Record ? 1 : 0);
        put16(out, 0);
        put16(out, 0);
        // Copies the question that follows the 12-byte header. For _minecraft._tcp.alpha.invalid
        // the zero byte is at 42, so 42 + 5 - 12 = 35 bytes are taken; whatever the query holds
        // after them is dropped, in line with the zero counts above.
        out += query.mid(12, nameEnd + 5 - 12);
        if (reply == Reply::Record) {
            // Each label is preceded by its length: beta.invalid becomes 4 beta 7 invalid 0, 14
            // bytes, giving a record data length of 6 + 14 = 20. Blanks are not checked, so "bad
            // host" can be sent as a label.
            QByteArray target;
            for (const QByteArray &label : host.split('.')) {
                target.append(char(label.size()));
                target += label;
            }
            target.append('\0');
            // A compression pointer to offset 12, where the question's name starts, stands in for
            // repeating that name.
            put16(out, 0xc00c);
            put16(out, 33);
            put16(out, 1);
            // The explicit length is needed because the literal starts with a zero byte and would
            // otherwise be read as empty.
            out += QByteArray("\0\0\0\x3c", 4);
            put16(out, quint16(6 + target.size()));
            put16(out, 0);
            put16(out, 5);
            put16(out, port);
            out += target;
        }
        return out;
    }

    QUdpSocket m_socket;
};

}  // namespace

class ServerAddressTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchTestSetup> m_setup;

private slots:
    void init() { m_setup = std::make_unique<LaunchTestSetup>(); }
    void cleanup() { m_setup.reset(); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::newRow("bare") << "alpha" << "alpha" << 25565;
        QTest::newRow("port") << "alpha:123" << "alpha" << 123;
        QTest::newRow("empty port") << "alpha:" << "alpha" << 25565;
        QTest::newRow("no number") << "alpha:abc" << "alpha" << 25565;
        // Cut to 16 bits, 65537 would become port 1; the row expects the default instead.
        QTest::newRow("too large, not wrapped") << "alpha:65537" << "alpha" << 25565;
        QTest::newRow("bracketed") << "[::1]:25566" << "::1" << 25566;
        QTest::newRow("bracketed, no port") << "[::1]" << "::1" << 25565;
        QTest::newRow("bracketed, space") << "[::1] :25566" << "::1" << 25566;
        QTest::newRow("bracketed, junk") << "[::1]x" << "::1" << 25565;
        // With several colons and no brackets the whole text is the address, and no part of it is
        // taken as a port.
        QTest::newRow("bare v6") << "fe80::1%en0" << "fe80::1%en0" << 25565;
        QTest::newRow("unclosed bracket") << "[::1" << "[::1" << 25565;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(int, port);
        const auto target = MinecraftTarget::parse(text, false);
        QCOMPARE(target.address, address);
        QCOMPARE(int(target.port), port);
        QVERIFY(target.world.isEmpty());

        // With the flag set, the same text is kept whole as a world name, even where it looks like
        // an address with a port, and the port stays 0.
        const auto world = MinecraftTarget::parse(text, true);
        QCOMPARE(world.world, text);
        QVERIFY(world.address.isEmpty());
        QCOMPARE(int(world.port), 0);
    }

    void validHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name") << "play.example.invalid" << true;
        QTest::newRow("v4") << "127.0.0.1" << true;
        QTest::newRow("v6") << "::1" << true;
        QTest::newRow("empty") << "" << false;
        // The part before the line break would pass alone, so this row shows that the whole text
        // is judged.
        QTest::newRow("line break") << "a.invalid\nserverAddress evil" << false;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("empty label") << "a..b" << false;
        QTest::newRow("leading hyphen") << "-a.b" << false;
        QTest::newRow("too long") << QString(300, QLatin1Char('a')) << false;
    }
    void validHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, valid);
        QCOMPARE(MinecraftTarget::isValidHost(host), valid);
    }

    void serviceLookup_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("record") << int(FakeDnsServer::Reply::Record) << QByteArray("beta.invalid") << "beta.invalid" << 123
                                << int(MessageLevel::Launcher)
                                << "Resolved server address _minecraft._tcp.alpha.invalid to beta.invalid with port 123\n";
        // The system resolver reports an empty answer as an error of its own.
        QTest::newRow("no records") << int(FakeDnsServer::Reply::NoRecords) << QByteArray() << "alpha.invalid" << 25565
                                    << int(MessageLevel::Launcher) << "";
        QTest::newRow("record naming no valid host")
            << int(FakeDnsServer::Reply::Record) << QByteArray("bad host.invalid") << "alpha.invalid" << 25565
            << int(MessageLevel::Warning) << "";
        QTest::newRow("no such name") << int(FakeDnsServer::Reply::NoSuchName) << QByteArray() << "alpha.invalid" << 25565
                                      << int(MessageLevel::Launcher) << "";
    }
    void serviceLookup()
    {
        QFETCH(int, reply);
        QFETCH(QByteArray, host);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(int, level);
        QFETCH(QString, line);
        FakeDnsServer dns;
        if (!dns.listen())
            QSKIP("port 53 of 127.0.0.1 is not free for the fake name server");
        dns.answer(FakeDnsServer::Reply(reply), host, 123);

        // The step gets this object as its output, so the values parsed here, alpha.invalid and
        // 25565, are what remains when the lookup yields nothing usable.
        auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(QStringLiteral("alpha.invalid"), false));
        auto task = LaunchTask::create(m_setup->instance.get());
        auto step = makeShared<LookupServerAddress>(task.get());
        step->setLookupAddress(target->address);
        step->setOutputAddressPtr(target);
        // The lookup object is a child of the step, and its name server has to be set before the
        // task starts the query.
        step->findChild<QDnsLookup *>()->setNameserver(QHostAddress::LocalHost);
        task->appendStep(step);
        QSignalSpy finished(task.get(), &Task::finished);
        task->start();
        // wait() counts only signals emitted while it runs, so the task must still be running when
        // start() returns. Its event loop also lets the fake server answer.
        QVERIFY(finished.wait(60000));
        // Holds for the failing replies too: a lookup without a result does not fail the launch.
        QVERIFY(task->wasSuccessful());
        QCOMPARE(target->address, address);
        QCOMPARE(int(target->port), port);
        // Shows that the query reached the fake server; otherwise the rows expecting an unchanged
        // address could pass on some unrelated lookup error.
        QVERIFY(!dns.queries.isEmpty());
        auto model = task->getLogModel();
        QCOMPARE(logLevels(*model), QList<int>{level});
        // An empty line means the exact text is not fixed: at Launcher level only the start is
        // compared, as the resolver's error text follows it, and at Warning level only the level
        // counts.
        if (!line.isEmpty())
            QCOMPARE(logRows(*model).first(), line);
        else if (level == int(MessageLevel::Launcher))
            QVERIFY(logRows(*model).first().startsWith(
                QStringLiteral("Failed to resolve server address (this is NOT an error!) _minecraft._tcp.alpha.invalid: ")));
    }

    void printServersKeepsListOrder()
    {
        auto task = LaunchTask::create(m_setup->instance.get());
        // The repeated localhost must be printed once, at its first position, so three entries
        // give two log rows.
        task->appendStep(makeShared<PrintServers>(task.get(), QStringList{"localhost", "127.0.0.1", "localhost"}));
        QSignalSpy finished(task.get(), &Task::finished);
        task->start();
        QVERIFY(finished.wait(60000));
        QVERIFY(task->wasSuccessful());
        const QStringList log = logRows(*task->getLogModel());
        QCOMPARE(log.size(), 2);
        // What localhost resolves to depends on the machine, so only the beginning is compared,
        // while a literal address resolves to itself.
        QVERIFY(log.at(0).startsWith(QStringLiteral("localhost resolves to:\n  ")));
        QCOMPARE(log.at(1), QStringLiteral("127.0.0.1 resolves to:\n  127.0.0.1\n"));
    }
};

QTEST_GUILESS_MAIN(ServerAddressTest)
#include "tst_ServerAddress.moc"
