/*
 * Tests a single-instance channel and the file lock beneath it, using real second processes. The
 * program starts itself again with a role argument; the child reports progress as a line on
 * standard output and its result as an exit code. Whoever holds the lock named after an id is the
 * running copy and listens on a socket of that name, and others are clients. A peer therefore has
 * to settle its role before messages can flow. Lock files and sockets live in one runtime folder
 * shared by the tests.
 */
#include <QCoreApplication>
#include <QDataStream>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/ScopedRuntimeFolder.h"

#include "core/ApplicationId.h"
#include "core/LocalPeer.h"
#include "core/LockedFile.h"

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

// The test runs itself as a second process for whatever needs another process: holding a lock
// or sending a message to the running copy.
namespace {

// Each failure has its own exit code, so a failed comparison in the parent shows the step: 2 no
// lock, 3 not a client, 5 message file not readable, 4 not delivered, 1 unknown role.
int childMain(const QStringList &args)
{
    if (args.value(1) == "--hold-lock") {
        LockedFile file(args.value(2));
        if (!file.open(QIODevice::ReadWrite) || !file.lock(args.value(3) == "read" ? LockedFile::ReadLocked : LockedFile::WriteLocked, false))
            return 2;
        std::printf("locked\n");
        // Output to a pipe is buffered in blocks, so without the flush the parent would not see
        // the line while the child waits.
        std::fflush(stdout);
        // Reading from standard input keeps the process, and with it the lock, alive until the
        // parent sends a line, closes the pipe or kills it.
        char line[8];
        return std::fgets(line, sizeof(line), stdin) ? 0 : 0;
    }
    if (args.value(1) == "--send") {
        LocalPeer peer(nullptr, ApplicationId::fromRawString(args.value(2)));
        // A sender that gets the lock itself is the first copy and has nobody to send to.
        if (!peer.isClient())
            return 3;
        QFile message(args.value(3));
        if (!message.open(QIODevice::ReadOnly))
            return 5;
        // The test that opens its socket late waits for this line.
        std::printf("sending\n");
        std::fflush(stdout);
        return peer.sendMessage(message.readAll(), 5000) ? 0 : 4;
    }
    return 1;
}

// Judges only the first complete line the child prints; any other line gives false. Each wait for
// output is limited to 30 seconds.
bool waitForLine(QProcess &process, const QByteArray &line)
{
    // Output may still be buffered after the child has ended, so the loop goes on until that is
    // used up as well.
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        // Data can arrive in pieces, and reading before the newline is there would compare half a
        // line.
        if (process.canReadLine())
            return process.readLine().trimmed() == line;
        if (!process.waitForReadyRead(30000))
            return false;
    }
    return false;
}

}  // namespace

