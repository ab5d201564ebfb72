/*
 * Checks how one icon chooses between its ranked picture slots, and how icon files are recognised
 * by name. The ranking tests fill and empty slots through replace() and remove(), then read back
 * the type, the file path and the colour of the picture that shows. Each slot gets its own plain
 * colour, so one sampled pixel tells which slot won. The other tests are tables: a _data function
 * supplies the rows, and the function of the same name runs once per row. File lookups run in a
 * fresh temporary folder for each row.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "support/ui/IconThemeInTempDir.h"
#include "ui/icons/IconUtils.h"
#include "ui/icons/KVLIcon.h"

// One instance icon and its ranked pictures, and the helpers that say what an icon file is.
namespace {

// The picture is 8 by 8 because colourOf() asks for that size, so no scaling comes between the
// fill colour and the sample.
QIcon solid(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return QIcon(QPixmap::fromImage(image));
}

QColor colourOf(const QIcon &icon)
{
    // Pixel (4, 4) is near the middle, away from edges that could be blended when a 16x16 theme
    // picture is scaled down to 8x8.
    return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

}  // namespace

class KVLIconTest : public QObject {
    Q_OBJECT

private slots:
    void decrement_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("steps");  // the value after each decrement
        // The last NoIcon is listed twice on purpose: the fourth decrement starts at NoIcon and
        // must leave it there.
        QTest::newRow("from FromFile") << int(FromFile) << QList<int>{Intermediate, BuiltIn, NoIcon, NoIcon};
        QTest::newRow("NoIcon stays") << int(NoIcon) << QList<int>{NoIcon};
        QTest::newRow("TypeCount stays") << int(TypeCount) << QList<int>{TypeCount};
    }
    void decrement()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, steps);
        IconType type = IconType(start);
        for (int expected : steps) {
            // The value is copied first because the postfix operator must return the old value
            // while it changes the variable. From FromFile the first pass returns FromFile and
            // leaves Intermediate.
            const IconType before = type;
            QCOMPARE(int(type--), int(before));
            QCOMPARE(int(type), expected);
        }
    }

    // The highest present picture shows; a lower one set later does not take over, and removing
    // the file brings the theme picture back.
    void ranks()
    {
        // The theme draws "grass" blue, so its picture can be told from a file's.
        IconThemeInTempDir theme(QStringLiteral("test"), {QStringLiteral("16x16/apps")});
        // The picture must be in the theme before the built-in slot is set below, since that slot
        // holds only a name to look up.
        QVERIFY(theme.addIcon(QStringLiteral("16x16/apps"), QStringLiteral("grass"), Qt::blue));
        KVLIcon icon;
        icon.key = QStringLiteral("grass");
        QCOMPARE(icon.type(), NoIcon);
        QVERIFY(icon.icon().isNull());
        // With no display name set, the key stands in for it; fileOnly() covers the case where one
        // is set.
        QCOMPARE(icon.name(), QStringLiteral("grass"));

        icon.replace(BuiltIn, QStringLiteral("grass"));
        QCOMPARE(icon.type(), BuiltIn);
        QVERIFY(icon.isBuiltIn());
        QCOMPARE(colourOf(icon.icon()), QColor(Qt::blue));
        QCOMPARE(icon.getFilePath(), QString());

        icon.replace(FromFile, solid(Qt::red), QStringLiteral("/icons/grass.png"));
        QCOMPARE(icon.type(), FromFile);
        // Filling a higher slot leaves the lower one filled, which is what lets remove() fall back
        // later.
        QVERIFY(icon.has(BuiltIn) && icon.has(FromFile) && !icon.has(Intermediate));
        QCOMPARE(colourOf(icon.icon()), QColor(Qt::red));
        QCOMPARE(icon.getFilePath(), QStringLiteral("/icons/grass.png"));

        icon.replace(BuiltIn, QStringLiteral("grass"));
        QCOMPARE(icon.type(), FromFile);

        icon.remove(FromFile);
        QCOMPARE(icon.type(), BuiltIn);
        QVERIFY(!icon.has(FromFile));
        // The path belongs to the slot that shows, so it goes empty again once the built-in
        // picture is back.
        QCOMPARE(icon.getFilePath(), QString());
        QCOMPARE(colourOf(icon.icon()), QColor(Qt::blue));

        // The theme name of a built-in picture survives a removal of its own slot.
        icon.remove(BuiltIn);
        QCOMPARE(icon.type(), BuiltIn);
    }

    void fileOnly()
    {
        KVLIcon icon;
        icon.key = QStringLiteral("foo");
        icon.displayName = QStringLiteral("sub » foo");
        icon.replace(FromFile, solid(Qt::red), QStringLiteral("/icons/sub/foo.png"));
        QCOMPARE(icon.name(), QStringLiteral("sub » foo"));
        icon.remove(FromFile);
        // No lower slot was filled, so the fall goes past Intermediate and BuiltIn to NoIcon, and
        // the picture and path go empty with it.
        QCOMPARE(icon.type(), NoIcon);
        QVERIFY(icon.icon().isNull());
        QCOMPARE(icon.getFilePath(), QString());
    }

    // The middle slot ranks like the others although nothing fills it in this program.
    void intermediate()
    {
        KVLIcon icon;
        icon.replace(Intermediate, solid(Qt::green), QStringLiteral("/m.png"));
        icon.replace(FromFile, solid(Qt::red), QStringLiteral("/f.png"));
        // The fall stops at the first filled slot below, so green must show here.
        icon.remove(FromFile);
        QCOMPARE(icon.type(), Intermediate);
        QCOMPARE(colourOf(icon.icon()), QColor(Qt::green));
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("icon");
        for (const char *suffix : {"svg", "png", "ico", "gif", "jpg", "jpeg", "webp"})
            QTest::newRow(suffix) << QString::fromLatin1(suffix) << true;
        // The match is exact: case counts, and the argument is compared as a whole, so "tar.png"
        // fails although it ends in a known suffix.
        QTest::newRow("upper-case JPG") << "JPG" << false;
        QTest::newRow("upper-case PNG") << "PNG" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("txt") << "txt" << false;
        QTest::newRow("double suffix") << "tar.png" << false;
    }
    void suffixes()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, icon);
        QCOMPARE(IconUtils::isIconSuffix(suffix), icon);
    }

    void filter()
    {
        // Order and spacing are part of the expectation. The suffixes stand in the same order as
        // in the suffix table above.
        QCOMPARE(IconUtils::getIconFilter(), QStringLiteral("(*.svg *.png *.ico *.gif *.jpg *.jpeg *.webp)"));
    }

    void findBestIcon_data()
    {
        // Files are paths relative to the row's folder, and an empty "found" means that no file
        // may match.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("base name") << QStringList{"pack.png"} << "pack" << "pack.png";
        QTest::newRow("whole name") << QStringList{"icon.png"} << "icon.png" << "icon.png";
        QTest::newRow("not an icon suffix") << QStringList{"pack.txt"} << "pack" << "";
        QTest::newRow("other name") << QStringList{"other.png"} << "pack" << "";
        // Each file misses for one reason: the first differs in case, the second has no icon
        // suffix, and the third lies in a subfolder, which is not searched.
        QTest::newRow("case of the name") << QStringList{"X.png", "x.txt", "sub/x.png"} << "x" << "";
        QTest::newRow("among near misses") << QStringList{"X.png", "x.txt", "sub/x.png", "x.png"} << "x" << "x.png";
        QTest::newRow("upper-case suffix") << QStringList{"pack.PNG"} << "pack" << "";
        // Only the last suffix is taken off, so "archive.tar.png" answers to "archive.tar".
        QTest::newRow("dots in the name") << QStringList{"archive.tar.png"} << "archive.tar" << "archive.tar.png";
        QTest::newRow("hidden file") << QStringList{".pack.png"} << ".pack" << "";
    }
    void findBestIcon()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, key);
        QFETCH(QString, found);
        QTemporaryDir folder;
        for (const QString &file : files) {
            // A file such as "sub/x.png" can't be opened for writing until its parent folder
            // exists.
            QDir().mkpath(QFileInfo(folder.filePath(file)).path());
            QFile out(folder.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        // An empty name is handled apart, because joining it to the folder would give a path
        // instead of the empty string expected for no match.
        QCOMPARE(IconUtils::findBestIconIn(folder.path(), key), found.isEmpty() ? QString() : folder.filePath(found));
    }
};

QTEST_MAIN(KVLIconTest)
#include "tst_KVLIcon.moc"
