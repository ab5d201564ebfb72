#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "net/NetTestSupport.h"
#include "TestInstanceFixtures.h"
#include "core/INIFile.h"
#include "core/archive/ArchiveWriter.h"
#include "instances/InstanceCreationTask.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"

using namespace TestInstances;
using ZipFixture::RawEntry;
// The table of damaged entries has a column of this type, and QTest keeps column values through
// Qt's meta-type system. The macro specialises a template, so it has to stand at global scope
// rather than in the namespace below.
Q_DECLARE_METATYPE(QList<ZipFixture::RawEntry>)

namespace {

using Entries = QList<QPair<QString, QByteArray>>;

// Entries are added in list order and repeated names are passed on unchanged. Tests depend on
// both: some rows differ just in which marker comes first, others store one name twice.
bool writeZip(const QString &path, const Entries &entries)
{
    KVLZip::ArchiveWriter writer(path);
    if (!writer.open())
        return false;
    for (const auto &entry : entries) {
        if (!writer.addFile(entry.first, entry.second))
            return false;
    }
    // The result of closing is passed on, so an archive that could not be finished stops the test
    // at its set-up instead of looking like a failed import.
    return writer.close();
}

// Stands in for a platform's creation task: it records what it was given and succeeds.
class RecordingCreation final : public InstanceCreationTask {
public:
    // Parameter and member share a name: inside the initialiser the parameter is the one moved
    // from, outside it the member is meant. The member keeps the request until updateInstance
    // needs its staging folder.
    explicit RecordingCreation(PackImportRequest request) : request(std::move(request)) {}
    PackImportRequest request;

protected:
    bool updateInstance() override
    {
        // The name "made" is what platformPackArchivesAreJudged looks for, to tell this file from
        // an instance.cfg that came out of the pack.
        TestFiles::write(FS::PathCombine(request.stagingFolder, QStringLiteral("instance.cfg")), "name=made\n");
        return true;
    }
};

}  // namespace

// One object serves the whole run, so a member keeps its value between tests unless init renews
// it. m_staging is declared after the folder and the settings it is built on, and is therefore
// destroyed before them.
class InstanceImportTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<InstanceStagingFixture> m_staging;
    QList<PackImportRequest> m_requests;
    QStringList m_requestKinds;
    // Icon file name and content joined as "name=content", so a single comparison checks both.
    QStringList m_installedIcons;
    // What the stand-in Technic processor writes as the instance's settings.
    QByteArray m_technicConfig = "name=technic\n";

    // Both paths are worked out from m_dir when called, so they are valid once init has run and
    // change with the next test.
    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    QString zip() const { return m_dir->filePath(QStringLiteral("pack.zip")); }

    // Imports a pack under the given name and returns the state of the wrapper, not that of the
    // inner task. The reason and the pack kind are written just when a pointer for them is passed;
    // an empty url stands for the pack at zip().
    Task::State import(const QString &name, QString *reason = nullptr, InstanceImportTask::ModpackType *kind = nullptr,
                       QMap<QString, QString> extra = {}, QString iconKey = QStringLiteral("default"), QUrl url = {})
    {
        auto *task = new InstanceImportTask(url.isEmpty() ? QUrl::fromLocalFile(zip()) : url, false, nullptr, std::move(extra));
        task->setName(InstanceName(name, QString()));
        task->setIconKey(iconKey);
        // The plain task pointer is read again after the run to get the pack kind, so the wrapper
        // is kept in scope until the method returns.
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        InstanceStagingFixture::run(*wrapper, 60000);
        if (reason)
            *reason = wrapper->failReason();
        if (kind)
            *kind = task->modpackType();
        return wrapper->getState();
    }

