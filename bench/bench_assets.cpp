// Checking an asset folder against its index: 4,000 generated objects of about 200 MB in all,
// hashed on the thread pool, against `sha1sum -c` over the same files in the same run. Then
// downloading the same objects through the asset download job, as the game's update does
// (default concurrency, every object checked against its hash and synced), from nginx over HTTPS
// with HTTP/2 and a certificate made for the run, against curl 6 at once on the same protocol.

#include "BenchServer.h"
#include "BenchUtil.h"
#include "ThreadTimes.h"

#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "game/AssetDownloadTask.h"
#include "game/AssetsUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace {

// The settings and the network manager the download job takes from the application.
class BenchServices final : public ApplicationServices, public GameServices {
public:
    explicit BenchServices(const QString &settingsPath) : m_settings(std::make_shared<INISettingsObject>(settingsPath))
    {
        m_settings->registerSettings(GlobalSettingKeys::ResourceURLOverride, GlobalSettingKeys::NumberOfConcurrentDownloads,
                                     GlobalSettingKeys::RequestTimeout);
        m_settings->registerSetting(GlobalSettingKeys::NumberOfManualRetries, 0);
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
    }
    ~BenchServices() override
    {
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
    }

    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return m_network.get(); }
    // The job's requests run on managers of the network threads that stand in for this one;
    // a new manager has new ones, without open connections.
    void renewNetwork() { m_network = std::make_unique<QNetworkAccessManager>(); }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldBench/1.0"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}
    Meta::Index *metadataIndex() override { return nullptr; }

