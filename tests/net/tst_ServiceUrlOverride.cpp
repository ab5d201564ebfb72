/*
 * Feeds typed addresses to the two normalising functions of ServiceUrlOverride and compares the
 * result with the text to be stored. Each test has a data function with its pairs. The two kinds
 * share the rule for http and differ at the end of the address: a paste address gets no slash
 * added.
 */
#include <QTest>

#include "net/ServiceUrlOverride.h"

// The server overrides of the services page as they are stored: a remote host never stays on
// plain http, only this machine does, and a server base always ends in "/".
class ServiceUrlOverrideTest : public QObject {
    Q_OBJECT

private slots:
    void serverBase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Empty stays empty; a slash added here would turn "no override" into an address.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("remote http") << "http://meta.example.org/v1" << "https://meta.example.org/v1/";
        QTest::newRow("remote http, host only") << "http://meta.example.org" << "https://meta.example.org/";
        QTest::newRow("https with slash") << "https://meta.example.org/v1/" << "https://meta.example.org/v1/";
        // Scheme, port and path stay as typed, and just the closing slash is added.
        QTest::newRow("localhost") << "http://localhost:8080/meta" << "http://localhost:8080/meta/";
        QTest::newRow("loopback v4") << "http://127.0.0.1:9/" << "http://127.0.0.1:9/";
        QTest::newRow("loopback v6") << "http://[::1]:9/m" << "http://[::1]:9/m/";
        // Near misses of the loopback names are remote hosts.
        QTest::newRow("loopback prefix") << "http://127.0.0.1.example.org/" << "https://127.0.0.1.example.org/";
        QTest::newRow("localhost suffix") << "http://localhost.example.org/" << "https://localhost.example.org/";
        // The scheme is matched without regard to case and stored in lower case.
        QTest::newRow("capital HTTP") << "HTTP://meta.example.org/" << "https://meta.example.org/";
        // The encoded slash must survive: decoded, a%2Fb would become two path segments, a and b.
        QTest::newRow("encoded path") << "https://meta.example.org/a%2Fb" << "https://meta.example.org/a%2Fb/";
    }
    void serverBase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ServiceUrlOverride::normaliseServerBase(typed), stored);
    }

    void pasteBase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "";
        // The scheme changes but the path keeps its end, "/api" and not "/api/".
        QTest::newRow("remote http") << "http://paste.example.org/api" << "https://paste.example.org/api";
        QTest::newRow("https kept") << "https://paste.example.org/api" << "https://paste.example.org/api";
        QTest::newRow("loopback kept") << "http://127.0.0.1:8080/api" << "http://127.0.0.1:8080/api";
        QTest::newRow("localhost kept") << "http://localhost/x" << "http://localhost/x";
        // An address without a host yet comes back as typed.
        QTest::newRow("partial text kept") << "https://" << "https://";
    }
    void pasteBase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ServiceUrlOverride::normalisePasteBase(typed), stored);
    }
};

QTEST_GUILESS_MAIN(ServiceUrlOverrideTest)
#include "tst_ServiceUrlOverride.moc"
