/*
 * Checks which value ServiceOverrides gives for the user agent, the client ID, the keys, the token
 * and the Java folder, and how it applies a proxy. Each row starts from an empty settings file
 * with the program's global settings registered, sets at most one key and reads it back through
 * one accessor. Applying a proxy changes state of the whole process, so cleanup returns Qt to a
 * direct connection after each test.
 */
#include <QDir>
#include <QNetworkProxyFactory>

#include <array>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/GlobalSettingsRegistry.h"
#include "app/ServiceOverrides.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "launch/LogModel.h"
#include "net/NetTestSupport.h"

// The values that identify the launcher to web services, each from its setting when filled in
// and from the build otherwise, and the proxy the settings choose.
class ServiceOverridesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<INISettingsObject> m_settings;
    LogModel m_log;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The file is deleted before the settings object opens it; otherwise a value set by an
        // earlier row would be read back and a "built in" row would see an override.
        QFile::remove(m_dir.filePath(QStringLiteral("quarnlauncher.cfg")));
        m_settings = std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("quarnlauncher.cfg")));
        GlobalSettingsRegistry::registerAll(*m_settings, m_log);
    }
    void cleanup()
    {
        m_settings.reset();
        // Both parts have to be undone: a row can switch on the system's configuration or set an
        // application proxy, and either would carry over into the next one.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }

    void overrides_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");  // null: left unset
        QTest::addColumn<int>("accessor");
        QTest::addColumn<QString>("expected");
        // These values index the array of functions in overrides(), so the order has to be the
        // same in both places.
        enum { Agent, Msa, Flame, Modrinth, Java };
        const QString version = BuildConfig.printableVersionString();
        QTest::newRow("agent: built in") << "UserAgentOverride" << QString() << int(Agent) << BuildConfig.userAgent;
        QTest::newRow("agent: override") << "UserAgentOverride" << "Custom/1" << int(Agent) << "Custom/1";
        // Each occurrence has to be replaced, not only the first; arg() likewise fills both %1
        // marks with the version.
        QTest::newRow("agent: placeholder twice") << "UserAgentOverride" << "A/$LAUNCHER_VER B/$LAUNCHER_VER" << int(Agent)
                                                  << QStringLiteral("A/%1 B/%1").arg(version);
        // The placeholder is matched by exact case, so this text passes through unchanged.
        QTest::newRow("agent: placeholder in lower case kept") << "UserAgentOverride" << "A/$launcher_ver" << int(Agent) << "A/$launcher_ver";
        // A space is not an empty string, so it counts as filled in and doesn't fall back to the
        // build's value.
        QTest::newRow("agent: a single space is used as it is") << "UserAgentOverride" << " " << int(Agent) << " ";
        QTest::newRow("microsoft: built in (empty here)") << "MSAClientIDOverride" << QString() << int(Msa) << BuildConfig.msaClientId;
        QTest::newRow("microsoft: override") << "MSAClientIDOverride" << "client-1" << int(Msa) << "client-1";
        QTest::newRow("curseforge: built in (empty here)") << "FlameKeyOverride" << QString() << int(Flame) << BuildConfig.curseForgeApiKey;
        QTest::newRow("curseforge: override") << "FlameKeyOverride" << "key-1" << int(Flame) << "key-1";
        QTest::newRow("modrinth: override") << "ModrinthToken" << "token-1" << int(Modrinth) << "token-1";
        QTest::newRow("java: default folder") << "JavaDir" << QString() << int(Java) << "java";
        QTest::newRow("java: absolute folder") << "JavaDir" << m_dir.filePath(QStringLiteral("runtimes")) << int(Java)
                                               << m_dir.filePath(QStringLiteral("runtimes"));
    }
    void overrides()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, accessor);
        QFETCH(QString, expected);
        // A folder setting takes only a folder that exists.
        if (key.endsWith(QLatin1String("Dir")) && !value.isNull())
            QVERIFY(QDir().mkpath(value));
        // Null means the key is never set, which leaves the registered default in place.
        if (!value.isNull())
            QVERIFY(m_settings->set(key, value));
        SettingsObject *settings = m_settings.get();
        // The accessors share one signature, so they fit in one array and the row picks one by
        // number: 4 calls javaFolder.
        const QString actual = std::array{&ServiceOverrides::userAgent, &ServiceOverrides::msaClientId, &ServiceOverrides::flameApiKey,
                                          &ServiceOverrides::modrinthToken, &ServiceOverrides::javaFolder}[size_t(accessor)](settings);
        QCOMPARE(actual, expected);
    }

    void noModrinthTokenIsNull()
    {
        // QCOMPARE treats a null and an empty QString as equal, so the table above couldn't tell
        // them apart. The token has to be null both when it was never set and when it is set to
        // nothing.
        QVERIFY(ServiceOverrides::modrinthToken(m_settings.get()).isNull());
        m_settings->set(QStringLiteral("ModrinthToken"), QString());
        QVERIFY(ServiceOverrides::modrinthToken(m_settings.get()).isNull());
    }

    void proxy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<bool>("systemConfiguration");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("socks5") << "SOCKS5" << 1080 << int(QNetworkProxy::Socks5Proxy) << false << "Socks5 proxy: proxy.example.invalid:1080";
        // 40000 fits the unsigned 16-bit port but would turn into -25536 in a signed one.
        QTest::newRow("http, port above 32767") << "HTTP" << 40000 << int(QNetworkProxy::HttpProxy) << false
                                                << "HTTP proxy: proxy.example.invalid:40000";
        QTest::newRow("none") << "None" << 8080 << int(QNetworkProxy::NoProxy) << false << "Using no proxy is an option!";
        // An expected type of -1 skips the checks on the proxy itself, as its values depend on the
        // machine running the test.
        QTest::newRow("default is the system's") << "Default" << 8080 << -1 << true << "Detecting proxy settings...";
        // The kind is compared by exact case, so "socks5" is treated like an unknown word and not
        // like "SOCKS5".
        QTest::newRow("lower-case socks5 is the system's") << "socks5" << 1080 << -1 << true << "Detecting proxy settings...";
        QTest::newRow("unknown word is the system's") << "carrier-pigeon" << 1080 << -1 << true << "Detecting proxy settings...";
    }
    void proxy()
    {
        QFETCH(QString, kind);
        QFETCH(int, port);
        QFETCH(int, expectedType);
        QFETCH(bool, systemConfiguration);
        QFETCH(QString, logLine);
        // Has to exist before applyProxy() runs, or its log lines would be missed.
        LogCapture log;
        const QNetworkProxy proxy =
            ServiceOverrides::applyProxy(kind, QStringLiteral("proxy.example.invalid"), port, QStringLiteral("alice"), QStringLiteral("hunter2"));
        QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(), systemConfiguration);
        if (expectedType >= 0) {
            QCOMPARE(int(proxy.type()), expectedType);
            // The proxy has to be in force for the whole application, not merely returned to the
            // caller.
            QCOMPARE(QNetworkProxy::applicationProxy().type(), proxy.type());
            // Without a proxy there is no host, port or login to compare, although the row passes
            // them in.
            if (proxy.type() != QNetworkProxy::NoProxy) {
                QCOMPARE(proxy.hostName(), QStringLiteral("proxy.example.invalid"));
                QCOMPARE(int(proxy.port()), port);
                QCOMPARE(proxy.user(), QStringLiteral("alice"));
                QCOMPARE(proxy.password(), QStringLiteral("hunter2"));
            }
        }
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
        // The log may name the host and port, but the password must not appear in it for any kind
        // of proxy.
        QVERIFY(!log.contains(QStringLiteral("hunter2")));
    }
};

QTEST_MAIN(ServiceOverridesTest)
#include "tst_ServiceOverrides.moc"
