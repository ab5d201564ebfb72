// Downloads through NetJob against curl --parallel, from the same local static server in the
// same run: many small files (library and asset downloads) and one large file (a runtime).
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "BenchUtil.h"
#include "net/Download.h"
#include "net/NetJob.h"

namespace {

constexpr int smallCount = 2000;
constexpr qint64 smallSize = 20 * 1024;
constexpr qint64 largeSize = 200LL * 1024 * 1024;
// NetJob's concurrency without a setting; curl is held to the same number.
constexpr int parallel = 6;

void writeRandom(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray block(int(qMin<qint64>(size, 1024 * 1024)), Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block.constData(), qMin<qint64>(block.size(), size - written));
    }
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForServer(quint16 port)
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

// Runs one job to its end; false when a download failed.
bool runJob(QNetworkAccessManager &network, const QStringList &urls, const QString &outDir)
{
    NetJob job(QStringLiteral("bench"), &network);
    for (const QString &url : urls)
        job.addNetAction(Net::Download::makeFile(QUrl(url), outDir + QLatin1Char('/') + QUrl(url).fileName()));
    QEventLoop loop;
    QObject::connect(&job, &Task::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.wasSuccessful();
}

bool runCurl(const QStringList &urls, const QString &outDir, const QString &configPath)
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString &url : urls)
        config.write(QStringLiteral("url = \"%1\"\noutput = \"%2/%3\"\n").arg(url, outDir, QUrl(url).fileName()).toUtf8());
    config.close();
    return Bench::runTool(QStringLiteral("curl"), { "--parallel", "--parallel-max", QString::number(parallel), "-s", "-f",
                                                    "-K", configPath });
}

void compare(const char *name, QNetworkAccessManager &network, const QStringList &urls, QTemporaryDir &dir)
{
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("curl"));
    bool oursOk = true;
    bool curlOk = true;
    const double oursMs = Bench::bestOf(3, [&] {
        QDir(ours).removeRecursively();
        QDir().mkpath(ours);
        oursOk = runJob(network, urls, ours) && oursOk;
    });
    const double curlMs = Bench::bestOf(3, [&] {
        QDir(theirs).removeRecursively();
        QDir().mkpath(theirs);
        curlOk = runCurl(urls, theirs, dir.filePath(QStringLiteral("curl.cfg"))) && curlOk;
    });
    const QByteArray prefix(name);
    Bench::print((prefix + "_netjob").constData(), oursMs, "ms");
    if (!oursOk)
        std::printf("%s: NetJob had failures\n", name);
    if (curlOk) {
        Bench::print((prefix + "_curl").constData(), curlMs, "ms");
        Bench::print((prefix + "_ratio_netjob_to_curl").constData(), oursMs / curlMs, "x");
    } else {
        std::printf("%s: curl not available or failed\n", name);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Per-request debug lines to a terminal would measure the terminal, not the downloads.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served"));
    QDir().mkpath(served);
    for (int i = 0; i < smallCount; ++i)
        writeRandom(QStringLiteral("%1/small-%2.bin").arg(served).arg(i), smallSize);
    writeRandom(served + QStringLiteral("/large.bin"), largeSize);

    // A plain static server of the standard library, so neither side gets a server of its own.
    const quint16 port = freePort();
    QProcess server;
    server.setProgram(QStringLiteral("python3"));
    server.setArguments({ "-m", "http.server", "--bind", "127.0.0.1", "--directory", served, QString::number(port) });
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start();
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::printf("static server did not start\n");
        return 1;
    }

    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QStringList small;
    for (int i = 0; i < smallCount; ++i)
        small << base + QStringLiteral("small-%1.bin").arg(i);

    QNetworkAccessManager network;
    compare("small_2000x20KiB", network, small, dir);
    compare("large_200MiB", network, { base + QStringLiteral("large.bin") }, dir);

    server.terminate();
    server.waitForFinished();
    return 0;
}