// The runtime folder is made once for all tests, so each test with a peer uses an id of its own to
// keep clear of lock files and sockets left by others.
class LocalPeerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedRuntimeFolder> m_runtime;
    QString m_self;

    // Passes the message to the child through a file, because a 300000-byte message is too long
    // for one command-line argument on Linux. The file is closed on return, so its content is
    // complete before a child opens it. A failure gives an empty path, which the child answers
    // with exit code 5.
    QString messageFile(const QByteArray &message)
    {
        static int count = 0;
        const QString path = m_runtime->filePath(QString("message-%1").arg(++count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
            return {};
        return path;
    }

    void startChild(QProcess &process, const QStringList &args)
    {
        // The child's errors show up in the test output, while its standard output stays separate
        // for waitForLine().
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_self, args);
        QVERIFY(process.waitForStarted());
    }

private slots:
    void initTestCase()
    {
        m_self = QCoreApplication::applicationFilePath();
        m_runtime = std::make_unique<ScopedRuntimeFolder>();
    }
    void cleanupTestCase()
    {
        m_runtime.reset();
    }

    void identifiers()
    {
        // The value is fixed because two copies find each other only if both derive the same id
        // from the same path and version.
        QCOMPARE(ApplicationId::fromPathAndVersion("/data", "1.0").toString(), QString("ql1daad2b8f0fc"));
        QCOMPARE(ApplicationId::fromCustomId("x").toString(), QString("qlx"));
        // A raw string gets no "ql" prefix. The --send child relies on this, since it is handed an
        // id that is already complete.
        QCOMPARE(ApplicationId::fromRawString("raw").toString(), QString("raw"));
        const QString traditional = ApplicationId::fromTraditionalApp().toString();
        QVERIFY2(traditional.startsWith("qltstLoc-"), qPrintable(traditional));
        // The user id ends the name in hex, for example -3e8 for user 1000, so copies run by
        // different users stay apart.
        QVERIFY(traditional.endsWith("-" + QString::number(::getuid(), 16)));
    }

    void lockedFile()
    {
        QTemporaryDir dir;
        LockedFile file(dir.filePath("lock"));
        QTest::ignoreMessage(QtWarningMsg, "QtLockedFile::lock(): file is not opened");
        QVERIFY(!file.lock(LockedFile::WriteLocked, false));
        // Truncating would empty the file on opening, before any lock could be held, so the mode
        // is refused and the file stays closed.
        QTest::ignoreMessage(QtWarningMsg, "QtLockedFile::open(): Truncate mode not allowed.");
        QVERIFY(!file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        QVERIFY(!file.isOpen());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.lock(LockedFile::WriteLocked, false));
        QCOMPARE(file.lockMode(), LockedFile::WriteLocked);
        // The mode is changed from write to read directly, with no unlock in between.
        QVERIFY(file.lock(LockedFile::ReadLocked, false));
        QCOMPARE(file.lockMode(), LockedFile::ReadLocked);
        QVERIFY(file.unlock());
        QVERIFY(!file.isLocked());
    }

    void lockHeldByAnotherProcess_data()
    {
        QTest::addColumn<QString>("mode");
        // A read lock can be shared among readers but must still keep a writer out, so both modes
        // have to block the attempt.
        QTest::newRow("read lock") << "read";
        QTest::newRow("write lock") << "write";
    }
    void lockHeldByAnotherProcess()
    {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        QProcess holder;
        startChild(holder, {"--hold-lock", path, mode});
        // Without this wait the test could take the lock before the child does.
        QVERIFY(waitForLine(holder, "locked"));

        LockedFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(!file.lock(LockedFile::WriteLocked, false));  // silent: no warning expected
        // Tells that the refusal came from another holder and not from some other failure.
        QVERIFY(file.heldElsewhere());

        holder.kill();
        // The system releases the lock when the process ends, so the end must be awaited before
        // the next attempt.
        QVERIFY(holder.waitForFinished());
        QVERIFY(file.lock(LockedFile::WriteLocked, false));
    }

    void messageReachesTheRunningCopy_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("command") << QByteArray(R"({"command":"activate"})");
        // A message of length zero must still arrive as a message, not pass for silence.
        QTest::newRow("empty") << QByteArray();
        // Long enough that the receiver cannot count on getting it in a single read.
        QTest::newRow("large") << QByteArray(300000, 'x');
    }
    void messageReachesTheRunningCopy()
    {
        QFETCH(QByteArray, message);
        // The row's name is part of the path, so each row gets its own id and with it a fresh lock
        // and socket.
        const auto id = ApplicationId::fromPathAndVersion(m_runtime->filePath(QTest::currentDataTag()), "1.0");
        LocalPeer server(nullptr, id);
        QVERIFY(!server.isClient());
        // The first call takes the lock; asking again must give the same answer and not mistake
        // this copy's own lock for another's.
        QVERIFY(!server.isClient());
        QVERIFY(!server.sendMessage("to myself", 1000));
        QVERIFY(QFileInfo::exists(m_runtime->filePath(id.toString() + "-lockfile")));

        QSignalSpy received(&server, &LocalPeer::messageReceived);
        QProcess client;
        startChild(client, {"--send", id.toString(), messageFile(message)});
        // The server lives in this thread, so it can accept and read only while wait() runs the
        // event loop.
        QVERIFY(received.wait(30000));
        QCOMPARE(received.first().first().toByteArray(), message);
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), 0);
    }

    // The running copy takes the lock at once and opens its socket only after its first frame:
    // a copy that starts in between is a client, finds no socket, and reaches it at its retry.
    void copyStartedBeforeTheSocketReachesItLater()
    {
        const auto id = ApplicationId::fromCustomId("late");
        LocalPeer server(nullptr, id);
        QVERIFY(!server.isClientServingLater());
        QVERIFY(!server.isClientServingLater());
        // The socket file bears the plain id, the lock file the id with a suffix. Only the lock
        // may exist at this point.
        QVERIFY(!QFileInfo::exists(m_runtime->filePath(id.toString())));

        QSignalSpy received(&server, &LocalPeer::messageReceived);
        QProcess client;
        startChild(client, {"--send", id.toString(), messageFile("late")});
        // The line proves that the child has already found itself a client while there was no
        // socket.
        QVERIFY(waitForLine(client, "sending"));
        server.serve();
        // Serving a second time must do no harm; the count at the end shows that the message still
        // arrives once.
        server.serve();
        QVERIFY(QFileInfo::exists(m_runtime->filePath(id.toString())));
        QVERIFY(received.wait(30000));
        QCOMPARE(received.first().first().toByteArray(), QByteArray("late"));
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), 0);
        QCOMPARE(received.count(), 1);
    }

    void killedServerLeavesNoLock()
    {
        const auto id = ApplicationId::fromCustomId("killed");
        // Spelled as LocalPeer names its lock file, so that the child holding it passes for a
        // running copy.
        const QString lock = m_runtime->filePath(id.toString() + "-lockfile");
        QProcess crashed;
        startChild(crashed, {"--hold-lock", lock, "write"});
        QVERIFY(waitForLine(crashed, "locked"));
        {
            LocalPeer peer(nullptr, id);
            // The lock alone decides the role: the holder has no socket, yet this peer is a
            // client.
            QVERIFY(peer.isClient());
        }
        crashed.kill();
        QVERIFY(crashed.waitForFinished());

        // a socket file left behind by the dead copy is replaced
        QFile stale(m_runtime->filePath(id.toString()));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        LocalPeer peer(nullptr, id);
        // The lock file is still on disk, but nobody holds a lock on it, so this peer becomes the
        // server.
        QVERIFY(!peer.isClient());
        QSignalSpy received(&peer, &LocalPeer::messageReceived);
        QProcess client;
        startChild(client, {"--send", id.toString(), messageFile("hi")});
        QVERIFY(received.wait(30000));
        QCOMPARE(received.first().first().toByteArray(), QByteArray("hi"));
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), 0);
        QVERIFY(QFileInfo::exists(lock));
    }

    void oversizedMessageIsRefused()
    {
        const auto id = ApplicationId::fromCustomId("oversized");
        LocalPeer server(nullptr, id);
        QVERIFY(!server.isClient());
        QSignalSpy received(&server, &LocalPeer::messageReceived);

        // A bare socket is used because the length sent must not match the data that follows.
        QLocalSocket socket;
        socket.connectToServer(m_runtime->filePath(id.toString()));
        QVERIFY(socket.waitForConnected(5000));
        QDataStream stream(&socket);
        // The stream writes the length as four bytes. It announces 4294967280 bytes and only ten
        // follow, so the server has to refuse on the number alone instead of waiting for the rest.
        stream << quint32(0xFFFFFFF0u);
        socket.write("some bytes");
        QVERIFY(socket.waitForBytesWritten(5000));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Refused a single-instance message of"));
        // Keeps the event loop running so that the server, in the same thread, can read the length
        // and hang up.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 30000);
        QCOMPARE(received.count(), 0);
        // Without an "ack" a sender cannot take the message for delivered.
        QVERIFY(!socket.readAll().contains("ack"));
    }

    void filesStayInTheRuntimeFolder()
    {
        QCOMPARE(QDir(LocalPeer::runtimeFolder()).absolutePath(), QDir(m_runtime->path()).absolutePath());
        const auto id = ApplicationId::fromCustomId("where");
        LocalPeer server(nullptr, id);
        QVERIFY(!server.isClient());
        QVERIFY(!QFileInfo::exists(QDir::temp().filePath(id.toString() + "-lockfile")));
        const QFileInfo socket(m_runtime->filePath(id.toString()));
        QVERIFY(socket.exists());
        // Keeps only the group and other bits, which must all be clear: mode 0600 passes, 0660
        // does not.
        QCOMPARE(socket.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), QFile::Permissions());
    }

    void noSafeRuntimeFolderStaysOutOfTheSharedTemp()
    {
        // Neither XDG_RUNTIME_DIR nor the temporary runtime folder Qt would make is usable.
        QTemporaryDir temp;
        const QByteArray previousTemp = qgetenv("TMPDIR");
        const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        // A plain file takes the name Qt would use for its own runtime folder under TMPDIR, and
        // XDG_RUNTIME_DIR points to it as well. Neither can serve as a folder.
        QFile blocker(temp.filePath("runtime-" + user));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(blocker.fileName()));
        // Test mode moves the standard writable locations away from the user's real ones during
        // the call.
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = LocalPeer::runtimeFolder();
        QStandardPaths::setTestModeEnabled(false);
        // The environment is restored before the checks, since a failed check returns at once and
        // would leave later tests with the altered values.
        qputenv("TMPDIR", previousTemp);
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
        // A null value means the variable was not set before. Putting it back would leave it set
        // but empty, so it is removed.
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        if (previousRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");

        QVERIFY2(!folder.startsWith(temp.path()), qPrintable(folder));
        // TMPDIR is restored by now, so this compares with the real temporary folder, while the
        // line above covers the substitute.
        QVERIFY2(!folder.startsWith(QDir::tempPath()), qPrintable(folder));
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        QCOMPARE(info.ownerId(), ::getuid());
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                       QFile::ExeOther),
                 QFile::Permissions());
    }
};

// Written out instead of using the Qt Test macro because a child role must be picked out before Qt
// Test sees the arguments; it would reject --hold-lock and --send as unknown options.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1).startsWith("--") && (args.at(1) == "--hold-lock" || args.at(1) == "--send"))
        return childMain(args);
    LocalPeerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LocalPeer.moc"
