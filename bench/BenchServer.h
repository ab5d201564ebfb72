#pragma once

// Local servers for the download benchmarks: a free port, waiting for a server to listen,
// nginx over HTTPS (HTTP/2 and HTTP/1.1) and plain HTTP with a certificate made for the run,
// and its count of accepted connections.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

#include "net/NetworkThreads.h"

#include <unistd.h>

namespace Bench {

inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline bool waitForServer(quint16 port)
{
    for (int i = 0; i < 200; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Connections nginx accepted so far, from its status page; -1 when it cannot be read.
inline long long acceptedConnections(QNetworkAccessManager &network, quint16 port)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/status").arg(port)));
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QList<QByteArray> lines = reply->readAll().split('\n');
    reply->deleteLater();
    // "Active connections: N", "server accepts handled requests", " A H R"
    if (lines.size() < 3)
        return -1;
    const QList<QByteArray> numbers = lines.at(2).simplified().split(' ');
    return numbers.isEmpty() ? -1 : numbers.first().toLongLong();
}

// The standard library's plain static server over `served`, so that neither side of a comparison
// gets a server of its own. Null when it did not start.
inline std::unique_ptr<QProcess> startStaticServer(const QString &served, quint16 port)
{
    auto server = std::make_unique<QProcess>();
    server->setProgram(QStringLiteral("python3"));
    server->setArguments({ "-m", "http.server", "--bind", "127.0.0.1", "--directory", served, QString::number(port) });
    server->setStandardOutputFile(QProcess::nullDevice());
    server->setStandardErrorFile(QProcess::nullDevice());
    server->start();
    if (!server->waitForStarted() || !waitForServer(port))
        return nullptr;
    return server;
}

// A private certificate authority and a server certificate for 127.0.0.1 that it signed, made
// with openssl in `folder` for this run only. The bench trusts the authority explicitly; nothing
// switches verification off.
struct RunCertificates {
    QString authority;  // the CA certificate (PEM) both sides trust
    QString certificate;
    QString key;
};

inline bool makeRunCertificates(const QString &folder, RunCertificates &made)
{
    QDir().mkpath(folder);
    const QString ca = folder + QStringLiteral("/ca.pem");
    const QString caKey = folder + QStringLiteral("/ca.key");
    const QString request = folder + QStringLiteral("/server.csr");
    const QString extensions = folder + QStringLiteral("/server.ext");
    made = { ca, folder + QStringLiteral("/server.pem"), folder + QStringLiteral("/server.key") };
    QFile ext(extensions);
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
              "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n");
    ext.close();
    auto openssl = [](const QStringList &arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
    return openssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", caKey, "-out", ca, "-days", "2",
                     "-subj", "/CN=TorvellaHold bench CA", "-addext", "basicConstraints=critical,CA:TRUE",
                     "-addext", "keyUsage=critical,keyCertSign,cRLSign" }) &&
           openssl({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", made.key, "-out", request, "-subj",
                     "/CN=127.0.0.1" }) &&
           openssl({ "x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out",
                     made.certificate, "-days", "2", "-extfile", extensions });
}

