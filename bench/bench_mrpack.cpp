// Import of a Modrinth pack of 500 indexed files (fetched from a local static server, each
// checked against its SHA-512) and 500 override files, through the instance import and the
// staging commit as the launcher runs it, against bsdtar -xf of a zip of the same files in the
// same run. Ours also does what bsdtar does not: the downloads, the digests, the component list
// and the game's (small, local) files.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "BenchServer.h"
#include "BenchUtil.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/INISettingsObject.h"
#include "core/archive/ArchiveWriter.h"
#include "game/MinecraftInstance.h"
#include "versions/meta/Index.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"
#include "net/HttpMetaCache.h"
#include "core/GlobalSettingKeys.h"

namespace {

// The two groups take different paths through the import: the indexed files come one by one over
// HTTP with a digest each, the overrides out of the archive. Tool and import handle the same 1,000
// files, so a change to a count or size here moves both sides of the ratio together. Sizes must
// stay multiples of 4, because randomBytes fills whole 32-bit words.
constexpr int indexedCount = 500;
constexpr int overrideCount = 500;
constexpr int indexedSize = 64 * 1024;
constexpr int overrideSize = 4 * 1024;

// Random content hardly compresses, so neither archive shrinks to something quicker to read than
// the files it stands for. The buffer starts uninitialized and is filled in 32-bit words: 65536
// bytes are 16384 words. A size such as 10 would fill 8 bytes and leave the last 2 undefined.
QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
    return data;
}

// Lower-case hex, the one form used for the digests in both the metadata tree and the pack index.
QString hex(const QByteArray &data, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex());
}

// Missing parent folders are made first, so callers can name nested paths in any order. A file
// that cannot be opened or takes fewer bytes than given answers false.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The launcher's services for a process without the application: its settings, one network
// manager and the meta cache with the bases the game files go to.
class BenchServices final : public ApplicationServices, public GameServices {
public:
    // Settings come first, then the working folder, then the cache with its bases, and only then
    // the registration as the global services. Just one of these objects can be the registered one
    // at a time, and it has to outlive every task that asks for its services.
    explicit BenchServices(const QString &root) : m_root(root)
    {
        m_settings = std::make_shared<INISettingsObject>(root + QStringLiteral("/settings.cfg"));
        m_settings->registerSettings(GlobalSettingKeys::MetaURLOverride, GlobalSettingKeys::NumberOfConcurrentDownloads,
                                     GlobalSettingKeys::NumberOfConcurrentTasks, GlobalSettingKeys::RequestTimeout);
        m_settings->registerSetting(GlobalSettingKeys::NumberOfManualRetries, 0);
        m_settings->registerSetting(GlobalSettingKeys::SkipModpackUpdatePrompt);
        // The game files are found relative to the data folder, which is the working folder.
        QDir().mkpath(root);
        // Must come before the addBase calls below: absolutePath() resolves "meta", "libraries"
        // and "assets/indexes" against the current folder, and would otherwise point the cache at
        // wherever the benchmark was started.
        QDir::setCurrent(root);
        m_cache = std::make_unique<HttpMetaCache>(root + QStringLiteral("/metacache"));
        m_cache->addBase(QStringLiteral("meta"), QDir(QStringLiteral("meta")).absolutePath());
        m_cache->addBase(QStringLiteral("libraries"), QDir(QStringLiteral("libraries")).absolutePath());
        m_cache->addBase(QStringLiteral("asset_indexes"), QDir(QStringLiteral("assets/indexes")).absolutePath());
        m_cache->Load();
        // Registered last, so that whoever looks up the services finds settings and cache already
        // in place.
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
    }
    ~BenchServices() override
    {
        // Both global pointers are cleared before the members are destroyed, so none of them is
        // left pointing at a dead object.
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
    }

    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    QNetworkAccessManager *network() const override { return &m_network; }
    HttpMetaCache *metacache() const override { return m_cache.get(); }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHoldBench/1.0"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}
    Meta::Index *metadataIndex() override
    {
        // Made on the first request, not in the constructor, so main can still set the metadata
        // address beforehand. The same index then serves all later imports of the process.
        if (!m_index)
            m_index = std::make_unique<Meta::Index>();
        return m_index.get();
    }

private:
    QString m_root;
    std::shared_ptr<SettingsObject> m_settings;
    // Mutable because network() is const yet hands out a plain pointer to it.
    mutable QNetworkAccessManager m_network;
    std::unique_ptr<HttpMetaCache> m_cache;
    std::unique_ptr<Meta::Index> m_index;
};

