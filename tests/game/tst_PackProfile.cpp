/*
 * Checks that a PackProfile keeps its component list correct in memory, through the Qt model
 * interface and in kvl-pack.json on disk. Before each test or data row, init builds a new
 * environment and owner, and the lists in that test take their paths from that owner. A list must
 * either load a file or call buildingFromScratch before it is filled. The load and save tests go
 * through the raw file, so they fix the JSON format as well as the round trip.
 */
#include "game/ProfileTestSupport.h"

#include "game/Component.h"
#include "game/PackProfile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

class PackProfileTest : public QObject {
    Q_OBJECT

private:
    // Declared before owner because owner's folder lies inside this environment. Members are
    // destroyed in reverse order, so the owner goes first even without cleanup.
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<TestListOwner> owner;

    QString componentsFile() const { return owner->instanceRoot() + "/kvl-pack.json"; }
    // QVERIFY returns only from the function it stands in, so a failure here marks the test as
    // failed but does not stop the caller's remaining lines.
    void writeComponentsFile(const QByteArray &data)
    {
        QFile file(componentsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    // A file that can't be opened reads as empty bytes. Parsing those gives an empty root object,
    // so a missing file shows up as failed comparisons in the caller.
    QByteArray readComponentsFile() const
    {
        QFile file(componentsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // files left by an earlier one.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        owner = std::make_unique<TestListOwner>(env->path("instances/test"));
    }
    // The owner is released before the environment that holds its folder, the reverse of init.
    void cleanup()
    {
        owner.reset();
        env.reset();
    }

    // Saves four components with different fields set, checks the raw JSON, then loads it into a
    // second list. The first list lives in an inner scope and is gone by then, so the values
    // compared at the end can only come from the file.
    void everyFieldSurvivesASaveAndALoad()
    {
        {
            PackProfile list(owner.get());
            list.buildingFromScratch();
            ComponentPtr game(new Component(&list, "net.minecraft"));
            game->m_version = "1.20.1";
            game->m_important = true;
            game->m_cachedName = "Minecraft";
            game->m_cachedVersion = "1.20.1";
            // The second value of the braces is read back as equals and the third as suggests.
            // This entry fills only suggests, the conflict below only equals, so swapping the two
            // on save or load would be noticed.
            game->m_cachedRequires = { { "org.lwjgl3", "", "3.3.1" } };
            list.appendComponent(game);
            ComponentPtr lwjgl(new Component(&list, "org.lwjgl3"));
            lwjgl->m_version = "3.3.1";
            lwjgl->m_dependencyOnly = true;
            lwjgl->m_cachedVolatile = true;
            lwjgl->m_cachedConflicts = { { "org.lwjgl", "2.9.4", "" } };
            list.appendComponent(lwjgl);
            ComponentPtr extra(new Component(&list, "my.extra"));
            extra->m_disabled = true;
            list.appendComponent(extra);
            ComponentPtr bare(new Component(&list, "my.bare"));
            list.appendComponent(bare);
            QVERIFY(list.save_internal());
        }
        const auto root = QJsonDocument::fromJson(readComponentsFile()).object();
        // The default of -1 stands for a missing or non-numeric value, so an absent formatVersion
        // can't pass as 1.
        QCOMPARE(root.value("formatVersion").toInt(-1), 1);
        const auto entries = root.value("components").toArray();
        QCOMPARE(entries.size(), 4);
        // A component with nothing set is written as its uid alone.
        QCOMPARE(entries[3].toObject(), QJsonObject({ { "uid", "my.bare" } }));
        // The whole object is compared, so a default value written out needlessly, such as an
        // empty version, fails the test too.
        QCOMPARE(entries[2].toObject(), QJsonObject({ { "uid", "my.extra" }, { "disabled", true } }));

        PackProfile list(owner.get());
        const auto result = list.load();
        QVERIFY2(result.success, qPrintable(result.error));
        QCOMPARE(list.size(), 4);
        auto game = list.getComponent("net.minecraft");
        QCOMPARE(game->m_version, QString("1.20.1"));
        QVERIFY(game->m_important);
        QVERIFY(!game->m_dependencyOnly);
        QCOMPARE(game->m_cachedName, QString("Minecraft"));
        QCOMPARE(game->getVersion(), QString("1.20.1"));
        // QCOMPARE needs both sides to have the same type, hence the size_t.
        QCOMPARE(game->m_cachedRequires.size(), size_t(1));
        QCOMPARE(game->m_cachedRequires.begin()->suggests, QString("3.3.1"));
        auto lwjgl = list.getComponent("org.lwjgl3");
        QVERIFY(lwjgl->m_dependencyOnly);
        QVERIFY(lwjgl->m_cachedVolatile);
        QCOMPARE(lwjgl->m_cachedConflicts.begin()->equals, QString("2.9.4"));
        QVERIFY(!list.getComponent("my.extra")->isEnabled());
        auto bare = list.getComponent("my.bare");
        QVERIFY(bare->isEnabled());
        QVERIFY(bare->m_version.isEmpty() && !bare->m_cachedVolatile && bare->m_cachedRequires.empty());
        // Positions are checked as well as uids, because the order of the array is the order of
        // the list.
        QCOMPARE(list.getComponent(0)->getID(), QString("net.minecraft"));
        QCOMPARE(list.getComponent(3)->getID(), QString("my.bare"));
    }

    void unknownComponentsAndDuplicatesOnLoad()
    {
        // The unknown key "extra" must not make the load fail. The two entries with the same uid
        // differ in version, which shows which one was kept: 7 from the first, not 8.
        writeComponentsFile(R"({"formatVersion": 1, "components": [
            {"uid": "org.example.unknown", "version": "7", "extra": 1},
            {"uid": "net.minecraft", "important": true, "disabled": true},
            {"uid": "org.example.unknown", "version": "8"}]})");
        PackProfile list(owner.get());
        QVERIFY(list.load().success);
        // The first entry of a uid wins; a uid no server knows stays in the list.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.getComponent("org.example.unknown")->m_version, QString("7"));
        // An important component never reads back as disabled.
        QVERIFY(list.getComponent("net.minecraft")->isEnabled());
        // Scheduling marks the list as needing a save and saveNow writes it without waiting. The
        // file began with three entries, so finding two proves that it was rewritten without the
        // duplicate.
        list.scheduleSave();
        list.saveNow();
        const auto entries = QJsonDocument::fromJson(readComponentsFile()).object().value("components").toArray();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].toObject().value("uid").toString(), QString("org.example.unknown"));
    }

    void brokenFilesAreReportedAndChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("errorStart");
        // The %1 stays open here because Qt Test runs a _data function before init, when no owner
        // exists to ask for the path. The test fills it in.
        const QString badFormat = "Couldn't parse %1 : bad file format";
        QTest::newRow("format 2") << QByteArray(R"({"formatVersion": 2, "components": []})") << badFormat;
        // The text "1" is not accepted in place of the number 1.
        QTest::newRow("format as text") << QByteArray(R"({"formatVersion": "1", "components": []})") << badFormat;
        QTest::newRow("no components") << QByteArray(R"({"formatVersion": 1})") << badFormat;
        QTest::newRow("missing uid") << QByteArray(R"({"formatVersion": 1, "components": [{"version": "1"}]})") << badFormat;
        QTest::newRow("numeric uid") << QByteArray(R"({"formatVersion": 1, "components": [{"uid": 5}]})") << badFormat;
        QTest::newRow("element not an object") << QByteArray(R"({"formatVersion": 1, "components": ["x"]})") << badFormat;
        QTest::newRow("uid climbing out") << QByteArray(R"({"formatVersion": 1, "components": [{"uid": "../../evil"}]})")
                                          << badFormat;
        QTest::newRow("uid with a slash") << QByteArray(R"({"formatVersion": 1, "components": [{"uid": "a/b"}]})")
                                          << badFormat;
        QTest::newRow("bad requirement list")
            << QByteArray(R"({"formatVersion": 1, "components": [{"uid": "a", "cachedRequires": 3}]})") << badFormat;
        // Only text that fails to parse gets the json message. The array in the next row is valid
        // JSON with the wrong shape, so it counts as a bad format.
        QTest::newRow("not json") << QByteArray("{\"formatVersion\": 1,") << QString("Couldn't parse %1 as json:");
        QTest::newRow("root is an array") << QByteArray("[]") << badFormat;
    }
    // Loads a good file first, then a broken one into the same list. The component from the first
    // load must still be there, so a load may replace the list only once the whole file has been
    // accepted.
    void brokenFilesAreReportedAndChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, errorStart);
        writeComponentsFile(R"({"formatVersion": 1, "components": [{"uid": "net.minecraft", "version": "1.20.1"}]})");
        PackProfile list(owner.get());
        QVERIFY(list.load().success);
        writeComponentsFile(content);
        const auto result = list.load();
        QVERIFY(!result.success);
        // Only the start is compared, since the json message goes on with details from the parser.
        QVERIFY2(result.error.startsWith(errorStart.arg(componentsFile())), qPrintable(result.error));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.getComponent(0)->getID(), QString("net.minecraft"));
    }

    // Neither load nor buildingFromScratch has succeeded on this list, so a save request must be
    // ignored. Otherwise an empty list could be written as the instance's components.
    void missingFileIsAnError()
    {
        PackProfile list(owner.get());
        const auto result = list.load();
        QVERIFY(!result.success);
        QCOMPARE(result.error,
                 QString("Components file %1 doesn't exist. This should never happen.").arg(componentsFile()));
        // Nothing was loaded, so nothing may be saved over the instance.
        list.scheduleSave();
        QVERIFY(!list.saveIsScheduled());
        QVERIFY(!QFile::exists(componentsFile()));
    }

    void aFailedSaveKeepsTheOldFile()
    {
        // The superuser may write to a folder without write permission, so the save would succeed
        // and the test would fail for no good reason.
        if (geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        writeComponentsFile(R"({"formatVersion": 1, "components": []})");
        const auto before = readComponentsFile();
        PackProfile list(owner.get());
        QVERIFY(list.load().success);
        list.appendComponent(ComponentPtr(new Component(&list, "net.minecraft")));
        // Without write permission no file can be created, renamed or deleted in the folder. Read
        // and search permission stay, so the old file can still be opened.
        QFile::setPermissions(owner->instanceRoot(), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!list.save_internal());
        // Write permission is given back before the remaining checks, as deleting the folder's
        // contents later needs it.
        QFile::setPermissions(owner->instanceRoot(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readComponentsFile(), before);
        // The failure must not clear the pending state, or the appended component would be lost
        // without another attempt to save.
        QVERIFY(list.saveIsScheduled());
    }

    // Three appends leave one row: the repeated uid and the empty uid are both dropped without an
    // error.
    void insertionsKeepUidsUnique()
    {
        PackProfile list(owner.get());
        list.buildingFromScratch();
        list.appendComponent(ComponentPtr(new Component(&list, "net.minecraft")));
        list.appendComponent(ComponentPtr(new Component(&list, "net.minecraft")));
        list.appendComponent(ComponentPtr(new Component(&list, "")));
        QCOMPARE(list.size(), 1);
        // Setting the version of a uid that isn't in the list adds it as a new row at the end.
        QVERIFY(list.setComponentVersion("net.fabricmc.fabric-loader", "0.15.0"));
        QCOMPARE(list.size(), 2);
        // Not loaded yet: no cached version.
        QCOMPARE(list.getComponentVersion("net.fabricmc.fabric-loader"), QString());
        QCOMPARE(list.getComponent(1)->m_version, QString("0.15.0"));
    }

    void componentUidsThatFailTheirPatternBuildNoPath()
    {
        PackProfile list(owner.get());
        list.buildingFromScratch();
        QVERIFY(list.patchFilePathForUid("../escape").isEmpty());
        QVERIFY(list.patchFilePathForUid("a/b").isEmpty());
        QCOMPARE(list.patchFilePathForUid("net.minecraft"), owner->instanceRoot() + "/patches/net.minecraft.json");
        // Seen from instances/test/patches, this uid would lead to instances/outside.json, the
        // path checked next.
        QVERIFY(!list.installEmpty("../../outside", "Outside"));
        QVERIFY(!QFile::exists(env->path("instances/outside.json")));
        QVERIFY(list.installEmpty("my.extra", "Extra"));
        // A uid in use is refused before its patch is touched.
        QVERIFY(!list.installEmpty("my.extra", "Other"));
        QCOMPARE(list.getComponent("my.extra")->getName(), QString("Extra"));
        // Column 1 holds the version. The text joins the 1 that installEmpty wrote with a marker
        // for a component that has its own patch file.
        QCOMPARE(list.data(list.index(0, 1), Qt::DisplayRole).toString(), QString("1 (Custom)"));
        QFile patch(owner->instanceRoot() + "/patches/my.extra.json");
        QVERIFY(patch.open(QIODevice::ReadOnly));
        const auto obj = QJsonDocument::fromJson(patch.readAll()).object();
        QCOMPARE(obj.value("name").toString(), QString("Extra"));
        QCOMPARE(obj.value("version").toString(), QString("1"));
    }

    // Installing a jar mod makes two files, a copy of the jar and a patch that describes it.
    // Removing the row must delete both.
    void removingAJarModDeletesItsJarThenItsPatch()
    {
        PackProfile list(owner.get());
        list.buildingFromScratch();
        const auto source = env->path("extra.tweaks.jar");
        {
            // The inner scope closes the file, so its bytes are on disk before it is installed.
            // Two bytes are enough, as the install doesn't need a readable archive.
            QFile jar(source);
            QVERIFY(jar.open(QIODevice::WriteOnly));
            jar.write("PK");
        }
        QVERIFY(list.installJarMods({ source }));
        auto component = list.getComponent(0);
        // Only the last suffix is cut from the file name, so extra.tweaks.jar keeps its inner dot.
        QCOMPARE(component->getName(), QString("extra.tweaks (jar mod)"));
        const auto jars = QDir(owner->jarModsDir()).entryList(QDir::Files);
        QCOMPARE(jars.size(), 1);
        QVERIFY(QFile::exists(component->getFilename()));
        QVERIFY(list.remove(0));
        QVERIFY(QDir(owner->jarModsDir()).entryList(QDir::Files).isEmpty());
        QVERIFY(!QFile::exists(component->getFilename()));
        QCOMPARE(list.size(), 0);
    }

    // Uses one row of each kind: row 0 is a dependency, row 1 is important and row 2 is plain. The
    // refused calls must leave the rows in place, because later checks use the same indexes.
    void flagsAndModelRows()
    {
        PackProfile list(owner.get());
        list.buildingFromScratch();
        ComponentPtr dep(new Component(&list, "org.lwjgl3"));
        dep->m_dependencyOnly = true;
        list.appendComponent(dep);
        ComponentPtr important(new Component(&list, "net.minecraft"));
        important->m_important = true;
        list.appendComponent(important);
        ComponentPtr plain(new Component(&list, "my.plain"));
        list.appendComponent(plain);
        QVERIFY(!list.setData(list.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(dep->isEnabled());
        QVERIFY(!list.remove(1));
        QVERIFY(!(list.flags(list.index(1, 0)) & Qt::ItemIsUserCheckable));
        QVERIFY(list.flags(list.index(2, 0)) & Qt::ItemIsUserCheckable);
        // Watches the component itself, which must report a single change for one toggle.
        QSignalSpy changed(plain.get(), &Component::dataChanged);
        QVERIFY(list.setData(list.index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!plain->isEnabled());
        QCOMPARE(changed.size(), 1);
        // Moving the top row up has no row to swap with and must change nothing.
        list.move(0, PackProfile::MoveDirection::MoveUp);
        QCOMPARE(list.getComponent(0)->getID(), QString("org.lwjgl3"));
        // Swaps rows 2 and 1, so the order becomes org.lwjgl3, my.plain, net.minecraft. An
        // important component can't be removed, but others may move past it.
        list.move(2, PackProfile::MoveDirection::MoveUp);
        QCOMPARE(list.getComponent(1)->getID(), QString("my.plain"));
        QCOMPARE(list.getComponent(2)->getID(), QString("net.minecraft"));
    }

    // Loaders are bit flags, and -1 stands for no value at all. In each row with a loader, the
    // ordered values add up to the supported value, as 32 and 16 give 48. A leading "!" on a uid
    // marks it as disabled.
    void modLoaderQueries_data()
    {
        QTest::addColumn<QStringList>("uids");
        QTest::addColumn<QString>("gameVersion");
        QTest::addColumn<int>("loaders");
        QTest::addColumn<int>("supported");
        QTest::addColumn<QList<int>>("ordered");
        QTest::newRow("none") << QStringList {} << "1.20.1" << -1 << -1 << QList<int> {};
        QTest::newRow("quilt widens to fabric") << QStringList { "org.quiltmc.quilt-loader" } << "1.20.1" << 32 << 48
                                                << QList<int> { 32, 16 };
        // The same loader gives 3, which is 1 and 2 together, on 1.20.1 but only 1 on 1.20.2, so
        // the wider support depends on the exact game version.
        QTest::newRow("neoforge on 1.20.1") << QStringList { "net.neoforged" } << "1.20.1" << 1 << 3 << QList<int> { 1, 2 };
        QTest::newRow("neoforge on 1.20.2") << QStringList { "net.neoforged" } << "1.20.2" << 1 << 1 << QList<int> { 1 };
        QTest::newRow("fabric and quilt") << QStringList { "org.quiltmc.quilt-loader", "net.fabricmc.fabric-loader" }
                                          << "1.20.1" << 48 << 48 << QList<int> { 32, 16 };
        QTest::newRow("liteloader") << QStringList { "com.mumfrey.liteloader" } << "1.12.2" << 8 << 8 << QList<int> { 8 };
        QTest::newRow("disabled fabric") << QStringList { "!net.fabricmc.fabric-loader" } << "1.20.1" << -1 << -1
                                         << QList<int> {};
    }
    void modLoaderQueries()
    {
        QFETCH(QStringList, uids);
        QFETCH(QString, gameVersion);
        QFETCH(int, loaders);
        QFETCH(int, supported);
        QFETCH(QList<int>, ordered);
        PackProfile list(owner.get());
        list.buildingFromScratch();
        ComponentPtr game(new Component(&list, "net.minecraft"));
        // Only the cached version is set, so the queries have to take the game version from there.
        game->m_cachedVersion = gameVersion;
        list.appendComponent(game);
        for (auto uid : uids) {
            // "!net.fabricmc.fabric-loader" becomes a disabled component whose uid lacks the first
            // character.
            const bool disabled = uid.startsWith('!');
            ComponentPtr loader(new Component(&list, disabled ? uid.mid(1) : uid));
            loader->m_disabled = disabled;
            list.appendComponent(loader);
        }
        const auto got = list.getModLoaders();
        // Both queries return an optional, so it is tested before it is read. An empty one is
        // mapped to the -1 of the table.
        QCOMPARE(got ? int(*got) : -1, loaders);
        const auto wide = list.getSupportedModLoaders();
        QCOMPARE(wide ? int(*wide) : -1, supported);
        QList<int> gotList;
        for (auto type : list.getModLoadersList())
            gotList.append(int(type));
        QCOMPARE(gotList, ordered);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PackProfileTest)
#include "tst_PackProfile.moc"
