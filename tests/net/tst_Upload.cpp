#include <QNetworkAccessManager>
#include <QTest>

#include "NetTestSupport.h"
#include "net/RawHeaderProxy.h"
#include "net/Upload.h"
#include "support/FakeWebService.h"

using Net::Upload;

// Posting data: the body and its content type as the server receives them.
class UploadTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
    }

    void cleanup() { m_service.reset(); }

    void postsWithTheRightContentType_data()
    {
        QTest::addColumn<QByteArray>("proxyType");
        QTest::addColumn<QByteArray>("sentType");
        QTest::newRow("json by default") << QByteArray() << QByteArray("application/json");
        QTest::newRow("proxy decides") << QByteArray("application/x-www-form-urlencoded") << QByteArray("application/x-www-form-urlencoded");
    }

    void postsWithTheRightContentType()
    {
        QFETCH(QByteArray, proxyType);
        QFETCH(QByteArray, sentType);
        m_service->route("POST", "/api", FakeReply::json(QByteArray("{\"ok\":true}"), 201));
        auto [upload, output] = Upload::makeByteArray(m_service->url("/api"), "{\"name\":\"x\"}");
        upload->setNetwork(&m_network);
        if (!proxyType.isEmpty())
            upload->addHeaderProxy(new Net::RawHeaderProxy({ { "Content-Type", proxyType } }));

        QVERIFY(runToEnd(upload.get()));
        QVERIFY(upload->wasSuccessful());
        QCOMPARE(*output, QByteArray("{\"ok\":true}"));
        const RecordedRequest sent = m_service->requests("POST", "/api").value(0);
        QCOMPARE(sent.body, QByteArray("{\"name\":\"x\"}"));
        QCOMPARE(sent.header("Content-Type"), sentType);
    }
};

QTEST_GUILESS_MAIN(UploadTest)
#include "tst_Upload.moc"
