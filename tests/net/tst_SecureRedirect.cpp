#include <QNetworkAccessManager>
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
#include "net/RawHeaderProxy.h"
#include "support/FakeWebService.h"

namespace {

// An HTTPS server on 127.0.0.1 with a certificate made for the test, answering every request
// with one fixed reply.
class TlsServer {
public:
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
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (request.contains("\r\n\r\n")) {
                    socket->write(reply);
                    socket->disconnectFromHost();
                }
            });
        });
        return server.listen(QHostAddress::LocalHost, 0);
    }

    QSslServer server;
    QSslCertificate certificate;
    QByteArray reply;
    QByteArray request;
};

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

    void cleanup() { QSslConfiguration::setDefaultConfiguration(m_previousDefault); }

    void refusesToLeaveHttps()
    {
        QSslConfiguration trusting = m_previousDefault;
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
        QVERIFY(m_tls.request.startsWith("GET /start"));
        QVERIFY(!download->wasSuccessful());
        QVERIFY2(download->failReason().contains("secure connection"), qPrintable(download->failReason()));
        QCOMPARE(plain.requestCount(), 0);
        QVERIFY(output->isEmpty());
    }

    void refusesAnUntrustedCertificate()
    {
        m_tls.reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        // A manager of its own: nothing it remembers from the trusting test may carry over.
        QNetworkAccessManager network;
        auto [download, output] = Net::Download::makeByteArray(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(m_tls.server.serverPort())));
        download->setNetwork(&network);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QVERIFY(output->isEmpty());
    }
};

QTEST_GUILESS_MAIN(SecureRedirectTest)
#include "tst_SecureRedirect.moc"
