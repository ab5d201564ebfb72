// Downloads through NetJob against curl --parallel, from the same local static server in the
// same run: many small files (library and asset downloads) and one large file (a runtime).
// A third case serves the small files from nginx, which keeps connections alive as the real
// download servers do, has every file hashed as it arrives, and counts the connections the
// server accepted.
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

#include <functional>
#include <memory>

#include <unistd.h>

#include "BenchServer.h"
#include "BenchUtil.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/NetJob.h"

#include <QCryptographicHash>
#include <QHash>
#include <QNetworkReply>
#include <QStandardPaths>

namespace {

constexpr int smallCount = 2000;
constexpr qint64 smallSize = 20 * 1024;
constexpr qint64 largeSize = 200LL * 1024 * 1024;
// NetJob's concurrency without a setting; curl is held to the same number.
constexpr int parallel = 6;

// Writes `size` random bytes and answers their SHA-1 in hex.
QString writeRandom(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    QByteArray block(int(qMin<qint64>(size, 1024 * 1024)), Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        const qint64 length = qMin<qint64>(block.size(), size - written);
        file.write(block.constData(), length);
        sha1.addData(QByteArrayView(block.constData(), length));
    }
    return QString::fromLatin1(sha1.result().toHex());
}



// SHA-1 by file name; files without one are not checked.
QHash<QString, QString> sums;

// Runs one job to its end; false when a download failed.
bool runJob(QNetworkAccessManager &network, const QStringList &urls, const QString &outDir)
{
    NetJob job(QStringLiteral("bench"), &network);
    for (const QString &url : urls) {
        const QString name = QUrl(url).fileName();
        auto download = Net::Download::makeFile(QUrl(url), outDir + QLatin1Char('/') + name);
        if (sums.contains(name))
            download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, sums.value(name)));
        job.addNetAction(download);
    }
    QEventLoop loop;
    QObject::connect(&job, &Task::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.wasSuccessful();
}

// The network library alone: the same requests, six at a time, each body read into memory and
// dropped. What NetJob adds is the difference to this.
bool runBareNetworkLibrary(QNetworkAccessManager &network, const QStringList &urls)
{
    int next = 0;
    int running = 0;
    bool ok = true;
    QEventLoop loop;
    std::function<void()> startOne = [&] {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(urls[next++])));
        ++running;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            ok = ok && reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
            reply->deleteLater();
            --running;
            if (next < urls.size())
                startOne();
            else if (running == 0)
                loop.quit();
        });
    };
    while (next < urls.size() && running < parallel)
        startOne();
    loop.exec();
    return ok;
}

bool runCurl(const QStringList &urls, const QString &outDir, const QString &configPath)
{
    QList<QPair<QString, QString>> downloads;
    for (const QString &url : urls)
        downloads.append({ url, outDir + QLatin1Char('/') + QUrl(url).fileName() });
    return Bench::runCurlParallel(downloads, parallel, configPath);
}

// Ours divided by curl's time, or a negative number when a side failed.
double compare(const char *name, const char *ratioName, QNetworkAccessManager &network, const QStringList &urls,
               QTemporaryDir &dir)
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
    if (!curlOk) {
        std::printf("%s: curl not available or failed\n", name);
        return -1;
    }
    Bench::print((prefix + "_curl").constData(), curlMs, "ms");
    Bench::print(ratioName, oursMs / curlMs, "x");
    return oursOk ? oursMs / curlMs : -1;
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
    QHash<QString, QString> smallSums;
    for (int i = 0; i < smallCount; ++i) {
        const QString name = QStringLiteral("small-%1.bin").arg(i);
        smallSums.insert(name, writeRandom(served + QLatin1Char('/') + name, smallSize));
    }
    writeRandom(served + QStringLiteral("/large.bin"), largeSize);

    const quint16 port = Bench::freePort();
    const auto server = Bench::startStaticServer(served, port);
    if (!server) {
        std::printf("static server did not start\n");
        return 1;
    }

    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QStringList small;
    for (int i = 0; i < smallCount; ++i)
        small << base + QStringLiteral("small-%1.bin").arg(i);

    QNetworkAccessManager network;
    // "keepalive" as the argument runs only the nginx case.
    const bool onlyKeepAlive = app.arguments().contains(QStringLiteral("keepalive"));
    if (!onlyKeepAlive) {
        compare("small_2000x20KiB", "netjob_small_ratio", network, small, dir);
        compare("large_200MiB", "netjob_large_ratio", network, { base + QStringLiteral("large.bin") }, dir);
    }
    server->terminate();
    server->waitForFinished();

    const quint16 nginxPort = Bench::freePort();
    auto nginx = Bench::startNginx(served, dir.filePath(QStringLiteral("nginx")), nginxPort);
    if (!nginx) {
        std::printf("keepalive: nginx is missing or did not start (Debian: nginx-light)\n");
        return 0;
    }
    const QString nginxBase = QStringLiteral("http://127.0.0.1:%1/").arg(nginxPort);
    QStringList kept;
    for (int i = 0; i < smallCount; ++i)
        kept << nginxBase + QStringLiteral("small-%1.bin").arg(i);
    sums = smallSums;
    compare("keepalive_2000x20KiB", "netjob_keepalive_ratio", network, kept, dir);
    {
        bool bareOk = true;
        const double bareMs = Bench::bestOf(3, [&] { bareOk = runBareNetworkLibrary(network, kept) && bareOk; });
        if (bareOk)
            Bench::print("keepalive_2000x20KiB_network_library_alone", bareMs, "ms");
    }

    // One more job on a manager of its own, so that no connection is left over from before.
    QNetworkAccessManager fresh;
    QNetworkAccessManager status;
    const long long before = Bench::acceptedConnections(status, nginxPort);
    const QString counted = dir.filePath(QStringLiteral("counted"));
    QDir().mkpath(counted);
    const bool countedOk = runJob(fresh, kept, counted);
    const long long after = Bench::acceptedConnections(status, nginxPort);
    if (before < 0 || after < 0 || !countedOk)
        std::printf("keepalive: could not count the connections\n");
    else
        // The status request itself came on a connection of its own manager, kept alive.
        Bench::print("netjob_keepalive_connections", double(after - before), "connections");
    {
        // The same count for the network library alone, for comparison.
        QNetworkAccessManager bare;
        const long long bareBefore = Bench::acceptedConnections(status, nginxPort);
        const bool bareOk = runBareNetworkLibrary(bare, kept);
        const long long bareAfter = Bench::acceptedConnections(status, nginxPort);
        if (bareOk && bareBefore >= 0 && bareAfter >= 0)
            Bench::print("keepalive_network_library_alone_connections", double(bareAfter - bareBefore), "connections");
    }
    nginx->terminate();
    nginx->waitForFinished();
    return 0;
}
