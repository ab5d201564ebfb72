/*
 * Runs downloads through Net::Download against servers on this computer and checks which redirects
 * are followed and which end in a failure with the expected reason. One TlsServer, started in
 * initTestCase, is shared by the tests, while FakeWebService instances made inside a test play the
 * plain http server and the proxy. Trust comes from the process-wide default QSslConfiguration: a
 * test that needs the made certificate accepted adds it there before its request, and cleanup puts
 * the old default back. Request counts at the plain servers show whether a refused address was
 * contacted.
 */
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include "NetTestSupport.h"
#include "net/Download.h"
#include "net/NetJob.h"
#include "net/RawHeaderProxy.h"
#include "support/FakeWebService.h"

namespace {

// An HTTPS server on 127.0.0.1 with a certificate made for the test, answering every request
// with one fixed reply, or with the reply given for its path.
class TlsServer {
public:
    // Needs an existing folder and the openssl command. Returns false when the command does not
    // start, fails or takes over 60 s, when a made file cannot be opened, or when the server
    // cannot listen.
    bool start(const QString &folder)
    {
        const QString key = folder + "/key.pem";
        const QString cert = folder + "/cert.pem";
        QProcess openssl;
        openssl.start("openssl", { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert });
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile certFile(cert), keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        certificate = QSslCertificate(certFile.readAll());
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server.setSslConfiguration(config);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            auto *socket = static_cast<QSslSocket *>(server.nextPendingConnection());
            // One buffer per connection, because a request may arrive in several readyRead
            // signals; the lambda's shared pointer keeps it alive between them.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
                const QByteArray data = socket->readAll();
                request += data;
                *received += data;
                // The blank line ends the headers. That completes a request here, as the downloads
                // send GET without a body.
                if (received->contains("\r\n\r\n")) {
                    // The second word of the request line is the path: "GET /start HTTP/1.1" gives
                    // "/start".
                    paths << received->split(' ').value(1);
                    socket->write(replies.value(paths.last(), reply));
                    // Closes after the pending reply bytes are written, so each connection serves
                    // one request and a further hop opens a new one.
                    socket->disconnectFromHost();
                }
            });
        });
        // Port 0 lets the system choose a free port, so addresses can be built from serverPort()
        // only after this call.
        return server.listen(QHostAddress::LocalHost, 0);
    }

    // `path` starts with "/" or is empty; the empty one gives the bare base that stands in for
    // %TLS%.
    QUrl url(const QString &path) const { return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path)); }

    QSslServer server;
    QSslCertificate certificate;
    QByteArray reply;
    QHash<QByteArray, QByteArray> replies;
    // Bytes of all connections since start, one after the other; unlike `paths` and `replies`, no
    // test clears it.
    QByteArray request;
    QByteArrayList paths;  // of every request, in turn
};

