// Downloads through NetJob against curl --parallel on the same protocol, from one local nginx in
// the same run: many small files (library and asset downloads) and one large file (a runtime),
// every file hashed as it arrives and synced. The game's files come over HTTPS, so the cases
// with targets are HTTPS with HTTP/2 (ALPN) and with HTTP/1.1 keep-alive, with a certificate
// made for the run; plain HTTP is printed as a reference line only. Then the connections a job
// opens, counted by the server, over a dozen runs.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "BenchServer.h"
#include "BenchUtil.h"
#include "ThreadTimes.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/FileCommitQueue.h"
#include "net/NetJob.h"

namespace {

// The files of the small cases; an argument count=N takes fewer, for a profile that ends soon.
int smallCount = 2000;
constexpr qint64 smallSize = 20 * 1024;
constexpr qint64 largeSize = 200LL * 1024 * 1024;
// NetJob's concurrency without a setting; curl is held to the same number.
constexpr int parallel = 6;
// Rounds of each pair in turns, each side's best counting. The large file gets more: how long
// curl takes for it follows what the disk still has to write when its turn comes.
constexpr int runs = 5;
constexpr int largeRuns = 9;
constexpr int countedRuns = 12;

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

// SHA-1 by file name: every download is checked.
QHash<QString, QString> sums;

// The bodies kept in memory instead of written to files: a figure to read, not a target.
bool inMemory = false;

// The interface thread's longest stall during any job of the run.
double longestStallMs = 0;

// Runs one job to its end; false when a download failed.
bool runJob(QNetworkAccessManager &network, const QStringList &urls, const QString &outDir)
{
    Bench::StallMeter stalls;
    NetJob job(QStringLiteral("bench"), &network);
    for (const QString &url : urls) {
        const QString name = QUrl(url).fileName();
        auto download = inMemory ? Net::Download::makeByteArray(QUrl(url)).first
                                 : Net::Download::makeFile(QUrl(url), outDir + QLatin1Char('/') + name);
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, sums.value(name)));
        job.addNetAction(download);
    }
    QEventLoop loop;
    QObject::connect(&job, &Task::finished, &loop, &QEventLoop::quit);
    const Bench::ThreadTimesReport report("job");
    job.start();
    loop.exec();
    longestStallMs = std::max(longestStallMs, stalls.stop());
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
    const Bench::ThreadTimesReport report("network library alone");
    while (next < urls.size() && running < parallel)
        startOne();
    loop.exec();
    return ok;
}

QStringList urlsOf(const Bench::Nginx &nginx, Bench::Protocol protocol, const QStringList &names)
{
    QStringList urls;
    for (const QString &name : names)
        urls << nginx.base(protocol) + name;
    return urls;
}

// NetJob and curl taking turns, best of five each (of nine for the large file). Every run
// starts with an empty folder and, like curl, a network manager without open connections;
// neither is timed. A run counts only when every file arrived whole; the ratio is printed only
// when both sides got all of them.
// False when a side failed.
bool compare(const QByteArray &name, const char *ratioName, const Bench::Nginx &nginx, Bench::Protocol protocol,
             const QStringList &names, qint64 size, QTemporaryDir &dir)
{
    const QStringList urls = urlsOf(nginx, protocol, names);
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("curl"));
    QList<QPair<QString, QString>> downloads;
    for (const QString &url : urls)
        downloads.append({ url, theirs + QLatin1Char('/') + QUrl(url).fileName() });
    // What the last run left to write (its files, their removal) is written out before the
    // next one, so that neither side's first sync pays for the other side's run or for its own
    // previous one.
    auto fresh = [](const QString &folder) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        Bench::settleFileSystem(folder);
    };
    Bench::Pair pair;
    bool oursOk = true;
    bool curlOk = true;
    int oursShort = 0;
    int curlShort = 0;
    longestStallMs = 0;
    const int rounds = size >= largeSize ? largeRuns : runs;
    for (int run = 0; run < rounds; ++run) {
        std::unique_ptr<QNetworkAccessManager> network;
        const double o = Bench::timedAfter(
            [&] {
                fresh(ours);
                network = std::make_unique<QNetworkAccessManager>();
            },
            [&] { return runJob(*network, urls, ours); }, oursOk);
        network.reset();
        oursShort = inMemory ? 0 : qMax(oursShort, int(names.size()) - Bench::filesOfSize(ours, size));
        const double c = Bench::timedAfter([&] { fresh(theirs); },
                                           [&] {
                                               return Bench::runCurlParallel(downloads, parallel,
                                                                             dir.filePath(QStringLiteral("curl.cfg")),
                                                                             nginx.curlArguments(protocol));
                                           },
                                           curlOk);
        curlShort = qMax(curlShort, int(names.size()) - Bench::filesOfSize(theirs, size));
        Bench::addRound(pair, o, c);
    }
    QDir(ours).removeRecursively();
    QDir(theirs).removeRecursively();
    Bench::print((name + "_netjob").constData(), pair.oursMs, "ms");
    Bench::print((name + "_curl").constData(), pair.toolMs, "ms");
    Bench::print((name + "_interface_stall").constData(), longestStallMs, "ms");
    bool ok = true;
    if (!oursOk || oursShort > 0) {
        std::printf("%s: FAILED: NetJob reported failures or left %d of %d files missing or short\n", name.constData(),
                    oursShort, int(names.size()));
        ok = false;
    }
    if (!curlOk || curlShort > 0) {
        std::printf("%s: FAILED: curl is missing, failed or left %d of %d files missing or short\n", name.constData(),
                    curlShort, int(names.size()));
        ok = false;
    }
    if (ok)
        Bench::printRatio(ratioName, pair);
    return ok;
}

