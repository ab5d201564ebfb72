/*
 * Exercises how InstanceGroups reads, changes and writes instgroups.json. Most tests get their
 * object from loaded(), which reads the file and then names the instances that exist, and compare
 * either the object's answers or the JSON on disk. Saving depends on both steps: a file that was
 * rejected on load is left alone, and nothing is written until the known instances are set. The
 * objects are local to each test, so they are gone before init() replaces the temporary folder.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSystem.h"
#include "instances/InstanceGroups.h"
#include "support/TestFiles.h"

// The groups file of an instances folder on its own, without an instance list.
class InstanceGroupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString groupsFile() const { return FS::PathCombine(m_dir->path(), QStringLiteral("instgroups.json")); }
    // A missing or broken file gives an empty object, so a lookup in it yields defaults instead of
    // failing.
    QJsonObject groupsJson() const { return QJsonDocument::fromJson(TestFiles::read(groupsFile())).object(); }

    // The groups of the folder, read, with `known` as the instances in it.
    std::unique_ptr<InstanceGroups> loaded(const QSet<QString> &known)
    {
        // The order matters: the file is read first, and only then does the set of known instances
        // open the way for save().
        auto groups = std::make_unique<InstanceGroups>(m_dir->path());
        groups->load();
        groups->setKnownInstances(known);
        return groups;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without a
        // folder.
        QVERIFY(m_dir->isValid());
    }

    void roundTrip()
    {
        {
            auto groups = loaded({"a", "b", "c"});
            // A missing file leaves isLoaded() false but, unlike a rejected one, doesn't block the
            // save() below.
            QVERIFY(!groups->isLoaded());  // no file yet
            QVERIFY(groups->setGroup("a", "Mods"));
            QVERIFY(groups->setGroup("b", "Mods"));
            QVERIFY(groups->setGroup("c", "Vanilla"));
            // setGroup() reports whether anything changed, so putting c into the group it is
            // already in returns false.
            QVERIFY(!groups->setGroup("c", "Vanilla"));
            groups->setCollapsed("Mods", true);
            // The null name stands for the instances without a group; their state is stored under
            // "ungrouped", apart from the named groups.
            groups->setCollapsed(QString(), true);
            groups->save();
        }
        const QJsonObject root = groupsJson();
        QCOMPARE(root.value("formatVersion").toString(), QString("1"));
        QVERIFY(root.value("ungrouped").toObject().value("hidden").toBool());
        const QJsonObject mods = root.value("groups").toObject().value("Mods").toObject();
        QVERIFY(mods.value("hidden").toBool());
        QCOMPARE(mods.value("instances").toArray().size(), 2);
        QVERIFY(!root.value("groups").toObject().value("Vanilla").toObject().value("hidden").toBool());

        // A second object has to get everything from the file, as the first one ended with the
        // block above.
        auto groups = loaded({"a", "b", "c"});
        QVERIFY(groups->isLoaded());
        QCOMPARE(groups->groupOf("a"), QString("Mods"));
        QCOMPARE(groups->groupOf("c"), QString("Vanilla"));
        QCOMPARE(groups->groups(), (QList<QString>{"Mods", "Vanilla"}));
        QVERIFY(groups->isCollapsed("Mods"));
        QVERIFY(groups->isCollapsed(QString()));
        QVERIFY(!groups->isCollapsed("Vanilla"));
    }

    // Only the listed members move or leave; the positions that changed come back.
    void renameAndDelete()
    {
        auto groups = loaded({"a", "b", "c"});
        groups->setGroup("a", "Mods");
        groups->setGroup("b", "Other");
        groups->setGroup("c", "Mods");
        groups->setCollapsed("Mods", true);
        // The result holds positions in the given list, not in the group. For b, c, a, position 0
        // is b, which belongs to Other and stays; c and a move, which gives 1 and 2.
        QCOMPARE(groups->renameGroup("Mods", "Modded", {"b", "c", "a"}), (QList<int>{1, 2}));
        QCOMPARE(groups->groupOf("a"), QString("Modded"));
        QVERIFY(groups->isCollapsed("Modded"));
        QVERIFY(!groups->isCollapsed("Mods"));
        QCOMPARE(groups->groups(), (QList<QString>{"Modded", "Other"}));
        // Only a is both listed and in Modded, hence position 0. The name leaves groups() even
        // though c was not listed.
        QCOMPARE(groups->deleteGroup("Modded", {"a", "b"}), (QList<int>{0}));
        QCOMPARE(groups->groupOf("a"), QString());
        QCOMPARE(groups->groups(), (QList<QString>{"Other"}));
        // The member that was not listed keeps its entry.
        QCOMPARE(groups->groupOf("c"), QString("Modded"));

        // The last member leaving takes its group and its collapsed state with it.
        groups->setCollapsed("Other", true);
        groups->removeInstance("b");
        QCOMPARE(groups->groups(), QList<QString>{});
        QVERIFY(!groups->isCollapsed("Other"));
    }

    void fileVariants_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("groupOfA");
        // The version may be the number 1 or the string "1", which is the form save() writes.
        // Without a version, or with version 2, the groups are ignored and a ends up in none.
        QTest::newRow("number version") << QByteArray(R"({"formatVersion":1,"groups":{"G":{"instances":["a"]}}})") << "G";
        QTest::newRow("missing version") << QByteArray(R"({"groups":{"G":{"instances":["a"]}}})") << "";
        QTest::newRow("version 2") << QByteArray(R"({"formatVersion":"2","groups":{"G":{"instances":["a"]}}})") << "";
        QTest::newRow("bad json") << QByteArray(R"({"formatVersion":"1",)") << "";
        // B follows A both in the text and in the sorted key order of a QJsonObject, so the last
        // group that claims an instance keeps it.
        QTest::newRow("later group wins")
            << QByteArray(R"({"formatVersion":"1","groups":{"A":{"instances":["a"]},"B":{"instances":["a"]}}})") << "B";
        // An empty group name, a group that isn't an object and an instances value that isn't an
        // array are each passed over. They don't spoil the file, so a still lands in Z.
        QTest::newRow("bad member skipped")
            << QByteArray(R"({"formatVersion":"1","groups":{"":{"instances":["a"]},"X":5,"Y":{"instances":1},"Z":{"instances":["a"]}}})")
            << "Z";
    }
    void fileVariants()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, groupOfA);
        TestFiles::write(groupsFile(), content);
        QCOMPARE(loaded({"a"})->groupOf("a"), groupOfA);
    }

    void rejectedFileIsNotOverwritten()
    {
        // One closing brace is missing at the end, so the text as a whole doesn't parse although
        // the group inside looks complete.
        const QByteArray broken = R"({"formatVersion":"1","groups":{"Keep":{"instances":["a"]}})";
        TestFiles::write(groupsFile(), broken);
        auto groups = loaded({"a"});
        QVERIFY(!groups->isLoaded());
        groups->setGroup("a", "New");
        QVERIFY(!groups->canSave());
        // The call must do nothing, so that the user's file stays byte for byte as it was and can
        // still be repaired by hand.
        groups->save();
        QCOMPARE(TestFiles::read(groupsFile()), broken);
        // Once the user removes the file, saving works again.
        QFile::remove(groupsFile());
        // Nothing was called on the object since the removal, so canSave() has to look at the disk
        // each time and not keep its earlier answer.
        QVERIFY(groups->canSave());
        groups->save();
        QVERIFY(groupsJson().value("groups").toObject().contains("New"));
    }

    // Until the instances of the folder are known nothing is written; then only theirs.
    void onlyKnownInstancesAreSaved()
    {
        TestFiles::write(groupsFile(), R"({"formatVersion":"1","groups":{"G":{"instances":["a","ghost"]},"H":{"instances":["ghost"]}}})");
        InstanceGroups groups(m_dir->path());
        // The known instances are deliberately left unset, which is why this test doesn't use
        // loaded(). Until then even ghost counts, so H is listed.
        groups.load();
        QVERIFY(groups.groups().contains("H"));
        // With the file gone, its absence after save() proves that nothing was written.
        QFile::remove(groupsFile());
        QVERIFY(!groups.canSave());
        groups.save();
        QVERIFY(!QFile::exists(groupsFile()));

        groups.setKnownInstances({"a"});
        // The known set is now a and new. On saving, ghost drops out of both groups: G keeps a,
        // and H survives only because new joins it.
        groups.addKnownInstance("new");
        groups.addInstance("new", "H");
        groups.save();
        const QJsonObject saved = groupsJson().value("groups").toObject();
        QCOMPARE(saved.keys(), (QStringList{"G", "H"}));
        QCOMPARE(saved.value("G").toObject().value("instances").toArray(), QJsonArray({"a"}));
        QCOMPARE(saved.value("H").toObject().value("instances").toArray(), QJsonArray({"new"}));
    }

    // A move of the folder reads the file there, at the next load.
    void folderChange()
    {
        TestFiles::write(groupsFile(), R"({"formatVersion":"1","groups":{"G":{"instances":["a"]}}})");
        const QString other = m_dir->filePath("other");
        QVERIFY(QDir().mkpath(other));
        TestFiles::write(other + "/instgroups.json", R"({"formatVersion":"1","groups":{"O":{"instances":["a"]}}})");
        auto groups = loaded({"a"});
        QCOMPARE(groups->groupOf("a"), QString("G"));
        groups->setFolder(other);
        // setFolder() switches the path at once and marks the object as not loaded, but the other
        // file is read only by the explicit load() that follows.
        QVERIFY(!groups->isLoaded());
        QCOMPARE(groups->filePath(), other + "/instgroups.json");
        groups->load();
        QCOMPARE(groups->groupOf("a"), QString("O"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class for the
// test to link.
QTEST_GUILESS_MAIN(InstanceGroupsTest)
#include "tst_InstanceGroups.moc"