// A static meta-data tree with one game version whose client jar and asset index the same
// server hands out.
bool writeMeta(const QString &served, const QString &base)
{
    // An empty object list, with a totalSize of 0 below, leaves no single assets to download.
    const QByteArray assets = R"({"objects":{}})";
    const QByteArray client = "client jar";
    if (!writeFile(served + QStringLiteral("/client.jar"), client) || !writeFile(served + QStringLiteral("/assets/5.json"), assets))
        return false;
    // The three documents are built from the innermost outwards, since each one carries the
    // SHA-256 of the one below: the version goes into the list, the list into the index. A change
    // to the version text thus alters all three, and the bytes hashed must be exactly the bytes
    // written at the end.
    const QByteArray version = QJsonDocument(QJsonObject{
        {"formatVersion", 1}, {"uid", "net.minecraft"}, {"version", "1.20.1"}, {"name", "Minecraft"},
        {"type", "release"}, {"releaseTime", "2023-06-12T12:00:00+00:00"}, {"mainClass", "net.minecraft.client.main.Main"},
        {"mainJar", QJsonObject{{"name", "com.mojang:minecraft:1.20.1:client"},
                                {"downloads", QJsonObject{{"artifact", QJsonObject{{"url", base + "client.jar"},
                                                                                   {"sha1", hex(client, QCryptographicHash::Sha1)},
                                                                                   {"size", client.size()}}}}}}},
        {"assetIndex", QJsonObject{{"id", "5"}, {"sha1", hex(assets, QCryptographicHash::Sha1)}, {"size", assets.size()},
                                   {"totalSize", 0}, {"url", base + "assets/5.json"}}}}).toJson();
    const QByteArray list = QJsonDocument(QJsonObject{
        {"formatVersion", 1}, {"uid", "net.minecraft"}, {"name", "Minecraft"},
        {"versions", QJsonArray{QJsonObject{{"version", "1.20.1"}, {"type", "release"},
                                            {"releaseTime", "2023-06-12T12:00:00+00:00"}, {"recommended", true},
                                            {"sha256", hex(version, QCryptographicHash::Sha256)}}}}}).toJson();
    const QByteArray index = QJsonDocument(QJsonObject{
        {"formatVersion", 1},
        {"packages", QJsonArray{QJsonObject{{"uid", "net.minecraft"}, {"name", "Minecraft"},
                                            {"sha256", hex(list, QCryptographicHash::Sha256)}}}}}).toJson();
    // The v1/ folder matches the metadata address main sets, which is the server's base followed
    // by "v1/".
    return writeFile(served + QStringLiteral("/v1/net.minecraft/1.20.1.json"), version) &&
           writeFile(served + QStringLiteral("/v1/net.minecraft/index.json"), list) &&
           writeFile(served + QStringLiteral("/v1/index.json"), index);
}