// The zero Content-Length tells the client that the answer is complete without a body.
QByteArray redirectTo(const QByteArray &location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace

// A redirect from https to plain http is refused, so a secure download never silently
// continues in the clear; the certificate is checked as always.
class SecureRedirectTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    QTemporaryDir m_dir;
    TlsServer m_tls;
    QSslConfiguration m_previousDefault;

private slots:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QVERIFY(m_tls.start(m_dir.path()));
        m_previousDefault = QSslConfiguration::defaultConfiguration();
    }

    // Runs after each test and each data row, also after a failed one, so trust in the test
    // certificate does not reach refusesAnUntrustedCertificate.
    void cleanup() { QSslConfiguration::setDefaultConfiguration(m_previousDefault); }

    void refusesToLeaveHttps()
    {
        QSslConfiguration trusting = m_previousDefault;
        // The certificate is self-signed, so it has to be its own authority for the chain to
        // verify. Without this the download would fail at the handshake and never see the
        // redirect.
        trusting.addCaCertificate(m_tls.certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);

        FakeWebService plain;
        QVERIFY(plain.start());
        plain.route("GET", "/file", FakeReply::text("in the clear"));
        m_tls.reply = "HTTP/1.1 302 Found\r\nLocation: " + plain.url("/file").toEncoded() + "\r\nContent-Length: 0\r\n\r\n";

        auto [download, output] = Net::Download::makeByteArray(QUrl(QStringLiteral("https://127.0.0.1:%1/start").arg(m_tls.server.serverPort())));
        download->setNetwork(&m_network);
        download->addHeaderProxy(new Net::RawHeaderProxy(QList<Net::HeaderPair>{ { "Authorization", "Bearer secret" } }));
        QVERIFY(runToEnd(download.get()));
        // Looks at the first request since the server started, as the buffer keeps growing. A test
        // that contacts m_tls and is placed before this one would break the check.
        QVERIFY(m_tls.request.startsWith("GET /start"));
        QVERIFY(!download->wasSuccessful());
        QVERIFY2(download->failReason().contains("secure connection"), qPrintable(download->failReason()));
        // No request at all may arrive: even one whose answer is thrown away would have carried
        // the Authorization header in the clear.
        QCOMPARE(plain.requestCount(), 0);
        QVERIFY(output->isEmpty());
    }

    // Each hop of a redirect keeps the rules of the first address: only web addresses, never
    // from https to less, never onto this computer from elsewhere, plain http only where the
    // first address was allowed it, and whatever rule the caller held the first address to.
    void redirectsKeepTheRulesOfTheFirstAddress_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QByteArrayList>("hops");  // the Location of each answer, in turn
        QTest::addColumn<QString>("refusal");      // part of the failure reason; empty: followed
        // In a job the request runs on a network thread, with a manager standing in for the
        // given one.
        QTest::addColumn<bool>("inJob");
        const auto row = [](const char *name, const QString &start, const QByteArrayList &hops, const QString &refusal) {
            QTest::addRow("%s", name) << start << hops << refusal << false;
            QTest::addRow("%s, in a job", name) << start << hops << refusal << true;
        };

        // The ports are unknown while the rows are built, so the addresses hold placeholders that
        // the test's `expand` fills in once its servers run.
        const QString plain = "%PLAIN%/start";
        // A host that is not this computer, reached through a proxy on 127.0.0.1.
        const QString elsewhere = "http://files.example/start";
        row("to a local file", plain, QByteArrayList{"%FILE%"}, "only web addresses");
        row("to ftp", plain, QByteArrayList{"ftp://127.0.0.1:%PORT%/file"}, "only web addresses");
        row("to data", plain, QByteArrayList{"data:,forged"}, "only web addresses");
        row("to loopback from elsewhere", elsewhere, QByteArrayList{"%PLAIN%/file"}, "this computer");
        // The caller's rule in the test refuses localhost too, but the reason expected here is the
        // one of the built-in rule.
        row("to localhost from elsewhere", elsewhere, QByteArrayList{"http://localhost:%PORT%/file"}, "this computer");
        row("to the unspecified address from elsewhere", elsewhere, QByteArrayList{"http://0.0.0.0:%PORT%/file"}, "this computer");
        row("to a name below localhost from elsewhere", elsewhere, QByteArrayList{"http://a.localhost:%PORT%/file"}, "this computer");
        row("to IPv6 loopback from elsewhere", elsewhere, QByteArrayList{"http://[::1]:%PORT%/file"}, "this computer");
        row("from loopback to plain http elsewhere", plain, QByteArrayList{"http://files.example/file"}, "secure connection");
        // Two hops: /start on the TLS server leads to /next on the same server, which is allowed,
        // and that one leads to plain http, which is not.
        row("a chain that comes back to http", "%TLS%/start", QByteArrayList{"%TLS%/next", "%PLAIN%/file"}, "secure connection");
        // Loopback to loopback passes the built-in rules, so this refusal comes from the check
        // given to setRedirectCheck.
        row("to a host the caller's rule refuses", plain, QByteArrayList{"http://localhost:%PORT%/file"}, "not on the list");
        // A relative Location, resolved against the address that sent it.
        row("within the rules", plain, QByteArrayList{"/file"}, "");
        row("elsewhere to elsewhere", elsewhere, QByteArrayList{"http://files.example/file"}, "");
    }

    void redirectsKeepTheRulesOfTheFirstAddress()
    {
        QFETCH(QString, start);
        QFETCH(QByteArrayList, hops);
        QFETCH(QString, refusal);
        QFETCH(bool, inJob);

        QSslConfiguration trusting = m_previousDefault;
        trusting.addCaCertificate(m_tls.certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);

        FakeWebService plain;
        FakeWebService proxy;
        QVERIFY(plain.start());
        QVERIFY(proxy.start());
        const QString secret = m_dir.filePath("secret.txt");
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("local secret");
        file.close();
        const auto expand = [&](QString text) {
            return text.replace("%PLAIN%", plain.baseUrl())
                .replace("%TLS%", m_tls.url("").toString())
                .replace("%PORT%", QString::number(plain.port()))
                .replace("%FILE%", QUrl::fromLocalFile(secret).toString());
        };

        // The first answer comes from where the request starts, each further one from the
        // server the previous hop named.
        const QUrl first(expand(start));
        m_tls.replies.clear();
        m_tls.paths.clear();
        for (int i = 0; i < hops.size(); ++i) {
            const QByteArray location = expand(QString::fromUtf8(hops[i])).toUtf8();
            // For the https chain, hop 0 is answered at /start and hop 1 at /next, the address hop
            // 0 pointed to.
            const QUrl from = i == 0 ? first : QUrl(expand(QString::fromUtf8(hops[i - 1])));
            // An address without a port, such as files.example, gives -1 here and so goes to the
            // plain servers below.
            if (from.port() == m_tls.server.serverPort()) {
                m_tls.replies.insert(from.path().toUtf8(), redirectTo(location));
            }
            // The proxy carries the requests to this computer too.
            else {
                proxy.route("GET", from.path(), FakeReply::statusOnly(302).header("Location", location));
                plain.route("GET", from.path(), FakeReply::statusOnly(302).header("Location", location));
            }
        }
        // Both servers offer the final file, so a redirect followed by mistake would succeed and
        // be counted, whichever way it went.
        plain.route("GET", "/file", FakeReply::text("payload"));
        proxy.route("GET", "/file", FakeReply::text("payload"));

        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
        auto [download, output] = Net::Download::makeByteArray(first);
        // files.example can be reached only through the proxy, so a row that names it as start or
        // as hop needs the manager with the proxy set.
        QNetworkAccessManager *used = first.host() == "files.example" || hops.contains("http://files.example/file") ? &network : &m_network;
        download->setNetwork(used);
        // An empty string accepts the target; other text refuses it and must turn up in the
        // failure reason.
        download->setRedirectCheck([](const QUrl &target) {
            return target.host() == "localhost" ? QStringLiteral("The host is not on the list.") : QString();
        });
        if (inJob) {
            NetJob job("redirected", used, 1);
            job.setAskRetry(false);
            job.addNetAction(download);
            // True means that the job came to its end, not that it succeeded: refused rows pass
            // here too, and the outcome is checked below.
            QVERIFY(runToEnd(&job));
            QVERIFY(download->isFinished());
        } else {
            QVERIFY(runToEnd(download.get()));
        }

        // Summed over both servers, since the file may be fetched directly or through the proxy.
        const int fetched = plain.requests("GET", "/file").size() + proxy.requests("GET", "/file").size();
        if (refusal.isEmpty()) {
            QVERIFY2(download->wasSuccessful(), qPrintable(download->failReason()));
            QCOMPARE(*output, QByteArray("payload"));
            QCOMPARE(fetched, 1);
            return;
        }
        QVERIFY(!download->wasSuccessful());
        QVERIFY2(download->failReason().contains(refusal), qPrintable(download->failReason()));
        QVERIFY(output->isEmpty());
        QCOMPARE(fetched, 0);
    }

    void refusesAnUntrustedCertificate()
    {
        // A good answer is ready for any path without an entry in `replies`, such as /x, so the
        // failure has to come from the TLS setup and not from the reply.
        m_tls.reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        // A manager of its own: nothing it remembers from the trusting test may carry over.
        QNetworkAccessManager network;
        auto [download, output] = Net::Download::makeByteArray(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(m_tls.server.serverPort())));
        download->setNetwork(&network);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QVERIFY(output->isEmpty());
        // Said in our words, naming the address; Qt's text is for the log.
        QVERIFY2(download->failReason().contains("/x failed: the secure connection could not be set up (TLS)"), qPrintable(download->failReason()));
    }
};

// The guiless main supplies a QCoreApplication, whose event loop the network classes need, and no
// display.
QTEST_GUILESS_MAIN(SecureRedirectTest)
#include "tst_SecureRedirect.moc"
