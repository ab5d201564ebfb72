#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/modpack/PackAddress.h"
#include "support/FakeWebService.h"

// Text a player typed or a server gave stays one segment of the address it is put into, up to
// the server: a segment of dots is not resolved away on the way.
class PackAddressTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void staysOneSegment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segment");  // as put into the address
        QTest::addColumn<QString>("received");  // the decoded path the server receives

        QTest::newRow("a name") << "Pack" << "Pack" << "/static/Pack/list";
        // An address keeps no dot encoded: the server gets the encoded form as the name.
        QTest::newRow("a dot") << "." << "%252E" << "/static/%2E/list";
        QTest::newRow("two dots") << ".." << "%252E%252E" << "/static/%2E%2E/list";
        QTest::newRow("three dots, a name anywhere") << "..." << "..." << "/static/.../list";
        QTest::newRow("a slash") << "a/b" << "a%2Fb" << "/static/a/b/list";
        QTest::newRow("a climb with a slash") << "../x" << "..%2Fx" << "/static/../x/list";
        QTest::newRow("a question mark") << "q?x=1" << "q%3Fx%3D1" << "/static/q?x=1/list";
        QTest::newRow("a hash") << "a#b" << "a%23b" << "/static/a#b/list";
    }
    void staysOneSegment()
    {
        QFETCH(QString, text);
        QFETCH(QString, segment);
        QFETCH(QString, received);
        QCOMPARE(PackAddress::urlSegment(text), segment);

        FakeWebService server;
        QVERIFY(server.start());
        QNetworkAccessManager network;
        const QUrl url(server.baseUrl() + "/static/" + PackAddress::urlSegment(text) + "/list");
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().constFirst().path, received);
        QVERIFY(server.requests().constFirst().query.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PackAddressTest)
#include "tst_PackAddress.moc"
