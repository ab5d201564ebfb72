/*
 * Tests how the instance list finds instance folders, turns them into objects and model rows, and
 * keeps groups. A test writes folders and files into a fresh temporary directory, builds a list
 * over them with makeList and compares what the list answers through ids, lookups and roles. The
 * disk is the shared state: a second makeList over the same directory plays the next start of the
 * program, so what survives must have come from files. Reloads on an existing list are checked
 * through its model signals instead.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "core/Setting.h"
#include "instances/InstanceList.h"

using namespace TestInstances;

class InstanceListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built anew by init, and shared by the lists a single test makes, so two starts within one
    // test see the same global settings.
    std::shared_ptr<SettingsObject> m_global;

    // A subfolder of the temporary directory, so tests can put things beside it that lie outside
    // the instance folder, such as "elsewhere" or "other".
    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    QString groupsFile() const { return FS::PathCombine(instDir(), QStringLiteral("instgroups.json")); }

    // Construction alone is not enough for these tests: loadList fills the rows, so a list from
    // here reflects the disk at the time of the call. Files must be written before it, except
    // where a test is about a later reload.
    std::unique_ptr<InstanceList> makeList()
    {
        auto list = std::make_unique<InstanceList>(m_global, instDir());
        list->loadList();
        return list;
    }

    // Reads the ids row by row through the model, so the result has the list's own row order.
    // Tests that don't care about that order sort the result or use a map before comparing.
    QStringList ids(InstanceList &list) const
    {
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row)
            out << list.data(list.index(row), InstanceList::InstanceIDRole).toString();
        return out;
    }

    // Reads the groups file from disk rather than from a list, so it shows what was really saved.
    // Text that does not parse as JSON gives an empty object.
    QJsonObject groupsJson() const { return QJsonDocument::fromJson(TestFiles::read(groupsFile())).object(); }

private slots:
    void initTestCase()
    {
        // Sends QStandardPaths to its test locations, so a run does not touch the real settings
        // and data of the user.
        QStandardPaths::setTestModeEnabled(true);
        // The factory is static and holds for the lists made afterwards, so it has to be set
        // before the first loadList. Instances it makes report the type name "GameLike".
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void init()
    {
        // The assignment deletes the previous test's directory with its contents, so no test sees
        // folders left by another. The two lines after it build on the new path and must stay
        // behind it.
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(instDir());
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
    }

    void discoveryFindsInstanceFolders()
    {
        writeInstance(instDir(), QStringLiteral("plain"));
        writeInstance(instDir(), QStringLiteral(".hidden"));
        // A folder without a settings file is no instance and must not appear.
        QDir().mkpath(FS::PathCombine(instDir(), QStringLiteral("no-config")));
        writeInstance(m_dir->path(), QStringLiteral("elsewhere"));
        // QFile::link takes the target first and the link name second. This link leads out of the
        // instance folder, so its target is not listed otherwise, and it counts as an instance
        // under the link's name.
        QFile::link(FS::PathCombine(m_dir->path(), QStringLiteral("elsewhere")), FS::PathCombine(instDir(), QStringLiteral("outlink")));
        // This link leads to a folder that is already inside the instance folder. Listing it would
        // show "plain" twice, so it is left out.
        QFile::link(FS::PathCombine(instDir(), QStringLiteral("plain")), FS::PathCombine(instDir(), QStringLiteral("inlink")));

        auto list = makeList();
        QStringList found = ids(*list);
        // Rows come in no promised order; sorted by character code, the dot goes before the
        // letters.
        found.sort();
        QCOMPARE(found, QStringList({QStringLiteral(".hidden"), QStringLiteral("outlink"), QStringLiteral("plain")}));
    }

    void instanceKinds_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("missing type") << QByteArray("name=a\n") << QStringLiteral("GameLike");
        // A key that is present but empty must act like a missing key.
        QTest::newRow("empty type") << QByteArray("InstanceType=\n") << QStringLiteral("GameLike");
        QTest::newRow("OneSix") << QByteArray("InstanceType=OneSix\n") << QStringLiteral("GameLike");
        // The type is compared with its case: "OneSix" is known, "onesix" is not.
        QTest::newRow("onesix") << QByteArray("InstanceType=onesix\n") << QStringLiteral("Null");
        QTest::newRow("other") << QByteArray("InstanceType=Legacy\n") << QStringLiteral("Null");
    }
    void instanceKinds()
    {
        QFETCH(QByteArray, cfg);
        QFETCH(QString, typeName);
        writeInstance(instDir(), QStringLiteral("one"), cfg);
        auto list = makeList();
        // An unknown type is still listed, as a Null instance, and not dropped.
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->getInstanceById(QStringLiteral("one"))->typeName(), typeName);
    }

    void unreadableConfigIsBrokenAndKept()
    {
        // A healthy neighbour shows that one unreadable instance does not spoil the loading of the
        // others.
        writeInstance(instDir(), QStringLiteral("good"), "name=Good\n");
        // A folder where the file should be: no reader can open it.
        QDir().mkpath(FS::PathCombine(instDir(), QStringLiteral("bad/instance.cfg")));
        auto list = makeList();
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(list->getInstanceById(QStringLiteral("bad"))->isBroken());
        QVERIFY(!list->getInstanceById(QStringLiteral("good"))->isBroken());
        QCOMPARE(list->getInstanceById(QStringLiteral("good"))->name(), QStringLiteral("Good"));
        // Loading must not remove the obstacle or put a new settings file in its place.
        QVERIFY(QFileInfo(FS::PathCombine(instDir(), QStringLiteral("bad/instance.cfg"))).isDir());
    }

    // A settings file that opens but is damaged goes aside, byte for byte, and the instance stays
    // listed under its own folder with its files and fresh settings, at this start and the next;
    // an intact file, also of the older format without a version, is read as it is.
    void damagedConfigIsSetAsideAndTheInstanceKept_data()
    {
        QTest::addColumn<QByteArray>("cfg");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("garbage the reader refuses") << TestFiles::randomBytes(600, 1) << true;
        QTest::newRow("garbage the reader takes for lines") << TestFiles::randomBytes(600, 11) << true;
        // The zero byte is appended as a single char, because a QByteArray built from a plain
        // string literal would end at the first zero and lose the rest.
        QTest::newRow("a zero byte in a good file") << (QByteArray("[General]\nname=Good") + '\0' + QByteArray("\nInstanceType=OneSix\n")) << true;
        QTest::newRow("an intact file") << QByteArray("[General]\nConfigVersion=1.3\nname=Good\n") << false;
        // A missing section header, a tab inside a value and a Windows line end are no signs of
        // damage.
        QTest::newRow("an older file without a version") << QByteArray("name=Good\nnotes=one\ttwo\r\n") << false;
    }
    void damagedConfigIsSetAsideAndTheInstanceKept()
    {
        QFETCH(QByteArray, cfg);
        QFETCH(bool, damaged);
        // Makes the instance in the usual way first; the raw bytes of the row then replace its
        // settings file below.
        writeInstance(instDir(), QStringLiteral("pack"));
        const QString root = FS::PathCombine(instDir(), QStringLiteral("pack"));
        QVERIFY(TestFiles::write(FS::PathCombine(root, QStringLiteral("instance.cfg")), cfg));
        QVERIFY(TestFiles::write(FS::PathCombine(root, QStringLiteral("minecraft/saves/World/level.dat")), "the world"));
        // The path depends on the instance's folder alone, so it can be worked out before the
        // first load and compared after both.
        const QString aside = InstanceList::setAsideSettingsFile(root);
        // The second start matters as much as the first: it finds the settings left by the first
        // one and must neither count them as damaged nor overwrite the copy set aside.
        for (int start = 0; start < 2; ++start) {
            auto list = makeList();
            QCOMPARE(ids(*list), QStringList{QStringLiteral("pack")});
            BaseInstance *instance = list->getInstanceById(QStringLiteral("pack"));
            QCOMPARE(instance->typeName(), QStringLiteral("GameLike"));
            QVERIFY(!instance->isBroken());
            // With the damaged settings gone the name falls back to the folder, "pack"; an intact
            // file keeps its "Good".
            QCOMPARE(instance->name(), damaged ? QStringLiteral("pack") : QStringLiteral("Good"));
            // "<missing>" is what the read helper gives for a file that does not exist, so this
            // also proves that an intact file is not copied aside.
            QCOMPARE(TestFiles::read(aside), damaged ? cfg : QByteArray("<missing>"));
            QCOMPARE(TestFiles::read(FS::PathCombine(root, QStringLiteral("minecraft/saves/World/level.dat"))), QByteArray("the world"));
        }
    }

    void reloadKeepsObjectsAndRemovesRunsOfRows()
    {
        for (const char *id : {"i0", "i1", "i2", "i3", "i4", "i5"})
            writeInstance(instDir(), QString::fromLatin1(id));
        auto list = makeList();
        QCOMPARE(list->rowCount(), 6);
        // Folders are picked by their row further down, not by name, so the expected row numbers
        // hold whatever order the list chose.
        const QStringList order = ids(*list);
        BaseInstance *kept = list->getInstanceById(order[0]);

        QSignalSpy removed(list.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
        // Nothing changed on disk, so a reload must not touch a row. Views would otherwise lose
        // their selection.
        list->loadList();
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);

        for (int row : {1, 2, 3, 5})
            QVERIFY(QDir(FS::PathCombine(instDir(), order[row])).removeRecursively());
        // The pointers are fetched before the reload, while the list still knows these ids
        // although their folders are already gone.
        QList<BaseInstance *> gone;
        for (int row : {1, 2, 3, 5})
            gone << list->getInstanceById(order[row]);
        // Collects the new status from each of the four removed instances, so code holding such a
        // pointer can learn that it went away.
        QList<BaseInstance::Status> statusSeen;
        for (auto *inst : gone)
            connect(inst, &BaseInstance::statusChanged, this, [&statusSeen](auto, auto to) { statusSeen << to; });
        list->loadList();
        // Rows 1, 2, 3 and 5 form two runs, 5 to 5 and 1 to 3, and one signal covers a run. The
        // later run goes first so that the numbers of the earlier one stay valid: had 1 to 3 gone
        // first, old row 5 would have moved to row 2.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed[0].at(1).toInt(), 5);
        QCOMPARE(removed[0].at(2).toInt(), 5);
        QCOMPARE(removed[1].at(1).toInt(), 1);
        QCOMPARE(removed[1].at(2).toInt(), 3);
        QCOMPARE(statusSeen.size(), 4);
        QCOMPARE(ids(*list), QStringList({order[0], order[4]}));
        // The same object, not just an equal one: pointers to an instance that stays must survive
        // a reload.
        QCOMPARE(list->getInstanceById(order[0]), kept);

        writeInstance(instDir(), QStringLiteral("new"));
        list->loadList();
        QCOMPARE(inserted.count(), 1);
        // A new instance goes behind the rows that stay, which keeps their numbers.
        QCOMPARE(ids(*list).last(), QStringLiteral("new"));
    }

    void watcherReloadsOnNewFolder()
    {
        // Starts empty, and loadList is not called again, so the row can come only from the folder
        // watcher. The wait below runs the event loop, which the watcher needs to deliver its
        // signal.
        auto list = makeList();
        writeInstance(instDir(), QStringLiteral("late"));
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 1, 20000);
    }

    void lookupsAndModel()
    {
        writeInstance(instDir(), QStringLiteral("a"), "name=Alpha\nManagedPackName=Pack\nuuid=00112233445566778899aabbccddeeff\n");
        writeInstance(instDir(), QStringLiteral("b"), "name=Beta\nlinkedInstances=[\"a\"]\n");
        auto list = makeList();
        BaseInstance *a = list->getInstanceById(QStringLiteral("a"));
        QVERIFY(a);
        // An id that names no folder is tried as an instance's uuid.
        QCOMPARE(list->getInstanceById(QStringLiteral("00112233445566778899aabbccddeeff")), a);
        // An empty id or managed name matches nothing, although "b" has no managed name itself.
        QCOMPARE(list->getInstanceById(QString()), nullptr);
        QCOMPARE(list->getInstanceByManagedName(QStringLiteral("Pack")), a);
        QCOMPARE(list->getInstanceByManagedName(QString()), nullptr);
        // Links are stored on the linking side: "b" names "a" in its settings, so asking for "a"
        // yields "b".
        QCOMPARE(list->getLinkedInstancesById(QStringLiteral("a")), QList<QString>({QStringLiteral("b")}));

        const QModelIndex index = list->getInstanceIndexById(QStringLiteral("a"));
        QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral("Alpha"));
        QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Alpha Instance"));
        QCOMPARE(index.data(InstanceList::InstancePointerRole).value<void *>(), static_cast<void *>(a));
        // 35 is 32 + 2 + 1: enabled, editable and selectable. The drag flag, 4, is not among them.
        QCOMPARE(int(list->flags(index)), 35);
        // Renaming goes through the edit role; other roles are refused. Setting the name it
        // already has counts as a success.
        QVERIFY(!list->setData(index, QStringLiteral("X"), Qt::DisplayRole));
        QVERIFY(list->setData(index, QStringLiteral("Alpha"), Qt::EditRole));
        // Installed after the edit that changed nothing, so the count of one belongs to the real
        // rename.
        QSignalSpy changed(list.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(list->setData(index, QStringLiteral("Gamma"), Qt::EditRole));
        QCOMPARE(a->name(), QStringLiteral("Gamma"));
        QCOMPARE(changed.count(), 1);

        // mimeData hands over a new object that the caller must delete, hence the unique_ptr.
        std::unique_ptr<QMimeData> one(list->mimeData({index}));
        QCOMPARE(one->data(QStringLiteral("application/x-instanceid")), QByteArray("a"));
        std::unique_ptr<QMimeData> two(list->mimeData({index, list->getInstanceIndexById(QStringLiteral("b"))}));
        // The format carries a single id, so it is left out when two rows are given.
        QVERIFY(!two->hasFormat(QStringLiteral("application/x-instanceid")));
    }

    // Ids name folders before uuids: where each instance's uuid is the other's folder name, a
    // group still goes to the instance of that folder, and a row answers its own group.
    void groupRoleIsTheRowsOwn()
    {
        writeInstance(instDir(), QStringLiteral("a"), "name=A\nuuid=b\n");
        writeInstance(instDir(), QStringLiteral("b"), "name=B\nuuid=a\n");
        auto list = makeList();
        // "a" is also the uuid of the other instance. If the uuid were tried first, this group
        // would land on "b".
        list->setInstanceGroup(QStringLiteral("a"), QStringLiteral("Mods"));
        list->setInstanceGroup(QStringLiteral("b"), QStringLiteral("Vanilla"));
        // Keyed by id, because the order of the two rows is not part of the check.
        QMap<QString, QString> groups;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QModelIndex index = list->index(row);
            groups.insert(index.data(InstanceList::InstanceIDRole).toString(), index.data(InstanceList::GroupRole).toString());
        }
        QCOMPARE(groups, (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("Mods")}, {QStringLiteral("b"), QStringLiteral("Vanilla")}}));
    }

    void groupsRoundTrip()
    {
        for (const char *id : {"a", "b", "c"})
            writeInstance(instDir(), QString::fromLatin1(id));
        {
            auto list = makeList();
            list->setInstanceGroup(QStringLiteral("a"), QStringLiteral("Mods"));
            list->setInstanceGroup(QStringLiteral("b"), QStringLiteral("Mods"));
            list->setInstanceGroup(QStringLiteral("c"), QStringLiteral("Vanilla"));
            list->on_GroupStateChanged(QStringLiteral("Mods"), true);
            // The empty name stands for the instances without a group, which can be collapsed too.
            list->on_GroupStateChanged(QString(), true);
        }
        // The first list is destroyed by now, so this and the second list below depend on what
        // reached the file.
        const QJsonObject root = groupsJson();
        QCOMPARE(root.value(QStringLiteral("formatVersion")).toString(), QStringLiteral("1"));
        QVERIFY(root.value(QStringLiteral("ungrouped")).toObject().value(QStringLiteral("hidden")).toBool());
        auto list = makeList();
        QCOMPARE(list->getInstanceGroup(QStringLiteral("a")), QStringLiteral("Mods"));
        QCOMPARE(list->getGroups(), QList<QString>({QStringLiteral("Mods"), QStringLiteral("Vanilla")}));
        QVERIFY(list->isGroupCollapsed(QStringLiteral("Mods")));
        QVERIFY(list->isGroupCollapsed(QString()));
        QCOMPARE(list->data(list->getInstanceIndexById(QStringLiteral("c")), InstanceList::GroupRole).toString(),
                 QStringLiteral("Vanilla"));

        // The same group again writes nothing.
        QFile::remove(groupsFile());
        list->setInstanceGroup(QStringLiteral("a"), QStringLiteral("Mods"));
        QVERIFY(!QFile::exists(groupsFile()));

        // Moving the last member out of a collapsed group drops it.
        list->on_GroupStateChanged(QStringLiteral("Vanilla"), true);
        // "c" was the last member of "Vanilla", so the group goes together with its collapsed
        // state, which a later group of that name must not inherit.
        list->setInstanceGroup(QStringLiteral("c"), QStringLiteral("Mods"));
        QVERIFY(!list->getGroups().contains(QStringLiteral("Vanilla")));
        QVERIFY(!list->isGroupCollapsed(QStringLiteral("Vanilla")));

        // A rename takes along the members and the collapsed state, which "Mods" has had since it
        // was loaded from the file.
        list->renameGroup(QStringLiteral("Mods"), QStringLiteral("Modded"));
        QVERIFY(list->isGroupCollapsed(QStringLiteral("Modded")));
        QCOMPARE(list->getInstanceGroup(QStringLiteral("c")), QStringLiteral("Modded"));
        // Deleting a group leaves its instances in place without a group. All three were in
        // "Modded", so the saved groups end up empty.
        list->deleteGroup(QStringLiteral("Modded"));
        QCOMPARE(list->getInstanceGroup(QStringLiteral("a")), QString());
        QVERIFY(groupsJson().value(QStringLiteral("groups")).toObject().isEmpty());
    }

    void missingInstancesAreNotSaved()
    {
        writeInstance(instDir(), QStringLiteral("a"));
        TestFiles::write(groupsFile(), R"({"formatVersion":"1","groups":{"G":{"instances":["a","ghost"]},"H":{"instances":["ghost"]}}})");
        auto list = makeList();
        // Loading keeps a group whose instances are all absent; it falls away at the next save.
        QVERIFY(list->getGroups().contains(QStringLiteral("H")));
        // This makes the list save. "G" keeps "a" and loses "ghost"; "H" had nothing but "ghost"
        // and is dropped as a whole.
        list->on_GroupStateChanged(QStringLiteral("G"), false);
        const QJsonObject groups = groupsJson().value(QStringLiteral("groups")).toObject();
        QCOMPARE(groups.keys(), QStringList({QStringLiteral("G")}));
        QCOMPARE(groups.value(QStringLiteral("G")).toObject().value(QStringLiteral("instances")).toArray(),
                 QJsonArray({QStringLiteral("a")}));
    }

    void folderChangeReloadsFromTheNewFolder()
    {
        writeInstance(instDir(), QStringLiteral("a"));
        const QString other = m_dir->filePath(QStringLiteral("other"));
        writeInstance(other, QStringLiteral("x"));
        writeInstance(other, QStringLiteral("y"));
        auto list = makeList();
        // The slot's signature asks for a setting; the folder it moves to comes from the second
        // argument.
        Setting dummy(QStringList{QStringLiteral("InstanceDir")});
        // The same folder spelled differently must leave the list as it is.
        list->on_InstFolderChanged(dummy, instDir() + QStringLiteral("/."));
        QCOMPARE(ids(*list), QStringList({QStringLiteral("a")}));
        list->on_InstFolderChanged(dummy, other);
        QStringList found = ids(*list);
        found.sort();
        QCOMPARE(found, QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    }

    void totalPlayTime()
    {
        writeInstance(instDir(), QStringLiteral("a"), "totalTimePlayed=100\n");
        writeInstance(instDir(), QStringLiteral("b"), "totalTimePlayed=23\n");
        auto list = makeList();
        QCOMPARE(list->getTotalPlayTime(), 123);
        list->saveNow();
        // The cast holds because the settings name no type, so the installed factory made this
        // instance. One saveNow must give one save.
        QCOMPARE(static_cast<GameLikeInstance *>(list->getInstanceById(QStringLiteral("a")))->saves, 1);
    }
};

// Runs the tests under a QCoreApplication: there is an event loop for the watcher, but no display
// is needed. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(InstanceListTest)
#include "tst_InstanceList.moc"
