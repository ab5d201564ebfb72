/*
 * Tests the icon list model against real files in a temporary folder, from the first scan through
 * installs, drops, deletions and outside changes. Most tests follow one path: write pictures,
 * build the list, change the disk, then wait until the folder watcher has brought the rows up to
 * date. Pictures are plain colours, so the colour of the centre pixel tells which source an icon
 * was drawn from. Where the model's own call does the work, the disk is checked at once, while
 * rows are polled because the watcher reports through the event loop.
 */
#include <QLabel>
#include <QHBoxLayout>
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <optional>

#include "support/TrashInTempDir.h"
#include "support/ui/IconThemeInTempDir.h"
#include "support/ui/UiShots.h"
#include "ui/icons/IconList.h"

// The instance icon library over a built-in folder, a theme that draws it and a watched icons
// folder, with pictures written by the test. Built-in pictures are blue, so a file's can be told
// from them.
namespace {

// Creates the missing parent folders first, since QImage::save() does not. The format is given
// apart from the path, so PNG data can be put under any suffix, such as odd.bin. False means the
// picture could not be written.
bool writeImage(const QString &path, const QColor &colour, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, format);
}

// Samples the middle of a 16 by 16 rendering. A null icon yields a null image, whose pixel is an
// invalid colour, so a comparison fails instead of crashing.
QColor centreOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// Reads the keys in row order, so comparing the result checks the sorting as well as the content.
QStringList keysOf(const IconList &icons)
{
    QStringList keys;
    for (int row = 0; row < icons.rowCount(); ++row)
        keys << icons.data(icons.index(row), Qt::UserRole).toString();
    return keys;
}

// Kept in the order in which the model sorts its rows, because builtinResources() compares the
// whole list. A built-in picture that is added, removed or renamed needs the same change here, at
// its sorted place.
const QStringList builtinKeys = {
    "bee", "bee_legacy", "brick", "brick_legacy", "chicken", "chicken_legacy", "creeper", "creeper_legacy", "diamond", "diamond_legacy",
    "dirt", "dirt_legacy", "enderman", "enderman_legacy", "enderpearl", "enderpearl_legacy", "fabricmc", "flame", "flame_legacy", "forge",
    "fox", "fox_legacy", "ftb_glow", "ftb_logo", "ftb_logo_legacy", "gear", "gear_legacy", "gold", "gold_legacy", "grass", "grass_legacy",
    "herobrine", "herobrine_legacy", "iron", "iron_legacy", "liteloader", "magitech", "magitech_legacy", "meat", "meat_legacy", "modrinth",
    "neoforged", "netherstar", "netherstar_legacy", "planks", "planks_legacy", "quarnlauncher", "quiltmc", "skeleton", "skeleton_legacy",
    "squarecreeper", "squarecreeper_legacy", "steve", "steve_legacy", "stone", "stone_legacy", "tnt", "tnt_legacy"};

}  // namespace

