/*
 * Compares file, byte and device hashing with the output of command line tools and with digests
 * written into the rows, then runs the same hashing as a Task and checks its signals, result and
 * abort. Test files go into one temporary folder that lasts for the whole run, so tests pick
 * distinct file names or rewrite the file before use. The global thread pool is shared too: one
 * test narrows it to a single thread, and cleanup puts the limit back.
 */
#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "modindex/Hashing.h"
#include "support/TestFiles.h"

using Hashing::Algorithm;

namespace {

// Hands out its bytes, then fails a read: a disk error in the middle of a file.
class FailingDevice final : public QIODevice {
public:
    // failAt must not exceed the size of the data, because readData bounds its copy by failAt
    // alone.
    FailingDevice(QByteArray data, qint64 failAt) : m_data(std::move(data)), m_failAt(failAt) {}
    // A random-access device keeps a moving pos(), which readData uses as its offset; for a
    // sequential device pos() stays 0.
    bool isSequential() const override { return false; }
    // Reports the full length, so at the failing position bytes still seem to be left and the stop
    // can't pass for the end of the file.
    qint64 size() const override { return m_data.size(); }

protected:
    qint64 readData(char *buffer, qint64 max) override
    {
        const qint64 at = pos();
        // With failAt 5, a large read at position 0 gets 5 bytes and the next one, at position 5,
        // gets -1. A 0 here would not signal an error.
        if (at >= m_failAt)
            return -1;
        const qint64 count = qMin(max, m_failAt - at);
        memcpy(buffer, m_data.constData() + at, size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_failAt;
};

// The first word of what the standard tool prints for the file.
QString toolDigest(const QString &tool, const QString &path)
{
    QProcess process;
    // The path is one argument and passes through no shell, so the spaces in names such as
    // "digest-3 MiB and a bit.jar" do no harm.
    process.start(tool, {path});
    // A tool that can't be started, runs over 60 seconds or exits with an error yields a marker
    // text that equals no digest, so the comparison fails and shows the tool's name.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

// The bytes differ from run to run, so what they hash to has to come from a tool and can't be
// written into a row.
QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}

}  // namespace

class HashingTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_poolThreads = 0;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
        // Taken before any test changes the limit; cleanup restores this value.
        m_poolThreads = QThreadPool::globalInstance()->maxThreadCount();
    }
    // Runs after each test row, also when a failed QVERIFY has left the test function early, so a
    // pool narrowed to one thread doesn't leak into the next test.
    void cleanup() { QThreadPool::globalInstance()->setMaxThreadCount(m_poolThreads); }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("written");
        QTest::newRow("md4") << "md4" << int(Algorithm::Md4) << "md4";
        QTest::newRow("md5") << "md5" << int(Algorithm::Md5) << "md5";
        QTest::newRow("sha1") << "sha1" << int(Algorithm::Sha1) << "sha1";
        QTest::newRow("sha256") << "sha256" << int(Algorithm::Sha256) << "sha256";
        QTest::newRow("sha512") << "sha512" << int(Algorithm::Sha512) << "sha512";
        QTest::newRow("murmur2") << "murmur2" << int(Algorithm::Murmur2) << "murmur2";
        // Names match exactly: neither case nor surrounding space is forgiven.
        QTest::newRow("upper case") << "SHA512" << int(Algorithm::Unknown) << "unknown";
        QTest::newRow("leading space") << " sha512" << int(Algorithm::Unknown) << "unknown";
        QTest::newRow("empty") << "" << int(Algorithm::Unknown) << "unknown";
        QTest::newRow("unknown") << "unknown" << int(Algorithm::Unknown) << "unknown";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(int, algorithm);
        QFETCH(QString, written);
        QCOMPARE(int(Hashing::algorithmFromString(name)), algorithm);
        QCOMPARE(Hashing::algorithmToString(Algorithm(algorithm)), written);
        QCOMPARE(Hashing::algorithmToString(Algorithm(7)), QStringLiteral("unknown"));
    }

    // The platforms compare our texts with those of the standard tools; files larger than one
    // read block, and empty ones.
    void digestsEqualTheStandardTools_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text with line breaks") << QByteArray("name = \"x\"\r\n\tversion 1.0\n");
        // 3145745 bytes: the odd 17 leave a partial block at the end for block sizes such as 1
        // MiB.
        QTest::newRow("3 MiB and a bit") << randomBytes(3 * 1024 * 1024 + 17);
    }
    void digestsEqualTheStandardTools()
    {
        QFETCH(QByteArray, content);
        const QString path = m_tmp.filePath(QStringLiteral("digest-%1.jar").arg(QTest::currentDataTag()));
        QVERIFY(TestFiles::write(path, content));
        const std::pair<Algorithm, const char *> tools[] = {
            {Algorithm::Md5, "md5sum"}, {Algorithm::Sha1, "sha1sum"}, {Algorithm::Sha256, "sha256sum"}, {Algorithm::Sha512, "sha512sum"}};
        for (const auto &[algorithm, tool] : tools) {
            const QString expected = toolDigest(QLatin1String(tool), path);
            QCOMPARE(Hashing::hash(path, algorithm), expected);
            QCOMPARE(Hashing::hash(content, algorithm), expected);
            // The file is handed over unopened, so the device overload has to open it, and the
            // check below wants it closed again.
            QFile file(path);
            QCOMPARE(Hashing::hash(&file, algorithm), expected);
            QVERIFY(!file.isOpen());
        }
        // Two hex digits per byte: 20 bytes of SHA-1 give 40 characters, 64 bytes of SHA-512 give
        // 128.
        QCOMPARE(Hashing::hash(path, Algorithm::Sha1).size(), 40);
        QCOMPARE(Hashing::hash(path, Algorithm::Sha512).size(), 128);
    }

    // The tool table above has no entry for MD4, so the digest is written out.
    void md4()
    {
        QCOMPARE(Hashing::hash(QByteArray("abc"), Algorithm::Md4), QStringLiteral("a448017aaf21d8525fc10ae87aa6729d"));
    }

    // Spaces, tabs, CR and LF are left out before hashing: "a b\tc\r\n" counts as "abc", and a
    // file of nothing but whitespace equals an empty one. The result is decimal text, not hex.
    void fingerprint_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("abc") << QByteArray("abc") << "1621425345";
        QTest::newRow("abc with whitespace") << QByteArray("a b\tc\r\n") << "1621425345";
        QTest::newRow("empty") << QByteArray() << "1540447798";
        QTest::newRow("only whitespace") << QByteArray("  \r\n\n\t ") << "1540447798";
    }
    void fingerprint()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = m_tmp.filePath(QStringLiteral("fingerprint-%1.jar").arg(QTest::currentDataTag()));
        QVERIFY(TestFiles::write(path, content));
        QCOMPARE(Hashing::hash(path, Algorithm::Murmur2), expected);
        QCOMPARE(Hashing::hash(content, Algorithm::Murmur2), expected);
    }

    // A digest or fingerprint of the bytes before the failed read would name another file.
    void readErrorGivesNoHash_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<qint64>("failAt");
        for (const Algorithm algorithm : {Algorithm::Md4, Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha256, Algorithm::Sha512,
                                          Algorithm::Murmur2}) {
            const QString name = Hashing::algorithmToString(algorithm);
            // Position 0 fails before a byte is read; position 5 fails with part of the 27 bytes
            // already consumed.
            QTest::addRow("%s at the start", qPrintable(name)) << int(algorithm) << qint64(0);
            QTest::addRow("%s after 5 bytes", qPrintable(name)) << int(algorithm) << qint64(5);
        }
    }
    void readErrorGivesNoHash()
    {
        QFETCH(int, algorithm);
        QFETCH(qint64, failAt);
        FailingDevice device(QByteArray("some jar content, cut short"), failAt);
        // Has to be set before the call; the test also fails if the message doesn't appear.
        QTest::ignoreMessage(QtCriticalMsg, "Failed to read JAR to create hash!");
        QCOMPARE(Hashing::hash(&device, Algorithm(algorithm)), QString());
        QVERIFY(!device.isOpen());
    }

    void nothingToHash()
    {
        QCOMPARE(Hashing::hash(m_tmp.filePath("missing.jar"), Algorithm::Sha1), QString());
        QCOMPARE(Hashing::hash(QByteArray("abc"), Algorithm::Unknown), QString());
        // A value outside the enum falls back to SHA-1, whereas Unknown gives an empty text.
        QCOMPARE(Hashing::hash(QByteArray("abc"), Algorithm(9)), Hashing::hash(QByteArray("abc"), Algorithm::Sha1));
    }

    void hasher_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");  // empty: the hasher fails
        QTest::newRow("sha1") << "a.jar" << "sha1" << "a9993e364706816aba3e25717850c26c9cd0d89d";
        QTest::newRow("murmur2") << "a.jar" << "murmur2" << "1621425345";
        QTest::newRow("missing file") << "missing.jar" << "sha1" << "";
        // A missing file and an unknown name both still get a hasher; the failure shows when the
        // task runs.
        QTest::newRow("unknown algorithm") << "a.jar" << "crc32" << "";
    }
    void hasher()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        QVERIFY(TestFiles::write(m_tmp.filePath("a.jar"), "abc"));
        const Hashing::Hasher::Ptr hasher = Hashing::createHasher(m_tmp.filePath(file), type);
        // The spies are attached before start() so that no signal is missed.
        QSignalSpy results(hasher.get(), &Hashing::Hasher::resultsReady);
        QSignalSpy succeeded(hasher.get(), &Task::succeeded);
        QSignalSpy finished(hasher.get(), &Task::finished);
        // The result comes before the success, so a collector has it when the task ends.
        connect(hasher.get(), &Task::succeeded, this, [&] { QCOMPARE(results.count(), 1); });
        hasher->start();
        // wait() counts signals emitted while it waits, so the task must end through the event
        // loop and not inside start().
        QVERIFY(finished.wait(30000));
        if (expected.isEmpty()) {
            QCOMPARE(hasher->getState(), Task::State::Failed);
            QCOMPARE(hasher->failReason(), QStringLiteral("Empty hash!"));
            QCOMPARE(results.count(), 0);
        } else {
            QCOMPARE(succeeded.count(), 1);
            QCOMPARE(results.count(), 1);
            QCOMPARE(results[0][0].toString(), expected);
            QCOMPARE(hasher->getResult(), expected);
        }
    }

    void hasherForProvider()
    {
        const QString path = m_tmp.filePath("p.jar");
        QVERIFY(TestFiles::write(path, "a b\tc\r\n"));
        // The temporary pointer passed in lives until the whole QCOMPARE expression ends, which
        // covers the wait.
        const auto run = [](const Hashing::Hasher::Ptr &hasher) {
            QSignalSpy finished(hasher.get(), &Task::finished);
            hasher->start();
            return finished.wait(30000) ? hasher->getResult() : QStringLiteral("<timed out>");
        };
        // The whitespace in the file tells the two apart: SHA-512 covers the raw bytes, the FLAME
        // fingerprint comes out as that of "abc".
        QCOMPARE(run(Hashing::createHasher(path, ModPlatform::ResourceProvider::MODRINTH)), toolDigest("sha512sum", path));
        QCOMPARE(run(Hashing::createHasher(path, ModPlatform::ResourceProvider::FLAME)), QStringLiteral("1621425345"));
        QTest::ignoreMessage(QtCriticalMsg, "[Hashing] Unrecognized mod platform!");
        // An unknown provider yields a null pointer, so there is no task to start.
        QVERIFY(!Hashing::createHasher(path, ModPlatform::ResourceProvider(5)));
    }

    // The pool is busy: the cancelled hash is skipped and the hasher ends aborted, no result.
    void abortBeforeThePoolStarts()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(1);
        QSemaphore release;
        QSemaphore blocking;
        pool->start([&] {
            blocking.release();
            release.acquire();
        });
        // Once this succeeds the blocker holds the single thread, and the hash started below must
        // queue behind it.
        QVERIFY(blocking.tryAcquire(1, 30000));

        QVERIFY(TestFiles::write(m_tmp.filePath("b.jar"), "abc"));
        Hashing::Hasher hasher(m_tmp.filePath("b.jar"), Algorithm::Sha1);
        QSignalSpy results(&hasher, &Hashing::Hasher::resultsReady);
        QSignalSpy aborted(&hasher, &Task::aborted);
        QSignalSpy finished(&hasher, &Task::finished);
        // Before start() there is nothing to cancel, so abort() returns false, as it does after
        // the end.
        QVERIFY(!hasher.abort());
        hasher.start();
        QVERIFY(hasher.abort());
        // Comes after abort(); freed earlier, the thread could finish the hash before the cancel.
        release.release();
        QVERIFY(finished.wait(30000));
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(results.count(), 0);
        QCOMPARE(hasher.getResult(), QString());
        QVERIFY(!hasher.abort());
    }
};

// Supplies the QCoreApplication whose event loop the signal waits need.
QTEST_GUILESS_MAIN(HashingTest)
#include "tst_Hashing.moc"