private:
    std::shared_ptr<SettingsObject> m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network = std::make_unique<QNetworkAccessManager>();
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int objectCount = 4000;
    const qint64 objectSize = 50 * 1024;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QDir::setCurrent(dir.path());

    QJsonObject objects;
    QByteArray sums;
    QRandomGenerator random(4000);
    QByteArray content(objectSize, '\0');
    for (int i = 0; i < objectCount; ++i) {
        for (qint64 j = 0; j < objectSize; j += 4) {
            const quint32 value = random.generate();
            memcpy(content.data() + j, &value, 4);
        }
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
        const QString path = QStringLiteral("assets/objects/") + hash.left(2) + QLatin1Char('/') + hash;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QFile::WriteOnly) || file.write(content) != content.size())
            return 1;
        objects.insert(QStringLiteral("minecraft/sounds/%1.ogg").arg(i), QJsonObject { { "hash", hash }, { "size", objectSize } });
        sums += hash.toLatin1() + "  " + path.toLatin1() + '\n';
    }
    QDir().mkpath(QStringLiteral("assets/indexes"));
    {
        QFile index(QStringLiteral("assets/indexes/bench.json"));
        index.open(QFile::WriteOnly);
        index.write(QJsonDocument(QJsonObject { { "objects", objects } }).toJson());
        QFile list(QStringLiteral("sums.txt"));
        list.open(QFile::WriteOnly);
        list.write(sums);
    }

    Bench::print("objects", objectCount, "files");
    Bench::print("total_size", objectCount * objectSize / (1024.0 * 1024.0), "MiB");
    Bench::print("threads", QThreadPool::globalInstance()->maxThreadCount(), "threads");

    int invalid = -1;
    bool toolOk = true;
    const Bench::Pair check = Bench::inTurns(
        3,
        {[&] {
            AssetsIndex index;
            AssetsUtils::loadAssetsIndexJson(QStringLiteral("bench"), QStringLiteral("assets/indexes/bench.json"), index);
            invalid = AssetsUtils::findInvalidObjects(index).size();
        }},
        {[&] {
            toolOk = Bench::runTool(QStringLiteral("sha1sum"), { QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("sums.txt") }) && toolOk;
        }});
    if (invalid != 0) {
        std::fprintf(stderr, "check found %d invalid objects\n", invalid);
        return 1;
    }
    Bench::print("asset_check", check.oursMs, "ms");
    if (!toolOk) {
        std::fprintf(stderr, "sha1sum failed\n");
        return 1;
    }
    Bench::print("sha1sum_check", check.toolMs, "ms");
    // Above 1 means faster than sha1sum.
    Bench::printRatio("speed_ratio_vs_sha1sum", check.inverted());

    // The download: the objects as served, over HTTPS with HTTP/2 as the game's are, fetched
    // into a fresh data folder.
    const auto nginx = Bench::Nginx::start(QDir(QStringLiteral("assets/objects")).absolutePath(), dir.filePath(QStringLiteral("nginx")));
    if (!nginx || !Bench::trustAuthority(nginx->certificates().authority)) {
        std::printf("assets download: FAILED: nginx or openssl is missing, or nginx did not start (Debian: nginx-light)\n");
        return 1;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    Bench::networkThreadsFromEnvironment();
    BenchServices services(dir.filePath(QStringLiteral("settings.cfg")));
    const QString base = nginx->base(Bench::Protocol::Http2);
    services.settings()->set(GlobalSettingKeys::ResourceURLOverride, base);
    AssetsIndex index;
    AssetsUtils::loadAssetsIndexJson(QStringLiteral("bench"), QStringLiteral("assets/indexes/bench.json"), index);
    const QString fetched = dir.filePath(QStringLiteral("fetched"));
    const QString curlFolder = dir.filePath(QStringLiteral("curl"));
    QList<QPair<QString, QString>> downloads;
    for (const AssetObject &object : std::as_const(index.objects))
        downloads.append({ base + object.getRelPath(), curlFolder + QLatin1Char('/') + object.getRelPath() });

    // Taking turns, best of three each; deleting the previous run's files is not timed, and a run
    // counts only when every object arrived whole. What the set-up and the previous run left to
    // write (the served objects, the other side's files, their removal) is written out before
    // each run, so that neither side's first sync pays for it.
    bool jobOk = true;
    bool curlOk = true;
    int jobShort = 0;
    int curlShort = 0;
    Bench::Pair pair;
    double stallMs = 0;
    for (int run = 0; run < 3; ++run) {
        const double job = Bench::timedAfter(
            [&] {
                QDir(fetched).removeRecursively();
                QDir().mkpath(fetched);
                Bench::settleFileSystem(fetched);
                QDir::setCurrent(fetched);
                // Like curl, the job starts without open connections.
                services.renewNetwork();
            },
            [&] {
                Bench::StallMeter stalls;
                const auto job = makeShared<AssetDownloadTask>(index, base);
                QEventLoop loop;
                QObject::connect(job.get(), &Task::finished, &loop, &QEventLoop::quit);
                const Bench::ThreadTimesReport report("assets job");
                job->start();
                loop.exec();
                stallMs = std::max(stallMs, stalls.stop());
                return job->wasSuccessful();
            },
            jobOk);
        QDir::setCurrent(dir.path());
        jobShort = qMax(jobShort, objectCount - Bench::filesOfSize(fetched, objectSize));
        const double curl = Bench::timedAfter([&] {
                                                  QDir(curlFolder).removeRecursively();
                                                  Bench::settleFileSystem(dir.path());
                                              },
                                              [&] {
                                                  return Bench::runCurlParallel(downloads, 6, dir.filePath(QStringLiteral("curl.cfg")),
                                                                                nginx->curlArguments(Bench::Protocol::Http2));
                                              },
                                              curlOk);
        curlShort = qMax(curlShort, objectCount - Bench::filesOfSize(curlFolder, objectSize));
        Bench::addRound(pair, job, curl);
    }
    Bench::print("assets_download_job", pair.oursMs, "ms");
    Bench::print("assets_download_curl", pair.toolMs, "ms");
    Bench::print("assets_download_interface_stall", stallMs, "ms");
    bool ok = true;
    if (!jobOk || jobShort > 0) {
        std::printf("assets download: FAILED: the job reported failures or left %d of %d objects missing or short\n",
                    jobShort, objectCount);
        ok = false;
    }
    if (!curlOk || curlShort > 0) {
        std::printf("assets download: FAILED: curl is missing, failed or left %d of %d objects missing or short\n",
                    curlShort, objectCount);
        ok = false;
    }
    if (!ok)
        return 1;
    Bench::printRatio("assets_ratio_curl", pair);
    return 0;
}
