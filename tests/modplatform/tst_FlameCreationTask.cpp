/*
 * Imports CurseForge packs from archives built in the test and checks the resulting instance, the
 * questions put to the player and the requests made. PackImportFixture holds the shared state:
 * fake CurseForge, Modrinth and file services, a staging area and the prepared answers. A test
 * publishes its files, writes a manifest and overrides into an archive, calls import, and then
 * compares the Outcome with what lies on disk. Answers and special routes must be in place before
 * import, which returns after the task has ended. The update tests first install version 1 and
 * then import version 2 over it.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "modplatform/PackImportFixture.h"

using ZipFixture::Entries;
using PackFile = PackImportFixture::PackFile;
using Outcome = PackImportFixture::Outcome;

namespace {

// The two CurseForge paths are used with POST and take lists of ids, so one request can serve a
// whole pack. The Modrinth path takes hashes instead, because CurseForge ids mean nothing there.
const QString filesPath = QStringLiteral("/v1/mods/files");
const QString projectsPath = QStringLiteral("/v1/mods");
const QString modrinthPath = QStringLiteral("/v2/version_files");

}  // namespace

// QObject has to stay the first base class, as moc requires. The fixture's members are shared by
// the tests, but setUp and tearDown run around each data row, so answers, published files and
// recorded requests do not carry over.
class FlameCreationTaskTest : public QObject, public PackImportFixture {
    Q_OBJECT

    void verifyNothingLeft()
    {
        // Finished instances and staging folders are checked separately, because a stopped import
        // could leave either one behind.
        QCOMPARE(instanceFolders(), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }

    // Publishes the files first, since the import resolves them while it runs. Tests that need to
    // alter a published record or route do these steps themselves.
    Outcome importPack(const QList<PackFile> &packFiles, const Entries &overrides = {}, QMap<QString, QString> extra = {})
    {
        for (const PackFile &file : packFiles)
            publish(file);
        return import(writePack(manifest(packFiles), overrides), std::move(extra));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Done once for the whole run, before the first import creates an instance of this type.
        MinecraftInstance::registerWithInstanceList();
    }
    void init() { QVERIFY(setUp()); }
    void cleanup() { tearDown(); }

    void importsACompletePack();
    void manifestDecisions_data();
    void manifestDecisions();
    void refusalsLeaveNothing_data();
    void refusalsLeaveNothing();
    void hostilePacks_data();
    void hostilePacks();
    void blockedFilesSuppliedByHand();
    void optionalFilesUseTheSavedName_data();
    void optionalFilesUseTheSavedName();
    void abortDuringDownloadsLeavesNothing();
    void updateReplacesOnlyWhatChanged();
    void cancelledUpdateChangesNothing();
    void updateWithoutReadableIndex_data();
    void updateWithoutReadableIndex();

private:
    // Version 1 of the pack whose updates the tests make: two mods and two override files.
    const PackFile kept{10, 100, "kept.jar", "kept mod"};
    // Belongs to version 1 alone, so the update has to remove it.
    const PackFile dropped{20, 200, "dropped.jar", "dropped mod"};
    // Belongs to version 2 alone, so the update has to download it.
    const PackFile added{30, 300, "added.jar", "added mod"};

    // The instance folder, empty when the import failed.
    QString installVersionOne()
    {
        publish(kept);
        publish(dropped);
        // Not named by version 1's manifest. It is published here already so that the later import
        // of version 2 can resolve and fetch it.
        publish(added);
        // The update tests use the same pack_id, 77, with version id 1002 in place of 1001. Here
        // config/both.cfg is in both versions with different text, while config/old.cfg is in this
        // one alone.
        const Outcome outcome = import(writePack(manifest({kept, dropped}, {"forge-47.2.0"}, "Pack", "1.0"),
                                                 {{"config/old.cfg", "old"}, {"config/both.cfg", "first"}}, "v1.zip"),
                                       {{"pack_id", "77"}, {"pack_version_id", "1001"}});
        // Callers have to check for the empty string before they build paths from it.
        return outcome.state == Task::State::Succeeded ? onlyInstance() : QString();
    }
};

// A local pack with every kind of file: each lands where its kind belongs, each download is
// checked, and the instance carries the pack's components, settings and records.
void FlameCreationTaskTest::importsACompletePack()
{
    // The trailing fields of a PackFile are the class number followed by the flags required,
    // blocked and onModrinth. In this test class 12 has to land in resourcepacks and 17 in saves.
    // The file beta.jar is not required, and gamma.jar is blocked at CurseForge but available from
    // Modrinth.
    const PackFile mod{10, 100, "alpha.jar", "alpha mod"};
    const PackFile optional{20, 200, "beta.jar", "beta mod", 6, false};
    const PackFile looks{30, 300, "looks.zip", resourcePackZip(), 12};
    const PackFile world{40, 400, "isle.zip", worldZip("Isle"), 17};
    const PackFile blocked{50, 500, "gamma.jar", "gamma mod", 6, true, true, true};
    const QList<PackFile> packFiles{mod, optional, looks, world, blocked};
    for (const PackFile &file : packFiles)
        publish(file);
    useOptionalAnswer = true;
    // An empty list means that the player confirmed the question without choosing anything. That
    // differs from leaving the answer unset, which cancels the import.
    optionalAnswer = QStringList();

    const Entries overrides{{"config/alpha.toml", "a = 1\n"}, {"options.txt", "lang:en_us\n"}, {"jarmods/old.jar", "jar mod"}};
    // Two values here must be worked out by the import: "forge-recommended" has to become 47.2.0,
    // and the 16000 MiB lie above the memory ceiling and have to come down to 14745.
    const QString zip = writePack(manifest(packFiles, {"forge-recommended"}, "Pack", "1.0", 16000), overrides);
    const Outcome outcome = import(zip, {{"pack_id", "77"}, {"pack_version_id", "1001"}});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    QCOMPARE(staging->staged(), QStringList());

    const QString root = onlyInstance();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");

    QStringList expectedComponents{"*net.minecraft=1.20.1", "net.minecraftforge=47.2.0"};
    const QStringList actualComponents = components(root);
    // Only the first two components have predictable names. The jar mod's is generated, so its
    // prefix is checked separately.
    QCOMPARE(actualComponents.mid(0, 2), expectedComponents);
    QCOMPARE(actualComponents.size(), 3);  // the jar mod
    QVERIFY(actualComponents.at(2).startsWith("custom.jarmod."));
    // A jar mod from the overrides must end up in the instance's own jarmods folder and not stay
    // in the game folder, where the other overrides go.
    QVERIFY(!QFileInfo::exists(FS::PathCombine(game, "jarmods")));
    QCOMPARE(filesBelow(FS::PathCombine(root, "jarmods")).size(), 1);

    // The jar mod came with the pack itself: it was put to the player before anything was built.
    QCOMPARE(untrustedShown, QList<QStringList>({{"jarmods/old.jar"}}));
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta.jar"}}));
    // Modrinth has gamma.jar, so the player need not be asked for it.
    QCOMPARE(blockedShown, QList<QStringList>());

    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/alpha.jar")), mod.bytes);
    // An optional file that was not chosen is still downloaded. The added suffix keeps it out of
    // the game until the player enables it.
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/beta.jar.disabled")), optional.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/gamma.jar")), blocked.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "resourcepacks/looks.zip")), looks.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "saves/isle.zip")), world.bytes);
    // The world is unpacked into a folder of its own, and the archive it came from stays beside
    // it.
    QVERIFY(QFileInfo::exists(FS::PathCombine(game, "saves/Isle/level.dat")));
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "config/alpha.toml")), QByteArray("a = 1\n"));
    QVERIFY(!QFileInfo::exists(FS::PathCombine(game, "mods/looks.zip")));

    // Metadata for every mod, none for the resource pack that came as a "mods" file.
    QCOMPARE(filesBelow(FS::PathCombine(game, "mods/.index")),
             QStringList({"project-10.pw.toml", "project-20.pw.toml", "project-50.pw.toml"}));

    // This list is what a later update uses to know which overrides the installed version brought.
    // The line order is not tested, hence the sort, and the final newline would give an empty last
    // entry without SkipEmptyParts.
    QStringList listed = QString::fromUtf8(TestFiles::read(FS::PathCombine(root, "flame/overrides.txt"))).split('\n', Qt::SkipEmptyParts);
    listed.sort();
    QCOMPARE(listed, QStringList({"config/alpha.toml", "jarmods/old.jar", "options.txt"}));
    QVERIFY(TestFiles::read(FS::PathCombine(root, "flame/overrides.txt")).endsWith('\n'));
    QVERIFY(QFileInfo::exists(FS::PathCombine(root, "flame/manifest.json")));

    QCOMPARE(cfg(root, "iconKey"), QString("flame"));
    QCOMPARE(cfg(root, "OverrideMemory"), QString("true"));
    QCOMPARE(cfg(root, "MaxMemAlloc"), QString("14745"));
    QVERIFY(outcome.warnings.join('\n').contains("reducing it from 16000 MiB to 14745 MiB"));
    QCOMPARE(cfg(root, "ManagedPack"), QString("true"));
    QCOMPARE(cfg(root, "ManagedPackType"), QString("flame"));
    QCOMPARE(cfg(root, "ManagedPackID"), QString("77"));
    QCOMPARE(cfg(root, "ManagedPackName"), QString("Pack"));
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    QCOMPARE(cfg(root, "ManagedPackVersionName"), QString("1.0"));

    // One request for the files, one for the projects, Modrinth asked for the blocked one only.
    QCOMPARE(curseForge->requests("POST", filesPath).size(), 1);
    QCOMPARE(curseForge->requests("POST", projectsPath).size(), 1);
    QCOMPARE(modrinth->requests("POST", modrinthPath).size(), 1);
    QCOMPARE(QJsonDocument::fromJson(modrinth->requests("POST", modrinthPath).first().body).object().value("hashes").toArray(),
             QJsonArray({sha1(blocked.bytes)}));
    // A count of one shows that no file was fetched twice, and that gamma.jar did come as a
    // download.
    for (const PackFile &file : packFiles)
        QCOMPARE(fileRequests(file.name), 1);
}

// Each row changes one part of the manifest or the icon and keeps the rest at plain values, so a
// failing row points at a single decision. The "expected" column is the complete component list,
// which means an unwanted extra component fails the row as well.
void FlameCreationTaskTest::manifestDecisions_data()
{
    QTest::addColumn<QStringList>("loaders");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iconKey");
    QTest::addColumn<int>("ram");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("memory");  // empty: no memory settings written
    QTest::addColumn<QString>("warning");

    const QString mc = QStringLiteral("*net.minecraft=1.20.1");
    // Here the id carries the game version in front of the loader version.
    // "neoforge-1.20.1-47.1.100" has to give 47.1.100, while the next row's "neoforge-20.4.80" has
    // no such part to drop.
    QTest::newRow("neoforge of 1.20.1") << QStringList{"neoforge-1.20.1-47.1.100"} << "1.20.1" << "Pack" << "default" << 0
                                        << QStringList{mc, "net.neoforged=47.1.100"} << "flame" << "" << "";
    QTest::newRow("neoforge") << QStringList{"neoforge-20.4.80"} << "1.20.1" << "Pack" << "default" << 0
                              << QStringList{mc, "net.neoforged=20.4.80"} << "flame" << "" << "";
    QTest::newRow("forge") << QStringList{"forge-47.1.0"} << "1.20.1" << "Pack" << "default" << 0
                           << QStringList{mc, "net.minecraftforge=47.1.0"} << "flame" << "" << "";
    // The word "recommended" is no version itself. It has to be replaced by a concrete one, here
    // 0.15.0, before the component is written.
    QTest::newRow("fabric recommended") << QStringList{"fabric-recommended"} << "1.20.1" << "Pack" << "default" << 0
                                        << QStringList{mc, "net.fabricmc.fabric-loader=0.15.0"} << "flame" << "" << "";
    // Two loaders cannot share an instance, so the later entry replaces the earlier one and no
    // Fabric component remains.
    QTest::newRow("last loader wins") << QStringList{"fabric-0.14.0", "quilt-0.20.0"} << "1.20.1" << "Pack" << "default" << 0
                                      << QStringList{mc, "org.quiltmc.quilt-loader=0.20.0"} << "flame" << "" << "";
    // An unknown loader is no reason to refuse the pack: the import succeeds without a loader
    // component and says so in a warning.
    QTest::newRow("unknown loader") << QStringList{"rift-1.0"} << "1.20.1" << "Pack" << "default" << 0 << QStringList{mc}
                                    << "flame" << "" << "Unknown mod loader in manifest: rift-1.0";
    QTest::newRow("trailing dots") << QStringList{} << "1.20.1.." << "Pack" << "default" << 0 << QStringList{mc} << "flame" << ""
                                   << "Mysterious trailing dots removed from Minecraft version while importing pack.";
    // The name also begins with FTB, so this row fixes the order of the checks: the steve icon
    // must win over the FTB logo.
    QTest::newRow("our own stock") << QStringList{} << "1.20.1" << "FTB by " + FlameCreationTask::steveHandle << "default" << 0
                                   << QStringList{mc} << "steve" << "" << "";
    QTest::newRow("ftb") << QStringList{} << "1.20.1" << "FTB Skies" << "default" << 0 << QStringList{mc} << "ftb_logo" << "" << "";
    QTest::newRow("feed the beast") << QStringList{} << "1.20.1" << "Feed The Beast Skies" << "default" << 0 << QStringList{mc}
                                    << "ftb_logo" << "" << "";
    // The name would give the FTB logo, but an icon key other than "default" counts as the
    // player's choice and is kept.
    QTest::newRow("chosen icon wins") << QStringList{} << "1.20.1" << "FTB Skies" << "grass" << 0 << QStringList{mc} << "grass" << ""
                                      << "";
    // 8192 MiB lie below the ceiling of 14745 and are written unchanged, without a warning. The
    // next row goes above it with 16000.
    QTest::newRow("memory below the ceiling") << QStringList{} << "1.20.1" << "Pack" << "default" << 8192 << QStringList{mc}
                                              << "flame" << "8192" << "";
    QTest::newRow("memory above the ceiling") << QStringList{} << "1.20.1" << "Pack" << "default" << 16000 << QStringList{mc}
                                              << "flame" << "14745"
                                              << "The recommended memory of the modpack exceeds 90% of your system RAM—reducing it "
                                                 "from 16000 MiB to 14745 MiB!";
}

// What the manifest decides: components, icon and memory, with the warnings they give.
void FlameCreationTaskTest::manifestDecisions()
{
    QFETCH(QStringList, loaders);
    QFETCH(QString, game);
    QFETCH(QString, name);
    QFETCH(QString, iconKey);
    QFETCH(int, ram);
    QFETCH(QStringList, expected);
    QFETCH(QString, icon);
    QFETCH(QString, memory);
    QFETCH(QString, warning);

    // The manifest names no files, so the result depends on the manifest's own fields and the icon
    // key alone.
    const Outcome outcome = import(writePack(manifest({}, loaders, name, "1.0", ram, game), {{"options.txt", "x"}}), {}, name, "1.0", iconKey);
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    const QString root = onlyInstance();
    QCOMPARE(components(root), expected);
    QCOMPARE(cfg(root, "iconKey"), icon);
    QCOMPARE(cfg(root, "MaxMemAlloc"), memory);
    // The switch and the value belong together: MaxMemAlloc is expected with OverrideMemory set to
    // true, and neither is expected when the pack recommends no memory.
    QCOMPARE(cfg(root, "OverrideMemory"), memory.isEmpty() ? QString() : QString("true"));
    // The whole list is compared, so an additional warning fails a row just as a missing one does.
    if (warning.isEmpty())
        QCOMPARE(outcome.warnings, QStringList());
    else
        QCOMPARE(outcome.warnings, QStringList{warning});
    // A pack without files asks nothing of CurseForge.
    QCOMPARE(curseForge->requestCount(), 0);
}

// The scenario names a change that the test function makes. Those starting with "name:",
// "address:", "game:" or "loader:" carry the value to use after the colon. The reason need only be
// contained in the actual text, so a row with an empty one checks just the state and what is left
// on disk.
void FlameCreationTaskTest::refusalsLeaveNothing_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");

    // The states are stored as int, which lets the column work without registering Task::State as
    // a metatype.
    const int failed = int(Task::State::Failed);
    const int aborted = int(Task::State::AbortedByUser);
    // The bytes served are "alpha moe" instead of "alpha mod". The length is the same, so
    // comparing sizes would not notice, and the digest has to.
    QTest::newRow("digest differs in the last byte") << "mismatch" << failed << "";
    QTest::newRow("file without a checksum") << "no checksum" << failed << "comes without a checksum to check its download against";
    QTest::newRow("checksum that names no digest") << "dash checksum" << failed << "is not a whole SHA-1 digest";
    QTest::newRow("local download address") << "local address" << failed << "has a download address that is not an https address";
    // Judged with the resolution, before any question and any download.
    QTest::newRow("plain http download address") << "address:http://127.0.0.2:1/alpha.jar" << failed
                                                 << "alpha.jar has a download address that is not an https address";
    QTest::newRow("ftp download address") << "address:ftp://127.0.0.1:1/alpha.jar" << failed
                                          << "alpha.jar has a download address that is not an https address";
    QTest::newRow("checksum value empty") << "empty checksum" << failed
                                          << "alpha.jar comes without a checksum to check its download against";
    QTest::newRow("file name ending in a dot") << "name:alpha.jar." << failed
                                               << "The file 100 has a name that leads to an arbitrary location (alpha.jar.)";
    // 252 letters and the four characters of ".jar" make 256, one more than the 255 that common
    // file systems accept for a name.
    QTest::newRow("file name longer than a file name may be") << "name:" + QString(252, 'n') + ".jar" << failed
                                                              << "longer than a file name may be";
    // The names differ only in case. On a file system that ignores case, the second would
    // overwrite the first.
    QTest::newRow("two files under one name") << "same name" << failed << "mods/alpha.jar and mods/Alpha.jar, which are one file";
    QTest::newRow("file below a file of the overrides") << "below override" << failed
                                                        << "The pack places mods/alpha.jar below mods, which is one of its files.";
    // Refused while the manifest is read, before any request.
    QTest::newRow("game version with a slash") << "game:1.20.1/../../x" << failed << "The Minecraft version \"1.20.1/../../x\" is no version";
    QTest::newRow("game version of dots") << "game:.." << failed << "The Minecraft version \"..\" is no version";
    QTest::newRow("loader id climbing") << "loader:forge-../../x" << failed << "The mod loader \"forge-../../x\" is no version";
    QTest::newRow("loader id with a slash") << "loader:fabric-0.15/0" << failed << "The mod loader \"fabric-0.15/0\" is no version";
    // A refusal by the player counts as an abort. If nobody can be asked, the same kind of pack
    // fails instead and the reason has to name the file.
    QTest::newRow("untrusted mods refused") << "untrusted" << aborted << "";
    QTest::newRow("untrusted without anyone to ask") << "untrusted unattended" << failed
                                                     << "mods/deep/own.jar (inside the pack's archive)";
    QTest::newRow("a file the reply does not describe") << "undescribed" << failed
                                                        << "CurseForge does not describe the file 100 of project 10 that the "
                                                           "pack names.";
    QTest::newRow("optional files cancelled") << "optional cancelled" << aborted << "";
    QTest::newRow("Modrinth's copy differs") << "modrinth mismatch" << failed << "";
    // Unlike the other two cancelled questions, this one ends as Failed, with "Canceled" as its
    // reason.
    QTest::newRow("blocked files cancelled") << "blocked cancelled" << failed << "Error while creating new instance:\nCanceled";
    QTest::newRow("resolution fails") << "resolution" << failed << "Error while creating new instance:\nUnable to resolve mod IDs:\n";
    QTest::newRow("manifest not JSON") << "bad manifest" << failed
                                       << "Error while creating new instance:\nCould not understand pack manifest:\n";
    QTest::newRow("loader without a version") << "no loader version" << failed << "No loader version set for modpack!";
    QTest::newRow("no recommended loader") << "no recommended" << failed << "Failed to find version for neoforge loader";
}

// Whatever stops an import, neither an instance nor a staging folder is left.
void FlameCreationTaskTest::refusalsLeaveNothing()
{
    QFETCH(QString, scenario);
    QFETCH(int, state);
    QFETCH(QString, reason);

    // Starts from a pack that imports without trouble, and each scenario spoils one thing. The
    // copy in mod keeps the original values when packFiles is changed.
    PackFile mod{10, 100, "alpha.jar", "alpha mod"};
    QList<PackFile> packFiles{mod};
    Entries overrides;
    QStringList loaders{"forge-recommended"};
    QString game = QStringLiteral("1.20.1");
    if (scenario.startsWith("game:"))
        game = scenario.mid(5);
    else if (scenario.startsWith("loader:"))
        loaders = {scenario.mid(7)};
    // These changes come before publish, so the manifest and the fake services agree on them.
    // Scenarios in which CurseForge's record itself is to be wrong are applied after publish
    // further down.
    if (scenario.startsWith("name:")) {
        packFiles[0].name = scenario.mid(5);
    } else if (scenario == "same name") {
        packFiles.append(PackFile{11, 110, "Alpha.jar", "another alpha"});
    } else if (scenario == "below override") {
        overrides = {{"mods", "a file where the folder goes"}};
    } else if (scenario == "mismatch") {
        // The digest is still that of the original bytes, so what arrives no longer matches what
        // was announced.
        packFiles[0].served = "alpha moe";
    } else if (scenario == "untrusted") {
        acceptUntrusted = false;
        overrides = {{"mods/own.jar", "own"}};
    } else if (scenario == "untrusted unattended") {
        // Removes the fixture's handlers, which leaves nobody to answer the question about the jar
        // in the overrides.
        PackFilePrompts::setHandlers({});
        overrides = {{"mods/deep/own.jar", "own"}};
    } else if (scenario == "optional cancelled") {
        packFiles[0].required = false;
        // The answer itself is left unset here, which stands for closing the question. An empty
        // list would mean going on without the optional files.
        useOptionalAnswer = true;
    } else if (scenario == "modrinth mismatch") {
        // Blocked at CurseForge, so the file comes from Modrinth. The altered bytes show that a
        // copy from there has to pass the digest check too.
        packFiles[0].blocked = true;
        packFiles[0].onModrinth = true;
        packFiles[0].served = "alpha moe";
    } else if (scenario == "blocked cancelled") {
        // No supplyBlocked function is set, so the request to provide the file by hand is not
        // fulfilled.
        packFiles[0].blocked = true;
    } else if (scenario == "resolution") {
        curseForge->route("POST", filesPath, FakeReply::statusOnly(500));
    } else if (scenario == "no loader version") {
        loaders = {"forge-"};
    } else if (scenario == "no recommended") {
        loaders = {"neoforge-recommended"};
    }
    for (const PackFile &file : packFiles)
        publish(file);
    if (scenario == "local address") {
        // The local file exists and has the right bytes, so its digest would match. The import has
        // to refuse it because of the address alone.
        const QString local = env->path("secret.jar");
        QVERIFY(TestFiles::write(local, mod.bytes));
        // The record is taken out as a copy, so it must be inserted again for the change to reach
        // the service's reply.
        QJsonObject record = cfFiles.value(100);
        record.insert("downloadUrl", QUrl::fromLocalFile(local).toString());
        cfFiles.insert(100, record);
    }
    if (scenario.startsWith("address:")) {
        QJsonObject record = cfFiles.value(100);
        record.insert("downloadUrl", scenario.mid(8));
        cfFiles.insert(100, record);
    }
    // The digest entry is present but its value is empty. It has to give the same reason as a
    // record whose list of digests is empty, the "no checksum" scenario.
    if (scenario == "empty checksum") {
        QJsonObject record = cfFiles.value(100);
        record.insert("hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", ""}}});
        cfFiles.insert(100, record);
    }
    // The manifest still names file 100, but the service's reply will no longer contain it.
    if (scenario == "undescribed")
        cfFiles.remove(100);
    if (scenario == "no checksum") {
        QJsonObject record = cfFiles.value(100);
        record.insert("hashes", QJsonArray());
        cfFiles.insert(100, record);
    }
    if (scenario == "dash checksum") {
        QJsonObject record = cfFiles.value(100);
        record.insert("hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", "-"}}});
        cfFiles.insert(100, record);
    }

    // A bad manifest cannot be built from a JSON object, so cut-off text is written instead. In
    // that case the overrides and the other settings play no part.
    const QString zip = scenario == "bad manifest" ? writePack(QByteArray("{\"manifestType\": "))
                                                   : writePack(manifest(packFiles, loaders, "Pack", "1.0", 0, game), overrides);
    const Outcome outcome = import(zip);
    QCOMPARE(int(outcome.state), state);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    verifyNothingLeft();
    // These checks need nothing but the archive, so they have to come before the first request to
    // CurseForge.
    if (scenario.startsWith("untrusted") || scenario.startsWith("game:") || scenario.startsWith("loader:")) {
        // Refused before anything was fetched.
        QCOMPARE(curseForge->requestCount(), 0);
    }
    // These faults show up once CurseForge has answered, so its requests are allowed. Paths below
    // /files/ are the downloads, and none may have been requested when the import is refused.
    if (scenario.startsWith("address:") || scenario.startsWith("name:") || scenario == "empty checksum" || scenario == "same name" || scenario == "below override") {
        // Refused before any question and any download.
        for (const RecordedRequest &request : files->requests())
            QVERIFY2(!request.path.startsWith("/files/"), qPrintable(request.path));
        QCOMPARE(optionalShown, QList<QStringList>{});
        QCOMPARE(blockedShown, QList<QStringList>{});
    }
    if (scenario == "untrusted")
        QCOMPARE(untrustedShown, QList<QStringList>({{"mods/own.jar"}}));
}

// The first rows vary the folder that the manifest names for its overrides, the later ones the
// name that CurseForge gives a file. A row has either a reason, and then must fail, or a landing
// place, and then must succeed.
void FlameCreationTaskTest::hostilePacks_data()
{
    QTest::addColumn<QString>("overridesEntry");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");   // empty: the import succeeds
    QTest::addColumn<QString>("landsAt");  // for a success: where the file is, in the game folder

    const QString arbitrary = QStringLiteral("The overrides has a path that leads to an arbitrary location (%1). This is a security risk and isn't allowed.");
    QTest::newRow("overrides climb out") << "../elsewhere" << "a.jar" << arbitrary.arg("../elsewhere") << "";
    QTest::newRow("overrides are the parent") << ".." << "a.jar" << arbitrary.arg("..") << "";
    // A single dot leads to no foreign place, but it would make the whole staging folder the
    // overrides, so it is refused too.
    QTest::newRow("overrides are the staging folder") << "." << "a.jar" << arbitrary.arg(".") << "";
    // Starts inside the pack, yet "overrides/../../elsewhere" comes down to "../elsewhere".
    // Looking at the first part alone would let it pass.
    QTest::newRow("overrides climb out after a step in") << "overrides/../../elsewhere" << "a.jar"
                                                          << arbitrary.arg("overrides/../../elsewhere") << "";
    // Dots as such are not forbidden: "overrides/./" is the overrides folder itself, so the pack
    // must import.
    QTest::newRow("overrides inside with dots") << "overrides/./" << "a.jar" << "" << "mods/a.jar";
    QTest::newRow("file name climbs out") << "overrides" << "../escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("file name with a folder") << "overrides" << "mods/../../escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("absolute file name") << "overrides" << "/tmp/escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("file name of dots") << "overrides" << ".." << "leads to an arbitrary location" << "";
    // The backslash separates folders on Windows, so this name has to be refused there as a climb,
    // and the test expects the same on the other platforms.
    QTest::newRow("backslash in the name") << "overrides" << "..\\escaped.jar" << "leads to an arbitrary location" << "";
    // A character that is merely invalid in paths is replaced rather than refused: "a:b.jar" is
    // saved as "a-b.jar".
    QTest::newRow("characters invalid in paths") << "overrides" << "a:b.jar" << "" << "mods/a-b.jar";
}

// The paths a pack names never lead out of the game folder.
void FlameCreationTaskTest::hostilePacks()
{
    QFETCH(QString, overridesEntry);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QFETCH(QString, landsAt);

    const PackFile file{10, 100, fileName, "hostile bytes"};
    publish(file);
    QJsonObject object = manifest({file});
    // Replaces the entry in the finished manifest, so the files in the archive and the folder the
    // manifest claims for them can differ.
    object.insert("overrides", overridesEntry);
    const Outcome outcome = import(writePack(object, {{"config/x.toml", "x"}}));

    // Nothing written anywhere but in the instance.
    QDirIterator it(env->path(), {"escaped*", "elsewhere"}, QDir::AllEntries | QDir::Hidden, QDirIterator::Subdirectories);
    // The search covers the whole test environment for the names the hostile rows would create,
    // hidden ones included. It runs for successes and failures alike.
    QStringList escaped;
    while (it.hasNext()) {
        const QString path = it.next();
        // The slash at the end matters: without it, a sibling folder whose name merely starts like
        // the instances folder would count as inside.
        if (!path.startsWith(instancesDir() + "/"))
            escaped << path;
    }
    QCOMPARE(escaped, QStringList());

    if (reason.isEmpty()) {
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        const QString game = FS::PathCombine(onlyInstance(), "minecraft");
        QCOMPARE(TestFiles::read(FS::PathCombine(game, landsAt)), file.bytes);
        // Shows that the overrides were really found through the unusual folder entry and copied,
        // not just tolerated.
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "config/x.toml")), QByteArray("x"));
    } else {
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        verifyNothingLeft();
    }
}

// Files CurseForge withholds and Modrinth does not have: the player supplies them, and they are
// copied or moved to the place their download would have had.
void FlameCreationTaskTest::blockedFilesSuppliedByHand()
{
    const PackFile copied{10, 100, "copied.jar", "copied mod", 6, true, true};
    // Optional as well as blocked. As the player does not choose it, the file supplied by hand has
    // to be stored under the disabled name.
    const PackFile moved{20, 200, "moved.jar", "moved mod", 6, false, true};
    // A page that is no web address is not offered as a link.
    const PackFile missing{30, 300, "missing.jar", "missing mod", 6, true, true, false, {}, "javascript:alert(1)"};
    const QString supplied = env->path("downloads");
    QVERIFY(TestFiles::write(supplied + "/copied.jar", copied.bytes));
    QVERIFY(TestFiles::write(supplied + "/moved.jar", moved.bytes));
    useOptionalAnswer = true;
    optionalAnswer = QStringList();
    // Takes the place of the dialog for blocked files. It marks each file it has found, says where
    // the file lies and whether it may be moved, and returns true to go on. An unmatched file does
    // not stop the import; it is just absent afterwards.
    supplyBlocked = [&](QList<BlockedMod> &list) {
        for (BlockedMod &blocked : list) {
            if (blocked.name == "missing.jar")
                continue;
            blocked.matched = true;
            blocked.localPath = supplied + "/" + blocked.name;
            blocked.move = blocked.name == "moved.jar";
        }
        return true;
    };

    const Outcome outcome = importPack({copied, moved, missing});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    // An entry reads name, link and target folder, separated by bars, with "disabled" added for an
    // optional file that was not chosen. For missing.jar the link is empty because its page has a
    // script address.
    QCOMPARE(blockedShown, QList<QStringList>({{"copied.jar|https://www.curseforge.com/minecraft/mc-mods/p10/download/100|mods",
                                                "moved.jar|https://www.curseforge.com/minecraft/mc-mods/p20/download/200|mods|disabled",
                                                "missing.jar||mods"}}));
    const QString game = FS::PathCombine(onlyInstance(), "minecraft");
    QCOMPARE(TestFiles::read(game + "/mods/copied.jar"), copied.bytes);
    QCOMPARE(TestFiles::read(game + "/mods/moved.jar.disabled"), moved.bytes);
    QVERIFY(!QFileInfo::exists(game + "/mods/missing.jar"));
    // The copied file stays where the player had it, while the moved one is gone from there.
    QVERIFY(QFileInfo::exists(supplied + "/copied.jar"));
    QVERIFY(!QFileInfo::exists(supplied + "/moved.jar"));
    // The blocked files must come from the local folder alone, without an attempt to download
    // them.
    QCOMPARE(files->requestCount(), 0);
}

// The two rows differ in the player's answer: a chosen file gets its plain name, one not chosen
// the disabled suffix.
void FlameCreationTaskTest::optionalFilesUseTheSavedName_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("chosen") << true << "mods/beta-1.jar";
    QTest::newRow("not chosen") << false << "mods/beta-1.jar.disabled";
}

// A name with characters invalid in paths is offered under the name it is saved as, so the
// player's choice still finds it.
void FlameCreationTaskTest::optionalFilesUseTheSavedName()
{
    QFETCH(bool, chosen);
    QFETCH(QString, savedAs);
    const PackFile optional{20, 200, "beta:1.jar", "beta mod", 6, false};
    useOptionalAnswer = true;
    // The answer uses the cleaned name. If the import compared it with "beta:1.jar", the choice
    // would find no match and the chosen file would end up disabled.
    optionalAnswer = chosen ? QStringList{"mods/beta-1.jar"} : QStringList{};
    const Outcome outcome = importPack({optional});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta-1.jar"}}));
    const QString game = FS::PathCombine(onlyInstance(), "minecraft");
    // The listing is relative to the mods folder, so the first five characters, "mods/", are cut
    // from the expected name.
    QCOMPARE(filesBelow(game + "/mods"), QStringList({".index/project-20.pw.toml", savedAs.mid(5)}));
}

void FlameCreationTaskTest::abortDuringDownloadsLeavesNothing()
{
    PackFile slow{10, 100, "slow.jar", "slow mod"};
    publish(slow);
    // This reply leaves the request unanswered, so the download stays open and the abort reliably
    // falls within it.
    FakeReply silent;
    silent.delivery = FakeReply::Delivery::Silent;
    // Has to come after publish, so that it replaces the normal reply for this file.
    files->route("GET", "/files/100/slow.jar", silent);

    // The arrival of the file request triggers the abort, which guarantees that the download is
    // under way. The call is queued, so the task is stopped from the event loop and not from
    // inside the service's signal. With the wrapper as context, the connection ends when the task
    // is destroyed.
    const Outcome outcome = import(writePack(manifest({slow})), {}, "Pack", "1.0", "default", [this](Task &wrapper) {
        connect(files.get(), &FakeWebService::requestReceived, &wrapper, [&wrapper] {
            QMetaObject::invokeMethod(&wrapper, [&wrapper] { wrapper.abort(); }, Qt::QueuedConnection);
        });
    });
    QCOMPARE(outcome.state, Task::State::AbortedByUser);
    verifyNothingLeft();
}

// Version 2 of a pack over an instance of version 1: unchanged files stay untouched and are not
// fetched again, only what version 1 brought and version 2 dropped goes, at the commit.
void FlameCreationTaskTest::updateReplacesOnlyWhatChanged()
{
    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");
    // The player's own files and a disabled twin of a pack file.
    QVERIFY(TestFiles::write(game + "/mods/dropped.jar.disabled", "disabled by the player"));
    // Version 1 did not bring this file, so the update has no right to remove it.
    QVERIFY(TestFiles::write(game + "/mods/mine.jar", "the player's own"));
    // The list has to know the new instance before the second import, which is meant to recognise
    // it by its pack.
    staging->list().loadList();
    // Forgets the requests made for version 1, so that the counts below belong to the update
    // alone.
    curseForge->clearRequests();
    files->clearRequests();

    const Outcome outcome = import(writePack(manifest({kept, added}, {"forge-47.2.0"}, "Pack", "2.0"),
                                             {{"config/both.cfg", "second"}, {"config/new.cfg", "new"}}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0");
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    // The same folder name must remain: the update goes into the existing instance and creates no
    // second one.
    QCOMPARE(instanceFolders(), QStringList({QFileInfo(root).fileName()}));
    QCOMPARE(staging->staged(), QStringList());

    // Gone are config/old.cfg and dropped.jar together with its disabled twin, since a file the
    // player has disabled still belongs to the pack. The player's own mine.jar stays.
    QCOMPARE(filesBelow(game), QStringList({"config/both.cfg", "config/new.cfg", "mods/.index/project-10.pw.toml",
                                            "mods/.index/project-20.pw.toml", "mods/.index/project-30.pw.toml", "mods/added.jar", "mods/kept.jar", "mods/mine.jar"}));
    QCOMPARE(TestFiles::read(game + "/config/both.cfg"), QByteArray("second"));
    QCOMPARE(fileRequests("kept.jar"), 0);
    QCOMPARE(fileRequests("added.jar"), 1);
    // The older version's files are looked up once, by the ids the new one no longer has.
    const auto lookups = curseForge->requests("POST", filesPath);
    QCOMPARE(lookups.size(), 2);
    // File 200 is in the old version alone and 300 in the new one alone. File 100 is in both, so
    // neither lookup needs to ask for it.
    QCOMPARE(idsOf(lookups.first(), "fileIds"), QStringList({"200"}));
    QCOMPARE(idsOf(lookups.last(), "fileIds"), QStringList({"300"}));
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1002"));
    QCOMPARE(cfg(root, "ManagedPackVersionName"), QString("2.0"));
}

// An update that does not finish leaves the installed version as it was.
void FlameCreationTaskTest::cancelledUpdateChangesNothing()
{
    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");
    // Taken from the instance's root, so the comparison afterwards covers the records in the flame
    // folder as well as the game's files.
    const QStringList before = filesBelow(root);
    staging->list().loadList();

    FakeReply silent;
    silent.delivery = FakeReply::Delivery::Silent;
    // Holds back the one new file. By then the import has read both versions and begun
    // downloading, so this is a late point at which to stop it.
    files->route("GET", "/files/300/added.jar", silent);
    const Outcome outcome = import(writePack(manifest({kept, added}, {"forge-47.2.0"}, "Pack", "2.0"), {{"config/new.cfg", "new"}}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0", "default", [this](Task &wrapper) {
                         connect(files.get(), &FakeWebService::requestReceived, &wrapper, [&wrapper] {
                             QMetaObject::invokeMethod(&wrapper, [&wrapper] { wrapper.abort(); }, Qt::QueuedConnection);
                         });
                     });
    QCOMPARE(outcome.state, Task::State::AbortedByUser);
    QCOMPARE(filesBelow(root), before);
    // The new version does not have this file, so it would be the first to go if removal happened
    // before the commit.
    QCOMPARE(TestFiles::read(game + "/mods/dropped.jar"), dropped.bytes);
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    QCOMPARE(staging->staged(), QStringList());
}

// A null array and one with unfinished JSON stand for the two ways in which the index can be
// useless. Both lead to the same question, and each is combined with both answers.
void FlameCreationTaskTest::updateWithoutReadableIndex_data()
{
    QTest::addColumn<QByteArray>("oldIndex");  // null: removed
    QTest::addColumn<int>("answer");

    QTest::newRow("missing, continue") << QByteArray() << int(UserQuestion::Ok);
    QTest::newRow("missing, cancel") << QByteArray() << int(UserQuestion::Cancel);
    QTest::newRow("unparsable, continue") << QByteArray("{\"files\": [") << int(UserQuestion::Ok);
    QTest::newRow("unparsable, cancel") << QByteArray("{\"files\": [") << int(UserQuestion::Cancel);
}

// Without the older version's index nothing of it is known: the player decides whether the
// update goes on, and it then removes nothing.
void FlameCreationTaskTest::updateWithoutReadableIndex()
{
    QFETCH(QByteArray, oldIndex);
    QFETCH(int, answer);

    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString index = FS::PathCombine(root, "flame/manifest.json");
    // Tells a null array from any other value: null removes the index, anything else is written
    // over it.
    if (oldIndex.isNull())
        QVERIFY(QFile::remove(index));
    else
        QVERIFY(TestFiles::write(index, oldIndex));
    staging->list().loadList();

    QStringList titles;
    // Must be prepared before the import starts, because the question comes up while it runs. The
    // titles collected here show that it was asked exactly once.
    TestInstances::answerNextQuestion(answer, false, &titles);
    // The new manifest names neither kept.jar nor dropped.jar. With a readable index both would be
    // removed, which makes their survival below meaningful.
    const Outcome outcome = import(writePack(manifest({added}, {"forge-47.2.0"}, "Pack", "2.0"), {}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0");
    QCOMPARE(titles, QStringList({"No index file."}));
    QCOMPARE(instanceFolders().size(), 1);
    QCOMPARE(staging->staged(), QStringList());
    const QString game = FS::PathCombine(root, "minecraft");
    // Nothing of the older version is known, so nothing of it goes.
    QVERIFY(QFileInfo::exists(game + "/mods/dropped.jar"));
    QVERIFY(QFileInfo::exists(game + "/mods/kept.jar"));
    QVERIFY(QFileInfo::exists(game + "/config/old.cfg"));
    // Going on adds the new file and moves the recorded version to 1002. Cancelling leaves version
    // 1001 in place and counts as an abort by the player.
    if (answer == UserQuestion::Ok) {
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QVERIFY(QFileInfo::exists(game + "/mods/added.jar"));
        QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1002"));
    } else {
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        QVERIFY(!QFileInfo::exists(game + "/mods/added.jar"));
        QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    }
}

// Runs the tests with a QCoreApplication, which provides the event loop the tasks need without
// requiring a display.
QTEST_GUILESS_MAIN(FlameCreationTaskTest)
#include "tst_FlameCreationTask.moc"
