/*
 * Checks how icon files are looked up, installed, deleted, watched and saved by giving each
 * picture one flat colour and reading a pixel back, so the colour tells which file an icon came
 * from. Everything lives in one temporary directory shared by all test functions and rows; init()
 * resets the parts they depend on before each of them. The tests then build their own IconList
 * over those folders, change files through it or behind its back, and compare its answers with
 * what is on disk.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ui/icons/IconList.h"
#include "ui/icons/IconUtils.h"

// The instance icon library over a built-in folder and a watched icons folder, with pictures
// written by the test.
namespace {

bool writeImage(const QString &path, const QColor &colour)
{
    // QImage::save() does not create missing folders, so the parent is made first; this is also
    // how the built-in folder and other-icons come to exist.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

QColor centreOf(const QIcon &icon)
{
    // The pictures are 16 by 16 and of one colour, so any inner pixel would do. A null icon gives
    // an invalid colour, which equals none of the expected ones.
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

}  // namespace

class IconListTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_builtin;
    QString m_icons;

private slots:
    // Qt Test runs this before every test function and every data row, on the same object, so
    // files left in m_dir by one row are still there for the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_builtin = m_dir.filePath(QStringLiteral("builtin"));
        m_icons = m_dir.filePath(QStringLiteral("icons"));
        QDir(m_icons).removeRecursively();
        // Where a refused copy would land: a row that fails must not fail the ones after it.
        QFile::remove(m_dir.filePath(QStringLiteral("outside.png")));
        QVERIFY(writeImage(m_builtin + QStringLiteral("/grass.png"), Qt::green));
    }

    void findBestIcon_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("base name") << QStringList{"pack.png"} << "pack" << "pack.png";
        QTest::newRow("whole name") << QStringList{"icon.png"} << "icon.png" << "icon.png";
        QTest::newRow("not an icon suffix") << QStringList{"pack.txt"} << "pack" << "";
        QTest::newRow("other name") << QStringList{"other.png"} << "pack" << "";
        QTest::newRow("upper-case suffix") << QStringList{"pack.PNG"} << "pack" << "pack.PNG";
    }
    void findBestIcon()
    {
        // The files are created empty: the lookup is expected to go by name alone, without reading
        // a picture.
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, found);
        QTemporaryDir folder;
        for (const QString &file : files) {
            QFile out(folder.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        const QString result = IconUtils::findBestIconIn(folder.path(), name);
        // An empty "found" means no match. It needs its own branch because filePath("") would give
        // the folder's path instead of an empty string.
        QCOMPARE(result, found.isEmpty() ? QString() : folder.filePath(found));
    }

    // A file of the same key shows in place of the built-in picture; deleting it brings the
    // built-in one back.
    void folderIconReplacesBuiltin()
    {
        // init() has removed the icons folder, so its existence on the next line shows that the
        // constructor creates it.
        IconList icons({m_builtin}, m_icons);
        QVERIFY(QDir(m_icons).exists());
        QCOMPARE(centreOf(icons.icon(QStringLiteral("grass"))), QColor(Qt::green));
        // The key has an icon but no file in the icons folder: iconFileExists() does not count the
        // built-in picture.
        QVERIFY(!icons.iconFileExists(QStringLiteral("grass")));

        const QString picked = m_dir.filePath(QStringLiteral("picked.png"));
        QVERIFY(writeImage(picked, Qt::red));
        QVERIFY(icons.installIcon(picked, QStringLiteral("grass.png")));
        // Asked without returning to the event loop, so installIcon() itself must have brought the
        // list up to date, not a later notice from the watcher.
        QVERIFY(icons.iconFileExists(QStringLiteral("grass")));
        QCOMPARE(centreOf(icons.icon(QStringLiteral("grass"))), QColor(Qt::red));

        QVERIFY(icons.deleteIcon(QStringLiteral("grass")));
        QVERIFY(!QFile::exists(m_icons + QStringLiteral("/grass.png")));
        QCOMPARE(centreOf(icons.icon(QStringLiteral("grass"))), QColor(Qt::green));
        QVERIFY(icons.icon(QStringLiteral("missing")).isNull());
    }

    void installRefusesWhatIsNoIconOrLeavesTheFolder_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("text file") << "notes.txt" << "notes.txt";
        // From the icons folder this resolves to outside.png directly in m_dir, the path the test
        // checks for afterwards.
        QTest::newRow("target climbs out") << "picked.png" << "../outside.png";
        // Absolute, inside the test's folder, where a refused copy would land.
        QTest::newRow("absolute target") << "picked.png" << "%DIR%/outside.png";
        QTest::newRow("target in a sub-folder") << "picked.png" << "sub/inside.png";
        QTest::newRow("hidden target") << "picked.png" << ".png";
        QTest::newRow("missing source") << "absent.png" << "absent.png";
    }
    void installRefusesWhatIsNoIconOrLeavesTheFolder()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        target.replace(QStringLiteral("%DIR%"), m_dir.path());
        // Written for every row, so that the rows with a bad target have a valid source and can be
        // refused only because of the target.
        QVERIFY(writeImage(m_dir.filePath(QStringLiteral("picked.png")), Qt::red));
        QFile notes(m_dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        IconList icons({m_builtin}, m_icons);
        QVERIFY(!icons.installIcon(m_dir.filePath(source), target));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("outside.png"))));
        // Hidden is needed to see a stray ".png", and AllEntries also lists folders, so a "sub"
        // folder left behind by a refused install fails the row too.
        QCOMPARE(QDir(m_icons).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Icons dropped into the folder by hand, or into a folder chosen later, appear by themselves.
    void watchedFolder()
    {
        IconList icons({m_builtin}, m_icons);
        QSignalSpy changed(&icons, &IconList::iconsChanged);
        // Written only after the list exists, so the file can be noticed only through watching,
        // not by the first scan.
        QVERIFY(writeImage(m_icons + QStringLiteral("/dropped.png"), Qt::blue));
        QTRY_VERIFY_WITH_TIMEOUT(icons.iconFileExists(QStringLiteral("dropped")), 10000);
        QVERIFY(icons.keys().contains(QStringLiteral("dropped")));

        const QString other = m_dir.filePath(QStringLiteral("other-icons"));
        QVERIFY(writeImage(other + QStringLiteral("/moved.png"), Qt::blue));
        icons.directoryChanged(other);
        // No waiting here: directoryChanged() has to read the new folder before it returns, and
        // drop the keys of the old one.
        QVERIFY(icons.iconFileExists(QStringLiteral("moved")));
        QVERIFY(!icons.iconFileExists(QStringLiteral("dropped")));

        const QString saved = m_dir.filePath(QStringLiteral("icon.png"));
        QVERIFY(icons.saveIcon(QStringLiteral("moved"), saved, "PNG"));
        // The source picture is 16 by 16, so saving scales it up to 128 by 128.
        QCOMPARE(QImage(saved).size(), QSize(128, 128));
        QVERIFY(!icons.saveIcon(QStringLiteral("missing"), saved + QStringLiteral(".2"), "PNG"));
    }
};

// Icons and pixmaps need a GUI application object, which this macro creates before running the
// tests.
QTEST_MAIN(IconListTest)
#include "tst_IconList.moc"
