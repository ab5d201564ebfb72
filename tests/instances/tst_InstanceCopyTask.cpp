/*
 * Copies an instance through InstanceCopyTask under different preferences and checks what lands on
 * disk. init() builds a new temporary instances folder with one instance, Source, and then a
 * staging fixture over it. Apart from the failure case, the copying tests go through copy(), which
 * runs the task inside a staging wrapper and returns its end state; the results are then read from
 * the folder Copy beside Source. Two data-driven tests look only at filter strings and start no
 * task. The fixture has to be built after Source is on disk and dropped before that folder goes.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "core/INIFile.h"
#include "instances/InstanceCopyTask.h"
#include "instances/InstanceList.h"
#include "instances/InstanceStaging.h"

using namespace TestInstances;

class InstanceCopyTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<InstanceStagingFixture> m_staging;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    QString source() const { return FS::PathCombine(instDir(), QStringLiteral("Source")); }
    QString copyPath(const QString &rel = {}) const { return FS::PathCombine(instDir(), QStringLiteral("Copy"), rel); }

    // Runs one copy of Source to its end inside the fixture's wrapper. The copy's folder takes the
    // name set on the task, which is why copyPath() looks in Copy. The wrapper is destroyed on
    // return, so callers judge the result by the returned state and the files alone.
    Task::State copy(const InstanceCopyPrefs &prefs, QString *filters = nullptr)
    {
        auto *task = new InstanceCopyTask(m_staging->list().getInstanceById(QStringLiteral("Source")), prefs);
        if (filters)
            *filters = task->copyFilters();
        task->setName(InstanceName(QStringLiteral("Copy"), QString()));
        task->setIconKey(QStringLiteral("flame"));
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        InstanceStagingFixture::run(*wrapper, 60000);
        return wrapper->getState();
    }

private slots:
    void initTestCase()
    {
        // Has to come before any standard path is looked up, so that Qt answers with its test
        // locations instead of the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // The factory is static and outlasts every fixture, so setting it once is enough, as long
        // as that happens before init() builds the first list.
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void init()
    {
        // Replacing the old directory object deletes the previous test's folder; cleanup() has
        // released the fixture by then.
        m_dir = std::make_unique<QTemporaryDir>();
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        const QString shortcut = m_dir->filePath(QStringLiteral("Source.desktop"));
        TestFiles::write(shortcut, "Exec=quarnlauncher --launch Source\n");
        writeInstance(instDir(), QStringLiteral("Source"),
                      "name=Source\niconKey=grass\ntotalTimePlayed=50\nlastTimePlayed=5\nuuid=00000000000000000000000000000001\n");
        // Each file's content is its own relative path, so reading a copied file tells which
        // source file it came from. Some entries probe the filters: modsBackup shares only a
        // prefix with mods, and .minecraft/Saves differs from minecraft/saves in the dot and in
        // case.
        for (const char *file : {"minecraft/saves/World/level.dat", "minecraft/mods/a.jar", "minecraft/modsBackup/b.jar",
                                 "minecraft/options.txt", "minecraft/screenshots/s.png", ".minecraft/Saves/old.dat",
                                 "minecraft/config/c.cfg"})
            TestFiles::write(FS::PathCombine(source(), QString::fromLatin1(file)), file);
        // Source must already be on disk, because the next line looks it up in the fixture's list
        // and uses the result at once.
        m_staging = std::make_unique<InstanceStagingFixture>(instDir(), m_global);
        // Gives Source a shortcut, so that an empty list in the copy shows the entry was dropped
        // and not just missing from the start.
        m_staging->list().getInstanceById(QStringLiteral("Source"))->setShortcuts({{QStringLiteral("s"), shortcut, ShortcutTarget::Other}});
    }

    void cleanup() { m_staging.reset(); }

    void filterExpressions_data()
    {
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<QString>("expression");
        QTest::newRow("all on") << QStringList() << QString();
        QTest::newRow("saves, screenshots") << QStringList({"saves", "screenshots"})
                                            << "[.]?minecraft/saves|[.]?minecraft/screenshots";
        // Switching mods off also leaves out coremods and config, so this one switch adds three
        // alternatives.
        QTest::newRow("mods, screenshots")
            << QStringList({"mods", "screenshots"})
            << "[.]?minecraft/coremods|[.]?minecraft/mods|[.]?minecraft/config|[.]?minecraft/screenshots";
        // Resource packs lead the expression although the test switches servers first: the order
        // comes from the preferences, not from the order of the calls.
        QTest::newRow("servers, resource packs")
            << QStringList({"servers", "resourcepacks"})
            << "[.]?minecraft/resourcepacks|[.]?minecraft/texturepacks|[.]?minecraft/servers.dat|"
               "[.]?minecraft/servers.dat_old|[.]?minecraft/server-resource-packs";
    }
    void filterExpressions()
    {
        QFETCH(QStringList, off);
        QFETCH(QString, expression);
        InstanceCopyPrefs prefs;
        prefs.enableCopySaves(!off.contains("saves"));
        prefs.enableCopyScreenshots(!off.contains("screenshots"));
        prefs.enableCopyMods(!off.contains("mods"));
        prefs.enableCopyServers(!off.contains("servers"));
        prefs.enableCopyResourcePacks(!off.contains("resourcepacks"));
        QCOMPARE(prefs.getSelectedFiltersAsRegex(), expression);
        // QString treats null and empty as equal, so the comparison above can't tell them apart.
        // With everything switched on the expression has to be null.
        QCOMPARE(prefs.getSelectedFiltersAsRegex().isNull(), expression.isNull());
        QCOMPARE(prefs.allTrue(), off.isEmpty());
    }

    void linkModesNeverLinkTheConfig_data()
    {
        QTest::addColumn<bool>("sym");
        QTest::addColumn<bool>("hard");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QString>("filters");
        QTest::newRow("symbolic") << true << false << false << "instance.cfg";
        QTest::newRow("hard, recursive") << false << true << true << "instance.cfg";
        // Hard links are made per file, not per folder, so without recursion the expected filter
        // is that of a plain copy.
        QTest::newRow("hard without recursion copies") << false << true << false << "";
    }
    // The filter is ready once the constructor has run, so the task can live on the stack without
    // being started. In the linking modes it names instance.cfg, because the copy stores its own
    // name and icon there and a link would carry them back to Source.
    void linkModesNeverLinkTheConfig()
    {
        QFETCH(bool, sym);
        QFETCH(bool, hard);
        QFETCH(bool, recursive);
        QFETCH(QString, filters);
        InstanceCopyPrefs prefs;
        prefs.enableUseSymLinks(sym);
        prefs.enableUseHardLinks(hard);
        prefs.enableLinkRecursively(recursive);
        InstanceCopyTask task(m_staging->list().getInstanceById(QStringLiteral("Source")), prefs);
        QCOMPARE(task.copyFilters(), filters);
    }

    void plainCopyLeavesOutAndRenews()
    {
        InstanceCopyPrefs prefs;
        prefs.enableCopySaves(false);
        prefs.enableCopyMods(false);
        prefs.enableKeepPlaytime(false);
        QCOMPARE(copy(prefs), Task::State::Succeeded);
        QVERIFY(!QFileInfo::exists(copyPath("minecraft/saves")));
        // The expression for saves is [.]?minecraft/saves. The optional dot and a match that
        // ignores case make it cover .minecraft/Saves as well.
        QVERIFY(!QFileInfo::exists(copyPath(".minecraft/Saves/old.dat")));
        // The expression has no end anchor, so minecraft/mods also matches the start of
        // minecraft/modsBackup and that folder stays behind too.
        QVERIFY(!QFileInfo::exists(copyPath("minecraft/modsBackup/b.jar")));
        QVERIFY(!QFileInfo::exists(copyPath("minecraft/config/c.cfg")));
        QCOMPARE(TestFiles::read(copyPath("minecraft/options.txt")), QByteArray("minecraft/options.txt"));
        const QString cfg = copyPath("instance.cfg");
        QCOMPARE(storedValue(cfg, "name").toString(), QStringLiteral("Copy"));
        QCOMPARE(storedValue(cfg, "iconKey").toString(), QStringLiteral("flame"));
        QVERIFY(storedValue(cfg, "uuid").toString() != QStringLiteral("00000000000000000000000000000001"));
        // An invalid QVariant means no value is stored for the key, which is not the same as a
        // stored 0.
        QVERIFY(!storedValue(cfg, "totalTimePlayed").isValid());
        QVERIFY(!storedValue(cfg, "lastTimePlayed").isValid());
        QCOMPARE(storedValue(cfg, "shortcuts").toString(), QStringLiteral("[]"));
        QVERIFY(!QFileInfo::exists(copyPath("allowed_symlinks.txt")));
    }

    void keepPlaytime()
    {
        // Default preferences keep the playtime, so the 50 and 5 written by init() must come
        // through unchanged.
        QCOMPARE(copy(InstanceCopyPrefs()), Task::State::Succeeded);
        QCOMPARE(storedValue(copyPath("instance.cfg"), "totalTimePlayed").toInt(), 50);
        QCOMPARE(storedValue(copyPath("instance.cfg"), "lastTimePlayed").toInt(), 5);
    }

    void recursiveSymlinksWithSeparateSaves()
    {
        // The earlier entry has no newline at its end, so the task must add one before it appends
        // its own path.
        TestFiles::write(FS::PathCombine(source(), QStringLiteral("allowed_symlinks.txt")), "/earlier/path");
        InstanceCopyPrefs prefs;
        prefs.enableUseSymLinks(true);
        prefs.enableLinkRecursively(true);
        prefs.enableDontLinkSaves(true);
        QCOMPARE(copy(prefs), Task::State::Succeeded);
        QVERIFY(QFileInfo(copyPath("minecraft/mods/a.jar")).isSymLink());
        // isSymLink() judges only the last part of a path, so a link higher up would go unnoticed.
        // The file and both folders above it are therefore checked one by one; a linked saves or
        // World folder would still share the world with Source.
        const QFileInfo save(copyPath("minecraft/saves/World/level.dat"));
        QVERIFY(save.exists());
        QVERIFY(!save.isSymLink());
        QVERIFY(!QFileInfo(copyPath("minecraft/saves")).isSymLink());
        QVERIFY(!QFileInfo(copyPath("minecraft/saves/World")).isSymLink());
        QVERIFY(!QFileInfo(copyPath("instance.cfg")).isSymLink());
        QCOMPARE(storedValue(copyPath("instance.cfg"), "linkedInstances").toString(), QStringLiteral("[\"Source\"]"));
        // The playtime preference is at its default, under which keepPlaytime() finds 50, yet a
        // symlinked copy starts without a total.
        QVERIFY(!storedValue(copyPath("instance.cfg"), "totalTimePlayed").isValid());
        // The inherited entry comes first, then Source's game folder, each closed by a newline.
        // Source has a .minecraft folder too, but only minecraft is recorded.
        const QByteArray expected = "/earlier/path\n" + FS::PathCombine(source(), QStringLiteral("minecraft")).toUtf8() + "\n";
        // If this were a link, the appended line would end up in Source's own list.
        QVERIFY(!QFileInfo(copyPath("allowed_symlinks.txt")).isSymLink());
        QCOMPARE(TestFiles::read(copyPath("allowed_symlinks.txt")), expected);
        // Writing into the copy's world must leave the original's alone.
        TestFiles::write(copyPath("minecraft/saves/World/level.dat"), "changed");
        QCOMPARE(TestFiles::read(FS::PathCombine(source(), QStringLiteral("minecraft/saves/World/level.dat"))),
                 QByteArray("minecraft/saves/World/level.dat"));
    }

    void topLevelSymlinks()
    {
        InstanceCopyPrefs prefs;
        prefs.enableUseSymLinks(true);
        QCOMPARE(copy(prefs), Task::State::Succeeded);
        // Without recursion the game folder itself becomes the link, instead of each file inside
        // it.
        QVERIFY(QFileInfo(copyPath("minecraft")).isSymLink());
        QVERIFY(!QFileInfo(copyPath("instance.cfg")).isSymLink());
        QCOMPARE(storedValue(copyPath("instance.cfg"), "name").toString(), QStringLiteral("Copy"));
    }

    void hardLinksRecordNoLink()
    {
        InstanceCopyPrefs prefs;
        prefs.enableUseHardLinks(true);
        prefs.enableLinkRecursively(true);
        QCOMPARE(copy(prefs), Task::State::Succeeded);
        QCOMPARE(TestFiles::read(copyPath("minecraft/mods/a.jar")), QByteArray("minecraft/mods/a.jar"));
        QVERIFY(!QFileInfo(copyPath("minecraft/mods/a.jar")).isSymLink());
        // A hard link doesn't depend on Source's path, so neither a linked instance nor an allowed
        // path has to be recorded.
        QVERIFY(!storedValue(copyPath("instance.cfg"), "linkedInstances").isValid());
        QVERIFY(!QFileInfo::exists(copyPath("allowed_symlinks.txt")));
    }

    void failedCopyLeavesNothing()
    {
        // A file where the copy's folder must go makes every file fail.
        auto *task = new InstanceCopyTask(m_staging->list().getInstanceById(QStringLiteral("Source")), InstanceCopyPrefs());
        task->setName(InstanceName(QStringLiteral("Broken"), QString()));
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        // The cast is unchecked and relies on wrap() returning an InstanceStaging. The path is
        // needed before the start, so that the obstacle is in place when copying begins.
        const QString staging = static_cast<InstanceStaging *>(wrapper.get())->stagingPath();
        QVERIFY(QDir(staging).removeRecursively());
        TestFiles::write(staging, "in the way");
        // wait() counts only a signal that arrives while its own event loop runs. The task
        // therefore has to finish from the event loop, not inside start().
        QSignalSpy finished(wrapper.get(), &Task::finished);
        wrapper->start();
        QVERIFY(finished.wait(60000));
        QCOMPARE(wrapper->failReason(), QStringLiteral("Instance folder copy failed."));
        // The clean-up after a failure must also remove a plain file at the staging path, not just
        // a folder.
        QVERIFY(!QFileInfo::exists(staging));
    }
};

QTEST_GUILESS_MAIN(InstanceCopyTaskTest)
#include "tst_InstanceCopyTask.moc"