// Makes the authority trusted by every request this process makes from now on, beside the
// system's. The launcher takes the default TLS configuration, so the bench hands the CA in the
// way only a process of its own can; the program itself has no switch for it.
inline bool trustAuthority(const QString &authorityPath)
{
    const QList<QSslCertificate> authority = QSslCertificate::fromPath(authorityPath);
    if (authority.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

// How a download bench reaches nginx. HTTPS with HTTP/2 and HTTPS with HTTP/1.1 are the ways the
// game's files come; plain HTTP is kept as a reference only.
enum class Protocol { Http2, Http11, Plain };

inline const char *protocolName(Protocol protocol)
{
    switch (protocol) {
        case Protocol::Http2: return "https_h2";
        case Protocol::Http11: return "https_http11";
        case Protocol::Plain: return "plain_http";
    }
    return "";
}

// nginx with a configuration of its own in a temporary folder, serving one folder three ways:
// HTTPS offering HTTP/2 through ALPN, HTTPS offering only HTTP/1.1, and plain HTTP, which also
// carries the status page. Connections are kept alive as the real download servers do.
class Nginx {
public:
    ~Nginx()
    {
        if (m_process) {
            m_process->terminate();
            m_process->waitForFinished();
        }
    }

    QString base(Protocol protocol) const
    {
        switch (protocol) {
            case Protocol::Http2: return QStringLiteral("https://127.0.0.1:%1/").arg(m_h2Port);
            case Protocol::Http11: return QStringLiteral("https://127.0.0.1:%1/").arg(m_h1Port);
            case Protocol::Plain: break;
        }
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_plainPort);
    }

    // curl's switches for the same protocol and the same trust.
    QStringList curlArguments(Protocol protocol) const
    {
        switch (protocol) {
            case Protocol::Http2: return { "--http2", "--cacert", m_certificates.authority };
            case Protocol::Http11: return { "--http1.1", "--cacert", m_certificates.authority };
            case Protocol::Plain: break;
        }
        return { "--http1.1" };
    }

    const RunCertificates &certificates() const { return m_certificates; }
    quint16 statusPort() const { return m_plainPort; }
    // Its log at level info, which names every keep-alive connection a client closed.
    QString errorLog() const { return m_folder + QStringLiteral("/error.log"); }

    // Null when nginx or openssl is missing or the server did not start.
    static std::unique_ptr<Nginx> start(const QString &served, const QString &folder)
    {
        QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"));
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QStringLiteral("nginx"), { QStringLiteral("/usr/sbin") });
        if (program.isEmpty())
            return nullptr;
        std::unique_ptr<Nginx> nginx(new Nginx);
        nginx->m_folder = folder;
        if (!makeRunCertificates(folder + QStringLiteral("/tls"), nginx->m_certificates))
            return nullptr;
        nginx->m_plainPort = freePort();
        nginx->m_h2Port = freePort();
        nginx->m_h1Port = freePort();
        QFile config(folder + QStringLiteral("/nginx.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return nullptr;
        // A root master would hand the files to an unprivileged worker that cannot enter the
        // private temporary folder.
        const QByteArray user = ::geteuid() == 0 ? "user root;\n" : "";
        const QString tls = QStringLiteral("  ssl_certificate %1;\n  ssl_certificate_key %2;\n  root %3;\n")
                                .arg(nginx->m_certificates.certificate, nginx->m_certificates.key, served);
        config.write(user + QStringLiteral(
            "worker_processes 1;\ndaemon off;\npid %1/nginx.pid;\nerror_log %1/error.log info;\n"
            "events { worker_connections 1024; }\n"
            "http {\n access_log off;\n keepalive_requests 100000;\n"
            " client_body_temp_path %1/body; proxy_temp_path %1/proxy; fastcgi_temp_path %1/fastcgi;\n"
            " uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
            " server {\n  listen 127.0.0.1:%2;\n  root %3;\n  location = /status { stub_status; }\n }\n"
            " server {\n  listen 127.0.0.1:%4 ssl http2;\n%6 }\n"
            " server {\n  listen 127.0.0.1:%5 ssl;\n%6 }\n"
            "}\n")
            .arg(folder, QString::number(nginx->m_plainPort), served, QString::number(nginx->m_h2Port),
                 QString::number(nginx->m_h1Port), tls).toUtf8());
        config.close();
        nginx->m_process = std::make_unique<QProcess>();
        nginx->m_process->setProgram(program);
        nginx->m_process->setArguments({ "-p", folder, "-c", folder + QStringLiteral("/nginx.conf") });
        nginx->m_process->setStandardOutputFile(QProcess::nullDevice());
        nginx->m_process->setStandardErrorFile(folder + QStringLiteral("/stderr.log"));
        nginx->m_process->start();
        if (!nginx->m_process->waitForStarted() || !waitForServer(nginx->m_plainPort) ||
            !waitForServer(nginx->m_h2Port) || !waitForServer(nginx->m_h1Port))
            return nullptr;
        return nginx;
    }

private:
    Nginx() = default;

    std::unique_ptr<QProcess> m_process;
    RunCertificates m_certificates;
    QString m_folder;
    quint16 m_plainPort = 0;
    quint16 m_h2Port = 0;
    quint16 m_h1Port = 0;
};

// curl fetching (url, output) pairs, `parallel` at once, as one process; false when it is
// missing or a download failed.
inline bool runCurlParallel(const QList<QPair<QString, QString>> &downloads, int parallel, const QString &configPath,
                            const QStringList &protocolArguments = {})
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto &[url, output] : downloads)
        config.write(QStringLiteral("url = \"%1\"\noutput = \"%2\"\n").arg(url, output).toUtf8());
    config.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("curl"), QStringList { "--parallel", "--parallel-max", QString::number(parallel), "-s",
                                                        "-f", "--create-dirs", "-K", configPath } + protocolArguments);
    if (!process.waitForFinished(600000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// TH_BENCH_NETWORK_THREADS=N runs the downloads on N network threads instead of the
// launcher's own number, for comparing counts; 0 keeps them on the interface thread.
inline void networkThreadsFromEnvironment()
{
    bool given = false;
    const int count = qEnvironmentVariableIntValue("TH_BENCH_NETWORK_THREADS", &given);
    if (given)
        Net::NetworkThreads::setThreadCount(count);
}

}  // namespace Bench
