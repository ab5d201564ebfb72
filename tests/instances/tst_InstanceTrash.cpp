/*
 * Checks that an instance list can move an instance to the desktop trash, bring it back, or delete
 * it for good, together with its shortcut files and its group entry. A test writes instance
 * folders to disk, loads a list over them with makeList, and then compares what the list says with
 * what the files say. The group is read from instgroups.json as well as from the list, so a change
 * that was made in memory but not saved shows up. The folders, the settings and XDG_DATA_HOME are
 * set up anew by init for each test.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"
#include "TestInstanceFixtures.h"
#include "instances/InstanceList.h"

using namespace TestInstances;

// The desktop trash is found through XDG_DATA_HOME, so the test points it into its own
// temporary folder instead of using the test mode of the standard paths, whose data folder
// lies outside any temporary folder.
class InstanceTrashTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<SettingsObject> m_global;
    // Null means the variable was not set before, in which case cleanup removes it instead of
    // leaving it set to an empty value.
    QByteArray m_oldDataHome;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    QString instPath(const QString &id) const { return FS::PathCombine(instDir(), id); }
    // The paths go into the text unescaped, so they must hold no quote or backslash. Two paths
    // give an array of two objects, and an empty list gives [].
    QString shortcutsJson(const QStringList &paths) const
    {
        QStringList entries;
        for (const QString &path : paths)
            entries << QStringLiteral("{\"name\":\"s\",\"filePath\":\"%1\",\"target\":2}").arg(path);
        return QStringLiteral("[%1]").arg(entries.join(QLatin1Char(',')));
    }
    // Instance folders have to be on disk before this call, because the list is loaded here once.
    std::unique_ptr<InstanceList> makeList()
    {
        auto list = std::make_unique<InstanceList>(m_global, instDir());
        list->loadList();
        return list;
    }
    // Reads the saved file, not the list's memory. An id that is in no group gives a null string,
    // which the tests compare with QString().
    QString groupInFile(const QString &id) const
    {
        const auto groups = QJsonDocument::fromJson(TestFiles::read(FS::PathCombine(instDir(), QStringLiteral("instgroups.json"))))
                                .object()
                                .value(QStringLiteral("groups"))
                                .toObject();
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            if (it.value().toObject().value(QStringLiteral("instances")).toArray().contains(id))
                return it.key();
        }
        return {};
    }

private slots:
    void init()
    {
        // Replacing the pointer also deletes the previous test's folder, with the trash inside it.
        m_dir = std::make_unique<QTemporaryDir>();
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        // Has to be set before a list trashes anything, or the folder would land in the trash of
        // the user who runs the test.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
        QDir().mkpath(m_dir->filePath(QStringLiteral("data")));
        QDir().mkpath(instDir());
        m_global = makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        // The factory is set on the class, not on one list, and has to be in place before makeList
        // loads the instances.
        InstanceList::setGameInstanceFactory(&makeGameLike);
    }

    void cleanup()
    {
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }

    void trashAndUndoBringEverythingBack()
    {
        const QString own = m_dir->filePath(QStringLiteral("own.desktop"));
        TestFiles::write(own, "[Desktop Entry]\nExec=quarnlauncher --launch Foo\n");
        writeInstance(instDir(), QStringLiteral("Foo"), "name=Foo\n");
        auto list = makeList();
        list->getInstanceById(QStringLiteral("Foo"))->setShortcuts({{QStringLiteral("s"), own, ShortcutTarget::Other}});
        list->setInstanceGroup(QStringLiteral("Foo"), QStringLiteral("G"));

        QVERIFY(list->trashInstance(QStringLiteral("Foo")));
        QVERIFY(!QFileInfo::exists(instPath(QStringLiteral("Foo"))));
        // The list lets go of it at once: the group file written on the way hides the folder's
        // own change from the watcher.
        QTRY_VERIFY(!list->getInstanceById(QStringLiteral("Foo")));
        // The shortcut file lies beside the instances folder, not in it, so it does not travel
        // with the instance and has to be removed and restored separately.
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(list->trashedSomething());
        QCOMPARE(groupInFile(QStringLiteral("Foo")), QString());
        // Foo was the only member of G, so the group disappears with it.
        QVERIFY(!list->getGroups().contains(QStringLiteral("G")));

        QVERIFY(list->undoTrashInstance());
        QVERIFY(QFileInfo::exists(FS::PathCombine(instPath(QStringLiteral("Foo")), QStringLiteral("instance.cfg"))));
        // The list may notice the returned folder only later, so this polls while the event loop
        // runs.
        QTRY_VERIFY(list->getInstanceById(QStringLiteral("Foo")));
        QVERIFY(QFileInfo::exists(own));
        QCOMPARE(list->getInstanceGroup(QStringLiteral("Foo")), QStringLiteral("G"));
        QCOMPARE(groupInFile(QStringLiteral("Foo")), QStringLiteral("G"));
        QVERIFY(!list->trashedSomething());
    }

    // Undo works as a stack: A and then B are trashed, so B comes back first. When it is A's turn
    // its name is taken, so it returns as A1, and its group GA follows it to the new id.
    void undoOrderAndNameCollisions()
    {
        writeInstance(instDir(), QStringLiteral("A"));
        writeInstance(instDir(), QStringLiteral("B"));
        auto list = makeList();
        list->setInstanceGroup(QStringLiteral("A"), QStringLiteral("GA"));
        QVERIFY(list->trashInstance(QStringLiteral("A")));
        QVERIFY(list->trashInstance(QStringLiteral("B")));
        writeInstance(instDir(), QStringLiteral("A"), "name=newcomer\n");
        QVERIFY(list->undoTrashInstance());
        QVERIFY(QFileInfo::exists(instPath(QStringLiteral("B"))));
        // Shows that the first undo touched B alone and left A in the trash.
        QVERIFY(!QFileInfo::exists(instPath(QStringLiteral("A1"))));
        QVERIFY(list->undoTrashInstance());
        QVERIFY(QFileInfo::exists(instPath(QStringLiteral("A1"))));
        list->loadList();
        QCOMPARE(list->getInstanceGroup(QStringLiteral("A1")), QStringLiteral("GA"));
        QVERIFY(!list->trashedSomething());
        // Must be announced before the call. An undo with nothing left warns but still counts as a
        // success.
        QTest::ignoreMessage(QtWarningMsg, "Nothing to recover from trash.");
        QVERIFY(list->undoTrashInstance());
    }

    // An undo that fails must return false and keep its record, so that the same undo works once
    // the way is clear.
    void failedUndoKeepsItsRecord()
    {
        writeInstance(instDir(), QStringLiteral("A"));
        auto list = makeList();
        QVERIFY(list->trashInstance(QStringLiteral("A")));
        // Nothing can be moved into a folder that is not writable... unless we run as root, so
        // block the way with a file where the parent folder should be instead.
        const QString savedDir = instDir() + QStringLiteral(".moved");
        QVERIFY(QDir().rename(instDir(), savedDir));
        TestFiles::write(instDir(), "in the way");
        QVERIFY(!list->undoTrashInstance());
        QVERIFY(list->trashedSomething());
        // The blocking file has to go first, since a folder cannot be renamed onto a file.
        QFile::remove(instDir());
        QVERIFY(QDir().rename(savedDir, instDir()));
        QVERIFY(list->undoTrashInstance());
        QVERIFY(QFileInfo::exists(instPath(QStringLiteral("A"))));
    }

    // The list of shortcuts is only text and can name anything. All three paths are listed for
    // Foo, but just the desktop file that launches it may be deleted; the notes and the folder
    // with its content must survive.
    void onlyOwnShortcutFilesAreRemoved()
    {
        const QString own = m_dir->filePath(QStringLiteral("own.desktop"));
        const QString foreign = m_dir->filePath(QStringLiteral("notes.txt"));
        const QString folder = m_dir->filePath(QStringLiteral("Documents"));
        TestFiles::write(own, "Exec=quarnlauncher --launch Foo\n");
        TestFiles::write(foreign, "my own notes, nothing to do with any instance\n");
        TestFiles::write(FS::PathCombine(folder, QStringLiteral("keep.txt")), "Foo\n");
        writeInstance(instDir(), QStringLiteral("Foo"));
        auto list = makeList();
        list->getInstanceById(QStringLiteral("Foo"))->settings()->set(QStringLiteral("shortcuts"), shortcutsJson({own, foreign, folder}));

        list->deleteInstance(QStringLiteral("Foo"));
        QVERIFY(!QFileInfo::exists(instPath(QStringLiteral("Foo"))));
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(QFileInfo::exists(foreign));
        QVERIFY(QFileInfo::exists(FS::PathCombine(folder, QStringLiteral("keep.txt"))));
    }

    // A and B share the group, so deleting A must take out its entry alone and leave B in G.
    void deleteLeavesTheGroupOnlyAfterSuccess()
    {
        writeInstance(instDir(), QStringLiteral("A"));
        writeInstance(instDir(), QStringLiteral("B"));
        auto list = makeList();
        list->setInstanceGroup(QStringLiteral("A"), QStringLiteral("G"));
        list->setInstanceGroup(QStringLiteral("B"), QStringLiteral("G"));
        list->deleteInstance(QStringLiteral("A"));
        QCOMPARE(groupInFile(QStringLiteral("A")), QString());
        QCOMPARE(groupInFile(QStringLiteral("B")), QStringLiteral("G"));
        // The pattern needs to match only part of the warning. An unknown id is refused with
        // false.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot trash instance")));
        QVERIFY(!list->trashInstance(QStringLiteral("nope")));
    }
};

// Runs with an event loop, which the QTRY checks need, but without a display.
QTEST_GUILESS_MAIN(InstanceTrashTest)
#include "tst_InstanceTrash.moc"
