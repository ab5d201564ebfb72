#pragma once

// Local servers for the download benchmarks: a free port, waiting for a server to listen,
// nginx as a keep-alive HTTP/1.1 server with a configuration of its own, and its count of
// accepted connections.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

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

// A keep-alive HTTP/1.1 server of its own: nginx with a configuration in the temporary folder,
// serving `served` and its status page. Null when nginx is missing.
inline std::unique_ptr<QProcess> startNginx(const QString &served, const QString &folder, quint16 port)
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("nginx"), { QStringLiteral("/usr/sbin") });
    if (program.isEmpty())
        return nullptr;
    QDir().mkpath(folder);
    QFile config(folder + QStringLiteral("/nginx.conf"));
    if (!config.open(QIODevice::WriteOnly))
        return nullptr;
    // A root master would hand the files to an unprivileged worker that cannot enter the
    // private temporary folder.
    const QByteArray user = ::geteuid() == 0 ? "user root;\n" : "";
    config.write(user + QStringLiteral(
        "worker_processes 1;\ndaemon off;\npid %1/nginx.pid;\nerror_log %1/error.log;\n"
        "events { worker_connections 1024; }\n"
        "http {\n access_log off;\n keepalive_requests 100000;\n"
        " client_body_temp_path %1/body; proxy_temp_path %1/proxy; fastcgi_temp_path %1/fastcgi;\n"
        " uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
        " server {\n  listen 127.0.0.1:%2;\n  root %3;\n  location = /status { stub_status; }\n }\n}\n")
        .arg(folder, QString::number(port), served).toUtf8());
    config.close();
    auto server = std::make_unique<QProcess>();
    server->setProgram(program);
    server->setArguments({ "-p", folder, "-c", folder + QStringLiteral("/nginx.conf") });
    server->setStandardOutputFile(QProcess::nullDevice());
    server->setStandardErrorFile(folder + QStringLiteral("/stderr.log"));
    server->start();
    if (!server->waitForStarted() || !waitForServer(port))
        return nullptr;
    return server;
}

// curl fetching (url, output) pairs, `parallel` at once, as one process; false when it is
// missing or a download failed.
inline bool runCurlParallel(const QList<QPair<QString, QString>> &downloads, int parallel, const QString &configPath)
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const auto &[url, output] : downloads)
        config.write(QStringLiteral("url = \"%1\"\noutput = \"%2\"\n").arg(url, output).toUtf8());
    config.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("curl"), { "--parallel", "--parallel-max", QString::number(parallel), "-s", "-f",
                                            "--create-dirs", "-K", configPath });
    if (!process.waitForFinished(600000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace Bench
