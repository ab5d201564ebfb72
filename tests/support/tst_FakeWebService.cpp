/*
 * Drives the fake HTTP service with a real Qt network client and checks both what the client
 * receives and what the service recorded. A test starts its own service, registers replies or
 * handlers under a method and path, sends a request through the shared network manager and waits
 * for it in a common helper. Two tests take their cases from tables in the matching _data
 * functions: one on which route answers, one on broken deliveries. Replies are declared after the
 * service, so they are destroyed before it.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "FakeWebService.h"

// The fake is the ground under every network test: if it records or answers wrongly, those
// tests prove nothing. These cases pin down both halves.
class FakeWebServiceTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;

    // Runs one request to completion and returns the finished reply (owned by the caller).
    QNetworkReply *run(QNetworkReply *reply)
    {
        // A reply that has already finished emits no second signal, so waiting for it would use up
        // the full 10 s. The wait runs the event loop that the network manager depends on; when it
        // times out, the reply is returned as it stands.
        if (!reply->isFinished()) {
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(10000);
        }
        return reply;
    }

private slots:
    void listensOnLoopbackWithPickedPort()
    {
        FakeWebService service;
        QVERIFY(service.start());
        QVERIFY(service.port() != 0);
        QCOMPARE(service.url("/x").host(), QStringLiteral("127.0.0.1"));
        // A path without a leading slash gets one, so "x" and "/x" name the same address.
        QCOMPARE(service.url("x").path(), QStringLiteral("/x"));
    }

    void recordsEveryPartOfARequest()
    {
        FakeWebService service;
        QVERIFY(service.start());
        // Status 201 instead of the usual 200 shows that the chosen status reaches the client.
        service.route("POST", "/v1/things", FakeReply::json(QJsonDocument(QJsonObject{{"ok", true}}), 201).header("ETag", "\"abc\""));

        QUrl url = service.url("/v1/things");
        // The route is registered without a query, so it must still match, and the recorded path
        // must come out as plain /v1/things. Decoding turns a%20b back into "a b".
        url.setQuery(QStringLiteral("page=2&name=a%20b"));
        QNetworkRequest request(url);
        request.setRawHeader("X-Api-Key", "secret-key");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(run(m_network.post(request, QByteArray("{\"n\":1}"))));

        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(reply->rawHeader("ETag"), QByteArray("\"abc\""));
        QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value("ok").toBool(), true);

        QCOMPARE(service.requestCount(), 1);
        const RecordedRequest recorded = service.requests().first();
        QCOMPARE(recorded.method, QByteArray("POST"));
        QCOMPARE(recorded.path, QStringLiteral("/v1/things"));
        QCOMPARE(recorded.query.queryItemValue("page"), QStringLiteral("2"));
        QCOMPARE(recorded.query.queryItemValue("name", QUrl::FullyDecoded), QStringLiteral("a b"));
        // Looked up in lower case here and capitalised for Content-Type below, so the lookup must
        // not depend on the case of the name.
        QCOMPARE(recorded.header("x-api-key"), QByteArray("secret-key"));
        QVERIFY(recorded.hasHeader("Content-Type"));
        QVERIFY(!recorded.hasHeader("Authorization"));
        QCOMPARE(recorded.body, QByteArray("{\"n\":1}"));
        // The filter needs both method and path to match: the same path under GET finds nothing.
        QCOMPARE(service.requests("POST", "/v1/things").size(), 1);
        QCOMPARE(service.requests("GET", "/v1/things").size(), 0);
    }

    void matchesRoutes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("exact") << QByteArray("GET") << "/files/index.json" << 200 << QByteArray("index");
        QTest::newRow("prefix") << QByteArray("GET") << "/files/a/b.bin" << 200 << QByteArray("prefix:/files/a/b.bin");
        QTest::newRow("longer prefix wins") << QByteArray("GET") << "/files/special/x" << 200 << QByteArray("special");
        // A known path under another method gives 404, not 405.
        QTest::newRow("other method") << QByteArray("DELETE") << "/files/index.json" << 404 << QByteArray();
        QTest::newRow("unrouted") << QByteArray("GET") << "/nothing" << 404 << QByteArray();
        QTest::newRow("status from handler") << QByteArray("PUT") << "/conflict" << 409 << QByteArray("taken");
    }

    void matchesRoutes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        FakeWebService service;
        QVERIFY(service.start());
        service.route("GET", "/files/index.json", FakeReply::text("index"));
        service.route("GET", "/files/*", [](const RecordedRequest &r) { return FakeReply::text("prefix:" + r.path.toUtf8()); });
        service.route("GET", "/files/special/*", FakeReply::text("special"));
        service.route("PUT", "/conflict", FakeReply::text("taken", 409));

        std::unique_ptr<QNetworkReply> reply(run(m_network.sendCustomRequest(QNetworkRequest(service.url(path)), method, QByteArray("x"))));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        // The 404 rows expect an empty body and skip this comparison; the 409 row is still checked
        // for "taken".
        if (status == 200 || !body.isEmpty())
            QCOMPARE(reply->readAll(), body);
        // Unrouted requests count too: the 404 rows also expect one record.
        QCOMPARE(service.requestCount(), 1);
        QCOMPARE(service.requests().first().path, path);
    }

    void misbehavesOnDemand_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::addColumn<QNetworkReply::NetworkError>("error");

        QTest::newRow("truncated") << int(FakeReply::Delivery::Truncated) << QNetworkReply::RemoteHostClosedError;
        QTest::newRow("dropped") << int(FakeReply::Delivery::Dropped) << QNetworkReply::RemoteHostClosedError;
        // No answer comes at all, so this error stems from the client's own transfer timeout.
        QTest::newRow("silent") << int(FakeReply::Delivery::Silent) << QNetworkReply::OperationCanceledError;
    }

    void misbehavesOnDemand()
    {
        QFETCH(int, delivery);
        QFETCH(QNetworkReply::NetworkError, error);

        FakeWebService service;
        QVERIFY(service.start());
        FakeReply reply = FakeReply::text(QByteArray(4096, 'z'));
        reply.delivery = FakeReply::Delivery(delivery);
        // 100 of 4096 bytes, so a cut body is clearly shorter than the full one.
        reply.truncateAt = 100;
        service.route("GET", "/bad", reply);

        QNetworkRequest request(service.url("/bad"));
        // Ends the silent case after 300 ms, well within the helper's 10 s limit.
        request.setTransferTimeout(300);
        std::unique_ptr<QNetworkReply> answer(run(m_network.get(request)));
        QCOMPARE(answer->error(), error);
        // An aborted reply may already be closed, so it is read only while open.
        QVERIFY(!answer->isOpen() || answer->readAll().size() < 4096);
        // Qt's client sends an idempotent request once more when the connection drops
        // before any answer, so a dropped reply may be asked for twice.
        QVERIFY(service.requestCount() >= 1 && service.requestCount() <= 2);
    }

    void delaysTheAnswer()
    {
        FakeWebService service;
        QVERIFY(service.start());
        FakeReply reply = FakeReply::text("late");
        reply.delayMs = 200;
        service.route("GET", "/slow", reply);

        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QNetworkReply> answer(run(m_network.get(QNetworkRequest(service.url("/slow")))));
        QCOMPARE(answer->error(), QNetworkReply::NoError);
        QCOMPARE(answer->readAll(), QByteArray("late"));
        // The bound leaves 10 ms of slack, the 5% by which a coarse Qt timer may fire early on 200
        // ms.
        QVERIFY(timer.elapsed() >= 190);
    }
};

QTEST_GUILESS_MAIN(FakeWebServiceTest)
#include "tst_FakeWebService.moc"
