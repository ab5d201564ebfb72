#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "core/SecretStore.h"

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

}  // namespace

class SecretStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString freshPath() const { return m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/secrets.json")); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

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