// Lines of nginx's log that name a keep-alive connection the client closed.
int closedKeepAlive(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("closed keepalive connection"));
}

// Connections one job opens on a fresh manager; -1 when they could not be counted.
long long connectionsOfOneJob(const Bench::Nginx &nginx, QNetworkAccessManager &status, const QStringList &urls,
                              const QString &folder, int &closedDuringJob)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QNetworkAccessManager network;
    // The status request comes on a connection of its own manager, kept alive, so it is counted
    // once, before.
    const long long before = Bench::acceptedConnections(status, nginx.statusPort());
    const int closedBefore = closedKeepAlive(nginx.errorLog());
    const bool ok = runJob(network, urls, folder);
    const long long after = Bench::acceptedConnections(status, nginx.statusPort());
    closedDuringJob = closedKeepAlive(nginx.errorLog()) - closedBefore;
    if (!ok || before < 0 || after < 0 || Bench::filesOfSize(folder, smallSize) != urls.size())
        return -1;
    return after - before;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList only = app.arguments().mid(1);
    bool givenCount = false;
    for (auto it = only.begin(); it != only.end();) {
        if (it->startsWith(QLatin1String("count="))) {
            smallCount = qMax(1, it->mid(6).toInt());
            givenCount = true;
            it = only.erase(it);
        } else {
            ++it;
        }
    }
    // Per-request debug lines to a terminal would measure the terminal, not the downloads.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    Bench::networkThreadsFromEnvironment();
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served"));
    QDir().mkpath(served);
    QStringList small;
    for (int i = 0; i < smallCount; ++i) {
        const QString name = QStringLiteral("small-%1.bin").arg(i);
        sums.insert(name, writeRandom(served + QLatin1Char('/') + name, smallSize));
        small << name;
    }
    // A count asks for a profile of the small files: the large one is neither written nor fetched.
    const bool withLarge = !givenCount;
    if (withLarge)
        sums.insert(QStringLiteral("large.bin"), writeRandom(served + QStringLiteral("/large.bin"), largeSize));

    const auto nginx = Bench::Nginx::start(served, dir.filePath(QStringLiteral("nginx")));
    if (!nginx) {
        std::printf("FAILED: nginx or openssl is missing, or nginx did not start (Debian: nginx-light)\n");
        return 1;
    }
    if (!Bench::trustAuthority(nginx->certificates().authority)) {
        std::printf("FAILED: the run's certificate authority could not be read\n");
        return 1;
    }

    using Bench::Protocol;
    // Names as arguments run only those cases: small_h2 ownfiles large_h2 small_http11 plain memory parts
    // (library_alone, memory and unsynced) connections; with count=N the small cases fetch N files.
    auto wanted = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    bool ok = true;
    if (wanted("small_h2"))
        ok &= compare("small_2000x20KiB_https_h2", "netjob_small_ratio", *nginx, Protocol::Http2, small, smallSize, dir);
    // The other way of making a batch durable, a data sync of each of the job's own files, on
    // the same job: the two ratios side by side show which is faster here.
    if (wanted("ownfiles")) {
        Net::FileCommitQueue::setBatchSync(Net::FileCommitQueue::BatchSync::OwnFiles);
        compare("small_2000x20KiB_https_h2_ownfiles", "small_2000x20KiB_https_h2_ownfiles_ratio", *nginx, Protocol::Http2,
                small, smallSize, dir);
        Net::FileCommitQueue::setBatchSync(Net::FileCommitQueue::BatchSync::FileSystem);
    }
    if (withLarge && wanted("large_h2"))
        ok &= compare("large_200MiB_https_h2", "netjob_large_ratio", *nginx, Protocol::Http2, { "large.bin" }, largeSize, dir);
    if (wanted("small_http11"))
        ok &= compare("small_2000x20KiB_https_http11", "netjob_keepalive_ratio", *nginx, Protocol::Http11, small,
                      smallSize, dir);
    // A reference only: Qt reads a plain-HTTP status line and headers a byte per read().
    if (wanted("plain"))
        ok &= compare("small_2000x20KiB_plain_http", "netjob_plain_http_reference_ratio", *nginx, Protocol::Plain,
                      small, smallSize, dir);
    // Where NetJob's time goes beyond curl's: the network library alone, and the job with the
    // files written and renamed but not synced (figures to read, not targets). "parts" runs
    // both; "library_alone" and "unsynced" one of them, for a profile of either side.
    const bool parts = only.contains(QLatin1String("parts"));
    if (parts || wanted("library_alone")) {
        for (Protocol protocol : { Protocol::Http2, Protocol::Http11 }) {
            bool bareOk = true;
            const QStringList urls = urlsOf(*nginx, protocol, small);
            double bareMs = -1;
            for (int run = 0; run < runs; ++run) {
                std::unique_ptr<QNetworkAccessManager> network;
                const double ms = Bench::timedAfter([&] { network = std::make_unique<QNetworkAccessManager>(); },
                                                    [&] { return runBareNetworkLibrary(*network, urls); }, bareOk);
                bareMs = bareMs < 0 ? ms : qMin(bareMs, ms);
            }
            if (bareOk)
                Bench::print((QByteArray("small_2000x20KiB_") + Bench::protocolName(protocol) + "_network_library_alone")
                                 .constData(),
                             bareMs, "ms");
        }
    }
    if (parts || wanted("memory")) {
        inMemory = true;
        compare("small_2000x20KiB_https_h2_in_memory", "small_2000x20KiB_https_h2_in_memory_ratio", *nginx, Protocol::Http2,
                small, smallSize, dir);
        inMemory = false;
    }
    if (parts || wanted("unsynced")) {
        Net::FileCommitQueue::setSyncCall([](int) { return 0; });
        compare("small_2000x20KiB_https_h2_unsynced", "small_2000x20KiB_https_h2_unsynced_ratio", *nginx, Protocol::Http2,
                small, smallSize, dir);
        if (withLarge)
            compare("large_200MiB_https_h2_unsynced", "large_200MiB_https_h2_unsynced_ratio", *nginx, Protocol::Http2,
                    { "large.bin" }, largeSize, dir);
        Net::FileCommitQueue::setSyncCall({});
    }
    if (!wanted("connections"))
        return ok ? 0 : 1;

    // The connections of one job, over many runs: at most one per download running at once,
    // over HTTPS with HTTP/1.1. Plain HTTP is a reference: there the network library itself
    // closes idle kept-alive connections and opens new ones, NetJob or not, as the count of the
    // network library alone shows. Traced, the close comes from a call queued on the library's
    // network thread that runs after an answer was read to its end, with nothing left on the
    // socket; it happens only on the unbuffered plain socket, where a fast answer is often
    // already waiting once the request is written. Over TLS every connection stays open.
    QNetworkAccessManager status;
    const QString counted = dir.filePath(QStringLiteral("counted"));
    for (Protocol protocol : { Protocol::Http11, Protocol::Plain }) {
        long long most = -1;
        long long fewest = -1;
        int closedMost = 0;
        for (int run = 0; run < countedRuns; ++run) {
            int closed = 0;
            const long long opened = connectionsOfOneJob(*nginx, status, urlsOf(*nginx, protocol, small), counted, closed);
            if (opened < 0) {
                most = -1;
                break;
            }
            most = qMax(most, opened);
            fewest = fewest < 0 ? opened : qMin(fewest, opened);
            closedMost = qMax(closedMost, closed);
        }
        const QByteArray prefix = protocol == Protocol::Http11 ? "netjob_keepalive" : "netjob_plain_http";
        if (most < 0) {
            std::printf("FAILED: the connections of a job over %s could not be counted\n", Bench::protocolName(protocol));
            ok = false;
            continue;
        }
        Bench::print((prefix + "_connections").constData(), double(most), "connections");
        Bench::print((prefix + "_connections_fewest").constData(), double(fewest), "connections");
        Bench::print((prefix + "_closed_by_client_during_job").constData(), double(closedMost), "connections");
    }
    {
        // The network library alone on the same count, to tell its connections from NetJob's.
        QNetworkAccessManager bare;
        const long long before = Bench::acceptedConnections(status, nginx->statusPort());
        const bool bareOk = runBareNetworkLibrary(bare, urlsOf(*nginx, Protocol::Plain, small));
        const long long after = Bench::acceptedConnections(status, nginx->statusPort());
        if (bareOk && before >= 0 && after >= 0)
            Bench::print("netjob_plain_http_network_library_alone_connections", double(after - before), "connections");
    }
    int closedH2 = 0;
    const long long h2 = connectionsOfOneJob(*nginx, status, urlsOf(*nginx, Protocol::Http2, small), counted, closedH2);
    if (h2 >= 0)
        Bench::print("netjob_h2_connections", double(h2), "connections");
    return ok ? 0 : 1;
}
