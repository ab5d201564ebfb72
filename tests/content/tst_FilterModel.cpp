#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "content/FilterModel.h"
#include "content/ScreenshotsFSModel.h"

// The screenshots folder's models over real PNG files: names without the ending, thumbnails
// rendered on the model's pool, renewed when a file changes, and renames that keep ".png".
namespace {

QImage solid(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The box of the pixels a thumbnail paints; the rest of its square stays transparent.
QRect paintedBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

// A folder model set up the way the screenshots page sets it up, under the filter proxy.
struct ScreenshotFolder {
    explicit ScreenshotFolder(const QString &path)
    {
        folder.setFilter(QDir::Files);
        folder.setNameFilters({QStringLiteral("*.png")});
        folder.setNameFilterDisables(false);
        folder.setReadOnly(false);
        proxy.setSourceModel(&folder);
        proxy.sort(0, Qt::DescendingOrder);
        root = proxy.mapFromSource(folder.setRootPath(path));
    }
    // The proxy's row of the file with this name, once the folder model has listed it.
    QModelIndex row(const QString &fileName) const
    {
        for (int i = 0; i < proxy.rowCount(root); ++i) {
            const QModelIndex index = proxy.index(i, 0, root);
            if (index.data(QFileSystemModel::FileNameRole).toString() == fileName)
                return index;
        }
        return {};
    }
    QImage decoration(const QModelIndex &index) const
    {
        const QIcon icon = proxy.data(index, Qt::DecorationRole).value<QIcon>();
        return icon.isNull() ? QImage() : icon.pixmap(ThumbnailRunnable::thumbnailSize).toImage();
    }

    ScreenshotsFSModel folder;
    FilterModel proxy;
    // Persistent: the proxy's own indexes do not outlive a new order of the folder model.
    QPersistentModelIndex root;
};

}  // namespace

class FilterModelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString writePng(const QString &name, const QImage &image)
    {
        const QString path = m_dir->filePath(name);
        if (!image.save(path, "PNG"))
            return {};
        return path;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Under the build folder, not the system's temporary folder, which changes all the
        // time while other tests run.
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral(TH_BIN_DIR "/../screenshot-models-XXXXXX"));
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    void thumbnailGeometry_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QRect>("painted");
        QTest::newRow("wide screenshot") << QSize(1920, 1080) << QRect(0, 56, 256, 144);
        QTest::newRow("tall screenshot") << QSize(1080, 1920) << QRect(56, 0, 144, 256);
        QTest::newRow("small wide image is scaled up") << QSize(100, 50) << QRect(0, 64, 256, 128);
        QTest::newRow("square fills the square") << QSize(300, 300) << QRect(0, 0, 256, 256);
        QTest::newRow("four by three") << QSize(1000, 750) << QRect(0, 32, 256, 192);
        QTest::newRow("odd margin truncates") << QSize(256, 255) << QRect(0, 0, 256, 255);
    }
    void thumbnailGeometry()
    {
        QFETCH(QSize, source);
        QFETCH(QRect, painted);
        const QImage square = ThumbnailRunnable::squareThumbnail(solid(source.width(), source.height()));
        QCOMPARE(square.size(), QSize(256, 256));
        QCOMPARE(square.format(), QImage::Format_ARGB32);
        QCOMPARE(paintedBox(square), painted);
    }

    void cacheKeepsStaleMarksOnlyForPresentKeys()
    {
        ThumbnailCache cache;
        QVERIFY(cache.needsRefresh("a"));
        cache.markStale("a");
        QIcon out(QPixmap(4, 4));
        QVERIFY(!cache.tryGet("a", out));
        QVERIFY2(!out.isNull(), "a miss changed the out argument");
        QVERIFY(cache.valueOf("a").isNull());

        QPixmap red(8, 8);
        red.fill(Qt::red);
        cache.put("a", QIcon(red));
        QVERIFY(!cache.needsRefresh("a"));
        cache.markStale("a");
        QVERIFY(cache.needsRefresh("a"));
        QVERIFY2(cache.tryGet("a", out), "a stale value is still given");
        cache.put("a", QIcon(red));
        QVERIFY2(!cache.needsRefresh("a"), "storing did not clear the stale mark");
    }

    // Newest first, equal times by name (the last name first, as the order is turned round).
    void newestFirst_data()
    {
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("by time") << QList<int>{300, 100, 200} << QStringList{"b.png", "c.png", "a.png"};
        QTest::newRow("equal times by name") << QList<int>{100, 100, 100} << QStringList{"c.png", "b.png", "a.png"};
        QTest::newRow("names against times") << QList<int>{100, 200, 300} << QStringList{"a.png", "b.png", "c.png"};
    }
    void newestFirst()
    {
        QFETCH(QList<int>, ages);
        QFETCH(QStringList, order);
        // Whole seconds: what every file system keeps.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        const QStringList names{"a.png", "b.png", "c.png"};
        for (int i = 0; i < names.size(); ++i) {
            QFile file(writePng(names.at(i), solid(20, 10)));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(now.addSecs(-ages.at(i)), QFileDevice::FileModificationTime));
        }
        ScreenshotFolder folder(m_dir->path());
        const auto shown = [&folder] {
            QStringList shown;
            for (int row = 0; row < folder.proxy.rowCount(folder.root); ++row)
                shown << folder.proxy.index(row, 0, folder.root).data(QFileSystemModel::FileNameRole).toString();
            return shown;
        };
        QTRY_COMPARE(shown(), order);
    }

    // Only the lower-case ending goes; the file keeps its name on disk.
    void shownNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "2026-12-16_20.01.02.png" << "2026-12-16_20.01.02";
        QTest::newRow("capitals keep their ending") << "SHOT.PNG" << "SHOT.PNG";
        QTest::newRow("mixed case keeps its ending") << "shot.Png" << "shot.Png";
        QTest::newRow("only the last ending") << "twice.png.png" << "twice.png";
        QTest::newRow("ending in the middle stays") << "a.png b.png" << "a.png b";
    }
    void shownNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, shown);
        QVERIFY(!writePng(fileName, solid(20, 10)).isEmpty());
        ScreenshotFolder folder(m_dir->path());
        // The name filter is matched without case, so capital endings are listed too.
        QTRY_VERIFY(folder.row(fileName).isValid());
        const QModelIndex index = folder.row(fileName);
        QCOMPARE(index.data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(index.data(Qt::EditRole).toString(), shown);
        QCOMPARE(index.data(QFileSystemModel::FileNameRole).toString(), fileName);
    }

    // The placeholder first, then the square thumbnail once its job has stored it and its row
    // reported the new decoration; a capital
    // ending is thumbnailed too, since the job's suffix test ignores case.
    void thumbnailReplacesPlaceholder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("lower-case ending") << "a.png";
        QTest::newRow("capital ending") << "B.PNG";
    }
    void thumbnailReplacesPlaceholder()
    {
        QFETCH(QString, fileName);
        QVERIFY(!writePng(fileName, solid(1920, 1080, Qt::blue)).isEmpty());
        // No model tester here: it walks every folder the file-system model meets from the
        // root down, the temporary folder among them, and the tests running beside this one
        // change that folder under it, which fails the file-system model's own bookkeeping of
        // removed rows and then crashes the tester. The proxy's own signal is checked below.
        ScreenshotFolder folder(m_dir->path());
        QTRY_VERIFY(folder.row(fileName).isValid());
        QSignalSpy changes(&folder.proxy, &QAbstractItemModel::dataChanged);
        const QPersistentModelIndex index = folder.row(fileName);
        QVERIFY2(folder.decoration(index).isNull(), "no placeholder before the job ended");
        // Repaints while the job runs wait for it: its report is queued, so it is still running.
        (void)folder.decoration(index);
        (void)folder.decoration(index);
        QCOMPARE(folder.proxy.startedJobs(), 1);
        QVERIFY(changes.wait(10000));
        QCOMPARE(changes.first().at(0).toModelIndex(), QModelIndex(index));
        QCOMPARE(changes.first().at(1).toModelIndex(), QModelIndex(index));
        QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int>{Qt::DecorationRole});
        const QImage thumbnail = folder.decoration(folder.row(fileName));
        QCOMPARE(thumbnail.size(), QSize(256, 256));
        QCOMPARE(paintedBox(thumbnail), QRect(0, 56, 256, 144));
        QCOMPARE(QColor(thumbnail.pixel(128, 128)), QColor(Qt::blue));
        const int jobs = folder.proxy.startedJobs();
        (void)folder.decoration(folder.row(fileName));
        QCOMPARE(folder.proxy.startedJobs(), jobs);
    }

    // An unreadable PNG keeps the placeholder without further jobs until the file changes;
    // the changed file's old picture stays until the new one is stored.
    void brokenFileIsRetriedAfterItChanged()
    {
        const QString path = m_dir->filePath("broken.png");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x89PNG\r\n\x1a\n truncated");
        }
        ScreenshotFolder folder(m_dir->path());
        QTRY_VERIFY(folder.row("broken.png").isValid());
        (void)folder.decoration(folder.row("broken.png"));
        QCOMPARE(folder.proxy.startedJobs(), 1);
        // The failure arrives queued; until then a repaint may start one more job.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            const int before = folder.proxy.startedJobs();
            (void)folder.decoration(folder.row("broken.png"));
            return folder.proxy.startedJobs() == before;
        }(), 10000);
        QVERIFY(folder.decoration(folder.row("broken.png")).isNull());

        QVERIFY(!writePng("broken.png", solid(50, 100, Qt::green)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!folder.decoration(folder.row("broken.png")).isNull(), 10000);
        QCOMPARE(paintedBox(folder.decoration(folder.row("broken.png"))), QRect(64, 0, 128, 256));

        // A change keeps the old picture until its replacement is stored.
        QVERIFY(!writePng("broken.png", solid(50, 100, Qt::yellow)).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(QColor(folder.decoration(folder.row("broken.png")).pixel(128, 128)), QColor(Qt::yellow), 10000);
    }

    void deletedFileStartsNoJob()
    {
        const QString path = writePng("gone.png", solid(40, 40));
        ScreenshotFolder folder(m_dir->path());
        QTRY_VERIFY(folder.row("gone.png").isValid());
        (void)folder.decoration(folder.row("gone.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!folder.decoration(folder.row("gone.png")).isNull(), 10000);
        const int jobs = folder.proxy.startedJobs();
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY(!folder.row("gone.png").isValid());
        QCOMPARE(folder.proxy.startedJobs(), jobs);
    }

    // The typed name has no ending: the file keeps ".png" and the list shows the new name.
    void renameKeepsTheEnding()
    {
        QVERIFY(!writePng("old.png", solid(30, 20)).isEmpty());
        ScreenshotFolder folder(m_dir->path());
        QTRY_VERIFY(folder.row("old.png").isValid());
        QVERIFY(!folder.proxy.setData(folder.row("old.png"), "ignored", Qt::DisplayRole));
        QVERIFY(folder.proxy.setData(folder.row("old.png"), "new name", Qt::EditRole));
        QVERIFY(QFile::exists(m_dir->filePath("new name.png")));
        QVERIFY(!QFile::exists(m_dir->filePath("old.png")));
        QTRY_VERIFY(folder.row("new name.png").isValid());
        QCOMPARE(folder.row("new name.png").data().toString(), QStringLiteral("new name"));
    }

    void dropsFromTheFolderItselfAreRefused_data()
    {
        QTest::addColumn<QString>("relative");  // to the screenshots folder
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a file of the folder") << "a.png" << false;
        QTest::newRow("a sibling folder sharing the prefix") << "../%1-x/a.png" << true;
        QTest::newRow("a file elsewhere") << "../elsewhere.png" << true;
    }
    void dropsFromTheFolderItselfAreRefused()
    {
        QFETCH(QString, relative);
        QFETCH(bool, accepted);
        QDir().mkpath(m_dir->filePath("shots"));
        ScreenshotFolder folder(m_dir->filePath("shots"));
        QMimeData data;
        const QString path = QDir(m_dir->filePath("shots")).absoluteFilePath(QString(relative).replace("%1", "shots"));
        data.setUrls({QUrl::fromLocalFile(QDir::cleanPath(path))});
        QCOMPARE(folder.folder.canDropMimeData(&data, Qt::CopyAction, -1, -1, folder.folder.index(folder.folder.rootPath())),
                 accepted);
    }

    // Every row asked for ends, reported through its decoration, as its picture or as the
    // placeholder: many files at once, some rewritten while their pictures are made, one that
    // is no picture, and a folder whose name ends like one. A row that never reports leaves a
    // view that waits for it waiting for ever.
    void everyRowAskedForEnds()
    {
        constexpr int pictures = 300;
        for (int i = 0; i < pictures; ++i)
            QVERIFY(!writePng(QStringLiteral("s%1.png").arg(i, 3, 10, QLatin1Char('0')), solid(640, 360, Qt::darkCyan)).isEmpty());
        {
            QFile broken(m_dir->filePath("broken.png"));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture at all");
        }
        ScreenshotFolder folder(m_dir->path());
        QTRY_COMPARE_WITH_TIMEOUT(folder.proxy.rowCount(folder.root), pictures + 1, 20000);
        QSet<QString> ended;
        connect(&folder.proxy, &QAbstractItemModel::dataChanged, this, [&ended](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
            if (!roles.contains(Qt::DecorationRole))
                return;
            for (int row = first.row(); row <= last.row(); ++row)
                ended.insert(first.siblingAtRow(row).data(QFileSystemModel::FileNameRole).toString());
        });
        QStringList asked;
        for (int row = 0; row < folder.proxy.rowCount(folder.root); ++row) {
            const QModelIndex index = folder.proxy.index(row, 0, folder.root);
            asked << index.data(QFileSystemModel::FileNameRole).toString();
            (void)index.data(Qt::DecorationRole);
            // Asked again, as a view that repaints asks, while the first job may still run.
            if (row % 3 == 0)
                (void)index.data(Qt::DecorationRole);
        }
        for (int i = 0; i < pictures; i += 25)
            QVERIFY(!writePng(QStringLiteral("s%1.png").arg(i, 3, 10, QLatin1Char('0')), solid(360, 640, Qt::magenta)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() == asked.size(), 60000);
        QVERIFY(folder.decoration(folder.row("broken.png")).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(paintedBox(folder.decoration(folder.row("s025.png"))), QRect(56, 0, 144, 256), 20000);
    }

    // Queued jobs are dropped; the model goes away without waiting for all of them.
    void destroyingWithQueuedJobs()
    {
        for (int i = 0; i < 12; ++i)
            QVERIFY(!writePng(QStringLiteral("s%1.png").arg(i), solid(1920, 1080)).isEmpty());
        auto folder = std::make_unique<ScreenshotFolder>(m_dir->path());
        QTRY_COMPARE(folder->proxy.rowCount(folder->root), 12);
        for (int i = 0; i < 12; ++i)
            (void)folder->decoration(folder->proxy.index(i, 0, folder->root));
        QCOMPARE(folder->proxy.startedJobs(), 12);
        folder.reset();
    }
};

QTEST_MAIN(FilterModelTest)
#include "tst_FilterModel.moc"
