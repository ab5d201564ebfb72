#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/PackImportFixture.h"
#include "support/ArchiveContent.h"

#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/Hashing.h"
#include "modplatform/flame/FlamePackExportTask.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "modplatform/modrinth/ModrinthPackExportTask.h"

// A CurseForge pack's whole life against local fakes of both platforms, the file host and the
// meta-data server: imported, exported in both formats, the Modrinth export imported again as
// an equal instance, and the first instance updated to the pack's next version.
class ModpackEndToEndTest : public QObject, public PackImportFixture {
    Q_OBJECT

    // Every file of a game folder with its bytes, without the platform records, which each
    // platform writes its own way.
    static QMap<QString, QByteArray> gameContent(const QString &game)
    {
        QMap<QString, QByteArray> content;
        for (const QString &file : filesBelow(game)) {
            if (!file.startsWith("mods/.index/"))
                content.insert(file, TestFiles::read(FS::PathCombine(game, file)));
        }
        return content;
    }

    static bool run(Task &task)
    {
        QSignalSpy finished(&task, &Task::finished);
        task.start();
        return task.isFinished() || finished.wait(60000);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MinecraftInstance::registerWithInstanceList();
    }
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    void curseForgePackThroughItsLife();
};

void ModpackEndToEndTest::curseForgePackThroughItsLife()
{
    const PackFile alpha{10, 100, "alpha.jar", "alpha mod"};
    const PackFile beta{20, 200, "beta.jar", "beta mod", 6, false};
    const PackFile gamma{50, 500, "gamma.jar", "gamma mod", 6, true, true, true};
    // A class CurseForge files under none of the kinds: found to be a resource pack by its content.
    const PackFile looks{30, 300, "looks.zip", resourcePackZip(), 4471};
    const PackFile isle{40, 400, "isle.zip", worldZip("Isle"), 17};
    const PackFile delta{60, 600, "delta.jar", "delta mod"};
    for (const PackFile &file : {alpha, beta, gamma, looks, isle, delta})
        publish(file);
    // The player leaves the optional file unchosen.
    useOptionalAnswer = true;
    optionalAnswer = QStringList();

    // 1. The CurseForge pack, with a config, a jar mod and the options in its overrides.
    const ZipFixture::Entries overridesV1{{"config/alpha.toml", "a = 1\n"}, {"options.txt", "lang:en_us\n"}, {"jarmods/old.jar", "jar mod"}};
    const Outcome first = import(writePack(manifest({alpha, beta, gamma, looks, isle}, {"forge-recommended"}, "Pack", "1.0"), overridesV1, "v1.zip"),
                                 {{"pack_id", "77"}, {"pack_version_id", "1001"}});
    QCOMPARE(first.reason, QString());
    QCOMPARE(first.state, Task::State::Succeeded);
    const QString root = onlyInstance();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");

    const QStringList flameComponents = components(root);
    QCOMPARE(flameComponents.mid(0, 2), QStringList({"*net.minecraft=1.20.1", "net.minecraftforge=47.2.0"}));
    QCOMPARE(flameComponents.size(), 3);
    QVERIFY(flameComponents.at(2).startsWith("custom.jarmod."));
    QCOMPARE(gameContent(game), (QMap<QString, QByteArray>{{"config/alpha.toml", "a = 1\n"},
                                                           {"mods/alpha.jar", alpha.bytes},
                                                           {"mods/beta.jar.disabled", beta.bytes},
                                                           {"mods/gamma.jar", gamma.bytes},
                                                           {"options.txt", "lang:en_us\n"},
                                                           {"resourcepacks/looks.zip", looks.bytes},
                                                           {"saves/Isle/level.dat", TestFiles::read(game + "/saves/Isle/level.dat")},
                                                           {"saves/isle.zip", isle.bytes}}));
    QVERIFY(!TestFiles::read(game + "/saves/Isle/level.dat").isEmpty());
    QCOMPARE(filesBelow(game + "/mods/.index"), QStringList({"project-10.pw.toml", "project-20.pw.toml", "project-50.pw.toml"}));
    // The withheld file was found on Modrinth, so nobody had to fetch it by hand.
    QCOMPARE(blockedShown, QList<QStringList>());
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta.jar"}}));
    QCOMPARE(untrustedShown, QList<QStringList>({{"jarmods/old.jar"}}));

    // What the fakes received: the files and projects once each, Modrinth asked for the withheld
    // file by its SHA-1, every file fetched once.
    const auto fileLookups = curseForge->requests("POST", "/v1/mods/files");
    QCOMPARE(fileLookups.size(), 1);
    QCOMPARE(idsOf(fileLookups.first(), "fileIds"), QStringList({"100", "200", "300", "400", "500"}));
    QCOMPARE(curseForge->requests("POST", "/v1/mods").size(), 1);
    const auto modrinthLookups = modrinth->requests("POST", "/v2/version_files");
    QCOMPARE(modrinthLookups.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(modrinthLookups.first().body).object().value("hashes").toArray(), QJsonArray({sha1(gamma.bytes)}));
    for (const PackFile &file : {alpha, beta, gamma, looks, isle})
        QCOMPARE(fileRequests(file.name), 1);

    staging->list().loadList();
    auto *instance = dynamic_cast<MinecraftInstance *>(staging->list().getInstanceById(QFileInfo(root).fileName()));
    QVERIFY(instance);
    // As the instance's window has it when the export dialog opens.
    QVERIFY(instance->getPackProfile()->load().success);

    // 2. Exported as a CurseForge pack: known files become entries, the rest goes under "overrides/".
    const QString looksFingerprint = Hashing::hash(game + "/resourcepacks/looks.zip", Hashing::Algorithm::Murmur2);
    curseForge->route("POST", "/v1/fingerprints",
                      FakeReply::json(QJsonDocument(QJsonObject{
                          {"data", QJsonObject{{"exactMatches", QJsonArray{QJsonObject{
                                                                  {"id", 300},
                                                                  {"file", QJsonObject{{"fileFingerprint", looksFingerprint.toLongLong()},
                                                                                       {"modId", 30},
                                                                                       {"id", 300},
                                                                                       {"isAvailable", true}}}}}}}}})));
    curseForge->route("GET", "/v1/mods/*", [this](const RecordedRequest &request) {
        return FakeReply::json(QJsonDocument(QJsonObject{{"data", cfProjects.value(request.path.section('/', -1).toInt())}}));
    });
    const QString flameZip = env->path("exports/Pack.zip");
    QVERIFY(QDir().mkpath(env->path("exports")));
    FlamePackExportOptions options;
    options.name = "Pack";
    options.version = "1.0";
    options.author = "Someone";
    options.optionalFiles = true;
    options.instance = instance;
    options.outputPath = flameZip;
    options.fileFilter = [](const QFileInfo &) { return false; };
    FlamePackExportTask flameExport(std::move(options));
    QVERIFY(run(flameExport));
    QVERIFY2(flameExport.wasSuccessful(), qPrintable(flameExport.failReason()));

    const QMap<QString, QByteArray> flameArchive = archiveContent(flameZip);
    QVERIFY(TestFiles::write(env->path("exports/read/manifest.json"), flameArchive.value("manifest.json")));
    Flame::Manifest exported;
    try {
        Flame::loadManifest(exported, env->path("exports/read/manifest.json"));
    } catch (const Exception &e) {
        QFAIL(qPrintable(e.cause() + "\n" + QString::fromUtf8(flameArchive.value("manifest.json"))));
    }
    QStringList entries;
    for (const Flame::ManifestFile &file : std::as_const(exported.files))
        entries << QStringLiteral("%1/%2%3").arg(file.projectId).arg(file.fileId).arg(file.required ? "" : " optional");
    QCOMPARE(entries, QStringList({"10/100", "20/200 optional", "30/300", "50/500"}));
    QCOMPARE(exported.minecraft.version, QString("1.20.1"));
    QStringList overrides;
    for (const QString &name : flameArchive.keys()) {
        if (name.startsWith("overrides/") && !name.startsWith("overrides/mods/.index/"))
            overrides << name.mid(QStringLiteral("overrides/").size());
    }
    QCOMPARE(overrides, QStringList({"config/alpha.toml", "options.txt", "saves/Isle/level.dat", "saves/isle.zip"}));
    QVERIFY(flameArchive.contains("modlist.html"));

    // 3. Exported as a Modrinth pack, every file Modrinth knows listed with its download.
    for (const PackFile &file : {alpha, beta, gamma, looks})
        publishOnModrinth(file);
    const QString mrpack = env->path("exports/Pack MR.mrpack");
    ModrinthPackExportTask modrinthExport("Pack MR", "1.0", "The pack", true, instance, mrpack, [](const QFileInfo &) { return false; });
    QVERIFY(run(modrinthExport));
    QVERIFY2(modrinthExport.wasSuccessful(), qPrintable(modrinthExport.failReason()));
    const QMap<QString, QByteArray> modrinthArchive = archiveContent(mrpack);
    const QJsonObject index = QJsonDocument::fromJson(modrinthArchive.value("modrinth.index.json")).object();
    QStringList indexed;
    for (const QJsonValue &file : index.value("files").toArray())
        indexed << file.toObject().value("path").toString();
    QCOMPARE(indexed, QStringList({"mods/alpha.jar", "mods/beta.jar", "mods/gamma.jar", "resourcepacks/looks.zip"}));
    QCOMPARE(index.value("dependencies").toObject(), QJsonObject({{"minecraft", "1.20.1"}, {"forge", "47.2.0"}}));
    for (const QString &name : modrinthArchive.keys())
        QVERIFY2(!name.startsWith("overrides/mods/") || name.startsWith("overrides/mods/.index/"), qPrintable(name));

    // 4. The Modrinth pack imported again is the same instance: components, files and overrides.
    files->clearRequests();
    optionalShown.clear();
    const Outcome second = import(mrpack, {}, "Pack MR", "1.0");
    QCOMPARE(second.reason, QString());
    QCOMPARE(second.state, Task::State::Succeeded);
    QCOMPARE(instanceFolders().size(), 2);
    QString copyRoot;
    for (const QString &folder : instanceFolders()) {
        if (folder != QFileInfo(root).fileName())
            copyRoot = FS::PathCombine(instancesDir(), folder);
    }
    QCOMPARE(components(copyRoot), flameComponents.mid(0, 2));
    QCOMPARE(gameContent(FS::PathCombine(copyRoot, "minecraft")), gameContent(game));
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta.jar"}}));
    for (const PackFile &file : {alpha, beta, gamma, looks})
        QCOMPARE(fileRequests(file.name), 1);
    QCOMPARE(cfg(copyRoot, "ManagedPackType"), QString("modrinth"));

    // 5. Version 2 of the CurseForge pack: the optional mod and the options are gone, a mod is new,
    // the config changed. Unchanged files are not fetched again, dropped ones removed.
    staging->list().loadList();
    curseForge->clearRequests();
    files->clearRequests();
    const ZipFixture::Entries overridesV2{{"config/alpha.toml", "a = 2\n"}, {"jarmods/old.jar", "jar mod"}};
    const Outcome update = import(writePack(manifest({alpha, gamma, looks, isle, delta}, {"forge-recommended"}, "Pack", "2.0"), overridesV2, "v2.zip"),
                                  {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0");
    QCOMPARE(update.reason, QString());
    QCOMPARE(update.state, Task::State::Succeeded);
    QCOMPARE(instanceFolders().size(), 2);
    QCOMPARE(staging->staged(), QStringList());

    const QMap<QString, QByteArray> updated = gameContent(game);
    QCOMPARE(updated.value("config/alpha.toml"), QByteArray("a = 2\n"));
    QCOMPARE(updated.value("mods/delta.jar"), delta.bytes);
    QCOMPARE(updated.value("mods/alpha.jar"), alpha.bytes);
    QCOMPARE(updated.value("mods/gamma.jar"), gamma.bytes);
    QVERIFY(!updated.contains("mods/beta.jar.disabled"));
    QVERIFY(!updated.contains("mods/beta.jar"));
    QVERIFY(!updated.contains("options.txt"));
    QCOMPARE(fileRequests("delta.jar"), 1);
    for (const PackFile &file : {alpha, gamma, looks, isle})
        QCOMPARE(fileRequests(file.name), 0);
    // The older version's files are looked up by the one id the new version no longer has, then
    // the new one's changed files are resolved.
    const auto updateLookups = curseForge->requests("POST", "/v1/mods/files");
    QCOMPARE(updateLookups.size(), 2);
    QCOMPARE(idsOf(updateLookups.first(), "fileIds"), QStringList({"200"}));
    QCOMPARE(idsOf(updateLookups.last(), "fileIds"), QStringList({"600"}));
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1002"));
    QCOMPARE(cfg(root, "ManagedPackVersionName"), QString("2.0"));
}

QTEST_GUILESS_MAIN(ModpackEndToEndTest)
#include "tst_ModpackEndToEnd.moc"
