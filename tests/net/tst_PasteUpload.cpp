/*
 * Uploads logs to a local fake server in each of four service formats and checks both directions
 * of the exchange. The tests set a canned POST reply, build an upload with upload(), drive it with
 * runToEnd() and then read the result from the upload object and the recorded request from the
 * server. An upload that fails still runs to its end, so runToEnd() being true says nothing about
 * success; wasSuccessful() does. The data tables carry the format as an int from 0 to 3, and the
 * server is new for each row, so its record holds that row's requests alone.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <QUrlQuery>

#include "NetTestSupport.h"
#include "net/PasteUpload.h"
#include "support/FakeWebService.h"

// The four kinds of paste service: the request each one gets, how its answer is read, and that
// only a real link counts as an upload.
class PasteUploadTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;

    // The kind is a plain int so that data rows can hold it and a test can pass a number outside
    // the enum. The upload uses the shared m_network, which outlives it.
    std::unique_ptr<PasteUpload> upload(const QString &log, const QString &base, int kind)
    {
        auto paste = std::make_unique<PasteUpload>(log, base, PasteUpload::PasteType(kind));
        paste->setNetwork(&m_network);
        return paste;
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
    }

    void cleanup()
    {
        m_service.reset();
    }

    void readsEachServicesAnswer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("link");  // %BASE% for the fake's address; empty: the upload fails
        QTest::addColumn<QString>("reason");

        // Spaces and the line break around the address are trimmed before it is taken as the link.
        QTest::newRow("form: plain link") << 0 << "/" << QByteArray("  http://paste.example.invalid/abc.txt\n") << 200 << "http://paste.example.invalid/abc.txt" << "";
        QTest::newRow("form: no link") << 0 << "/" << QByteArray("upload failed, sorry") << 200 << "" << "malformed response body";
        // Status 201 is accepted like 200, so what fails this upload is the empty body.
        QTest::newRow("form: empty") << 0 << "/" << QByteArray() << 201 << "" << "malformed response body";
        // The service returns just a key, and the link is the base address, a slash and that key.
        QTest::newRow("hastebin: key") << 1 << "/documents" << QByteArray("{\"key\":\"abcd\"}") << 200 << "%BASE%/abcd" << "";
        // The key has to be a JSON string; the number 5 is not converted to text.
        QTest::newRow("hastebin: numeric key") << 1 << "/documents" << QByteArray("{\"key\":5}") << 200 << "" << "malformed response body";
        QTest::newRow("hastebin: empty key") << 1 << "/documents" << QByteArray("{\"key\":\"\"}") << 200 << "" << "malformed response body";
        QTest::newRow("hastebin: not json") << 1 << "/documents" << QByteArray("<html>") << 200 << "" << "expected JSON";
        // Here the link is built from the id below a fixed path: id x1 gives the base address
        // followed by /p/anonymous/x1.
        QTest::newRow("json: success") << 2 << "/api/v1/pastes" << QByteArray("{\"status\":\"success\",\"result\":{\"id\":\"x1\"}}") << 201 << "%BASE%/p/anonymous/x1" << "";
        // The error code and the message are separate fields. With the message absent, the reason
        // still names the code and puts "none" in the message's place.
        QTest::newRow("json: error without message") << 2 << "/api/v1/pastes" << QByteArray("{\"status\":\"error\",\"error\":\"bad\"}") << 200 << "" << "bad\nError message: none";
        QTest::newRow("json: no status") << 2 << "/api/v1/pastes" << QByteArray("{\"result\":{}}") << 200 << "" << "malformed response body";
        QTest::newRow("json: success without id") << 2 << "/api/v1/pastes" << QByteArray("{\"status\":\"success\",\"result\":{}}") << 200 << "" << "malformed response body";
        // Takes the path where a success lacks its id, with a secret in the reply, so that the log
        // check in the test has something to find if the reply were logged as it came.
        QTest::newRow("json: deletion key without id") << 2 << "/api/v1/pastes" << QByteArray("{\"status\":\"success\",\"result\":{\"deletion_key\":\"paste-secret\"}}") << 200 << "" << "malformed response body";
        QTest::newRow("log form: success") << 3 << "/1/log" << QByteArray("{\"success\":true,\"url\":\"https://logs.example.invalid/x\"}") << 200 << "https://logs.example.invalid/x" << "";
        // Success must be a JSON boolean; the string "true" is refused even though a usable link
        // comes with it.
        QTest::newRow("log form: string success") << 3 << "/1/log" << QByteArray("{\"success\":\"true\",\"url\":\"https://logs.example.invalid/x\"}") << 200 << "" << "malformed response body";
        QTest::newRow("log form: refused") << 3 << "/1/log" << QByteArray("{\"success\":false,\"error\":\"too big\"}") << 200 << "" << "returned an error: too big";
        // The service reports success, but the address is not a web link, so the upload fails
        // instead of handing it on.
        QTest::newRow("log form: script link") << 3 << "/1/log" << QByteArray("{\"success\":true,\"url\":\"javascript:alert(1)\"}") << 200 << "" << "malformed response body";
        // The body would pass with status 200. Only the 202 makes it fail, so the status is judged
        // apart from the content.
        QTest::newRow("unexpected status") << 3 << "/1/log" << QByteArray("{\"success\":true,\"url\":\"https://x.example.invalid\"}") << 202 << "" << "unexpected status code 202";
    }

    void readsEachServicesAnswer()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, link);
        QFETCH(QString, reason);
        m_service->route("POST", path, FakeReply::text(reply, status));
        auto paste = upload("log text", m_service->baseUrl(), kind);

        // Capturing starts before the upload runs, so messages logged during the run are included.
        LogCapture log;
        QVERIFY(runToEnd(paste.get()));
        // A reply that is logged keeps its deletion key out of the log.
        QVERIFY(!log.contains("paste-secret"));
        QCOMPARE(m_service->requests("POST", path).size(), 1);
        // The rows are built before init() starts the server, when its address is not known yet,
        // so the placeholder is filled in here.
        link.replace("%BASE%", m_service->baseUrl());
        // The link column doubles as the expected outcome: a row with a link must succeed, and one
        // without must fail and leave uploadLink() empty.
        QCOMPARE(paste->wasSuccessful(), !link.isEmpty());
        QCOMPARE(paste->uploadLink(), link);
        if (!reason.isEmpty())
            QVERIFY2(paste->failReason().contains(reason), qPrintable(paste->failReason()));
    }

    void shapesEachRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("form") << 0 << "/";
        QTest::newRow("hastebin") << 1 << "/documents";
        QTest::newRow("json") << 2 << "/api/v1/pastes";
        QTest::newRow("log form") << 3 << "/1/log";
    }

    void shapesEachRequest()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        // The text is chosen to break careless encoding: plus, ampersand, equals and percent signs
        // have a meaning in form data, and the rest covers spaces, non-ASCII letters and a line
        // break.
        const QString log = QStringLiteral("[12:00] a+b & c=d 100% ünïcode\nline 2");
        // Only the request matters here, so the reply need not suit the format and the upload's
        // success is not checked.
        m_service->route("POST", path, FakeReply::text("irrelevant"));
        auto paste = upload(log, m_service->baseUrl(), kind);
        QVERIFY(runToEnd(paste.get()));
        const auto requests = m_service->requests("POST", path);
        QCOMPARE(requests.size(), 1);
        // A reference into the local list above, which therefore has to stay alive as long as it
        // is used.
        const RecordedRequest &sent = requests.first();

        switch (kind) {
            case 0:
                QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
                QVERIFY(sent.body.contains("form-data; name=\"file\"; filename=\"log.txt\""));
                // In a multipart body the log stands as raw UTF-8, without escaping.
                QVERIFY(sent.body.contains(log.toUtf8()));
                break;
            case 1:
                // The whole body is the log itself, with no field name or wrapper.
                QCOMPARE(sent.body, log.toUtf8());
                break;
            case 2: {
                QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
                const QJsonObject document = QJsonDocument::fromJson(sent.body).object();
                const QJsonObject file = document.value("files").toArray().first().toObject();
                QCOMPARE(file.value("name").toString(), QStringLiteral("log.txt"));
                QCOMPARE(file.value("content").toObject().value("value").toString(), log);
                const QDateTime expires = QDateTime::fromString(document.value("expires").toString(), Qt::ISODate);
                // Accepts 99 to 101 days, since daysTo() counts changes of date and midnight may
                // pass between sending and checking. An unreadable date also fails, because
                // daysTo() then gives 0.
                QVERIFY(qAbs(QDateTime::currentDateTimeUtc().daysTo(expires) - 100) <= 1);
                break;
            }
            case 3: {
                QCOMPARE(sent.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
                QVERIFY(sent.body.startsWith("content="));
                // A form decoder reads a bare plus as a space and an ampersand as the start of a
                // new field. The log's own signs must therefore arrive as %2B and %26, and its
                // spaces as %20.
                QVERIFY2(!sent.body.contains('+') && !sent.body.contains(" ") && sent.body.count('&') == 0, sent.body.constData());
                // Skips the 8 characters of "content=" and decodes the rest, which must give back
                // the log unchanged.
                QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(sent.body.mid(8))), log);
                break;
            }
        }
    }

    void anonymisesBeforeSending()
    {
        m_service->route("POST", "/documents", FakeReply::text("{\"key\":\"k\"}"));
        auto paste = upload("crash in /home/alice/.minecraft", m_service->baseUrl(), PasteUpload::Hastebin);
        QVERIFY(runToEnd(paste.get()));
        // The user name in a home path is masked before the request is made. The mask is eight
        // asterisks for a name of five letters, so it does not follow the name's length.
        QCOMPARE(m_service->requests().first().body, QByteArray("crash in /home/********/.minecraft"));
    }

    void buildsAddressesFromTheBase()
    {
        // The wildcard route answers whatever path is asked for, so the doubled slash cannot miss
        // it.
        m_service->route("POST", "*", FakeReply::text("{\"key\":\"k\"}"));
        auto slashed = upload("x", m_service->baseUrl() + "/", PasteUpload::Hastebin);
        QVERIFY(runToEnd(slashed.get()));
        // Nothing is normalised: the request and the link get the double slash.
        QCOMPARE(slashed->url().path(), QStringLiteral("//documents"));
        QCOMPARE(slashed->uploadLink(), m_service->baseUrl() + "//k");

        const auto &jsonService = PasteUpload::PasteTypes[PasteUpload::JsonPaste];
        // These two uploads are not run; only the address they work out is compared. An empty base
        // must act like the default base given by hand.
        PasteUpload byDefault("x", QString(), PasteUpload::JsonPaste);
        PasteUpload explicitDefault("x", jsonService.defaultBaseUrl, PasteUpload::JsonPaste);
        QCOMPARE(byDefault.url(), explicitDefault.url());
        // For the default service the API address does not lie below the base address, and its
        // path is /v1/pastes, where another base gets /api/v1/pastes.
        QVERIFY(!byDefault.url().toString().startsWith(jsonService.defaultBaseUrl + "/"));
        QCOMPARE(byDefault.url().path(), QStringLiteral("/v1/pastes"));
    }

    void refusesAnUnknownKind()
    {
        // The number 7 lies outside the four kinds. The upload must still finish, as a failure,
        // and without sending a request.
        auto paste = upload("x", m_service->baseUrl(), 7);
        QVERIFY(runToEnd(paste.get()));
        QVERIFY(!paste->wasSuccessful());
        QCOMPARE(m_service->requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(PasteUploadTest)
#include "tst_PasteUpload.moc"
