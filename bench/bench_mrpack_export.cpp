// A Modrinth pack export of an instance with 500 mods whose metadata names their download and
// 500 other files, against bsdtar -a -cf of the same files under the same names (the pack's own
// entry list) followed by sha1sum and sha512sum of the 500 jars, in the same run. A timer on the
// event loop measures how long the interface would have stood still meanwhile.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QSet>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchUtil.h"
#include "core/INISettingsObject.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/KVLZip.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "modplatform/modrinth/ModrinthPackExportTask.h"
#include "modindex/Packwiz.h"
#include "core/GlobalSettingKeys.h"

namespace {

QByteArray text(int size)
{
    static const QByteArray line = "option.value=42\nblock.name=\"stone\"\n";
    QByteArray data;
    while (data.size() < size)
        data += line;
    return data.left(size);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QFile::WriteOnly) && file.write(data) == data.size();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    QTemporaryDir dir;
    const QString root = dir.filePath("instance");
    auto global = std::make_shared<INISettingsObject>(dir.filePath("global.cfg"));
    GameInstanceTests::registerGameSettings(*global);
    global->set(GlobalSettingKeys::ModMetadataDisabled, false);
    writeFile(root + "/kvl-pack.json",
              R"({"formatVersion":1,"components":[{"uid":"net.minecraft","version":"1.20.1","important":true},)"
              R"({"uid":"net.fabricmc.fabric-loader","version":"0.15.0"}]})");
    MinecraftInstance instance(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    if (!instance.getPackProfile()->load().success)
        return 1;

    constexpr int indexed = 500;
    constexpr int others = 500;
    QRandomGenerator random(2024);
    const QString game = instance.gameRoot();
    const QDir index(game + "/mods/.index");
    qint64 total = 0;
    for (int i = 0; i < indexed; ++i) {
        const QString name = QStringLiteral("mod%1.jar").arg(i);
        // A real jar, so that the mods folder reads it as the game would find it.
        const QString jar = game + "/mods/" + name;
        QDir().mkpath(game + "/mods");
        KVLZip::ArchiveWriter writer(jar);
        const QByteArray details = QStringLiteral(R"({"schemaVersion":1,"id":"mod%1","version":"1.0"})").arg(i).toUtf8();
        if (!writer.open() || !writer.addFile("fabric.mod.json", details) ||
            !writer.addFile("data.bin", Bench::noise(random, 20000 + int(random.bounded(100000)))) || !writer.close())
            return 1;
        total += QFileInfo(jar).size();
        ModPlatform::IndexedPack pack;
        pack.addonId = QStringLiteral("P%1").arg(i);
        pack.name = pack.slug = QStringLiteral("mod%1").arg(i);
        ModPlatform::IndexedVersion version;
        version.fileId = QStringLiteral("V%1").arg(i);
        version.fileName = name;
        version.downloadUrl = QStringLiteral("https://cdn.modrinth.com/data/P%1/versions/V%1/%2").arg(i).arg(name);
        if (!Packwiz::V1::updateModIndex(index, Packwiz::V1::createModFormat(index, pack, version)))
            return 1;
    }
    for (int i = 0; i < others; ++i) {
        const QByteArray data = i % 2 ? text(2000 + int(random.bounded(30000))) : Bench::noise(random, 2000 + int(random.bounded(30000)));
        total += data.size();
        if (!writeFile(game + QStringLiteral("/config/d%1/file%2.cfg").arg(i % 20).arg(i), data))
            return 1;
    }

    // The longest gap between two ticks of a 5 ms timer while the export runs.
    double worstStall = 0;
    int resolved = -1;
    bool ok = true;
    const auto exportOnce = [&](const QString &output) {
        ModrinthPackExportTask task("Bench", "1", "", false, &instance, output, {});
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worstStall = std::max(worstStall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QEventLoop loop;
        QObject::connect(&task, &Task::finished, &loop, &QEventLoop::quit);
        sinceTick.start();
        ticker.start();
        task.start();
        if (!task.isFinished())
            loop.exec();
        ticker.stop();
        ok = ok && task.wasSuccessful();
        // Every mod must have become an index entry, or the figure measures another job.
        const QString indexCopy = dir.filePath("index.json");
        if (resolved < 0 && KVLZip::extractFile(output, "modrinth.index.json", indexCopy)) {
            QFile file(indexCopy);
            file.open(QFile::ReadOnly);
            resolved = int(QJsonDocument::fromJson(file.readAll()).object().value("files").toArray().size());
        }
    };
    // The first pack, untimed, is kept: its entries are the list bsdtar gets.
    exportOnce(dir.filePath(QStringLiteral("ours0.mrpack")));
    // bsdtar zips the very files of the pack under the same names: the listed overrides, renamed
    // into "overrides/", and the same index, put beside them for its run only.
    const QString pack = dir.filePath(QStringLiteral("ours0.mrpack"));
    QProcess lister;
    lister.start(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), pack});
    ok = lister.waitForFinished(60000) && lister.exitCode() == 0 && ok;
    QByteArray list;
    QSet<QString> tops;
    int entries = 0;
    for (const QByteArray &entry : lister.readAllStandardOutput().split('\n')) {
        if (entry.isEmpty() || entry.endsWith('/'))
            continue;
        ++entries;
        if (!entry.startsWith("overrides/")) {
            list += entry + '\n';
            continue;
        }
        const QByteArray name = entry.mid(int(qstrlen("overrides/")));
        list += name + '\n';
        tops.insert(QString::fromUtf8(name.left(name.indexOf('/') + 1)));
    }
    const QString listFile = dir.filePath(QStringLiteral("bsdtar-list.txt"));
    ok = writeFile(listFile, list) && KVLZip::extractFile(pack, "modrinth.index.json", game + "/modrinth.index.json") && ok;
    QStringList bsdtarArgs{QStringLiteral("-a"), QStringLiteral("-cf"), dir.filePath("bsdtar.zip")};
    for (const QString &top : std::as_const(tops))
        bsdtarArgs << QStringLiteral("-s") << QStringLiteral("|^%1|overrides/%1|").arg(top);
    bsdtarArgs << QStringLiteral("-T") << listFile;
    const auto runInGame = [&](const QString &program, const QStringList &args) {
        QProcess process;
        process.setWorkingDirectory(game);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        ok = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && ok;
    };
    const auto bsdtarAlone = [&] { runInGame(QStringLiteral("bsdtar"), bsdtarArgs); };
    // The index lists the SHA-1, the SHA-512 and the size of every jar it names, which the pack
    // cannot be made without: bsdtar only zips the overrides, so the tool side also hashes the
    // same jars with sha1sum and sha512sum, timed together with its zip.
    QStringList jars;
    for (int i = 0; i < indexed; ++i)
        jars << QStringLiteral("mods/mod%1.jar").arg(i);
    const auto bsdtarWithHashes = [&] {
        runInGame(QStringLiteral("bsdtar"), bsdtarArgs);
        runInGame(QStringLiteral("sha1sum"), jars);
        runInGame(QStringLiteral("sha512sum"), jars);
    };
    // The three in turns, so that each ratio's two sides share their rounds.
    Bench::Pair alone;
    Bench::Pair withHashes;
    const QString output = dir.filePath(QStringLiteral("ours.mrpack"));
    for (int round = 0; round < 3; ++round) {
        QFile::remove(output);
        const double ours = Bench::bestOf(1, [&] { exportOnce(output); });
        const double tool = Bench::bestOf(1, bsdtarAlone);
        const double toolHashed = Bench::bestOf(1, bsdtarWithHashes);
        Bench::addRound(alone, ours, tool, ok);
        Bench::addRound(withHashes, ours, toolHashed, ok);
    }
    QFile::remove(game + "/modrinth.index.json");
    QProcess checker;
    checker.start(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), dir.filePath("bsdtar.zip")});
    checker.waitForFinished(60000);
    const qsizetype bsdtarEntries = checker.readAllStandardOutput().count('\n');
    if (bsdtarEntries != entries) {
        std::printf("FAILED: bsdtar wrote %d entries, the pack has %d\n", int(bsdtarEntries), entries);
        return 1;
    }
    Bench::print("mrpack_export_entries", entries, "files");
    Bench::print("mrpack_export_pack_size", QFileInfo(pack).size() / 1048576.0, "MiB");
    Bench::print("mrpack_export_bsdtar_size", QFileInfo(dir.filePath("bsdtar.zip")).size() / 1048576.0, "MiB");
    if (!ok || resolved != indexed) {
        std::printf("FAILED: mrpack export or bsdtar failed\n");
        return 1;
    }
    Bench::print("mrpack_export_game_folder_size", total / 1048576.0, "MiB");
    Bench::print("mrpack_export_ours", alone.oursMs, "ms");
    Bench::print("mrpack_export_bsdtar", alone.toolMs, "ms");
    Bench::print("mrpack_export_bsdtar_and_hashes", withHashes.toolMs, "ms");
    Bench::printRatio("mrpack_export_ratio_bsdtar_alone", alone);
    Bench::printRatio("mrpack_export_ratio_bsdtar", withHashes);
    Bench::print("mrpack_export_worst_stall_ms", worstStall, "ms");
    return 0;
}
