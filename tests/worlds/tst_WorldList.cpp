/*
 * Exercises WorldList as a Qt item model over a saves folder: the rows and roles it offers, its
 * reaction to changes on disk, and the installs, drops and deletions that go through it. Reading
 * the folder fills the rows at once, while sizes are measured on the global thread pool and come
 * back through the event loop. Tests that look at sizes therefore either poll with the QTRY
 * macros, or drain the pool and then process events, in that order. The pool and the replacement
 * trash are shared by the tests.
 */
#include "LevelDatFixture.h"

#include "core/archive/ArchiveWriter.h"
#include "support/ZipFixture.h"
#include "worlds/WorldList.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QScopeGuard>
#include <QSemaphore>

using namespace fixture;

namespace {

// Reads the names through the model in row order, so comparing the result checks the sorting along
// with the contents.
QStringList names(const WorldList &list)
{
    QStringList result;
    for (int row = 0; row < list.rowCount(); ++row)
        result << list.data(list.index(row, WorldList::NameColumn)).toString();
    return result;
}

}  // namespace

// Each test has its own directory and list, but measurements it started may still be running on
// the shared pool when it returns.
class WorldListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TrashInTempDir> m_trash;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_trash = std::make_unique<TrashInTempDir>();
    }
    void cleanupTestCase()
    {
        // Waits for measurements left over from the last tests before the trash is taken down and
        // the process ends.
        QThreadPool::globalInstance()->waitForDone();
        m_trash.reset();
    }

    // The sizes are measured on the thread pool after the list is read; until a world's
    // arrives, its size is unknown, and shown as nothing rather than as "0 bytes".
    void sizeUnknownUntilMeasured()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("instance/.minecraft/saves");
        QVERIFY(makeWorld(saves + "/A-world", levelData("Alpha", 0)));
        // Fills each thread of the pool with a task that blocks, so the measurement queued by
        // update() cannot start until the semaphore is released.
        auto *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        QSemaphore hold;
        // A failed check returns from the test at once, and without this guard the blocked threads
        // would wait forever. It is declared after the semaphore and so runs before the semaphore
        // is destroyed. On the normal path it only adds permits that no one takes.
        const auto release = qScopeGuard([&] { hold.release(threads); });
        for (int i = 0; i < threads; ++i)
            pool->start([&hold] { hold.acquire(); });
        WorldList list(saves, dir.filePath("instance"));
        list.update();
        QCOMPARE(list.rowCount(), 1);
        const QModelIndex size = list.index(0, WorldList::SizeColumn);
        QCOMPARE(list.data(size).toString(), QString());
        // The text alone could not tell an unknown size from a missing one; the role gives -1 as
        // the marker.
        QCOMPARE(list.data(size, WorldList::SizeRole).toLongLong(), -1LL);
        hold.release(threads);
        // The macro runs the event loop between attempts, which a result coming from another
        // thread needs in order to reach the model.
        QTRY_VERIFY_WITH_TIMEOUT(list.data(size, WorldList::SizeRole).toLongLong() > 0, 20000);
        QVERIFY(!list.data(size).toString().isEmpty());
        // The blocking tasks hold a reference to the local semaphore, so they must have finished
        // before it goes out of scope.
        pool->waitForDone();
    }

    void listsWorldFolders()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("instance/.minecraft/saves");
        WorldList list(saves, dir.filePath("instance"));
        // The folder did not exist before: constructing the list creates it.
        QVERIFY(QFileInfo(saves).isDir());
        QCOMPARE(list.rowCount(), 0);

        // Created in the opposite order to the one expected, and with a different case, so that
        // the order of the rows must come from sorting.
        QVERIFY(makeWorld(saves + "/b-world", levelData("Beta", 1)));
        QVERIFY(makeWorld(saves + "/A-world", levelData("Alpha", 0)));
        QVERIFY(writeFile(saves + "/A-world/region/r.0.0.mca", QByteArray(3000, 'r')));
        // This and the next two are left out of the list: a folder with no level.dat, one whose
        // level.dat has no "Data", and a plain file.
        QVERIFY(QDir().mkpath(saves + "/no-level"));
        QVERIFY(writeFile(saves + "/no-data/level.dat", gzipped(nbtBytes(nbt::tag_compound{{"data", 1}}))));
        QVERIFY(writeFile(saves + "/archive.zip", "not listed"));
        list.update();
        QCOMPARE(names(list), (QStringList{"Alpha", "Beta"}));
        QCOMPARE(list.columnCount(), 5);
        // The model is flat: a row has no children.
        QCOMPARE(list.rowCount(list.index(0, 0)), 0);

        const QModelIndex alpha = list.index(0, WorldList::NameColumn);
        QCOMPARE(list.data(list.index(0, WorldList::GameModeColumn)).toString(), QString("Survival"));
        QCOMPARE(list.data(list.index(1, WorldList::GameModeColumn)).toString(), QString("Creative"));
        QCOMPARE(list.data(list.index(0, WorldList::LastPlayedColumn)).toDateTime(), QDateTime::fromMSecsSinceEpoch(1700000000000LL));
        QCOMPARE(list.data(alpha, WorldList::FolderPathRole).toString(), QDir::toNativeSeparators(QDir(saves).absoluteFilePath("A-world")));
        QCOMPARE(list.data(alpha, WorldList::SeedRole).toLongLong(), 42LL);
        QCOMPARE(list.data(alpha, WorldList::LevelNameRole).toString(), QString("Alpha"));
        // The mode is available as the text of its column; asking for it by role gives an invalid
        // value.
        QVERIFY(!list.data(alpha, WorldList::GameModeRole).isValid());
        // The tooltip shows the folder name, which can differ from the level name in the cell.
        QCOMPARE(list.data(alpha, Qt::ToolTipRole).toString(), QString("A-world"));
        QCOMPARE(list.data(list.index(0, WorldList::InfoColumn)).toString(), QString());
        // There are two rows, so index(2, 0) is invalid and must yield no data rather than reach
        // past the end.
        QVERIFY(!list.data(list.index(2, 0)).isValid());
        QCOMPARE(list.headerData(WorldList::SizeColumn, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Size"));
        // Asked with the vertical orientation on purpose: the header text is given regardless of
        // it.
        QCOMPARE(list.headerData(WorldList::InfoColumn, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QString("Information and warnings about the world."));

        // Sizes arrive from the thread pool.
        const qint64 expected = calculateWorldSize(QFileInfo(saves + "/A-world"));
        // More than the region file alone, since level.dat counts as well.
        QVERIFY(expected > 3000);
        QTRY_COMPARE_WITH_TIMEOUT(list.data(alpha, WorldList::SizeRole).toLongLong(), expected, 20000);
        // On the size column the user role carries the raw byte count, which the sorting below
        // relies on.
        QCOMPARE(list.data(list.index(0, WorldList::SizeColumn), Qt::UserRole).toLongLong(), expected);
        // Binary units with two decimals: 3000 bytes, for example, would read 2.93 KiB.
        QCOMPARE(list.data(list.index(0, WorldList::SizeColumn)).toString(), QLocale().formattedDataSize(expected, 2, QLocale::DataSizeIecFormat));
        // A plain file is measured by its own length, and "not listed" has ten characters. A
        // missing path gives -1, the same value that marks an unknown size.
        QCOMPARE(calculateWorldSize(QFileInfo(saves + "/archive.zip")), qint64(10));
        QCOMPARE(calculateWorldSize(QFileInfo(saves + "/missing")), qint64(-1));

        // Sorting on the size column orders by bytes, not by the text.
        QTRY_VERIFY_WITH_TIMEOUT(list.data(list.index(1, 0), WorldList::SizeRole).toLongLong() > 0, 20000);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&list);
        proxy.setSortRole(Qt::UserRole);
        proxy.sort(WorldList::SizeColumn, Qt::DescendingOrder);
        QCOMPARE(proxy.data(proxy.index(0, 0)).toString(), QString("Alpha"));
    }

    void warnsAboutLinkedWorlds()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("instance/saves");
        QVERIFY(makeWorld(dir.filePath("elsewhere/Original"), levelData("Linked")));
        QVERIFY(QDir().mkpath(saves));
        QVERIFY(QFile::link(dir.filePath("elsewhere/Original"), saves + "/Linked"));
        WorldList list(saves, dir.filePath("instance"));
        list.update();
        QCOMPARE(list.rowCount(), 1);
        const QModelIndex info = list.index(0, WorldList::InfoColumn);
        QCOMPARE(list.data(info).toString(), QString("This world is symbolically linked from elsewhere."));
        // Compared with the canonical path because the temporary directory may itself lie behind a
        // link.
        QVERIFY(list.data(info, Qt::ToolTipRole).toString().endsWith(
            "Canonical Path: " + QFileInfo(dir.filePath("elsewhere/Original")).canonicalFilePath()));
        QCOMPARE(list.data(list.index(0, WorldList::NameColumn), Qt::ToolTipRole).toString(), QString("Linked"));
    }

    void staleSizesAreDropped()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/one", levelData("One")));
        WorldList list(saves, dir.path());
        list.update();
        // The rows are replaced before the first measurement can land.
        QVERIFY(makeWorld(saves + "/0-first", levelData("First")));
        // Makes the two worlds clearly different in size. "First" sorts before "One" and takes
        // over row 0, so a late result for "one" that was stored by row number would show up there
        // as a wrong size.
        QVERIFY(writeFile(saves + "/0-first/big", QByteArray(100000, 'x')));
        list.update();
        // Waiting only ends the measuring. The results are still queued for this thread and reach
        // the rows when events are processed, so the order of these two calls matters.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(names(list), (QStringList{"First", "One"}));
        QCOMPARE(list.data(list.index(0, 0), WorldList::SizeRole).toLongLong(), calculateWorldSize(QFileInfo(saves + "/0-first")));
        QCOMPARE(list.data(list.index(1, 0), WorldList::SizeRole).toLongLong(), calculateWorldSize(QFileInfo(saves + "/one")));
    }

    void sizesOutliveTheModel()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        // Twenty worlds make it likely that measurements are still pending when the list is
        // deleted.
        for (int i = 0; i < 20; ++i)
            QVERIFY(makeWorld(saves + QString("/w%1").arg(i), levelData("W")));
        auto *list = new WorldList(saves, dir.path());
        list->update();
        // The results now have no model to go to. Draining the pool and processing events must
        // simply pass without touching the deleted list; getting to the end is the check.
        delete list;
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    void watchesTheFolder()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        WorldList list(saves, dir.path());
        list.startWatching();
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(makeWorld(saves + "/new", levelData("New")));
        // The change is noticed through the event loop, so the row appears some time later. The
        // folder exists before its level.dat does, which means one early look at it is not enough.
        QTRY_COMPARE_WITH_TIMEOUT(list.rowCount(), 1, 20000);
        list.stopWatching();
    }

    void dragsAndDrops()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/inside", levelData("Inside")));
        QVERIFY(makeWorld(dir.filePath("outside/folder"), levelData("Dropped")));
        WorldList list(saves, dir.path());
        // Starting to watch also reads the folder: the row is there without a call to update().
        list.startWatching();
        QCOMPARE(list.rowCount(), 1);

        // Two columns of the same row and one row that does not exist must give a single URL. The
        // caller owns the returned object, hence the scoped pointer.
        QScopedPointer<QMimeData> dragged(list.mimeData({list.index(0, 0), list.index(0, 1), list.index(5, 0)}));
        QCOMPARE(dragged->urls(), (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(saves + "/inside").absoluteFilePath())}));
        QCOMPARE(list.mimeTypes(), QStringList{"text/uri-list"});
        QVERIFY(list.flags(list.index(0, 0)) & Qt::ItemIsDragEnabled);
        // The invalid index stands for the empty area of a view, where worlds from outside can be
        // dropped.
        QVERIFY(list.flags(QModelIndex()) & Qt::ItemIsDropEnabled);

        // Dropping a world of the folder itself installs nothing.
        QVERIFY(list.dropMimeData(dragged.data(), Qt::CopyAction, -1, -1, {}));
        QCOMPARE(QDir(saves).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        QMimeData fromOutside;
        // The second URL is not a local file. It is passed over, and the drop still counts as a
        // success.
        fromOutside.setUrls({QUrl::fromLocalFile(dir.filePath("outside/folder")), QUrl("https://example.invalid/world.zip")});
        QVERIFY(list.dropMimeData(&fromOutside, Qt::CopyAction, -1, -1, {}));
        QVERIFY(QFileInfo::exists(saves + "/Dropped/level.dat"));
        // Checked with no waiting in between, so the drop itself must refresh the rows and not
        // leave that to the watcher.
        QCOMPARE(names(list), (QStringList{"Dropped", "Inside"}));
        QVERIFY(QFileInfo::exists(dir.filePath("outside/folder/level.dat")));

        QMimeData noUrls;
        noUrls.setText("x");
        QVERIFY(!list.dropMimeData(&noUrls, Qt::CopyAction, -1, -1, {}));
        // An ignored drop is accepted before the data is looked at, so a null pointer is allowed
        // here. The link action is refused even with usable URLs.
        QVERIFY(list.dropMimeData(nullptr, Qt::IgnoreAction, -1, -1, {}));
        QVERIFY(!list.dropMimeData(&fromOutside, Qt::LinkAction, -1, -1, {}));
        list.stopWatching();
    }

    void installsZipWorlds()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("packed.zip");
        KVLZip::ArchiveWriter writer(archive);
        QVERIFY(writer.open());
        QVERIFY(writer.addFile("Packed/level.dat", gzipped(nbtBytes(nbt::tag_compound{{"Data", levelData("Packed")}}))));
        QVERIFY(writer.addFile("Packed/region/r.0.0.mca", QByteArray("region")));
        QVERIFY(writer.close());

        // The list creates its saves folder, so the install has somewhere to go.
        WorldList list(dir.filePath("saves"), dir.path());
        QVERIFY(list.installWorld(QFileInfo(archive)));
        QVERIFY(QFileInfo::exists(dir.filePath("saves/Packed/level.dat")));
        QVERIFY(QFileInfo::exists(dir.filePath("saves/Packed/region/r.0.0.mca")));
    }

    // A world that does not arrive whole is reported, by the install and by the drop.
    void reportsFailedInstalls()
    {
        QTemporaryDir dir;
        const QByteArray level = gzipped(nbtBytes(nbt::tag_compound{{"Data", levelData("Broken")}}));
        const QString damaged = dir.filePath("damaged.zip");
        // level.dat is intact, so the archive is recognised as a world and the install gets under
        // way. The region then holds 5000 bytes where 9000 are declared.
        QVERIFY(ZipFixture::writeHandMade(damaged, {{"Broken!/level.dat", level, true},
                                                    {"Broken!/region/r.0.0.mca", QByteArray(5000, 'r'), true, 9000}}));
        const QString noWorld = dir.filePath("noworld.zip");
        QVERIFY(ZipFixture::writeHandMade(noWorld, {{"stuff/readme.txt", "hello"}}));
        const QString saves = dir.filePath("saves");
        WorldList list(saves, dir.path());
        QVERIFY(!list.installWorld(QFileInfo(damaged)));
        QVERIFY(!list.installWorld(QFileInfo(noWorld)));
        // Covers both failures at once, hidden entries included: neither may leave a folder
        // behind.
        QCOMPARE(QDir(saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(damaged)});
        QVERIFY(!list.dropMimeData(&dropped, Qt::CopyAction, -1, -1, {}));
        QCOMPARE(QDir(saves).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void deletesWorlds()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        // The level names match the folder names, so rows 0 to 3 are a to d.
        for (const char *name : {"a", "b", "c", "d"})
            QVERIFY(makeWorld(saves + "/" + name, levelData(name)));
        QVERIFY(writeFile(saves + "/a/icon.png", "png"));
        WorldList list(saves, dir.path());
        list.update();
        QSignalSpy changed(&list, &WorldList::changed);

        QVERIFY(list.resetIcon(0));
        QVERIFY(!list.resetIcon(0));
        // No such row: a row number out of range gives false, as it does for deleteWorld below.
        QVERIFY(!list.resetIcon(9));
        QVERIFY(list.data(list.index(0, 0), WorldList::IconPathRole).toString().isNull());

        QVERIFY(list.deleteWorld(0));
        // Only the deletion has been announced; neither the successful icon reset nor the refused
        // ones emitted the signal.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!QFileInfo::exists(saves + "/a"));
        QVERIFY(!list.deleteWorld(7));

        // The arguments are the first and last row, both included. With b, c and d left, 0 and 1
        // remove b and c; read as a start and a count they would remove only b.
        QVERIFY(list.deleteWorlds(0, 1));
        QCOMPARE(names(list), QStringList{"d"});
        // The whole range is announced once, and the refused deletion of row 7 not at all: one
        // signal from before plus one.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!QFileInfo::exists(saves + "/b") && !QFileInfo::exists(saves + "/c"));
    }
};

QTEST_GUILESS_MAIN(WorldListTest)
#include "tst_WorldList.moc"
