#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/SecretStore.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

// The one store of secrets, for both of its users: the secret global settings (each under its
// id in the file beside the settings file) and the branded site session (one record under its
// service and account, in the Secret Service or the file).
namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Every secret a test stores carries one of these, so that a leak into the log is found.
const QStringList secretMarkers = {QStringLiteral("s3cr3t"), QStringLiteral("secret-value")};

QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Environment variables a test changes, put back as they were.
class SavedEnvironment {
public:
    explicit SavedEnvironment(QList<QByteArray> names) : m_names(std::move(names))
    {
        for (const QByteArray &name : m_names)
            m_values.append(qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt);
    }
    ~SavedEnvironment()
    {
        for (qsizetype i = 0; i < m_names.size(); ++i) {
            if (m_values[i])
                qputenv(m_names[i].constData(), *m_values[i]);
            else
                qunsetenv(m_names[i].constData());
        }
    }

private:
    QList<QByteArray> m_names;
    QList<std::optional<QByteArray>> m_values;
};

// Every message of the test run, with every category switched on, as a player's verbose log.
QMutex capturedMutex;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&capturedMutex);
        captured.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
    }
    previousHandler(type, context, message);
}

QStringList takeCaptured()
{
    QMutexLocker locker(&capturedMutex);
    return std::exchange(captured, {});
}

// A file as the launcher writes it: the secrets under "credentials", beside the format's version.
QByteArray storeFile(const QJsonObject &credentials)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("formatVersion"), 1}, {QStringLiteral("credentials"), credentials}})
        .toJson(QJsonDocument::Indented);
}

