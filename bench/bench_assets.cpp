// Checking an asset folder against its index: 4,000 generated objects of about 200 MB in all,
// hashed on the thread pool, against `sha1sum -c` over the same files in the same run. Then
// downloading the same objects through the asset download job, as the game's update does
// (default concurrency, every object checked against its hash and synced), from nginx, which
// keeps connections alive, against curl 6 at once.

#include "BenchServer.h"
#include "BenchUtil.h"

#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "game/AssetsIndex.h"
#include "game/AssetsUtils.h"
#include "net/NetJob.h"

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
    QNetworkAccessManager *network() const override { return &m_network; }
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
    mutable QNetworkAccessManager m_network;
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
    const double ours = Bench::bestOf(3, [&] {
        AssetsIndex index;
        AssetsUtils::loadAssetsIndexJson(QStringLiteral("bench"), QStringLiteral("assets/indexes/bench.json"), index);
        invalid = AssetsUtils::findInvalidObjects(index).size();
    });
    if (invalid != 0) {
        std::fprintf(stderr, "check found %d invalid objects\n", invalid);
        return 1;
    }
    bool toolOk = true;
    const double tool = Bench::bestOf(3, [&] {
        toolOk = Bench::runTool(QStringLiteral("sha1sum"), { QStringLiteral("--quiet"), QStringLiteral("-c"), QStringLiteral("sums.txt") }) && toolOk;
    });
    Bench::print("asset_check", ours, "ms");
    if (!toolOk) {
        std::fprintf(stderr, "sha1sum failed\n");
        return 1;
    }
    Bench::print("sha1sum_check", tool, "ms");
    // Above 1 means faster than sha1sum.
    Bench::print("speed_ratio_vs_sha1sum", tool / ours, "x");

    // The download: the objects as served, fetched into a fresh data folder.
    const quint16 port = Bench::freePort();
    auto nginx = Bench::startNginx(QDir(QStringLiteral("assets/objects")).absolutePath(), dir.filePath(QStringLiteral("nginx")), port);
    if (!nginx) {
        std::printf("assets download: nginx is missing or did not start (Debian: nginx-light)\n");
        return 0;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    BenchServices services(dir.filePath(QStringLiteral("settings.cfg")));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    services.settings()->set(GlobalSettingKeys::ResourceURLOverride, base);
    AssetsIndex index;
    AssetsUtils::loadAssetsIndexJson(QStringLiteral("bench"), QStringLiteral("assets/indexes/bench.json"), index);
    const QString fetched = dir.filePath(QStringLiteral("fetched"));
    QDir().mkpath(fetched);

    bool jobOk = true;
    const double jobMs = Bench::bestOf(3, [&] {
        QDir(fetched + QStringLiteral("/assets")).removeRecursively();
        QDir::setCurrent(fetched);
        const auto job = index.getDownloadJob();
        QEventLoop loop;
        QObject::connect(job.get(), &Task::finished, &loop, &QEventLoop::quit);
        job->start();
        loop.exec();
        jobOk = job->wasSuccessful() && jobOk;
        QDir::setCurrent(dir.path());
    });
    QList<QPair<QString, QString>> downloads;
    for (const AssetObject &object : std::as_const(index.objects))
        downloads.append({ base + object.getRelPath(), dir.filePath(QStringLiteral("curl/")) + object.getRelPath() });
    bool curlOk = true;
    const double curlMs = Bench::bestOf(3, [&] {
        QDir(dir.filePath(QStringLiteral("curl"))).removeRecursively();
        curlOk = Bench::runCurlParallel(downloads, 6, dir.filePath(QStringLiteral("curl.cfg"))) && curlOk;
    });
    nginx->terminate();
    nginx->waitForFinished();
    Bench::print("assets_download_job", jobMs, "ms");
    if (!jobOk)
        std::printf("assets download: the job had failures\n");
    if (!curlOk) {
        std::printf("assets download: curl not available or failed\n");
        return 0;
    }
    Bench::print("assets_download_curl", curlMs, "ms");
    Bench::print("assets_ratio_curl", jobMs / curlMs, "x");
    return 0;
}
