/*
 * Makes one real change at a time in a watched folder and waits for FolderWatcher to report it,
 * with the same cases for the system and the portable backend. The data functions pass backend and
 * change kind as int, and the tests cast them back to the enums. Notices arrive through the event
 * loop, so the checks poll with a time limit, and the spies are attached before the change is
 * made.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "core/FolderWatcher.h"

// Both ways of watching, over real files in a temporary folder: each change must name the folder
// and the entry, with no watch per file.
namespace {

using Change = FolderWatcher::Change;

// True only if the file opened and took all the data. The QFile closes when the function returns,
// so the content is written out before the caller starts to wait. Truncating keeps an existing
// file in place, which is why the rewrite row expects Written and not Created.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Searches all notices so far for one that fits folder, name and kind. Further notices for the
// same act are tolerated, since the number a backend sends is not part of what is tested.
bool saw(const QSignalSpy &spy, const QString &folder, const QString &name, Change change)
{
    for (const QList<QVariant> &args : spy) {
        if (args.at(0).toString() == folder && args.at(1).toString() == name && args.at(2).value<Change>() == change)
            return true;
    }
    return false;
}

}  // namespace

class FolderWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void changes_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("change");  // what the test does to the watched folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const std::pair<const char *, FolderWatcher::Backend> backends[] = {{"system", FolderWatcher::Backend::System},
                                                                            {"portable", FolderWatcher::Backend::Portable}};
        for (const auto &[label, backend] : backends) {
            // Names the row, for example "system, create", and fills the backend column. It
            // returns the row so that each call below streams in only the other three columns.
            const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s, %s", label, what) << int(backend); };
            row("create") << "create" << "new.png" << int(Change::Created);
            row("rewrite") << "rewrite" << "old.png" << int(Change::Written);
            // A file moved in from outside was not in the folder before, so both backends must
            // call it created, though its data is old.
            row("rename in") << "rename in" << "moved.png" << int(Change::Created);
            // Qt's watcher cannot tell a file replaced from one rewritten.
            const Change over = backend == FolderWatcher::Backend::System ? Change::Created : Change::Written;
            row("rename over") << "rename over" << "old.png" << int(over);
            row("rename out") << "rename out" << "old.png" << int(Change::Removed);
            row("delete") << "delete" << "old.png" << int(Change::Removed);
            row("new sub-folder") << "mkdir" << "fresh" << int(Change::Created);
            row("removed sub-folder") << "rmdir" << "sub" << int(Change::Removed);
        }
    }
    void changes()
    {
        QFETCH(int, backend);
        QFETCH(QString, change);
        QFETCH(QString, name);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString watched = dir.filePath(QStringLiteral("watched"));
        // Not watched, but within the same temporary folder, so a rename between the two stays on
        // one file system and is a true move instead of a copy and a delete.
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(watched + QStringLiteral("/sub")));
        QVERIFY(QDir().mkpath(outside));
        // Holds 3 bytes, and the rewrite puts 17 in their place, so that change shows in the size
        // as well as in the time stamp.
        QVERIFY(writeFile(watched + QStringLiteral("/old.png"), "old"));
        QVERIFY(writeFile(watched + QStringLiteral("/sub/inner.png"), "inner"));
        QVERIFY(writeFile(outside + QStringLiteral("/moved.png"), "moved"));

        FolderWatcher watcher{FolderWatcher::Backend(backend)};
        // The files are all in place before the first addFolder, so the setup does not count as a
        // change.
        QVERIFY(watcher.addFolder(watched));
        // The sub-folder is added in its own right, which makes the list two long and lets it
        // report its own end in the rmdir case.
        QVERIFY(watcher.addFolder(watched + QStringLiteral("/sub")));
        QCOMPARE(watcher.folders().size(), 2);
        QSignalSpy changed(&watcher, &FolderWatcher::entryChanged);
        QSignalSpy gone(&watcher, &FolderWatcher::folderGone);

        const QString target = watched + u'/' + name;
        // QFile::rename refuses a target that exists, so the "rename over" case calls the C
        // library's rename, which replaces old.png in one step.
        if (change == QLatin1String("create"))
            QVERIFY(writeFile(target, "new"));
        else if (change == QLatin1String("rewrite"))
            QVERIFY(writeFile(target, "rewritten, longer"));
        else if (change == QLatin1String("rename in"))
            QVERIFY(QFile::rename(outside + QStringLiteral("/moved.png"), target));
        else if (change == QLatin1String("rename over"))
            QVERIFY(::rename(QFile::encodeName(outside + QStringLiteral("/moved.png")).constData(), QFile::encodeName(target).constData()) == 0);
        else if (change == QLatin1String("rename out"))
            QVERIFY(QFile::rename(target, outside + QStringLiteral("/away.png")));
        else if (change == QLatin1String("delete"))
            QVERIFY(QFile::remove(target));
        else if (change == QLatin1String("mkdir"))
            QVERIFY(QDir().mkdir(target));
        else if (change == QLatin1String("rmdir"))
            QVERIFY(QDir(target).removeRecursively());

        QTRY_VERIFY_WITH_TIMEOUT(saw(changed, watched, name, Change(expected)), 10000);
        // Removing sub shows up twice: as a Removed entry of its parent, already seen above, and
        // as folderGone for sub itself.
        if (change == QLatin1String("rmdir")) {
            // The watched sub-folder says so itself: all that was in it is gone with it.
            QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 10000);
            QCOMPARE(gone.at(0).at(0).toString(), target);
            // A folder that is gone leaves the list without a call to removeFolder.
            QCOMPARE(watcher.folders(), QStringList{watched});
        }
        // A create may bring more than one notice, so the names are compared and not the count.
        // The other cases are left out here.
        if (change == QLatin1String("rewrite") || change == QLatin1String("create")) {
            // Nothing but that file was touched.
            for (const QList<QVariant> &args : std::as_const(changed))
                QCOMPARE(args.at(1).toString(), name);
        }
    }

    // A folder taken off the list says nothing more, and a folder moved away is gone.
    void stopsWatching_data()
    {
        QTest::addColumn<int>("backend");
        QTest::newRow("system") << int(FolderWatcher::Backend::System);
        QTest::newRow("portable") << int(FolderWatcher::Backend::Portable);
    }
    void stopsWatching()
    {
        QFETCH(int, backend);
        QTemporaryDir dir;
        const QString quiet = dir.filePath(QStringLiteral("quiet"));
        const QString moving = dir.filePath(QStringLiteral("moving"));
        // Stays watched and untouched until the end, to give a notice that can be waited for:
        // silence from the quiet folder cannot be waited for directly.
        const QString marker = dir.filePath(QStringLiteral("marker"));
        QVERIFY(QDir().mkpath(quiet));
        QVERIFY(QDir().mkpath(moving));
        QVERIFY(QDir().mkpath(marker));
        FolderWatcher watcher{FolderWatcher::Backend(backend)};
        // A folder that does not exist is refused at once, and the list at the end shows no trace
        // of it.
        QVERIFY(!watcher.addFolder(dir.filePath(QStringLiteral("missing"))));
        QVERIFY(watcher.addFolder(quiet));
        QVERIFY(watcher.addFolder(moving));
        QVERIFY(watcher.addFolder(marker));
        QSignalSpy changed(&watcher, &FolderWatcher::entryChanged);
        QSignalSpy gone(&watcher, &FolderWatcher::folderGone);

        // Must come before the write below, or that write would be a change in a folder still
        // watched.
        watcher.removeFolder(quiet);
        QVERIFY(writeFile(quiet + QStringLiteral("/unseen.png"), "x"));
        QVERIFY(QFile::rename(moving, dir.filePath(QStringLiteral("moved"))));
        // Qt's watcher says nothing of a folder moved away; its parent's notice names it.
        const bool system = FolderWatcher::Backend(backend) == FolderWatcher::Backend::System;
        if (system) {
            QTRY_COMPARE_WITH_TIMEOUT(gone.count(), 1, 10000);
            // The notice gives the path under which the folder was added, not its new one.
            QCOMPARE(gone.at(0).at(0).toString(), moving);
        }
        // The marker's notice comes after any the quiet folder would have given.
        QVERIFY(writeFile(marker + QStringLiteral("/seen.png"), "x"));
        QTRY_VERIFY_WITH_TIMEOUT(saw(changed, marker, QStringLiteral("seen.png"), Change::Created), 10000);
        // By now anything due from the other folders has come in, so a single entry from quiet or
        // moving would show up here as a foreign folder.
        for (const QList<QVariant> &args : std::as_const(changed))
            QCOMPARE(args.at(0).toString(), marker);
        // Checked for the system backend only, as the portable one is not told that moving has
        // left.
        if (system)
            QCOMPARE(watcher.folders(), QStringList{marker});
        watcher.clear();
        QVERIFY(watcher.folders().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FolderWatcherTest)
#include "tst_FolderWatcher.moc"