mode_t modeOfFolder(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

class SecretStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString freshPath() const { return m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/secrets.json")); }

    SecretStore fileStore(const QString &service, const QString &account, const QString &path) const
    {
        return {service, account, SecretStore::Backend::File, path};
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        previousHandler = qInstallMessageHandler(captureMessage);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }
    void init() { takeCaptured(); }
    // Nothing a test stored reached the log, at any level.
    void cleanup()
    {
        for (const QString &line : takeCaptured()) {
            for (const QString &marker : secretMarkers)
                QVERIFY2(!line.contains(marker), qPrintable(QStringLiteral("a secret reached the log: ") + line));
        }
    }

    void fileFormKeepsRecordsPrivately()
    {
        const QString path = freshPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A file left readable by others is made owner-only by the next write.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("{}");
        old.close();
        QVERIFY(QFile::setPermissions(path, OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        SecretStore store(QStringLiteral("example.service"), QStringLiteral("Torvella ID"), SecretStore::Backend::File, path);
        QCOMPARE(store.backend(), SecretStore::Backend::File);
        QCOMPARE(store.read(), std::optional<QByteArray>(QByteArray()));
        QVERIFY(store.write(R"({"token":"secret-value"})"));
        QCOMPARE(modeOf(path), OwnerOnly);

        SecretStore other(QStringLiteral("example.service.qa"), QStringLiteral("Torvella ID"), SecretStore::Backend::File, path);
        QVERIFY(other.write("second"));

        // Another object, as at the next start, reads both.
        SecretStore again(QStringLiteral("example.service"), QStringLiteral("Torvella ID"), SecretStore::Backend::File, path);
        QCOMPARE(again.read(), std::optional<QByteArray>(R"({"token":"secret-value"})"));
        QVERIFY(again.remove());
        QCOMPARE(again.read(), std::optional<QByteArray>(QByteArray()));
        QVERIFY(again.remove());
        SecretStore otherAgain(QStringLiteral("example.service.qa"), QStringLiteral("Torvella ID"), SecretStore::Backend::File, path);
        QCOMPARE(otherAgain.read(), std::optional<QByteArray>("second"));
        QCOMPARE(modeOf(path), OwnerOnly);
    }

    void fileThatCannotBeWritten()
    {
        const QString path = freshPath();
        // The folder of the file is taken by a plain file.
        QFile blocker(QFileInfo(path).absolutePath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SecretStore store(QStringLiteral("example.service"), QStringLiteral("Torvella ID"), SecretStore::Backend::File, path);
        QVERIFY(!store.write("secret-value"));
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(!store.lastError().contains(QStringLiteral("secret-value")));
        QCOMPARE(store.read(), std::optional<QByteArray>(QByteArray()));
    }

    // Both users' files as they are on players' disks today: read as they were, and written
    // back byte for byte in the same form, with the other secrets of the file kept.
    void fileLayouts_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("neighbour");
        QTest::addColumn<QString>("otherService");
        QTest::newRow("global setting under its id") << QString() << QStringLiteral("ProxyPass") << QStringLiteral("ProxyPass")
                                                     << QStringLiteral("ModrinthToken") << QStringLiteral("example.service");
        QTest::newRow("site session under service and account")
            << QStringLiteral("example.service") << QStringLiteral("Torvella ID") << QStringLiteral("example.service/Torvella ID")
            << QStringLiteral("example.service.qa/Torvella ID") << QString();
    }
    void fileLayouts()
    {
        QFETCH(QString, service);
        QFETCH(QString, account);
        QFETCH(QString, key);
        QFETCH(QString, neighbour);
        QFETCH(QString, otherService);
        const QString path = freshPath();
        QVERIFY(TestFiles::write(path, storeFile({{key, QStringLiteral("s3cr3t-old")}, {neighbour, QStringLiteral("s3cr3t-kept")}})));

        QCOMPARE(fileStore(service, account, path).read(), std::optional<QByteArray>("s3cr3t-old"));
        // The same account in the other layout is another secret.
        QCOMPARE(fileStore(otherService, account, path).read(), std::optional<QByteArray>(QByteArray()));

        SecretStore store = fileStore(service, account, path);
        QVERIFY(store.write("s3cr3t-new"));
        QCOMPARE(TestFiles::read(path), storeFile({{key, QStringLiteral("s3cr3t-new")}, {neighbour, QStringLiteral("s3cr3t-kept")}}));
        QVERIFY(store.remove());
        QCOMPARE(TestFiles::read(path), storeFile({{neighbour, QStringLiteral("s3cr3t-kept")}}));
    }

    // What a file holds that is not a text under "credentials" is no secret; a file that is not
    // JSON is named in the log, without a word of what it holds.
    void fileReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("compact, without a version") << QByteArray(R"({"credentials":{"ProxyPass":"s3cr3t-compact"}})")
                                                    << QByteArray("s3cr3t-compact") << false;
        QTest::newRow("beside credentials") << QByteArray(R"({"ProxyPass":"s3cr3t","credentials":{}})") << QByteArray() << false;
        QTest::newRow("not a text") << QByteArray(R"({"credentials":{"ProxyPass":7}})") << QByteArray() << false;
        QTest::newRow("credentials not an object") << QByteArray(R"({"credentials":["s3cr3t"]})") << QByteArray() << false;
        QTest::newRow("truncated") << QByteArray("{\"formatVersion\":1,\"credentials\":{\"ProxyPass\":\"s3cr3t") << QByteArray() << true;
        QTest::newRow("an array") << QByteArray(R"(["s3cr3t"])") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("") << QByteArray() << true;
    }
    void fileReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QFETCH(bool, warned);
        const QString path = freshPath();
        QVERIFY(TestFiles::write(path, content));
        SecretStore store = fileStore(QString(), QStringLiteral("ProxyPass"), path);
        QCOMPARE(store.read(), std::optional<QByteArray>(expected));
        QVERIFY(store.lastError().isEmpty());
        const QStringList log = takeCaptured();
        const bool named = std::any_of(log.cbegin(), log.cend(), [&](const QString &line) {
            return line.startsWith(QLatin1String("launcher.secrets ")) && line.contains(path);
        });
        QCOMPARE(named, warned);
        for (const QString &line : log)
            QVERIFY2(!line.contains(QLatin1String("s3cr3t")), qPrintable(line));
    }

    // Owner-only whatever the umask; the folder keeps the mode it had.
    void newFileIsOwnerOnly_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("open umask, shared folder") << 0 << 0777;
        QTest::newRow("usual umask, private folder") << 022 << 0700;
    }
    void newFileIsOwnerOnly()
    {
        QFETCH(int, mask);
        QFETCH(int, folderMode);
        const QString path = freshPath();
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
        const mode_t previous = ::umask(mode_t(mask));
        const bool written = fileStore(QString(), QStringLiteral("ProxyPass"), path).write("s3cr3t");
        ::umask(previous);
        QVERIFY(written);
        QCOMPARE(modeOf(path), OwnerOnly);
        QCOMPARE(int(modeOfFolder(folder)), folderMode);
    }

    // A change that fails leaves the file as it was, byte for byte, and no stray file beside it.
    void failedChangeKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("removing");
        QTest::addColumn<int>("limit");
        QTest::newRow("write, no byte fits") << false << 0;
        QTest::newRow("write, fails part-way") << false << 40;
        QTest::newRow("remove, no byte fits") << true << 0;
    }
    void failedChangeKeepsTheOldFile()
    {
        QFETCH(bool, removing);
        QFETCH(int, limit);
        const QString path = freshPath();
        const QByteArray old = storeFile({{QStringLiteral("ProxyPass"), QStringLiteral("s3cr3t-old")}});
        QVERIFY(TestFiles::write(path, old));
        SecretStore store = fileStore(QString(), QStringLiteral("ProxyPass"), path);
        QCOMPARE(store.read(), std::optional<QByteArray>("s3cr3t-old"));
        bool changed = true;
        {
            const FileSizeLimit small{rlim_t(limit)};
            QVERIFY(small.active());
            changed = removing ? store.remove() : store.write("s3cr3t-new" + QByteArray(4096, 'n'));
        }
        QVERIFY(!changed);
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(!store.lastError().contains(QLatin1String("s3cr3t")));
        QCOMPARE(TestFiles::read(path), old);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("secrets.json")});
        QCOMPARE(store.read(), std::optional<QByteArray>("s3cr3t-old"));
        QCOMPARE(fileStore(QString(), QStringLiteral("ProxyPass"), path).read(), std::optional<QByteArray>("s3cr3t-old"));
    }

    // Removing what is not there succeeds and writes nothing: no file, no folder, no rewrite.
    void removeOfNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file, no folder") << QByteArray();
        // Compact, unlike what the store writes, so that a rewrite shows.
        QTest::newRow("file without this secret") << QByteArray(R"({"credentials":{"ModrinthToken":"s3cr3t"}})");
    }
    void removeOfNothing()
    {
        QFETCH(QByteArray, content);
        const QString path = freshPath();
        if (!content.isNull())
            QVERIFY(TestFiles::write(path, content));
        SecretStore store = fileStore(QString(), QStringLiteral("ProxyPass"), path);
        QVERIFY(store.remove());
        QVERIFY(store.lastError().isEmpty());
        if (content.isNull())
            QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
        else
            QCOMPARE(TestFiles::read(path), content);
    }

    // The global settings keep one object per secret of the same file, each having read it at
    // start: a change by one must not bring back or drop what another changed since.
    void objectsOfOneFileKeepEachOthersChanges()
    {
        const QString path = freshPath();
        QVERIFY(TestFiles::write(path, storeFile({{QStringLiteral("ProxyPass"), QStringLiteral("s3cr3t-1")},
                                                  {QStringLiteral("ModrinthToken"), QStringLiteral("s3cr3t-2")}})));
        SecretStore proxy = fileStore(QString(), QStringLiteral("ProxyPass"), path);
        SecretStore token = fileStore(QString(), QStringLiteral("ModrinthToken"), path);
        QCOMPARE(proxy.read(), std::optional<QByteArray>("s3cr3t-1"));
        QCOMPARE(token.read(), std::optional<QByteArray>("s3cr3t-2"));
        QVERIFY(token.write("s3cr3t-3"));
        QVERIFY(proxy.remove());
        QVERIFY(token.write("s3cr3t-4"));
        QVERIFY(proxy.write("s3cr3t-5"));
        QCOMPARE(TestFiles::read(path), storeFile({{QStringLiteral("ProxyPass"), QStringLiteral("s3cr3t-5")},
                                                   {QStringLiteral("ModrinthToken"), QStringLiteral("s3cr3t-4")}}));
    }

    void systemBackendWithoutSecretService()
    {
        SavedEnvironment saved({"TORVELLAHOLD_SECRET_STORE", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"});
        qputenv("TORVELLAHOLD_SECRET_STORE", "file");
        QCOMPARE(SecretStore::systemBackend(), SecretStore::Backend::File);

        qunsetenv("TORVELLAHOLD_SECRET_STORE");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
        QCOMPARE(SecretStore::systemBackend(), SecretStore::Backend::File);

        // A session bus of our own, on which nobody offers the Secret Service.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile configFile(config);
        QVERIFY(configFile.open(QIODevice::WriteOnly));
        configFile.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                        "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\"/>"
                                        "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                                        "</busconfig>")
                             .arg(m_dir.path())
                             .toUtf8());
        configFile.close();
        QProcess bus;
        bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY(bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine() || bus.waitForReadyRead(100), 10000);
        const QByteArray address = bus.readLine().trimmed();
        QVERIFY(address.startsWith("unix:"));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QCOMPARE(SecretStore::systemBackend(), SecretStore::Backend::File);
        bus.terminate();
        QVERIFY(bus.waitForFinished());
    }

    // Only where the machine really offers a Secret Service; this one round-trips a record of
    // its own and removes it again.
    void secretServiceRoundTrip()
    {
        if (SecretStore::systemBackend() != SecretStore::Backend::SecretService)
            QSKIP("No Secret Service on this session bus");
        const QString service = QStringLiteral("example.torvellahold.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        SecretStore store(service, QStringLiteral("Torvella ID"), SecretStore::Backend::SecretService, QString());
        QVERIFY2(store.write("value"), qPrintable(store.lastError()));
        QCOMPARE(store.read(), std::optional<QByteArray>("value"));
        QVERIFY(store.remove());
        QCOMPARE(store.read(), std::optional<QByteArray>(QByteArray()));
    }
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "tst_SecretStore.moc"