// One import into a fresh instances folder; false when it did not succeed.
bool importOnce(const QString &pack, const QString &instances, const SettingsObjectPtr &settings)
{
    // Runs the whole import synchronously by spinning a local event loop until the wrapping task
    // finishes. The instance list is new for each call and lives just as long as it, which is why
    // the factory holding a reference to it has to be taken back before returning.
    QDir().mkpath(instances);
    InstanceList list(settings, instances);
    list.loadList();
    PackImporters::setModrinthFactory([&list](const PackImportRequest &request) -> InstanceCreationTask * {
        return new ModrinthCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings,
                                        request.parent, request.projectId, request.versionId, request.originalInstanceId,
                                        &list);
    });
    auto *task = new InstanceImportTask(QUrl::fromLocalFile(pack), true);
    task->setName(InstanceName(QStringLiteral("Bench Pack"), QStringLiteral("1.0")));
    task->setIconKey(QStringLiteral("default"));
    // The wrapper is declared after the list and so destroyed before it; the task from
    // wrapInstanceTask never outlives the list that made it.
    std::unique_ptr<Task> wrapper(list.wrapInstanceTask(task));
    QEventLoop loop;
    QObject::connect(wrapper.get(), &Task::finished, &loop, &QEventLoop::quit);
    wrapper->start();
    // A task that fails or ends inside start() has already emitted finished, and a quit() sent
    // before exec() has no effect: without this check the loop would wait forever.
    if (!wrapper->isFinished())
        loop.exec();
    if (!wrapper->wasSuccessful())
        std::printf("import failed: %s\n", qPrintable(wrapper->failReason()));
    // The factory's lambda refers to the local list, so leaving it installed would keep a dangling
    // reference after the return.
    PackImporters::setModrinthFactory({});
    return wrapper->wasSuccessful();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Sends the standard locations to Qt's test folders, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // Per-file debug lines to a terminal would measure the terminal, not the import.
    if (qEnvironmentVariableIsEmpty("BENCH_LOG"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\n*.critical=false"));
    QTemporaryDir dir;
    const QString served = dir.filePath(QStringLiteral("served"));
    QDir().mkpath(served);

    // The port is settled before any metadata is written, because the documents and the pack index
    // contain full addresses with it.
    const quint16 port = Bench::freePort();
    const auto server = Bench::startStaticServer(served, port);
    if (!server) {
        std::printf("static server did not start\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    if (!writeMeta(served, base))
        return 1;

    // The same 1,000 files in both archives: in the pack, 500 listed in the index and 500 in
    // its overrides; in the plain zip, all of them as entries.
    const QString pack = dir.filePath(QStringLiteral("bench.mrpack"));
    const QString zip = dir.filePath(QStringLiteral("bench.zip"));
    qint64 total = 0;
    {
        // Both writers live in this block alone, so they are gone before either archive is read.
        KVLZip::ArchiveWriter packWriter(pack);
        KVLZip::ArchiveWriter zipWriter(zip);
        if (!packWriter.open() || !zipWriter.open())
            return 1;
        QJsonArray files;
        for (int i = 0; i < indexedCount; ++i) {
            const QString path = QStringLiteral("mods/mod-%1.jar").arg(i);
            const QByteArray data = randomBytes(indexedSize);
            total += data.size();
            // The jar itself goes to the server's folder and the plain zip; the pack gets just its
            // address, size and digests.
            if (!writeFile(served + QStringLiteral("/files/mod-%1.jar").arg(i), data) || !zipWriter.addFile(path, data))
                return 1;
            files.append(QJsonObject{{"path", path},
                                     {"hashes", QJsonObject{{"sha1", hex(data, QCryptographicHash::Sha1)},
                                                            {"sha512", hex(data, QCryptographicHash::Sha512)}}},
                                     {"env", QJsonObject{{"client", "required"}, {"server", "required"}}},
                                     {"downloads", QJsonArray{base + QStringLiteral("files/mod-%1.jar").arg(i)}},
                                     {"fileSize", data.size()}});
        }
        for (int i = 0; i < overrideCount; ++i) {
            // Spreads the files over 20 folders of 25 each: number 37 becomes
            // config/d17/file-37.toml, with "overrides/" in front in the pack only.
            const QString path = QStringLiteral("config/d%1/file-%2.toml").arg(i % 20).arg(i);
            const QByteArray data = randomBytes(overrideSize);
            total += data.size();
            if (!packWriter.addFile(QStringLiteral("overrides/") + path, data) || !zipWriter.addFile(path, data))
                return 1;
        }
        const QByteArray index = QJsonDocument(QJsonObject{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "v1"},
                                                           {"name", "Bench Pack"}, {"files", files},
                                                           {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}})
                                     .toJson(QJsonDocument::Compact);
        // The index can be added only now that all 500 entries are collected. Closing is checked
        // too, so an incomplete archive ends the run instead of being measured.
        if (!packWriter.addFile(QStringLiteral("modrinth.index.json"), index) || !packWriter.close() || !zipWriter.close())
            return 1;
    }

    // The metadata lookup of the mods asks this server too; it knows none of them.
    qputenv("TORVELLAHOLD_MODRINTH_API_URL", (base + QStringLiteral("v2")).toUtf8());
    // The local server stands in for the download host, which packs may name over plain http.
    qputenv("TORVELLAHOLD_MODRINTH_CDN_HOST", "127.0.0.1");
    // Comes after both variables are set, so that the reload can see them.
    Config::reloadOverrides();
    MinecraftInstance::registerWithInstanceList();
    BenchServices services(dir.filePath(QStringLiteral("data")));
    services.settings()->set(GlobalSettingKeys::MetaURLOverride, base + QStringLiteral("v1/"));

    // One counter for both sides: no number is used twice, and each run unpacks into a folder of
    // its own.
    int run = 0;
    bool oursOk = true;
    bool toolOk = true;
    const Bench::Pair pair = Bench::inTurns(
        3,
        {[&] {
            const QString instances = dir.filePath(QStringLiteral("instances-%1").arg(run++));
            // The import stands before the && on purpose: the other way round, one failure would
            // skip every later import and time an empty run. A failure still sticks, as false is
            // never turned back to true.
            oursOk = importOnce(pack, instances, services.settings()) && oursOk;
        }},
        {[&] {
            const QString target = dir.filePath(QStringLiteral("bsdtar-%1").arg(run++));
            QDir().mkpath(target);
            toolOk = Bench::runTool(QStringLiteral("bsdtar"), {"-xf", zip, "-C", target}) && toolOk;
        }});
    // All imports are over, so nothing needs the server any more; waiting lets the process end
    // before its object goes.
    server->kill();
    server->waitForFinished();

    if (!oursOk) {
        std::printf("mrpack import: failed\n");
        return 1;
    }
    // Counts the raw file contents, not the archives: 500 × 64 KiB plus 500 × 4 KiB is 34,816,000
    // bytes, or about 33.2 MiB.
    Bench::print("mrpack_import_size", total / 1048576.0, "MiB");
    Bench::print("mrpack_import_ours", pair.oursMs, "ms");
    // A failed bsdtar is no failure of the benchmark: our own figure is already printed, only the
    // comparison is dropped, and the exit code stays 0. A failed import above returns 1 without
    // figures.
    if (!toolOk) {
        std::printf("bsdtar: not available\n");
        return 0;
    }
    Bench::print("mrpack_import_bsdtar", pair.toolMs, "ms");
    Bench::printRatio("mrpack_import_ratio_bsdtar", pair);
    return 0;
}
