/*
 * Checks how skin files are read, brought to one 64x64 layout, drawn as a small preview and
 * described by JSON entries. Tests paint an image with known pixels and compare what comes back,
 * either after a round trip through a file or straight from the renderer. Qt Test runs a function
 * that has a _data partner once for each row of that table, so the rows carry the cases and the
 * body carries the rule. Tests that need just a file share m_dir and write their file before
 * reading it; those about names and renaming use folders of their own.
 */
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "accounts/SkinFixtures.h"
#include "accounts/skins/SkinModel.h"

using namespace SkinFixtures;

namespace {

// A colour that names its pixel, so a copied or mirrored pixel shows where it came from.
QRgb marker(int x, int y, int alpha = 255)
{
    // Coordinates stay below 64, so x * 4 is at most 252 and fits a colour channel: pixel (40, 3)
    // gets red 160 and green 12.
    return qRgba(x * 4, y * 4, 77, alpha);
}

// Builds a 64x32 image in the old layout. The right half takes hatAlpha and the left half alpha
// 200, so a left-half pixel that loads with 255 was made opaque by the loader.
QImage legacySkin(int hatAlpha)
{
    QImage image = blank(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, marker(x, y, x >= 32 && y < 32 ? hatAlpha : 200));
    return image;
}

// Looks at alpha alone, so colour left under a transparent pixel does not matter. QRect::right()
// and bottom() are the last column and row inside the rectangle, hence the <= in both loops.
bool clearIn(const QImage &image, const QRect &rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

}  // namespace

class SkinModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }

    // The legacy layout gains its left leg and arm as mirrored copies of the right ones.
    void legacyMirrors_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Each row is one face of the right leg or arm, and its copy lies 32 rows lower, shifted
        // by dx. {0, 20, 24, 4, 12} takes columns 0-3, rows 20-31 to columns 24-27, rows 52-63.
        // The shifts differ because mirroring a limb also swaps its inner and outer sides.
        const int rows[][5] = {{4, 16, 16, 4, 4},  {8, 16, 16, 4, 4},   {0, 20, 24, 4, 12}, {4, 20, 16, 4, 12},
                               {8, 20, 8, 4, 12},  {12, 20, 16, 4, 12}, {44, 16, -8, 4, 4}, {48, 16, -8, 4, 4},
                               {40, 20, 0, 4, 12}, {44, 20, -8, 4, 12}, {48, 20, -16, 4, 12}, {52, 20, -8, 4, 12}};
        for (const auto &r : rows)
            QTest::addRow("%d,%d", r[0], r[1]) << r[0] << r[1] << r[2] << r[3] << r[4];
    }
    void legacyMirrors()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, dx);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(save(legacySkin(255), path("legacy.png")));
        const QImage image = loadSkinImage(path("legacy.png"));
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        // Columns run backwards in the copy: for x = 4, y = 16, dx = 16 and width = 4, pixel (20,
        // 48) must equal marker(7, 16). Alpha is expected at 255 even where the source had 200,
        // since limbs are base layer.
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                QCOMPARE(image.pixel(x + dx + i, y + 32 + j), marker(x + width - 1 - i, y + j, 255));
    }

    void legacyLayoutAroundTheLimbs()
    {
        QVERIFY(save(legacySkin(255), path("legacy.png")));
        const QImage image = loadSkinImage(path("legacy.png"));
        // The unused corners of the new limb areas lie in the base layer: opaque black.
        for (const QPoint corner : {QPoint(16, 48), QPoint(28, 48), QPoint(32, 48), QPoint(44, 48)})
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    QCOMPARE(image.pixel(corner.x() + i, corner.y() + j), 0xff000000u);
        // The new limbs fill columns 16 to 47 of rows 48 to 63. The rest of the lower half is
        // outer layer, for which the old file has no pixels, so it must be transparent.
        QVERIFY(clearIn(image, QRect(0, 32, 64, 16)));
        QVERIFY(clearIn(image, QRect(0, 48, 16, 16)));
        QVERIFY(clearIn(image, QRect(48, 48, 16, 16)));
        // The base layer of the upper half is made opaque with its colour kept.
        QCOMPARE(image.pixel(3, 3), marker(3, 3, 255));
        QCOMPARE(image.pixel(60, 20), marker(60, 20, 255));
    }

    // An old skin that filled its hat area with opaque colour shows no hat; one that leaves a
    // single pixel see-through keeps it.
    void legacyHat_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<QPoint>("seeThrough");
        QTest::addColumn<bool>("hatCleared");
        // The point (-1, -1) means that no pixel is changed. Alpha 128 still counts as filled and
        // 127 as see-through, so the rows pin the limit from both sides.
        QTest::newRow("all 255") << 255 << QPoint(-1, -1) << true;
        QTest::newRow("all 128") << 128 << QPoint(-1, -1) << true;
        QTest::newRow("one 127 in the hat") << 255 << QPoint(40, 3) << false;
        // The search for see-through pixels reaches down to row 31, although the area that gets
        // cleared ends at row 15.
        QTest::newRow("one 127 below the hat") << 255 << QPoint(63, 31) << false;
    }
    void legacyHat()
    {
        QFETCH(int, alpha);
        QFETCH(QPoint, seeThrough);
        QFETCH(bool, hatCleared);
        QImage legacy = legacySkin(alpha);
        if (seeThrough.x() >= 0)
            legacy.setPixel(seeThrough, marker(seeThrough.x(), seeThrough.y(), 127));
        QVERIFY(save(legacy, path("hat.png")));
        const QImage image = loadSkinImage(path("hat.png"));
        if (hatCleared) {
            QVERIFY(clearIn(image, QRect(32, 0, 32, 16)));
            // Clearing changes the alpha and keeps the colour: the red value 160 must still be
            // there under the transparent pixel.
            QCOMPARE(qRed(image.pixel(40, 3)), qRed(marker(40, 3)));
        } else {
            QCOMPARE(image.pixel(40, 3), seeThrough == QPoint(40, 3) ? marker(40, 3, 127) : marker(40, 3, alpha));
        }
        // The lower half of the rectangle is base layer, opaque either way.
        QCOMPARE(image.pixel(50, 20), marker(50, 20, 255));
    }

    // Half-transparent base pixels turn opaque with the same colour; outer-layer pixels keep
    // their transparency. Files without alpha or with a palette come out as 32-bit ARGB.
    void normalisation_data()
    {
        QTest::addColumn<QImage::Format>("fileFormat");
        QTest::newRow("ARGB") << QImage::Format_ARGB32;
        QTest::newRow("RGB") << QImage::Format_RGB32;
        QTest::newRow("palette") << QImage::Format_Indexed8;
    }
    void normalisation()
    {
        QFETCH(QImage::Format, fileFormat);
        // Background, head front, hat front and the outer layer over the body each get their own
        // colour and alpha, so every check below shows which area it read.
        QImage skin = blank(64, 64, qRgba(10, 20, 30, 60));
        fill(skin, QRect(8, 8, 8, 8), qRgba(200, 100, 50, 90));
        fill(skin, QRect(40, 8, 8, 8), qRgba(5, 6, 7, 40));
        fill(skin, QRect(20, 36, 8, 12), qRgba(1, 2, 3, 0));
        // The step through RGB32 drops the alpha, so these files hold opaque pixels and their
        // outer layer must load opaque too.
        if (fileFormat != QImage::Format_ARGB32)
            skin = skin.convertToFormat(QImage::Format_RGB32).convertToFormat(fileFormat, Qt::ThresholdDither);
        QVERIFY(save(skin, path("norm.png")));
        const QImage image = loadSkinImage(path("norm.png"));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.pixel(10, 10), qRgb(200, 100, 50));
        // This pixel lies in the left leg, which is base layer, so the background's alpha of 60
        // becomes 255. Pixel (60, 60) below is outer layer and keeps its 60.
        QCOMPARE(image.pixel(20, 50), qRgb(10, 20, 30));
        if (fileFormat == QImage::Format_ARGB32) {
            QCOMPARE(image.pixel(42, 10), qRgba(5, 6, 7, 40));
            QCOMPARE(image.pixel(22, 40), qRgba(1, 2, 3, 0));
            QCOMPARE(qAlpha(image.pixel(60, 60)), 60);
        } else {
            QCOMPARE(image.pixel(42, 10), qRgb(5, 6, 7));
        }
    }

    // The PNG reader goes first; a file of another image format under its .png name is still
    // read by its content.
    void otherFormatUnderPngName()
    {
        QImage skin = blank(64, 64, 0xff204060);
        skin.setPixel(9, 9, 0xff112233);
        // The explicit format wins over the .png suffix, so the file really holds BMP data.
        QVERIFY(skin.save(path("bitmap.png"), "BMP"));
        const QImage image = loadSkinImage(path("bitmap.png"));
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.pixel(9, 9), 0xff112233u);
        QCOMPARE(image.pixel(40, 40), 0xff204060u);
        QVERIFY(SkinModel(path("bitmap.png")).isValid());
    }

    void unusableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        // An image of the wrong size still decodes, so its texture keeps that size while the skin
        // is invalid. An invalid QSize marks rows where nothing can be decoded, and empty content
        // means that no file is written.
        QTest::newRow("128x128") << png(blank(128, 128, 0xff000000)) << QSize(128, 128);
        QTest::newRow("64x48") << png(blank(64, 48, 0xff000000)) << QSize(64, 48);
        QTest::newRow("not an image") << QByteArray("hello") << QSize();
        QTest::newRow("missing") << QByteArray() << QSize();
    }
    void unusableFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QFile::remove(file);
        if (!content.isEmpty()) {
            // The QFile lives in this block so that it is flushed and closed before SkinModel
            // reads the path.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const SkinModel skin(file);
        QVERIFY(!skin.isValid());
        // A null QImage reports 0x0, whereas a default QSize is -1x-1, so the marker has to be
        // translated before comparing.
        QCOMPARE(skin.getTexture().size(), size.isValid() ? size : QSize(0, 0));
        QCOMPARE(skin.getPreview().size(), QSize(36, 36));
        if (!size.isValid())
            QVERIFY(clearIn(skin.getPreview(), QRect(0, 0, 36, 36)));
    }

    // Slim previews are one pixel narrower on each side of the arms.
    void previewArms_data()
    {
        QTest::addColumn<bool>("slim");
        QTest::newRow("classic") << false;
        QTest::newRow("slim") << true;
    }
    void previewArms()
    {
        QFETCH(bool, slim);
        const QImage preview = renderSkinPreview(regionSkin(), slim);
        QCOMPARE(preview.size(), QSize(36, 36));
        // The picture holds two figures, the second 20 columns to the right of the first. Classic
        // arms are four pixels wide and slim ones three, so the outermost columns 0, 15, 20 and 35
        // are transparent exactly when slim is true.
        for (int y = 10; y <= 21; ++y) {
            for (const int x : {0, 15, 20, 35})
                QCOMPARE(qAlpha(preview.pixel(x, y)) == 0, slim);
            QCOMPARE(preview.pixel(1, y), rightArm);
            QCOMPARE(preview.pixel(14, y), leftArm);
            QCOMPARE(preview.pixel(21, y), rightArm);
            QCOMPARE(preview.pixel(34, y), leftArm);
        }
        // The 8x8 head starts at (4, 2), which makes (11, 9) its opposite corner. The second
        // figure shows another side of it, hence the other colour.
        QCOMPARE(preview.pixel(4, 2), headFront);
        QCOMPARE(preview.pixel(11, 9), headFront);
        QCOMPARE(preview.pixel(24, 2), headOther);
        QCOMPARE(preview.pixel(8, 15), bodyColour);
        QCOMPARE(preview.pixel(6, 30), legs);
        QCOMPARE(preview.pixel(30, 33), legs);
        QVERIFY(clearIn(preview, QRect(0, 0, 36, 2)));
        QVERIFY(clearIn(preview, QRect(16, 0, 4, 36)));
        QVERIFY(clearIn(preview, QRect(0, 34, 36, 2)));
    }

    void previewDrawsOuterLayersOver()
    {
        QImage skin = regionSkin();
        // The hat is emptied except for one pixel. (42, 9) is column 2, row 1 of the hat front,
        // and the head starts at (4, 2) in the preview, so it lands on (6, 3). Its neighbour must
        // show the head through the empty hat.
        fill(skin, QRect(40, 8, 8, 8), qRgba(0, 0, 0, 0));
        skin.setPixel(42, 9, 0xff00ff00);
        fill(skin, QRect(20, 36, 8, 12), 0xffffffff);
        const QImage preview = renderSkinPreview(skin, false);
        QCOMPARE(preview.pixel(6, 3), 0xff00ff00u);
        QCOMPARE(preview.pixel(7, 3), headFront);
        QCOMPARE(preview.pixel(8, 15), 0xffffffffu);
    }

    void indexEntries_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("capeId");
        QTest::addColumn<QString>("url");
        QTest::newRow("full") << QJsonObject{{"name", "one"}, {"capeId", "c"}, {"url", "https://skins.example.invalid/x"}, {"model", "SLIM"}}
                              << true << "SLIM" << "c" << "https://skins.example.invalid/x";
        // The model is matched by exact case; other spellings fall back to CLASSIC without making
        // the entry invalid.
        QTest::newRow("lower-case slim") << QJsonObject{{"name", "one"}, {"model", "slim"}} << true << "CLASSIC" << "" << "";
        QTest::newRow("members of other types") << QJsonObject{{"name", "one"}, {"capeId", 3}, {"url", true}, {"model", 1}}
                                                << true << "CLASSIC" << "" << "";
        QTest::newRow("missing image") << QJsonObject{{"name", "gone"}} << false << "CLASSIC" << "" << "";
        QTest::newRow("no name") << QJsonObject{} << false << "CLASSIC" << "" << "";
        // The images that this row and the next point to do exist, so the entries fail because of
        // the path in the name and not for lack of a file.
        QTest::newRow("sub-folder") << QJsonObject{{"name", "sub/one"}} << false << "CLASSIC" << "" << "";
        QTest::newRow("parent folder") << QJsonObject{{"name", "../outside/one"}} << false << "CLASSIC" << "" << "";
    }
    void indexEntries()
    {
        QFETCH(QJsonObject, entry);
        QFETCH(bool, valid);
        QFETCH(QString, model);
        QFETCH(QString, capeId);
        QFETCH(QString, url);
        QTemporaryDir outer;
        const QDir folder(outer.filePath("skins"));
        QVERIFY(save(regionSkin(), folder.filePath("one.png")));
        QVERIFY(save(regionSkin(), folder.filePath("sub/one.png")));
        QVERIFY(save(regionSkin(), outer.filePath("outside/one.png")));
        const SkinModel skin(folder, entry);
        QCOMPARE(skin.isValid(), valid);
        QCOMPARE(skin.getModelString(), model);
        QCOMPARE(skin.getCapeId(), capeId);
        QCOMPARE(skin.getURL(), url);
        if (valid) {
            QCOMPARE(skin.getPath(), folder.absoluteFilePath("one.png"));
            // Defaults are written out as well: an entry with just a name and the model "slim"
            // comes back with an empty capeId and url and the model CLASSIC.
            const QJsonObject written{{"name", "one"}, {"capeId", capeId}, {"url", url}, {"model", model}};
            QCOMPARE(skin.toJSON(), written);
        }
    }

    void renameKeepsOtherSkins()
    {
        QTemporaryDir dir;
        QVERIFY(save(regionSkin(), dir.filePath("a.png")));
        QVERIFY(save(blank(64, 64, 0xff123456), dir.filePath("b.png")));
        SkinModel skin(dir.filePath("a.png"));
        // The target b.png exists, so the rename must be refused, with the skin's name and the
        // other file's pixels left as they were.
        QVERIFY(!skin.rename("b"));
        QCOMPARE(skin.name(), QString("a"));
        QCOMPARE(loadSkinImage(dir.filePath("b.png")).pixel(0, 0), 0xff123456u);
        QVERIFY(!skin.rename("../a"));
        QVERIFY(!skin.rename(""));
        QVERIFY(skin.rename("c"));
        QCOMPARE(skin.getPath(), QDir(dir.path()).filePath("c.png"));
        QVERIFY(QFile::exists(dir.filePath("c.png")));
        QVERIFY(!QFile::exists(dir.filePath("a.png")));
        QVERIFY(skin.isValid());
    }

    void modelChangeRebuildsPreviewOnly()
    {
        QVERIFY(save(regionSkin(), path("m.png")));
        SkinModel skin(path("m.png"));
        const QImage texture = skin.getTexture();
        // The preview is redrawn from the texture already in memory, which must stay equal pixel
        // for pixel.
        skin.setModel(SkinModel::SLIM);
        QCOMPARE(skin.getModelString(), QString("SLIM"));
        QCOMPARE(skin.getTexture(), texture);
        QCOMPARE(skin.getPreview(), renderSkinPreview(texture, true));
        // The file now changes without the model being told. refresh() reads it again from the
        // same path and keeps the SLIM setting for the new preview.
        QVERIFY(save(blank(64, 64, 0xff00ff00), path("m.png")));
        skin.refresh();
        QCOMPARE(skin.getTexture().pixel(0, 0), 0xff00ff00u);
        QCOMPARE(skin.getPreview(), renderSkinPreview(skin.getTexture(), true));
    }
};

// QImage works without a GUI application object, so no display is needed. The .moc include follows
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(SkinModelTest)
#include "tst_SkinModel.moc"
