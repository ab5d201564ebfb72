/*
 * Runs the requests that upload a skin, reset it and change the cape against a fake web service,
 * then checks what that service recorded. Before each test and each data row, init() builds a new
 * application and service and points the requests at the service through an environment variable.
 * A test makes a request, passes it to run(), which waits for the end, and reads back method,
 * path, headers and body. Multipart bodies are first taken apart by parseMultipart(). The gate
 * task is tested here too, without any network traffic.
 */
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "accounts/AuthFixture.h"
#include "accounts/SkinFixtures.h"
#include "accounts/skins/CapeChange.h"
#include "accounts/skins/ProfileRequest.h"
#include "accounts/skins/SkinDelete.h"
#include "accounts/skins/SkinUpload.h"
#include "accounts/skins/WaitTask.h"
#include "support/TestFiles.h"

namespace {

struct Part {
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Returns the first match, whatever its case. A header that is absent and one that is empty
    // both give an empty array.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};

// Reads a multipart/form-data body back into its parts, by the boundary its content type names.
QList<Part> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    // Accepts the boundary with or without quotes: boundary="abc" and boundary=abc both yield abc,
    // and the body is then searched for --abc.
    const QRegularExpression boundaryRule(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto match = boundaryRule.match(QString::fromLatin1(contentType));
    if (!match.hasMatch())
        return {};
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    QList<Part> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(at, 2) == "--")
            break;
        at += 2;  // CRLF after the delimiter
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's body. A body that stops before the next
        // delimiter gives an empty list, not a partial one.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            return {};
        const QByteArray chunk = body.mid(at, next - at);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        Part part;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes. Only the first colon separates name and value, so a value may contain more of
        // them.
        for (const QByteArray &line : chunk.left(split).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon > 0)
                part.headers.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
        }
        part.body = chunk.mid(split + 4);
        parts.append(part);
        // Skips the line break so that the next round starts on the delimiter itself, as the first
        // one did.
        at = next + 2;
    }
    return parts;
}

}  // namespace

class SkinRequestsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    // Replaced for each test, so recorded requests and counts start from zero.
    std::unique_ptr<FakeWebService> m_web;

    // True only if the request ends within ten seconds and succeeds; a timeout and a failure look
    // the same to the caller.
    bool run(const Net::NetRequest::Ptr &request)
    {
        request->setNetwork(m_app->network());
        // The spy must be connected before start(), since a request may finish inside that call.
        // For the same reason the count is checked first: wait() reacts only to a signal that
        // comes later.
        QSignalSpy finished(request.get(), &Task::finished);
        request->start();
        return (finished.count() > 0 || finished.wait(10000)) && request->wasSuccessful();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_web = std::make_unique<FakeWebService>();
        QVERIFY(m_web->start());
        // Has to be set before a test makes a request, because the tests expect the service's
        // address in the finished URL.
        qputenv("TORVELLAHOLD_GAME_SERVICES_URL", m_web->baseUrl().toUtf8());
        for (const QByteArray method : {"POST", "PUT", "DELETE"})
            m_web->route(method, "/minecraft/profile/*", FakeReply::json(QByteArray("{}")));
    }
    void cleanup()
    {
        qunsetenv("TORVELLAHOLD_GAME_SERVICES_URL");
        m_web.reset();
        m_app.reset();
    }

    void uploadSendsFileAndVariant_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("variant");
        QTest::newRow("slim") << "my skin.png" << "SLIM";
        QTest::newRow("classic") << "steve.png" << "CLASSIC";
        // The variant is sent as given, with no change of case and no check against known names.
        QTest::newRow("any text") << "x.png" << "Slim";
    }
    void uploadSendsFileAndVariant()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, variant);
        QTemporaryDir dir;
        const QByteArray image = SkinFixtures::png(SkinFixtures::regionSkin());
        QVERIFY(TestFiles::write(dir.filePath(fileName), image));
        auto upload = SkinUpload::make("tok-1", dir.filePath(fileName), variant);
        QCOMPARE(upload->objectName(), "BYTES:" + m_web->baseUrl() + "/minecraft/profile/skins");
        QVERIFY(run(upload));
        const auto requests = m_web->requests("POST", "/minecraft/profile/skins");
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &request = requests.first();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        const QList<Part> parts = parseMultipart(request.header("Content-Type"), request.body);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].header("Content-Type"), QByteArray("image/png"));
        // The file name sent is fixed: "my skin.png" on disk is still announced as skin.png.
        QCOMPARE(parts[0].header("Content-Disposition"), QByteArray("form-data; name=\"file\"; filename=\"skin.png\""));
        QCOMPARE(parts[0].body, image);
        QCOMPARE(parts[1].header("Content-Disposition"), QByteArray("form-data; name=\"variant\""));
        QVERIFY(parts[1].header("Content-Type").isEmpty());
        QCOMPARE(parts[1].body, variant.toUtf8());
    }

    void uploadOfAMissingFileFails()
    {
        auto upload = SkinUpload::make("tok", QStringLiteral("/nonexistent/skin.png"), "CLASSIC");
        QVERIFY(!run(upload));
        QVERIFY(!upload->failReason().isEmpty());
        // The failure comes before anything is sent, so the service sees no request at all.
        QCOMPARE(m_web->requestCount(), 0);
    }

    void capeAndSkinChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("namedBytes");
        QTest::newRow("equip") << "cape" << "abc" << QByteArray("PUT") << "/minecraft/profile/capes/active"
                               << QByteArray("{\"capeId\":\"abc\"}") << true;
        // The quotes in this id must be escaped. Put into the text as they are, they would end the
        // string early and add a second member x to the object.
        QTest::newRow("equip quoted id") << "cape" << "a\",\"x\":\"y" << QByteArray("PUT") << "/minecraft/profile/capes/active"
                                         << QByteArray("{\"capeId\":\"a\\\",\\\"x\\\":\\\"y\"}") << true;
        // An empty cape id turns the change into a removal: DELETE on the same path, without a
        // body.
        QTest::newRow("remove") << "cape" << "" << QByteArray("DELETE") << "/minecraft/profile/capes/active" << QByteArray() << true;
        QTest::newRow("reset skin") << "skin" << "" << QByteArray("DELETE") << "/minecraft/profile/skins/active" << QByteArray()
                                    << false;
    }
    void capeAndSkinChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, argument);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, namedBytes);
        Net::NetRequest::Ptr request;
        if (kind == "cape")
            request = CapeChange::make("tok-2", argument);
        else
            request = SkinDelete::make("tok-2");
        // Cape changes carry their URL in the object name, while the skin reset leaves the name
        // empty.
        QCOMPARE(request->objectName(), namedBytes ? "BYTES:" + m_web->baseUrl() + path : QString());
        QVERIFY(run(request));
        const auto requests = m_web->requests(method, path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, body);
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok-2"));
        if (body.size() == 16)
            QCOMPARE(body, QByteArray("{\"capeId\":\"abc\"}"));
    }

    // One Authorization header, the word and the blank even without a token.
    void emptyTokenStillSendsBearer()
    {
        auto request = CapeChange::make("", "abc");
        QVERIFY(run(request));
        // Kept as a copy, so it stays valid even if the list it is taken from is a temporary.
        const RecordedRequest recorded = m_web->requests().first();
        int count = 0;
        for (const auto &[name, value] : recorded.headers) {
            if (name.compare("Authorization", Qt::CaseInsensitive) == 0) {
                ++count;
                // The server drops the blank that ends the field; the proxy below shows it is sent.
                QCOMPARE(value, QByteArray("Bearer"));
            }
        }
        QCOMPARE(count, 1);
        // The test takes ownership of the proxy that bearer() returns and deletes it at the end of
        // the function.
        std::unique_ptr<Net::RawHeaderProxy> proxy(ProfileRequest::bearer(""));
        const auto pairs = proxy->headers(QNetworkRequest());
        QCOMPARE(pairs.size(), 1);
        QCOMPARE(pairs.first().headerName, QByteArray("Authorization"));
        QCOMPARE(pairs.first().headerValue, QByteArray("Bearer "));
    }

    // A gate told to go on before its turn lets the queue pass at once; one told later holds it
    // until then.
    void waitTaskGates()
    {
        auto early = makeShared<WaitTask>();
        early->quit();
        early->start();
        QVERIFY(early->wasSuccessful());

        auto late = makeShared<WaitTask>();
        // The timer has to be set before start(), which holds the caller until the gate opens; a
        // quit() placed after that call would come too late. The timer fires from the event loop
        // that runs during the wait.
        QTimer::singleShot(0, late.get(), [&] {
            QVERIFY(late->isRunning());
            late->quit();
        });
        late->start();
        QVERIFY(late->wasSuccessful());
    }

    void httpErrorFails()
    {
        // The routes from init() would answer this path with success, so they are removed before
        // the 401 is set up. The status code must stay readable after the request has failed.
        m_web->clearRoutes();
        m_web->route("DELETE", "/minecraft/profile/skins/active", FakeReply::statusOnly(401));
        auto request = SkinDelete::make("tok");
        QVERIFY(!run(request));
        QCOMPARE(request->replyStatusCode(), 401);
    }
};

QTEST_GUILESS_MAIN(SkinRequestsTest)
#include "tst_SkinRequests.moc"