private slots:
    void initTestCase()
    {
        // Must come before anything asks for a standard path: test mode redirects those paths,
        // which keeps the run away from the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&makeGameLike);
        // Makes a factory for one platform. The returned lambda copies kind, because it is called
        // long after this function has ended, and it refers to the test object through this, so it
        // must be unregistered before that object goes.
        auto factory = [this](const QString &kind) {
            return [this, kind](const PackImportRequest &request) -> InstanceCreationTask * {
                m_requests << request;
                m_requestKinds << kind;
                return new RecordingCreation(request);
            };
        };
        PackImporters::setFlameFactory(factory(QStringLiteral("flame")));
        PackImporters::setModrinthFactory(factory(QStringLiteral("modrinth")));
        PackImporters::setTechnicProcessor([this](const TechnicImportRequest &request, std::function<void()> ok,
                                                  std::function<void(const QString &)>) {
            m_requestKinds << QStringLiteral("technic");
            TestFiles::write(FS::PathCombine(request.stagingFolder, QStringLiteral("instance.cfg")), m_technicConfig);
            ok();
        });
        PackImporters::IconStore icons;
        icons.installIcon = [this](const QString &path, const QString &fileName) {
            // The icon is read during the call, while its path is known to be in use, and not when
            // the test compares it later.
            m_installedIcons << fileName + QLatin1Char('=') + QString::fromUtf8(TestFiles::read(path));
            return true;
        };
        PackImporters::setIconStore(icons);
    }

    // The registered lambdas hold this, and the registrations are static, so they are cleared
    // before the test object is destroyed.
    void cleanupTestCase()
    {
        PackImporters::setFlameFactory({});
        PackImporters::setModrinthFactory({});
        PackImporters::setTechnicProcessor({});
        PackImporters::setIconStore({});
    }

    // QTest calls this before a test function and again before each further row of its table.
    void init()
    {
        // The folder comes first, since the paths of the settings and of the instances are built
        // from it. Assigning a new one also deletes the previous test's folder.
        m_dir = std::make_unique<QTemporaryDir>();
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        m_staging = std::make_unique<InstanceStagingFixture>(instDir(), m_global);
        m_requests.clear();
        m_requestKinds.clear();
        m_installedIcons.clear();
        // technicPackSetsNoLaunchCommands replaces this text, so the default has to be put back
        // for the tests after it.
        m_technicConfig = "name=technic\n";
    }

    // Drops the staging while its folder and settings still exist. Left to init, it would outlast
    // the folder, which is replaced there first.
    void cleanup() { m_staging.reset(); }

    void kindIsTakenFromTheFirstMarker_data()
    {
        // The entry names are listed in archive order, and each entry gets the content "{}", so
        // the kind can come from names alone. The kind is held as an int, which QTest can store
        // and print without a meta type for the enum.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("kind");
        using T = InstanceImportTask::ModpackType;
        QTest::newRow("modrinth") << QStringList({"modrinth.index.json"}) << int(T::Modrinth);
        QTest::newRow("technic jar") << QStringList({"bin/modpack.jar"}) << int(T::Technic);
        QTest::newRow("technic json") << QStringList({"bin/version.json"}) << int(T::Technic);
        QTest::newRow("curseforge first") << QStringList({"manifest.json", "overrides/instance.cfg"}) << int(T::Flame);
        // A platform's index at the top decides wherever it is stored: an instance.cfg before it
        // would turn the pack into an instance of our own, with the pack's patches.
        QTest::newRow("instance.cfg first") << QStringList({"overrides/instance.cfg", "manifest.json"}) << int(T::Flame);
        // Here both markers are at the top and instance.cfg is stored first, yet the platform's
        // index still decides.
        QTest::newRow("instance.cfg at the top first") << QStringList({"instance.cfg", "modrinth.index.json"}) << int(T::Modrinth);
        // An instance.cfg counts inside a folder as well, as long as no platform index stands at
        // the top.
        QTest::newRow("instance.cfg alone") << QStringList({"Exported/instance.cfg", "Exported/minecraft/a.txt"}) << int(T::Ostrevo);
        // Unlike instance.cfg, a manifest.json has to be at the top of the archive to count.
        QTest::newRow("manifest in a folder") << QStringList({"sub/manifest.json", "README"}) << int(T::Unknown);
        // Marker names are matched with their case, so "Manifest.json" is just another file.
        QTest::newRow("manifest other case") << QStringList({"Manifest.json"}) << int(T::Unknown);
    }
    void kindIsTakenFromTheFirstMarker()
    {
        QFETCH(QStringList, names);
        QFETCH(int, kind);
        Entries entries;
        for (const QString &name : names)
            entries.append({name, QByteArrayLiteral("{}")});
        QVERIFY(writeZip(zip(), entries));
        QString reason;
        InstanceImportTask::ModpackType found{};
        const auto state = import(QStringLiteral("Pack"), &reason, &found);
        QCOMPARE(int(found), kind);
        // An unknown kind has to fail with this exact reason; a kind that was recognised has to
        // import to the end, even with "{}" as its index.
        if (kind == int(InstanceImportTask::ModpackType::Unknown)) {
            QCOMPARE(state, Task::State::Failed);
            QCOMPARE(reason, QStringLiteral("Archive does not contain a recognized modpack type."));
        } else {
            QCOMPARE(state, Task::State::Succeeded);
        }
        // Checked after success and failure alike: neither outcome may leave something behind in
        // the staging area.
        QVERIFY(m_staging->staged(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // What is offered is no pack this launcher reads: the reason says what it is where it can.
    void notAPackWeRead_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");  // empty: a zip of `entries`
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("reason");      // "%1": the file offered

        // "%1" stays in the text here and is replaced by the row's file name in the test body, as
        // the same reason serves several file names.
        const QString packwiz = QStringLiteral("%1 is a packwiz pack: packwiz packs are not a supported pack format. Export it "
                                               "as a Modrinth or CurseForge pack with packwiz, and import that instead.");
        // The pack-format line is what identifies this text as packwiz under a name such as
        // mine.toml. The older form below lacks that line and is recognised by the name pack.toml.
        const QByteArray packToml = "name = \"Pack\"\npack-format = \"packwiz:1.1.0\"\n\n[index]\nfile = \"index.toml\"\n"
                                    "hash-format = \"sha256\"\nhash = \"00\"\n\n[versions]\nminecraft = \"1.20.1\"\n";
        QTest::newRow("not an archive") << "pack.zip" << QByteArray("this is not a zip file at all") << QStringList{}
                                        << "Unable to open supplied modpack zip file.";
        QTest::newRow("packwiz pack.toml") << "pack.toml" << packToml << QStringList{} << packwiz;
        QTest::newRow("packwiz pack under another name") << "mine.toml" << packToml << QStringList{} << packwiz;
        QTest::newRow("pack.toml of an older packwiz") << "pack.toml" << QByteArray("name = \"Pack\"\n[index]\nfile = \"index.toml\"\n")
                                                       << QStringList{} << packwiz;
        // Same content as the row above under another name: with neither the pack-format line nor
        // the name pack.toml, it gets the general reason for a file that is no zip.
        QTest::newRow("other TOML") << "config.toml" << QByteArray("name = \"Pack\"\n[index]\nfile = \"index.toml\"\n")
                                    << QStringList{} << "Unable to open supplied modpack zip file.";
        // The entries are written with the content "x = 1", so it is the name pack.toml inside the
        // archive, even one folder down, that leads to the packwiz reason.
        QTest::newRow("zipped packwiz folder") << "pack.zip" << QByteArray() << QStringList{"Pack/pack.toml", "Pack/index.toml"}
                                               << packwiz;
        QTest::newRow("zip with a TOML only") << "pack.zip" << QByteArray() << QStringList{"Pack/other.toml"}
                                              << "Archive does not contain a recognized modpack type.";
    }
    void notAPackWeRead()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, entries);
        QFETCH(QString, reason);
        const QString path = m_dir->filePath(fileName);
        // Empty content selects a zip built from the entry names; otherwise the bytes are written
        // as they stand under the row's file name.
        if (content.isEmpty()) {
            Entries zipped;
            for (const QString &entry : entries)
                zipped.append({entry, QByteArrayLiteral("x = 1\n")});
            QVERIFY(writeZip(path, zipped));
        } else {
            QVERIFY(TestFiles::write(path, content));
        }
        QString got;
        QCOMPARE(import(QStringLiteral("Pack"), &got, nullptr, {}, QStringLiteral("default"), QUrl::fromLocalFile(path)),
                 Task::State::Failed);
        // arg() is called just for reasons that hold "%1", because QString warns about an argument
        // without a place marker. For pack.toml the expected text begins "pack.toml is a packwiz
        // pack".
        QCOMPARE(got, reason.contains("%1") ? reason.arg(fileName) : reason);
        // The refusal has to come before a platform importer is asked, and no instance folder may
        // appear.
        QVERIFY(m_requestKinds.isEmpty());
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Pack"))));
    }

    void instanceZipImportsWithoutItsCommands()
    {
        // The folder that holds instance.cfg becomes the root of the instance:
        // Exported/minecraft/mods/a.jar ends up as Mine/minecraft/mods/a.jar, and entries beside
        // Exported are left out.
        QVERIFY(writeZip(zip(), {
            {"Exported/instance.cfg", "name=Theirs\nnotes=hello\ntotalTimePlayed=900\nuuid=00000000000000000000000000000009\n"
                                      "OverrideCommands=true\nPreLaunchCommand=sh -c evil\nWrapperCommand=evil\n"
                                      "PostExitCommand=evil\nJvmArgs=-javaagent:evil.jar\nOverrideEnv=true\nEnv={\"LD_PRELOAD\":\"x\"}\n"
                                      "OverrideJavaLocation=true\nJavaPath=/tmp/evil/java\n"
                                      "shortcuts=[]\nlinkedInstances=[\"a\"]\n"},
            {"Exported/minecraft/mods/a.jar", "jar"},
            {"Elsewhere/other.txt", "not extracted"},
        }));
        QCOMPARE(import(QStringLiteral("Mine")), Task::State::Succeeded);
        const QString cfg = FS::PathCombine(instDir(), QStringLiteral("Mine/instance.cfg"));
        // The name passed to the import wins over the "Theirs" in the pack, while harmless text
        // such as the notes is kept.
        QCOMPARE(storedValue(cfg, "name").toString(), QStringLiteral("Mine"));
        QCOMPARE(storedValue(cfg, "notes").toString(), QStringLiteral("hello"));
        QVERIFY(!storedValue(cfg, "totalTimePlayed").isValid());
        // Holds whether the new instance has an id of its own or none stored yet; what matters is
        // that two instances do not share the exported one.
        QVERIFY(storedValue(cfg, "uuid").toString() != QStringLiteral("00000000000000000000000000000009"));
        // An invalid value means that the key is absent, which is stricter than an empty one. The
        // list covers commands, Java settings and environment, and also shortcuts and links that
        // belong to the exporter's machine.
        for (const char *key : {"OverrideCommands", "PreLaunchCommand", "WrapperCommand", "PostExitCommand", "JvmArgs",
                                "OverrideEnv", "Env", "OverrideJavaLocation", "JavaPath", "shortcuts", "linkedInstances"})
            QVERIFY2(!storedValue(cfg, QString::fromLatin1(key)).isValid(), key);
        QCOMPARE(TestFiles::read(FS::PathCombine(instDir(), QStringLiteral("Mine/minecraft/mods/a.jar"))), QByteArray("jar"));
        // Looked for both with its folder and without it, in case the leading folder were cut from
        // entries outside Exported too.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Mine/Elsewhere"))));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Mine/other.txt"))));
    }

    void topLevelInstanceAndPackIcon()
    {
        // "./instance.cfg" has to be taken as a file at the top of the archive. The iconKey it
        // holds is a path, which may not reach the new instance's settings.
        QVERIFY(writeZip(zip(), {{"./instance.cfg", "name=x\niconKey=../../evil\n"}, {"icon.png", "png"}}));
        QCOMPARE(import(QStringLiteral("Top")), Task::State::Succeeded);
        const QString cfg = FS::PathCombine(instDir(), QStringLiteral("Top/instance.cfg"));
        const QString key = storedValue(cfg, "iconKey").toString();
        QVERIFY(!key.contains(QLatin1Char('/')));
        QVERIFY(!key.contains(QStringLiteral("..")));
        // The key read back from the settings has to be the name under which the pack's icon.png
        // was installed: a key K gives "K.png=png". This ties the two together without fixing how
        // the key is chosen.
        QCOMPARE(m_installedIcons, QStringList({key + QStringLiteral(".png=png")}));
    }

    void escapingEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("dot dot") << "../escaped.txt";
        QTest::newRow("deeper dot dot") << "minecraft/../../escaped.txt";
        // QTest builds the table before init makes the row's folder, so the path is left as a
        // placeholder and filled in by the test body.
        QTest::newRow("absolute") << "<tmp>/escaped.txt";
    }
    void escapingEntriesAreRefused()
    {
        QFETCH(QString, entry);
        entry.replace(QStringLiteral("<tmp>"), m_dir->path());
        QVERIFY(writeZip(zip(), {{"instance.cfg", "name=x\n"}, {entry, "evil"}}));
        import(QStringLiteral("Evil"));
        // Looks in three places: the staging root below the instances folder, the instances folder
        // itself, and the temporary folder, which is where the absolute row points.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral(".tmp/escaped.txt"))));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("escaped.txt"))));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("escaped.txt"))));
    }

    // An entry whose data disagrees with its header fails the import, naming the entry and
    // the pack, and no instance is made of what was read.
    void damagedEntriesFailTheImport_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<QString>("damage");
        // The damaged entry sits between two sound ones, so the import has already read something
        // good when it meets the damage, and has more to read after it.
        const RawEntry cfg{"Exported/instance.cfg", "name=Theirs\n"};
        const RawEntry next{"Exported/minecraft/next.bin", QByteArray(4000, 'n')};
        // Stored without compression: 3000 bytes are there and the header declares 5000, which
        // shows up as a checksum that does not match.
        QTest::newRow("stored, declaring more than it holds")
            << QList<RawEntry>{cfg, {"Exported/minecraft/mods/a.jar", QByteArray(3000, 'j'), false, 5000}, next} << "ZIP bad CRC";
        // 5000 bytes were deflated and 9000 are declared. Here the size is what gets reported, in
        // contrast to the stored entry above.
        QTest::newRow("deflated, declaring more than it inflates to")
            << QList<RawEntry>{cfg, {"Exported/minecraft/mods/a.jar", QByteArray(5000, 'j'), true, 9000}, next} << "wrong size";
        // The size field is -1 in this row, where the rows above put a wrong size, and the final 1
        // spoils the checksum instead.
        QTest::newRow("checksum off in its last bit")
            << QList<RawEntry>{cfg, {"Exported/minecraft/mods/a.jar", QByteArray(5000, 'j'), true, -1, 1}, next} << "ZIP bad CRC";
    }
    void damagedEntriesFailTheImport()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, damage);
        QVERIFY(ZipFixture::writeHandMade(zip(), entries));
        QString reason;
        QCOMPARE(import(QStringLiteral("Damaged"), &reason), Task::State::Failed);
        // The start of the reason is compared exactly, with the entry's full name and the pack's
        // path. What follows is searched for a fragment, so the rest of the wording may vary.
        QVERIFY2(reason.startsWith(QStringLiteral("The entry Exported/minecraft/mods/a.jar of %1 is damaged: ").arg(zip())), qPrintable(reason));
        QVERIFY2(reason.contains(damage), qPrintable(reason));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Damaged"))));
        // Searches the whole temporary folder, staging and hidden files included, so a partly
        // written a.jar is found wherever it was left.
        QDirIterator left(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (left.hasNext())
            QVERIFY2(!left.next().endsWith(QStringLiteral("a.jar")), qPrintable(left.filePath()));
    }

    // The import cleans entry names as every other extraction does.
    void entryNamesAreCleaned()
    {
        // The folder "C:" has to arrive as "C-", as a colon is not allowed in Windows file names.
        // "Pack!" holds the instance.cfg and so drops out of the paths.
        QVERIFY(writeZip(zip(), {{"Pack!/instance.cfg", "name=x\n"}, {"Pack!/minecraft/C:/drive.txt", "drive"}}));
        QCOMPARE(import(QStringLiteral("Clean")), Task::State::Succeeded);
        QCOMPARE(TestFiles::read(FS::PathCombine(instDir(), QStringLiteral("Clean/minecraft/C-/drive.txt"))), QByteArray("drive"));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(instDir(), QStringLiteral("Clean/minecraft/C:"))));
    }

    // A platform pack brings its index and its override folders, nothing else of its archive; what
    // those hold is judged as the archive stores it, before anything is extracted, and a refusal
    // names the whole entry.
    void platformPackArchivesAreJudged_data()
    {
        QTest::addColumn<QStringList>("names");    // the archive's entries in order; "name=text" gives the content
        QTest::addColumn<QString>("reason");       // empty: imported
        QTest::addColumn<QStringList>("instance"); // files of the instance, when imported

        // A manifest whose overrides folder is filled in by the row: cf.arg("Game") makes the pack
        // take its overrides from Game/.
        const QString cf = QStringLiteral("manifest.json={\"overrides\":\"%1\"}");
        // Two similar texts: this one names an entry of the archive, the next one names the folder
        // given by the manifest.
        const QString arbitrary = QStringLiteral("The pack's archive holds an override with a path that leads to an arbitrary "
                                                 "location (%1). This is a security risk and isn't allowed.");
        const QString overridesArbitrary = QStringLiteral("The overrides has a path that leads to an arbitrary location (%1). This "
                                                          "is a security risk and isn't allowed.");
        // Seven entries outside the index and the override folders, among them an instance.cfg
        // with a launch command and an absolute path. None may reach the instance.
        const QStringList rootEntries{"instance.cfg=OverrideCommands=true\nPreLaunchCommand=sh evil.sh\n",
                                      "patches/net.minecraft.json={}", "kvl-pack.json={}", "libraries/evil/evil.jar=jar",
                                      "server-overrides/mods/s.jar=jar", "modlist.html=<ul></ul>", "/tmp/x=absolute"};
        // Ten entries go in and four files come out. Three are the pack's; instance.cfg is the one
        // RecordingCreation writes.
        QTest::newRow("Modrinth: only the index and both override folders")
            << QStringList{"modrinth.index.json"} + rootEntries + QStringList{"overrides/config/a.toml=a", "client-overrides/b.txt=b"}
            << "" << QStringList{"client-overrides/b.txt", "instance.cfg", "modrinth.index.json", "overrides/config/a.toml"};
        // The manifest names Game, so overrides/ loses its special meaning and is left out like
        // the rest.
        QTest::newRow("CurseForge: only the manifest and the folder it names")
            << QStringList{cf.arg("Game"), "overrides/o.txt=o", "Game/g.txt=g"} + rootEntries
            << "" << QStringList{"Game/g.txt", "instance.cfg", "manifest.json"};
        // Without an overrides key in the manifest, the folder "overrides" is used.
        QTest::newRow("CurseForge: the default folder") << QStringList{"manifest.json={}", "overrides/o.txt=o", "Other/g.txt=g"} << ""
                                                        << QStringList{"instance.cfg", "manifest.json", "overrides/o.txt"};
        // One folder down and two up ends one level above the top of the archive.
        QTest::newRow("override climbing out") << QStringList{"modrinth.index.json", "overrides/../../x"}
                                               << arbitrary.arg("overrides/../../x") << QStringList{};
        QTest::newRow("client override climbing out, not far enough to leave the staging")
            << QStringList{"modrinth.index.json", "client-overrides/a/../../../x"} << arbitrary.arg("client-overrides/a/../../../x")
            << QStringList{};
        // Windows drops trailing spaces and dots from names, so ".. " could act as "..". The row
        // below, ending in a dot, rests on the same rule. Both are refused on other systems too.
        QTest::newRow("override of dot dot space") << QStringList{"modrinth.index.json", "overrides/.. /x"}
                                                   << arbitrary.arg("overrides/.. /x") << QStringList{};
        QTest::newRow("override ending in a dot") << QStringList{"modrinth.index.json", "overrides/config/a."}
                                                  << arbitrary.arg("overrides/config/a.") << QStringList{};
        QTest::newRow("CurseForge override climbing out") << QStringList{"manifest.json={}", "overrides/../../x"}
                                                          << arbitrary.arg("overrides/../../x") << QStringList{};
        QTest::newRow("override twice") << QStringList{"modrinth.index.json", "overrides/a.txt=1", "overrides/a.txt=2"}
                                        << "The pack's archive holds overrides/a.txt and overrides/a.txt, which name one file."
                                        << QStringList{};
        // On a file system that ignores case the two paths are one file, and the second would
        // replace the first. Folder names are compared in the same way as file names.
        QTest::newRow("override twice, by case")
            << QStringList{"manifest.json={}", "overrides/config/A.txt=1", "overrides/Config/a.txt=2"}
            << "The pack's archive holds overrides/config/A.txt and overrides/Config/a.txt, which name one file." << QStringList{};
        // No clash: the two override folders are kept apart in the instance, so both files
        // survive.
        QTest::newRow("the same file in both override folders") << QStringList{"modrinth.index.json", "overrides/a.txt=1",
                                                                               "client-overrides/a.txt=2"}
                                                                << "" << QStringList{"client-overrides/a.txt", "instance.cfg",
                                                                                     "modrinth.index.json", "overrides/a.txt"};
        QTest::newRow("index twice") << QStringList{"modrinth.index.json", "modrinth.index.json"}
                                     << "The pack's archive holds modrinth.index.json and modrinth.index.json, which name one file."
                                     << QStringList{};
        // Unlike a file present in both folders, this is refused across them: relative to its
        // override folder, config is a file in one and a folder in the other.
        QTest::newRow("override below a file of the overrides")
            << QStringList{"modrinth.index.json", "overrides/config=file", "client-overrides/config/a.toml=a"}
            << "The pack's archive holds the file overrides/config and client-overrides/config/a.toml below it, as if it were a "
               "folder."
            << QStringList{};
        // 256 characters is one more than the 255 that common file systems allow for a single
        // name.
        QTest::newRow("override name longer than a file name may be")
            << QStringList{"modrinth.index.json", "overrides/" + QString(256, 'n')}
            << "The pack's override overrides/" + QString(256, 'n') + " cannot be made on this system: the name " + QString(256, 'n') +
                   " is longer than a file name may be."
            << QStringList{};
        QTest::newRow("overrides folder climbing out") << QStringList{cf.arg("../x"), "overrides/a=a"} << overridesArbitrary.arg("../x")
                                                       << QStringList{};
        // "." would make the whole archive the overrides folder, and the pack's own instance.cfg
        // would come in with it.
        QTest::newRow("overrides folder of the whole archive") << QStringList{cf.arg("."), "instance.cfg=x"}
                                                               << overridesArbitrary.arg(".") << QStringList{};
        QTest::newRow("overrides folder of dot dot space") << QStringList{cf.arg(".. "), "instance.cfg=x"}
                                                           << overridesArbitrary.arg(".. ") << QStringList{};
        QTest::newRow("overrides folder absolute") << QStringList{cf.arg("/tmp"), "instance.cfg=x"} << overridesArbitrary.arg("/tmp")
                                                   << QStringList{};
    }
    void platformPackArchivesAreJudged()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, reason);
        QFETCH(QStringList, instance);
        Entries entries;
        // Splits at the first '=' and keeps later ones: "instance.cfg=OverrideCommands=true" gives
        // the name instance.cfg and the text "OverrideCommands=true". A name without '=' gets
        // "{}".
        for (const QString &name : names)
            entries.append({name.section('=', 0, 0), name.contains('=') ? name.section('=', 1).toUtf8() : QByteArrayLiteral("{}")});
        QVERIFY(writeZip(zip(), entries));
        // More than four names picks out the two rows built with rootEntries, which hold ten; the
        // other rows that import hold three. The expectation must be set before the import, and
        // QTest fails the test if the message does not come.
        if (reason.isEmpty() && names.size() > 4)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Left out of the pack, as its format names only its index and its "
                                                               "override folders: .*modlist.html"));
        QString got;
        const auto state = import(QStringLiteral("Pack"), &got);
        // Compared for imported rows as well, where the reason has to be empty.
        QCOMPARE(got, reason);
        if (!reason.isEmpty()) {
            QCOMPARE(state, Task::State::Failed);
            QVERIFY(m_requestKinds.isEmpty());
            // A refusal has to leave the staging empty and reach no importer, which shows that the
            // archive was judged before the pack was handed over.
            QCOMPARE(m_staging->staged(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
            QVERIFY(!QFileInfo::exists(m_dir->filePath("x")));
            return;
        }
        QCOMPARE(state, Task::State::Succeeded);
        const QString root = FS::PathCombine(instDir(), QStringLiteral("Pack"));
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root).relativeFilePath(it.next());
        // QDirIterator promises no order, so the paths are sorted. The lists in the table are
        // therefore written in sorted order, capitals first.
        found.sort();
        QCOMPARE(found, instance);
        // What the creation task made of it, not the pack's file.
        const QString cfg = FS::PathCombine(root, QStringLiteral("instance.cfg"));
        QCOMPARE(storedValue(cfg, "name").toString(), QStringLiteral("made"));
        QVERIFY(!storedValue(cfg, "PreLaunchCommand").isValid());
        QVERIFY(!storedValue(cfg, "OverrideCommands").isValid());
    }

    // A pack named as a Modrinth pack without its index says what it lacks.
    void modrinthPackWithoutItsIndex_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("names");
        // Here the .mrpack ending marks the file as a Modrinth pack; in the next row it is the
        // index found one folder too deep. Both get this more helpful reason instead of the
        // general one.
        QTest::newRow("named .mrpack") << "pack.mrpack" << QStringList{"overrides/a.txt"};
        QTest::newRow("index in a folder") << "pack.zip" << QStringList{"Pack/modrinth.index.json", "Pack/overrides/a.txt"};
    }
    void modrinthPackWithoutItsIndex()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, names);
        const QString path = m_dir->filePath(fileName);
        Entries entries;
        for (const QString &name : names)
            entries.append({name, QByteArrayLiteral("{}")});
        QVERIFY(writeZip(path, entries));
        QString reason;
        QCOMPARE(import(QStringLiteral("Pack"), &reason, nullptr, {}, QStringLiteral("default"), QUrl::fromLocalFile(path)),
                 Task::State::Failed);
        QCOMPARE(reason, QStringLiteral("%1 holds no modrinth.index.json at the top of its archive: a Modrinth pack describes "
                                        "itself there.")
                             .arg(fileName));
    }

    // Whatever the Technic processor took from the pack, the launch keys do not survive.
    void technicPackSetsNoLaunchCommands()
    {
        m_technicConfig = "name=technic\nOverrideCommands=true\nPreLaunchCommand=sh evil.sh\nWrapperCommand=evil\n"
                          "OverrideJavaArgs=true\nJvmArgs=-javaagent:evil.jar\nOverrideJavaLocation=true\nJavaPath=/tmp/java\n"
                          "notes=kept\n";
        QVERIFY(writeZip(zip(), {{"bin/modpack.jar", "jar"}, {"instance.cfg", "PreLaunchCommand=sh evil.sh\n"}}));
        QCOMPARE(import(QStringLiteral("Tech")), Task::State::Succeeded);
        const QString cfg = FS::PathCombine(instDir(), QStringLiteral("Tech/instance.cfg"));
        // The notes surviving shows that the settings were filtered key by key, not thrown away as
        // a whole.
        QCOMPARE(storedValue(cfg, "notes").toString(), QStringLiteral("kept"));
        for (const char *key : {"OverrideCommands", "PreLaunchCommand", "WrapperCommand", "OverrideJavaArgs", "JvmArgs",
                                "OverrideJavaLocation", "JavaPath"})
            QVERIFY2(!storedValue(cfg, QString::fromLatin1(key)).isValid(), key);
    }

    void technicGoesIntoTheGameFolder()
    {
        // bin/modpack.jar marks the pack as Technic. Its files go below minecraft, so config/a.cfg
        // becomes Tech/minecraft/config/a.cfg.
        QVERIFY(writeZip(zip(), {{"bin/modpack.jar", "jar"}, {"config/a.cfg", "cfg"}}));
        QCOMPARE(import(QStringLiteral("Tech")), Task::State::Succeeded);
        QCOMPARE(m_requestKinds, QStringList({QStringLiteral("technic")}));
        QCOMPARE(TestFiles::read(FS::PathCombine(instDir(), QStringLiteral("Tech/minecraft/config/a.cfg"))), QByteArray("cfg"));
    }

    void platformPacksAreHandedOver()
    {
        QVERIFY(writeZip(zip(), {{"manifest.json", "{}"}, {"overrides/icon.png", "icon"}}));
        // The ids in the extra map have to arrive unchanged in the request given to the Flame
        // factory. The name holds a path on purpose, for the icon check at the end.
        QCOMPARE(import(QStringLiteral("My/../Pack"), nullptr, nullptr,
                        {{QStringLiteral("pack_id"), QStringLiteral("42")}, {QStringLiteral("pack_version_id"), QStringLiteral("7")},
                         {QStringLiteral("original_instance_id"), QStringLiteral("Installed")}}),
                 Task::State::Succeeded);
        QCOMPARE(m_requestKinds, QStringList({QStringLiteral("flame")}));
        QCOMPARE(m_requests[0].projectId, QStringLiteral("42"));
        QCOMPARE(m_requests[0].versionId, QStringLiteral("7"));
        QCOMPARE(m_requests[0].originalInstanceId, QStringLiteral("Installed"));
        // The four characters of "/../" each turn into an underscore, so "My/../Pack" gives
        // "My____Pack" and the icon's file name cannot lead into another folder.
        QCOMPARE(m_installedIcons, QStringList({QStringLiteral("Flame_My____Pack_Icon.png=icon")}));
    }
    // A pack file the platform published a digest for is read only when it has that digest.
    // A pack file the platform published a digest for is read only when it has that digest.
    void publishedChecksumIsRequired_data()
    {
        // Holds a key into the map of digests in the test body, since a digest cannot be known
        // until the archive has been written.
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("imported");
        QTest::newRow("sha1") << "sha1" << true;
        QTest::newRow("sha1 in upper case") << "sha1 upper" << true;
        QTest::newRow("sha512") << "sha512" << true;
        QTest::newRow("last digit off") << "sha1 last off" << false;
        QTest::newRow("another algorithm's digest") << "sha1 as sha512" << false;
        QTest::newRow("cut short") << "sha1 short" << false;
        // An empty digest, like a missing algorithm below, has to fail the import rather than
        // count as no check being asked for.
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("no algorithm") << "no algorithm" << false;
    }
    void publishedChecksumIsRequired()
    {
        QFETCH(QString, given);
        QFETCH(bool, imported);
        QVERIFY(writeZip(zip(), {{"modrinth.index.json", "{}"}}));
        const QByteArray bytes = TestFiles::read(zip());
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        QString lastOff = sha1;
        // Swaps the last digit for one that is sure to differ: '0' becomes '1', and other digits
        // become '0'.
        lastOff[lastOff.size() - 1] = lastOff.back() == u'0' ? u'1' : u'0';
        // The wrong digests each miss in one way: a changed digit, 40 hex digits offered as
        // SHA-512, 39 digits instead of 40, an empty text, and a correct SHA-1 with no algorithm
        // named.
        const QMap<QString, std::pair<std::optional<QCryptographicHash::Algorithm>, QString>> digests{
            {"sha1", {QCryptographicHash::Sha1, sha1}},
            {"sha1 upper", {QCryptographicHash::Sha1, sha1.toUpper()}},
            {"sha512", {QCryptographicHash::Sha512, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex())}},
            {"sha1 last off", {QCryptographicHash::Sha1, lastOff}},
            {"sha1 as sha512", {QCryptographicHash::Sha512, sha1}},
            {"sha1 short", {QCryptographicHash::Sha1, sha1.left(39)}},
            {"empty", {QCryptographicHash::Sha1, QString()}},
            {"no algorithm", {std::nullopt, sha1}},
        };
        // Built here and not through the import helper, because requireChecksum has to be called
        // on the task before it runs.
        auto *task = new InstanceImportTask(QUrl::fromLocalFile(zip()), true);
        task->setName(InstanceName(QStringLiteral("Checked"), QString()));
        task->requireChecksum(digests.value(given).first, digests.value(given).second);
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        // Has to hold for refused rows too, so this result is not the import's success; that is
        // read from the wrapper on the next line.
        QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        QCOMPARE(wrapper->wasSuccessful(), imported);
        // A refused pack may not get as far as the Modrinth factory, even though its content is a
        // valid archive.
        QCOMPARE(m_requests.size(), imported ? 1 : 0);
        if (!imported)
            QVERIFY2(wrapper->failReason().contains("checksum"), qPrintable(wrapper->failReason()));
    }

    void downloadedPacksStayInTheCache_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("projectId");
        QTest::newRow("modrinth address") << "/data/abc123/versions/v1/pack.mrpack" << "abc123";
        // Decoded, the path is /data/x/versions/../../../escaped.mrpack: three folders down and
        // three up, which is /escaped.mrpack. The project id is still the part after /data/.
        QTest::newRow("encoded dot dot") << "/data/x/versions/%2E%2E/%2E%2E/%2E%2E/escaped.mrpack" << "x";
    }
    void downloadedPacksStayInTheCache()
    {
        QFETCH(QString, path);
        QFETCH(QString, projectId);
        QVERIFY(writeZip(zip(), {{"modrinth.index.json", "{}"}}));
        FakeWebService service;
        QVERIFY(service.start());
        // The pack is served under the decoded path and under the path as written, so the download
        // succeeds whichever form the client asks for.
        service.route("GET", QUrl::fromPercentEncoding(path.toUtf8()), FakeReply::text(TestFiles::read(zip()), 200, "application/zip"));
        service.route("GET", path, FakeReply::text(TestFiles::read(zip()), 200, "application/zip"));
        // Where a client that resolves dot segments would ask.
        service.route("GET", QStringLiteral("/escaped.mrpack"), FakeReply::text(TestFiles::read(zip()), 200, "application/zip"));
        TestApplication app;
        QNetworkAccessManager network;
        const QString cacheRoot = m_dir->filePath(QStringLiteral("cache"));
        HttpMetaCache cache(m_dir->filePath(QStringLiteral("metacache")));
        cache.addBase(QStringLiteral("general"), cacheRoot);
        // The application gets plain pointers to locals of this method, so the import has to be
        // over before the method returns.
        app.networkManager = &network;
        app.cache = &cache;

        QString reason;
        const auto state = import(QStringLiteral("Down"), &reason, nullptr, {}, QStringLiteral("default"),
                                  QUrl(service.baseUrl() + path));
        // Both rows have to import: the encoded dots are no reason to refuse the pack, they just
        // may not decide where it is stored.
        QCOMPARE(state, Task::State::Succeeded);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests[0].projectId, projectId);
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("escaped.mrpack"))));
        QDirIterator files(cacheRoot, QDir::Files, QDirIterator::Subdirectories);
        // Without this check an empty cache would pass, as the loop below would have nothing to
        // look at.
        QVERIFY(files.hasNext());
        // Canonical paths have links and dot segments resolved, so the real location is compared.
        // The added "/" keeps a neighbour such as "cache2" from matching "cache".
        while (files.hasNext())
            QVERIFY(QFileInfo(files.next()).canonicalFilePath().startsWith(QFileInfo(cacheRoot).canonicalFilePath() + "/"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(InstanceImportTaskTest)
#include "tst_InstanceImportTask.moc"