// Every test function and every data row gets its own folder tree from init(). The built-in folder
// is filled there, while for the icons folder only the path is set, so a test that writes nothing
// first starts the list over a folder that does not exist yet.
class IconListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Held by pointer so that init() can renew it for each run and builtinResources() can drop it
    // early.
    std::unique_ptr<IconThemeInTempDir> m_theme;
    QString m_builtin;
    QString m_icons;

    // Builds the list over whatever is on disk at that moment, so files meant to be present at
    // start-up must be written before the call. The attached tester checks the model's signals and
    // indexes on every change and reports a breach as a test failure; as a child of the list it is
    // deleted with it.
    std::unique_ptr<IconList> makeList()
    {
        auto icons = std::make_unique<IconList>(QStringList{m_builtin}, m_icons);
        new QAbstractItemModelTester(icons.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, icons.get());
        return icons;
    }

    // Only joins the path: the name may contain sub-folders, and the file need not exist.
    QString iconFile(const QString &name) const { return m_icons + u'/' + name; }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_theme = std::make_unique<IconThemeInTempDir>(QStringLiteral("test"), QStringList{QStringLiteral("16x16/apps")});
        m_builtin = m_dir->filePath(QStringLiteral("builtin"));
        m_icons = m_dir->filePath(QStringLiteral("icons"));
        // The built-in folder names the pictures; the theme draws them.
        for (const char *name : {"grass", "stone"}) {
            // The file is black and the theme's picture of the same name is blue, so a blue centre
            // proves that the theme drew the icon and not the built-in file.
            QVERIFY(writeImage(m_builtin + u'/' + QLatin1String(name) + QStringLiteral(".png"), Qt::black));
            QVERIFY(m_theme->addIcon(QStringLiteral("16x16/apps"), QString::fromLatin1(name), Qt::blue));
        }
    }
    void cleanup()
    {
        // The theme may already be gone after builtinResources(); resetting an empty pointer does
        // nothing.
        m_theme.reset();
        m_dir.reset();
    }

    // Every built-in key of the program's own resources is listed and drawn.
    // With an icon theme chosen the pictures are the theme's; before the first choice the
    // built-in files themselves are drawn.
    void builtinResources_data()
    {
        QTest::addColumn<bool>("themeChosen");
        QTest::newRow("theme chosen") << true;
        QTest::newRow("no theme yet") << false;
    }
    void builtinResources()
    {
        QFETCH(bool, themeChosen);
        const QString base = QStringLiteral(":/icons/ostrevo/");
        const QStringList sizes = {QStringLiteral("32x32/instances"), QStringLiteral("50x50/instances"), QStringLiteral("128x128/instances")};
        // This index lays the instance folders over the resources.
        std::optional<IconThemeInTempDir> ostrevo;
        // Without a chosen theme even the one from init() is dropped. With one, the optional keeps
        // the theme alive until the end of the test, which covers all the drawing below.
        if (!themeChosen)
            m_theme.reset();
        else
            ostrevo.emplace(QStringLiteral("ostrevo"), sizes, QStringList{QStringLiteral(":/icons")});
        // Gives paths such as ":/icons/ostrevo/32x32/instances/", one for each size, and the
        // folder of scalable drawings last.
        QStringList folders;
        for (const QString &size : sizes)
            folders << base + size + u'/';
        folders << base + QStringLiteral("scalable/instances/");
        IconList icons(folders, m_icons);
        QAbstractItemModelTester tester(&icons, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Four folders are scanned, yet a key may have only one row, whichever of them hold its
        // picture.
        QCOMPARE(keysOf(icons), builtinKeys);
        for (const QString &key : builtinKeys) {
            const KVLIcon *entry = icons.icon(key);
            QVERIFY(entry);
            QVERIFY(entry->isBuiltIn());
            QCOMPARE(icons.data(icons.index(icons.getIconIndex(key)), Qt::DisplayRole).toString(), key);
            // These are the sizes of the three fixed-size folders. QIcon::pixmap() may return less
            // than was asked for, so the width check catches a picture that is missing at its
            // size.
            for (int size : {32, 50, 128}) {
                const QPixmap picture = icons.getIcon(key).pixmap(size, size);
                QVERIFY2(!picture.isNull() && picture.width() == size, qPrintable(key));
                // Drawn, not blank: most of the tile is covered.
                const QImage image = picture.toImage();
                // Counts the pixels that are not fully transparent; more than a quarter of them
                // must be. At size 32 that means more than 256 of 1024.
                int covered = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        covered += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
                QVERIFY2(covered > size * size / 4, qPrintable(key));
            }
        }
    }

    void roles()
    {
        auto icons = makeList();
        const QModelIndex grass = icons->index(icons->getIconIndex(QStringLiteral("grass")));
        QCOMPARE(icons->data(grass, Qt::DisplayRole).toString(), QStringLiteral("grass"));
        QCOMPARE(icons->data(grass, Qt::UserRole).toString(), QStringLiteral("grass"));
        QCOMPARE(centreOf(icons->data(grass, Qt::DecorationRole).value<QIcon>()), QColor(Qt::blue));
        QVERIFY(!icons->data(grass, Qt::ToolTipRole).isValid());
        // The list has two rows here, so row 99 gives an invalid index, which must be answered
        // with an empty variant.
        QVERIFY(!icons->data(icons->index(99), Qt::DisplayRole).isValid());
        // An item accepts drops too, so files can be let go over an icon and not just over free
        // space.
        QVERIFY(icons->flags(grass) & Qt::ItemIsDropEnabled);
        QCOMPARE(icons->mimeTypes(), QStringList{QStringLiteral("text/uri-list")});
        QCOMPARE(icons->supportedDropActions(), Qt::CopyAction);
    }

    void lookups()
    {
        // With a real file under the key "default", the two kinds of lookup give different
        // answers. Row and picture lead to grass, blue and not red, while iconDirectory() finds
        // the file itself and answers with its sub-folder.
        QVERIFY(writeImage(iconFile(QStringLiteral("sub/default.png")), Qt::red));
        auto icons = makeList();
        // Old instances say "default" for the grass picture; only the row lookup maps the name.
        QCOMPARE(icons->getIconIndex(QStringLiteral("default")), icons->getIconIndex(QStringLiteral("grass")));
        QVERIFY(icons->getIconIndex(QStringLiteral("grass")) >= 0);
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("default"))), QColor(Qt::blue));
        QCOMPARE(icons->iconDirectory(QStringLiteral("default")), QDir(m_icons).absoluteFilePath(QStringLiteral("sub")));
        // A key that has no file of its own gets the icons folder as its directory.
        QCOMPARE(icons->iconDirectory(QStringLiteral("grass")), QDir(m_icons).absolutePath());
        QCOMPARE(icons->getIconIndex(QStringLiteral("nothing")), -1);
        QVERIFY(!icons->icon(QStringLiteral("nothing")));
        // For an unknown key the row is -1 and the entry is null, yet getIcon() still hands out
        // the grass picture.
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("nothing"))), QColor(Qt::blue));
        QCOMPARE(icons->getDirectory(), QDir(m_icons).absolutePath());
        // Stone exists as a built-in picture only, and that does not count as an icon file.
        QVERIFY(!icons->iconFileExists(QStringLiteral("stone")));
    }

    void withoutGrass()
    {
        // Must go before the list is built. The theme still holds a grass picture, so the null
        // icon below shows that the fallback relies on the list's own grass entry and not on the
        // theme.
        QFile::remove(m_builtin + QStringLiteral("/grass.png"));
        auto icons = makeList();
        QVERIFY(icons->getIcon(QStringLiteral("nothing")).isNull());
    }

    // A file named like a built-in picture covers it in the same row; deleting the file uncovers it.
    void fileCoversBuiltin()
    {
        auto icons = makeList();
        const int rows = icons->rowCount();
        // Attached before the file is written, otherwise the signal could be missed.
        QSignalSpy updated(icons.get(), &IconList::iconUpdated);
        QVERIFY(writeImage(iconFile(QStringLiteral("grass.png")), Qt::red));
        QTRY_VERIFY_WITH_TIMEOUT(icons->iconFileExists(QStringLiteral("grass")), 10000);
        QCOMPARE(icons->rowCount(), rows);
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("grass"))), QColor(Qt::red));
        QCOMPARE(icons->data(icons->index(icons->getIconIndex(QStringLiteral("grass"))), Qt::DisplayRole).toString(), QStringLiteral("grass"));
        // Each spy entry is the argument list of one emission. Searching for the key allows for
        // other keys being announced in the same scan.
        QVERIFY(updated.contains(QVariantList{QStringLiteral("grass")}));

        QVERIFY(icons->deleteIcon(QStringLiteral("grass")));
        // The call deletes the file, and the test allows for the entry to follow later. The row
        // itself stays, since the built-in picture still needs it.
        QTRY_VERIFY_WITH_TIMEOUT(!icons->iconFileExists(QStringLiteral("grass")), 10000);
        QCOMPARE(icons->rowCount(), rows);
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("grass"))), QColor(Qt::blue));
        // Nothing left to delete.
        QVERIFY(!icons->deleteIcon(QStringLiteral("grass")));
        QVERIFY(!icons->trashIcon(QStringLiteral("grass")));
        QVERIFY(!icons->deleteIcon(QStringLiteral("nothing")));
    }

    // The key is the file name without its last suffix, so archive.tar.png gives "archive.tar",
    // and folders show up only in the display name, joined by " » ". The content has to be a
    // picture: text named fake.png gets no row, while PNG data named odd.bin does.
    void fileIcons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");  // empty: no row
        QTest::addColumn<QString>("name");
        QTest::newRow("top folder") << "foo.png" << "foo" << "foo";
        QTest::newRow("sub-folder") << "sub/bar.png" << "bar" << "sub » bar";
        QTest::newRow("two folders down") << "a/b/pic.png" << "pic" << "a » b » pic";
        QTest::newRow("dots in the name") << "archive.tar.png" << "archive.tar" << "archive.tar";
        QTest::newRow("jpeg") << "photo.jpg" << "photo" << "photo";
        QTest::newRow("gif") << "anim.gif" << "anim" << "anim";
        QTest::newRow("not an image") << "notes.txt" << "" << "";
        QTest::newRow("text under a picture suffix") << "fake.png" << "" << "";
        QTest::newRow("text under a jpeg suffix") << "fake.jpg" << "" << "";
        QTest::newRow("image data, unknown suffix") << "odd.bin" << "odd" << "odd";
    }
    // Files present at start-up become rows, and a deleted file takes its row along.
    void fileIcons()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, name);
        // Qt writes no GIF; the reader finds the PNG data behind the suffix.
        const char *format = file.endsWith(QLatin1String(".jpg")) ? "JPG" : "PNG";
        if (key.isEmpty()) {
            // The file object goes out of scope at the end of this branch, which flushes and
            // closes it before the list scans the folder.
            QFile text(iconFile(file));
            QDir().mkpath(m_icons);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
        } else {
            QVERIFY(writeImage(iconFile(file), Qt::red, format));
        }
        auto icons = makeList();
        if (key.isEmpty()) {
            // Only the two built-in rows may remain, so the rejected file has left no row under
            // any key.
            QCOMPARE(keysOf(*icons), (QStringList{QStringLiteral("grass"), QStringLiteral("stone")}));
            return;
        }
        const int row = icons->getIconIndex(key);
        QVERIFY(row >= 0);
        QCOMPARE(icons->data(icons->index(row), Qt::DisplayRole).toString(), name);
        QVERIFY(icons->iconFileExists(key));
        QCOMPARE(icons->iconDirectory(key), QFileInfo(iconFile(file)).absolutePath());
        // JPEG is lossy, so pure red may come back slightly changed; a red value from 248 upwards
        // is accepted.
        QVERIFY(qAbs(centreOf(icons->getIcon(key)).red() - 255) < 8);

        // Removed behind the model's back, so only the watcher can tell the list about it.
        QVERIFY(QFile::remove(iconFile(file)));
        QTRY_COMPARE_WITH_TIMEOUT(icons->getIconIndex(key), -1, 10000);
    }

    // Instance icons and icon themes may be drawings: an SVG file is a row like any picture, an
    // SVG picture of the theme is drawn sharp at every size.
    void svgPictures()
    {
        const QByteArray drawing = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                   "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>";
        QDir().mkpath(m_icons);
        QFile file(iconFile(QStringLiteral("vector.svg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(drawing);
        // Closing writes the buffered bytes out; the list built below would otherwise find an
        // incomplete file.
        file.close();
        QFile themed(m_theme->path() + QStringLiteral("/test/16x16/apps/drawn.svg"));
        QVERIFY(themed.open(QIODevice::WriteOnly));
        // The copy is recoloured to pure green, which is exactly Qt::green, so the two drawings
        // cannot be mistaken for each other.
        themed.write(QByteArray(drawing).replace("#ff0000", "#00ff00"));
        themed.close();

        auto icons = makeList();
        QVERIFY(icons->getIconIndex(QStringLiteral("vector")) >= 0);
        const QIcon instanceIcon = icons->getIcon(QStringLiteral("vector"));
        const QIcon themeIcon = QIcon::fromTheme(QStringLiteral("drawn"));
        // The drawing is 16 units wide, so size 64 asks for more than its nominal size. The middle
        // pixel is tested at each size: (8, 8) and then (32, 32).
        for (const int size : {16, 64}) {
            QCOMPARE(instanceIcon.pixmap(size, size).toImage().pixelColor(size / 2, size / 2), QColor(Qt::red));
            QCOMPARE(themeIcon.pixmap(size, size).toImage().pixelColor(size / 2, size / 2), QColor(Qt::green));
        }
        // Puts both icons side by side for the saved picture. The labels are children of the
        // widget and are deleted with it.
        QWidget shown;
        auto *layout = new QHBoxLayout(&shown);
        for (const QIcon &icon : {instanceIcon, themeIcon}) {
            auto *label = new QLabel(&shown);
            label->setPixmap(icon.pixmap(48, 48));
            layout->addWidget(label);
        }
        QVERIFY(UiShots::save(&shown, QStringLiteral("icons"), QStringLiteral("svg-instance-and-theme-icons")));
    }

    // Of two files with one key, the later in the walk shows, and stays shown after rescans.
    void twoFilesOneKey()
    {
        // Both files have the key "foo". Red marks the one in the top folder and green the one in
        // the sub-folder, which the walk reaches later.
        QVERIFY(writeImage(iconFile(QStringLiteral("foo.png")), Qt::red));
        QVERIFY(writeImage(iconFile(QStringLiteral("sub/foo.gif")), Qt::green));
        auto icons = makeList();
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("foo"))), QColor(Qt::green));
        // Each new file forces another scan. Its own row appearing proves that the scan has run,
        // so the check on "foo" really looks at the state after it.
        for (const char *trigger : {"x1.png", "x2.png"}) {
            QVERIFY(writeImage(iconFile(QLatin1String(trigger)), Qt::black));
            // Cutting four characters removes ".png", so x1.png is awaited under the key "x1".
            QTRY_VERIFY_WITH_TIMEOUT(icons->getIconIndex(QLatin1String(QByteArray(trigger).chopped(4))) >= 0, 10000);
            QCOMPARE(centreOf(icons->getIcon(QStringLiteral("foo"))), QColor(Qt::green));
            QCOMPARE(icons->icon(QStringLiteral("foo"))->getFilePath(), QFileInfo(iconFile(QStringLiteral("sub/foo.gif"))).absoluteFilePath());
        }
        // The later file gone, the earlier one takes over.
        QVERIFY(QFile::remove(iconFile(QStringLiteral("sub/foo.gif"))));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(icons->getIcon(QStringLiteral("foo"))), QColor(Qt::red), 10000);
    }

    // An empty name keeps the source's own file name. The suffix is matched with its case, so
    // pic.PNG is refused, and a given name may not contain a slash or backslash or be "..".
    void install_data()
    {
        QTest::addColumn<QString>("source");  // written by the test
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");  // the file that appears in the icons folder; empty: none
        QTest::newRow("own name") << "pic.png" << "" << "pic.png";
        QTest::newRow("given name") << "pic.png" << "renamed.png" << "renamed.png";
        QTest::newRow("upper-case suffix") << "pic.PNG" << "" << "";
        QTest::newRow("not an icon suffix") << "pic.txt" << "" << "";
        QTest::newRow("name with a folder") << "pic.png" << "sub/pic.png" << "";
        QTest::newRow("name out of the folder") << "pic.png" << "../outside.png" << "";
        QTest::newRow("name with a backslash") << "pic.png" << "..\\outside.png" << "";
        QTest::newRow("dot dot") << "pic.png" << ".." << "";
    }
    void install()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        auto icons = makeList();
        const QString from = m_dir->filePath(QStringLiteral("source/") + source);
        // The source lies beside the icons folder, so whatever turns up inside that folder was put
        // there by the install.
        QVERIFY(writeImage(from, Qt::red));
        icons->installIcon(from, name);
        if (expected.isEmpty()) {
            // A refused install must leave no entry at all, neither a file nor a newly made
            // sub-folder.
            QCOMPARE(QDir(m_icons).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            // The icons folder sits directly in the temporary folder, so "../outside.png" would
            // have ended up here. Where a backslash separates folders, "..\outside.png" would too;
            // elsewhere it is part of a file name and would show in the listing above.
            QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("outside.png"))));
            return;
        }
        // Checked without waiting: the copy has to be complete when installIcon() returns.
        QVERIFY(QFile::exists(iconFile(expected)));
        const QString key = QFileInfo(expected).completeBaseName();
        // The copy leaves the rows to the watcher's rescan.
        QTRY_VERIFY_WITH_TIMEOUT(icons->iconFileExists(key), 10000);
    }

    void installKeepsAnExistingFile()
    {
        QVERIFY(writeImage(iconFile(QStringLiteral("pic.png")), Qt::red));
        auto icons = makeList();
        const QString from = m_dir->filePath(QStringLiteral("pic.png"));
        QVERIFY(writeImage(from, Qt::green));
        icons->installIcons({from});
        // Reads the file itself and not the model, because the question is whether the bytes on
        // disk were overwritten. The picture offered under the same name is green.
        QCOMPARE(QImage(iconFile(QStringLiteral("pic.png"))).pixelColor(8, 8), QColor(Qt::red));
    }

    void trash()
    {
        // Set up before anything is trashed and kept until the end, so that the file lands in this
        // folder and can be listed afterwards.
        TrashInTempDir trashFolder;
        QVERIFY(writeImage(iconFile(QStringLiteral("foo.png")), Qt::red));
        auto icons = makeList();
        QVERIFY(icons->trashIcon(QStringLiteral("foo")));
        // The file must be gone as soon as the call returns; only the row may take until the next
        // scan.
        QVERIFY(!QFile::exists(iconFile(QStringLiteral("foo.png"))));
        QCOMPARE(trashFolder.trashed(), QStringList{QStringLiteral("foo.png")});
        QTRY_COMPARE_WITH_TIMEOUT(icons->getIconIndex(QStringLiteral("foo")), -1, 10000);
    }

    // The result says whether the drop was accepted, not whether a file was installed. A web
    // address and the ignore action are both accepted without installing anything, while a move,
    // plain text and missing data are refused.
    void drops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("installed");
        QTest::newRow("local file") << "local" << int(Qt::CopyAction) << true << true;
        QTest::newRow("web address") << "web" << int(Qt::CopyAction) << true << false;
        QTest::newRow("ignore") << "local" << int(Qt::IgnoreAction) << true << false;
        QTest::newRow("move is not offered") << "local" << int(Qt::MoveAction) << false << false;
        QTest::newRow("text without addresses") << "text" << int(Qt::CopyAction) << false << false;
        QTest::newRow("no data") << "none" << int(Qt::CopyAction) << false << false;
    }
    void drops()
    {
        QFETCH(QString, kind);
        QFETCH(int, action);
        QFETCH(bool, result);
        QFETCH(bool, installed);
        auto icons = makeList();
        const QString from = m_dir->filePath(QStringLiteral("dropped.png"));
        QVERIFY(writeImage(from, Qt::red));
        QMimeData data;
        if (kind == QLatin1String("local"))
            data.setUrls({QUrl::fromLocalFile(from)});
        else if (kind == QLatin1String("web"))
            data.setUrls({QUrl(QStringLiteral("https://127.0.0.1:9/dropped.png"))});
        else
            data.setText(from);
        // Row and column -1 with an invalid parent stand for a drop on the view as a whole. For
        // "none" a null pointer is passed, whatever the data object holds.
        QCOMPARE(icons->dropMimeData(kind == QLatin1String("none") ? nullptr : &data, Qt::DropAction(action), -1, -1, QModelIndex()), result);
        QCOMPARE(QFile::exists(iconFile(QStringLiteral("dropped.png"))), installed);
    }

    // A change in a sub-folder rescans the whole icons folder and keeps it the icons folder.
    void changeInSubFolder()
    {
        // Made before the list, so the later write changes a sub-folder that was already there at
        // start-up. The notice then concerns that sub-folder, and the last check makes sure its
        // path has not replaced the icons folder.
        QDir().mkpath(iconFile(QStringLiteral("sub")));
        auto icons = makeList();
        QVERIFY(writeImage(iconFile(QStringLiteral("sub/deep.png")), Qt::red));
        QTRY_VERIFY_WITH_TIMEOUT(icons->getIconIndex(QStringLiteral("deep")) >= 0, 10000);
        QCOMPARE(icons->getDirectory(), QDir(m_icons).absolutePath());
    }

    // Changes to the tree below the icons folder, each seen through the watcher alone.
    void treeChanges_data()
    {
        // Every row starts from sub/kept.png, sub/inner/below.png and other.png in the icons
        // folder, with inside.png and more/deeper.png in a folder next to it. The two lists name
        // only the keys that matter for the change; the comparison with a fresh list at the end
        // covers the rest.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("present");  // keys with a file row afterwards
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("folder moved in") << "move in" << QStringList{"inside", "deeper", "kept"} << QStringList{};
        QTest::newRow("new nested folder") << "mkpath" << QStringList{"deep", "kept"} << QStringList{};
        QTest::newRow("folder removed") << "rmdir" << QStringList{"other"} << QStringList{"kept", "below"};
        QTest::newRow("folder moved away") << "move out" << QStringList{"other"} << QStringList{"kept", "below"};
        QTest::newRow("file renamed") << "rename" << QStringList{"renamed", "below"} << QStringList{"kept"};
        QTest::newRow("hidden file") << "hidden" << QStringList{"kept", "below"} << QStringList{"secret"};
    }
    void treeChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVERIFY(writeImage(iconFile(QStringLiteral("sub/kept.png")), Qt::red));
        QVERIFY(writeImage(iconFile(QStringLiteral("sub/inner/below.png")), Qt::red));
        QVERIFY(writeImage(iconFile(QStringLiteral("other.png")), Qt::red));
        // Lies in the same temporary folder as the icons, so a whole tree can be moved in or out
        // by a plain rename.
        const QString outside = m_dir->filePath(QStringLiteral("outside"));
        QVERIFY(writeImage(outside + QStringLiteral("/inside.png"), Qt::red));
        QVERIFY(writeImage(outside + QStringLiteral("/more/deeper.png"), Qt::red));
        auto icons = makeList();
        // Proves that the first walk goes more than one folder deep before anything is changed.
        QVERIFY(icons->getIconIndex(QStringLiteral("below")) >= 0);
        if (change == QLatin1String("move in")) {
            QVERIFY(QDir().rename(outside, iconFile(QStringLiteral("moved"))));
        } else if (change == QLatin1String("mkpath")) {
            // Four levels appear almost at once, so the picture may already be there when the
            // first new folder is noticed. It must be found all the same.
            QVERIFY(writeImage(iconFile(QStringLiteral("a/b/c/deep.png")), Qt::red));
        } else if (change == QLatin1String("rmdir")) {
            QVERIFY(QDir(iconFile(QStringLiteral("sub"))).removeRecursively());
        } else if (change == QLatin1String("move out")) {
            QVERIFY(QDir().rename(iconFile(QStringLiteral("sub")), m_dir->filePath(QStringLiteral("away"))));
        } else if (change == QLatin1String("rename")) {
            QVERIFY(QFile::rename(iconFile(QStringLiteral("sub/kept.png")), iconFile(QStringLiteral("sub/renamed.png"))));
        } else if (change == QLatin1String("hidden")) {
            // A hidden file in a visible folder and a visible file in a hidden folder are both
            // tried.
            QVERIFY(writeImage(iconFile(QStringLiteral("sub/.secret.png")), Qt::red));
            QVERIFY(writeImage(iconFile(QStringLiteral(".hidden/secret.png")), Qt::red));
            // a visible file after them, so their notices have come when it shows
            QVERIFY(writeImage(iconFile(QStringLiteral("sub/later.png")), Qt::red));
            QTRY_VERIFY_WITH_TIMEOUT(icons->iconFileExists(QStringLiteral("later")), 10000);
        }
        // The const view keeps the range loop from detaching the shared list.
        for (const QString &key : std::as_const(present))
            QTRY_VERIFY2_WITH_TIMEOUT(icons->iconFileExists(key), qPrintable(key), 10000);
        for (const QString &key : std::as_const(absent))
            QTRY_VERIFY2_WITH_TIMEOUT(!icons->iconFileExists(key), qPrintable(key), 10000);
        // The moved-away folder is not watched under its new place.
        if (change == QLatin1String("move out")) {
            // Stray is written before marker. Once marker has a row, a scan has run since, so the
            // absence of stray is a real answer and not just an early one.
            QVERIFY(writeImage(m_dir->filePath(QStringLiteral("away/stray.png")), Qt::red));
            QVERIFY(writeImage(iconFile(QStringLiteral("marker.png")), Qt::red));
            QTRY_VERIFY_WITH_TIMEOUT(icons->iconFileExists(QStringLiteral("marker")), 10000);
            QVERIFY(!icons->iconFileExists(QStringLiteral("stray")));
        }
        // What the watcher brought matches a fresh walk of the same tree.
        IconList fresh(QStringList{m_builtin}, m_icons);
        // Compares order as well as content, so stale rows, missing rows and wrongly placed ones
        // all fail here.
        QCOMPARE(keysOf(*icons), keysOf(fresh));
    }

    void editInPlace()
    {
        QVERIFY(writeImage(iconFile(QStringLiteral("foo.png")), Qt::red));
        auto icons = makeList();
        // shown once, so the picture is read before the edit
        QCOMPARE(centreOf(icons->getIcon(QStringLiteral("foo"))), QColor(Qt::red));
        // Both spies start after the list is built and the picture drawn once, so what they record
        // comes from the edit.
        QSignalSpy updated(icons.get(), &IconList::iconUpdated);
        QSignalSpy changed(icons.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(writeImage(iconFile(QStringLiteral("foo.png")), Qt::green));
        QTRY_COMPARE_WITH_TIMEOUT(centreOf(icons->getIcon(QStringLiteral("foo"))), QColor(Qt::green), 10000);
        QVERIFY(updated.contains(QVariantList{QStringLiteral("foo")}));
        // No row comes or goes when a file is edited in place, so views learn of the new picture
        // only through dataChanged.
        QVERIFY(!changed.isEmpty());
    }

    // After a scan the keys ascend as a person reads them, and each key has been announced.
    void sortedAndAnnounced()
    {
        // The capitals make the order telling: sorted by character code, Beta and Zeta would both
        // come before alpha. Gamma lies in a sub-folder but is sorted by its key among the others.
        for (const char *name : {"Zeta.png", "alpha.png", "Beta.png", "sub/gamma.png"})
            QVERIFY(writeImage(iconFile(QLatin1String(name)), Qt::red));
        auto icons = std::make_unique<IconList>(QStringList{m_builtin}, m_icons);
        // The spy can only be attached once the constructor has finished, so it misses whatever
        // that emits. The new file below sets off another scan, which must announce the unchanged
        // keys too.
        QSignalSpy updated(icons.get(), &IconList::iconUpdated);
        QVERIFY(writeImage(iconFile(QStringLiteral("delta.png")), Qt::red));
        QTRY_VERIFY_WITH_TIMEOUT(icons->getIconIndex(QStringLiteral("delta")) >= 0, 10000);
        const QStringList keys = keysOf(*icons);
        // As a person reads them, whatever the case of the first letter.
        QCOMPARE(keys, (QStringList{"alpha", "Beta", "delta", "gamma", "grass", "stone", "Zeta"}));
        for (const QString &key : keys)
            QVERIFY2(updated.contains(QVariantList{key}), qPrintable(key));
    }

    // A new icons folder turns the old folder's files into removals and the new one's into rows.
    void movedFolder()
    {
        QVERIFY(writeImage(iconFile(QStringLiteral("old.png")), Qt::red));
        const QString other = m_dir->filePath(QStringLiteral("other"));
        QVERIFY(writeImage(other + QStringLiteral("/new.png"), Qt::green));
        auto icons = makeList();
        QVERIFY(icons->getIconIndex(QStringLiteral("old")) >= 0);
        // Called directly with the new path. The rows are checked right after it without waiting,
        // so the switch and the scan have to be finished when it returns.
        icons->directoryChanged(other);
        QCOMPARE(icons->getIconIndex(QStringLiteral("old")), -1);
        QVERIFY(icons->getIconIndex(QStringLiteral("new")) >= 0);
        QCOMPARE(icons->getDirectory(), QDir(other).absolutePath());
        // The new folder is the one watched now.
        QVERIFY(writeImage(other + QStringLiteral("/newer.png"), Qt::green));
        QTRY_VERIFY_WITH_TIMEOUT(icons->getIconIndex(QStringLiteral("newer")) >= 0, 10000);
    }

    void saveIcon()
    {
        QVERIFY(writeImage(iconFile(QStringLiteral("foo.png")), Qt::red));
        auto icons = makeList();
        const QString saved = m_dir->filePath(QStringLiteral("saved.png"));
        // The source is only 16 by 16, yet the saved picture must measure 128 by 128, so it is
        // scaled up and its middle lies at (64, 64).
        icons->saveIcon(QStringLiteral("foo"), saved, "PNG");
        const QImage image(saved);
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(image.pixelColor(64, 64), QColor(Qt::red));
        // An unknown key writes the grass picture.
        icons->saveIcon(QStringLiteral("nothing"), saved, "PNG");
        // The same path is used twice, so finding blue also shows that an existing file is
        // overwritten.
        QCOMPARE(QImage(saved).pixelColor(64, 64), QColor(Qt::blue));
    }
};

QTEST_MAIN(IconListTest)
#include "tst_IconList.moc"
