/*
 * Checks which picture a cat pack names for a given date, and how CatPainter puts a picture into a
 * rectangle. The pack tests write a manifest and pictures below the current directory, build a
 * pack from them and compare what path() returns for a fixed date. The painter tests set the look
 * settings, paint into a QImage and read the result back from its pixels. Each test row runs in
 * its own temporary data folder, and the painter tests keep a ThemeSettingsApp alive for as long
 * as the CatPainter lives.
 */
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "ThemeTestSupport.h"
#include "core/Json.h"
#include "support/ui/UiShots.h"
#include "ui/themes/BasicCatPack.h"
#include "ui/themes/CatPainter.h"
#include "ui/themes/FileCatPack.h"
#include "ui/themes/JsonCatPack.h"

namespace {

// A failed QVERIFY in here returns from this helper only; the test is marked as failed but its
// body runs on.
void writePicture(const QString &path, const QSize &size, const QColor &colour)
{
    // QImage::save() does not create folders, so the parent has to be there first.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// A view with the cat behind it, painted the way the instance view does.
class CatView : public QWidget {
public:
    // Nothing here deletes m_cat; its release rests on the parent handed to it.
    CatView(const QString &path, QWidget *parent) : QWidget(parent), m_cat(new CatPainter(path, this))
    {
        // A bare QWidget has no size hint, so the fixed size is what gives the grid cells their
        // equal size.
        setFixedSize(180, 180);
        // Has Qt fill the widget with its palette's background before paintEvent(), so see-through
        // parts of the picture show a plain ground.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_cat->paint(&p, rect());
    }

private:
    CatPainter *m_cat;
};

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and Qt Test runs init()
// and cleanup() around each row.
class CatPacksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedDataFolder> m_data;

    // Writes the manifest and builds the pack from it. A second call with the same folder
    // overwrites the first manifest, so the tests that build two packs finish with the first one
    // before making the next. A rejected manifest leaves as a Json::JsonException, which
    // brokenManifests() catches.
    std::unique_ptr<JsonCatPack> pack(const QByteArray &json, const QString &folder = QStringLiteral("catpacks/cats"))
    {
        writeFile(folder + QStringLiteral("/catpack.json"), json);
        // The path is made absolute here because the folder tests compare with absolute picture
        // paths.
        return std::make_unique<JsonCatPack>(QFileInfo(QDir(folder).absoluteFilePath(QStringLiteral("catpack.json"))));
    }

private slots:
    // Points the standard locations at test folders, away from the user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Relies on cleanup() having emptied m_data. Assigning over a living folder would build the
    // new one first and then destroy the old one, whose destructor would move the current
    // directory away again.
    void init() { m_data = std::make_unique<ScopedDataFolder>(); }
    void cleanup() { m_data.reset(); }

    // The rows stand on both sides of each border: Dec 20 is plain and Dec 21 is "-xmas", Dec 29
    // is still "-xmas" and Dec 30 is plain. The "-bday" suffix has two spans, Oct 20 to 26 and Nov
    // 5 to 13, with "-spooky" filling the days between them, Oct 27 to Nov 4.
    void builtInSeasons_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Dec 20") << QDate(2025, 12, 20) << "";
        QTest::newRow("Dec 21") << QDate(2025, 12, 21) << "-xmas";
        QTest::newRow("Dec 25") << QDate(2025, 12, 25) << "-xmas";
        QTest::newRow("Dec 29") << QDate(2025, 12, 29) << "-xmas";
        QTest::newRow("Dec 30") << QDate(2025, 12, 30) << "";
        QTest::newRow("Jan 1") << QDate(2026, 1, 1) << "";
        QTest::newRow("Oct 19") << QDate(2025, 10, 19) << "";
        QTest::newRow("Oct 20") << QDate(2025, 10, 20) << "-bday";
        QTest::newRow("Oct 26") << QDate(2025, 10, 26) << "-bday";
        QTest::newRow("Oct 27") << QDate(2025, 10, 27) << "-spooky";
        QTest::newRow("Oct 31") << QDate(2025, 10, 31) << "-spooky";
        QTest::newRow("Nov 4") << QDate(2025, 11, 4) << "-spooky";
        QTest::newRow("Nov 5") << QDate(2025, 11, 5) << "-bday";
        QTest::newRow("Nov 13") << QDate(2025, 11, 13) << "-bday";
        QTest::newRow("Nov 14") << QDate(2025, 11, 14) << "";
        QTest::newRow("leap Feb 29") << QDate(2028, 2, 29) << "";
    }
    void builtInSeasons()
    {
        QFETCH(QDate, date);
        QFETCH(QString, suffix);
        for (const char *id : {"kitteh", "brisol", "brisol-flat", "quillet"}) {
            // For "kitteh" on Dec 25 this has to give ":/backgrounds/kitteh-xmas". The second
            // argument, "t", must not show up in the path.
            const QString path = BasicCatPack(QLatin1String(id), QStringLiteral("t")).path(date);
            QCOMPARE(path, QStringLiteral(":/backgrounds/") + QLatin1String(id) + suffix);
            // Every built-in picture is in the resources and reads as a picture.
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }

    // Paints the sixteen combinations of pack and season into one picture, a row for each pack and
    // a column for each season.
    void builtInPicturesAsAPlayerSeesThem()
    {
        // Declared before the sheet, so it is destroyed after the views and their painters.
        ThemeSettingsApp app;
        QWidget sheet;
        auto *layout = new QGridLayout(&sheet);
        const char *packs[] = {"kitteh", "brisol", "brisol-flat", "quillet"};
        const char *seasons[] = {"", "-xmas", "-spooky", "-bday"};
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const QString path = QStringLiteral(":/backgrounds/") + QLatin1String(packs[row]) + QLatin1String(seasons[column]);
                // A picture that fails to load has the size 0x0, so this one check catches a
                // missing file as well as a wrong size.
                QVERIFY2(QImage(path).size() == QSize(512, 512), qPrintable(path));
                layout->addWidget(new CatView(path, &sheet), row, column);
            }
        }
        // Only the success of the save is tested; how the sheet looks is left to whoever opens it.
        QVERIFY(UiShots::save(&sheet, QStringLiteral("themes"), QStringLiteral("cat-packs")));
    }

    void datedVariants_data()
    {
        QTest::addColumn<QByteArray>("variants");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("picture");
        // The start lies later in the year than the end, so the range runs across New Year. Both
        // ends belong to it: Dec 20 and Jan 5 match, Dec 19 and Jan 6 do not.
        const QByteArray newYear = R"([{"path": "ny.png", "startTime": {"month": 12, "day": 20}, "endTime": {"month": 1, "day": 5}}])";
        QTest::newRow("ny Dec 20") << newYear << QDate(2025, 12, 20) << "ny.png";
        QTest::newRow("ny Dec 31") << newYear << QDate(2025, 12, 31) << "ny.png";
        QTest::newRow("ny Jan 1") << newYear << QDate(2026, 1, 1) << "ny.png";
        QTest::newRow("ny Jan 5") << newYear << QDate(2026, 1, 5) << "ny.png";
        QTest::newRow("ny Jan 6") << newYear << QDate(2026, 1, 6) << "default.png";
        QTest::newRow("ny Dec 19") << newYear << QDate(2025, 12, 19) << "default.png";
        // In a year without Feb 29 both ends move to Feb 28, so in 2027 the variant shows on Feb
        // 28 and is over on Mar 1. In 2028 it keeps to the 29th and leaves the 28th alone.
        const QByteArray leap = R"([{"path": "leap.png", "startTime": {"month": 2, "day": 29}, "endTime": {"month": 2, "day": 29}}])";
        QTest::newRow("leap year Feb 29") << leap << QDate(2028, 2, 29) << "leap.png";
        QTest::newRow("leap year Feb 28") << leap << QDate(2028, 2, 28) << "default.png";
        QTest::newRow("other year Feb 28") << leap << QDate(2027, 2, 28) << "leap.png";
        QTest::newRow("other year Mar 1") << leap << QDate(2027, 3, 1) << "default.png";
        // Month 13 is brought down to 12 and day 0 up to 1, which leaves a range of a single day,
        // Dec 1.
        const QByteArray clamped = R"([{"path": "c.png", "startTime": {"month": 13, "day": 0}, "endTime": {"month": 12, "day": 1}}])";
        QTest::newRow("month 13 day 0 is Dec 1") << clamped << QDate(2025, 12, 1) << "c.png";
        QTest::newRow("month 13 day 0 not Dec 2") << clamped << QDate(2025, 12, 2) << "default.png";
        // The start has no day and the end has 1.5; both count as 1, so only Mar 1 matches.
        const QByteArray noDay = R"([{"path": "d.png", "startTime": {"month": 3}, "endTime": {"month": 3, "day": 1.5}}])";
        QTest::newRow("missing and fractional day read as 1") << noDay << QDate(2025, 3, 1) << "d.png";
        QTest::newRow("missing day not the 2nd") << noDay << QDate(2025, 3, 2) << "default.png";
        // May 7 lies in both ranges and goes to the entry listed first; May 15 lies only in the
        // second.
        const QByteArray overlapping =
            R"([{"path": "first.png", "startTime": {"month": 5, "day": 1}, "endTime": {"month": 5, "day": 10}},
                {"path": "second.png", "startTime": {"month": 5, "day": 5}, "endTime": {"month": 5, "day": 20}}])";
        QTest::newRow("first listed wins") << overlapping << QDate(2025, 5, 7) << "first.png";
        QTest::newRow("second alone") << overlapping << QDate(2025, 5, 15) << "second.png";
        // A "variants" value of the wrong type is passed over and the default used, whereas a
        // faulty entry inside the array makes the whole manifest fail in brokenManifests().
        QTest::newRow("variants not an array") << QByteArray(R"("soon")") << QDate(2025, 5, 7) << "default.png";
    }
    void datedVariants()
    {
        QFETCH(QByteArray, variants);
        QFETCH(QDate, date);
        QFETCH(QString, picture);
        // The row's text goes into the manifest as it is, so a row can also put something other
        // than an array there. None of the named pictures is written to disk: path() joins the
        // name to the pack folder without needing the file.
        const auto cats = pack(R"({"name": "Cats", "default": "default.png", "variants": )" + variants + "}");
        // The manifest holds no id; the expected one is the name of the pack's folder.
        QCOMPARE(cats->id(), QStringLiteral("cats"));
        QCOMPARE(cats->name(), QStringLiteral("Cats"));
        QCOMPARE(QFileInfo(cats->path(date)).fileName(), picture);
        QCOMPARE(QFileInfo(cats->path(date)).absolutePath(), QDir(QStringLiteral("catpacks/cats")).absolutePath());
    }

    // The rows fit the index (day of the year - 1) modulo 5 into the sorted names. Jan 6 gives 5 %
    // 5 = 0, "a.png"; day 365 gives 364 % 5 = 4, "e.png"; day 366 in a leap year gives 365 % 5 =
    // 0, "a.png" again.
    void folderRotatesOnePicturePerDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Jan 1 first") << QDate(2025, 1, 1) << "a.png";
        QTest::newRow("Jan 2 second") << QDate(2025, 1, 2) << "b.png";
        QTest::newRow("Jan 5 fifth") << QDate(2025, 1, 5) << "e.png";
        QTest::newRow("Jan 6 first again") << QDate(2025, 1, 6) << "a.png";
        QTest::newRow("leap Dec 31 is day 366") << QDate(2028, 12, 31) << "a.png";
        QTest::newRow("Dec 31 is day 365") << QDate(2025, 12, 31) << "e.png";
    }
    void folderRotatesOnePicturePerDay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, picture);
        // Written out of order, so the expected order has to come from sorting the names and not
        // from when the files were made.
        for (const char *name : {"e.png", "c.png", "a.png", "d.png", "b.png"})
            writePicture(QStringLiteral("catpacks/cats/days/") + QLatin1String(name), {4, 4}, Qt::red);
        // Not pictures, and a folder: never in the rotation.
        writeFile(QStringLiteral("catpacks/cats/days/notes.txt"), "x");
        // Were this folder or the text file counted, the rotation would be longer than five and
        // Jan 6 would no longer return to "a.png".
        QVERIFY(QDir().mkpath(QStringLiteral("catpacks/cats/days/zz.png")));
        const auto cats = pack(R"({"name": "Cats", "default": "days"})");
        QCOMPARE(cats->path(date), QDir(QStringLiteral("catpacks/cats/days")).absoluteFilePath(picture));
    }

    // A folder called "Random" draws a picture on each call, unlike the daily rotation of "days".
    void randomFolderAndEmptyFolder()
    {
        const QStringList names = {"a.png", "b.png", "c.png", "d.png"};
        for (const QString &name : names)
            writePicture(QStringLiteral("catpacks/cats/Random/") + name, {4, 4}, Qt::red);
        QVERIFY(QDir().mkpath(QStringLiteral("catpacks/cats/empty")));
        const auto random = pack(R"({"name": "Cats", "default": "Random"})");
        QSet<QString> seen;
        // Stops as soon as all four pictures have come up. With an even draw the chance of missing
        // one in 200 tries is about 4 * 0.75^200, far too small to matter.
        for (int i = 0; i < 200 && seen.size() < names.size(); ++i) {
            // The date stays the same throughout, so a change of picture can only come from the
            // draw.
            const QString path = random->path(QDate(2025, 1, 1));
            QVERIFY(names.contains(QFileInfo(path).fileName()));
            seen.insert(path);
        }
        QCOMPARE(seen.size(), names.size());

        const auto empty = pack(R"({"name": "Cats", "default": "empty"})");
        // A folder without pictures is no error: the pack is built and path() returns an empty
        // string.
        QCOMPARE(empty->path(QDate(2025, 1, 1)), QString());
    }

    // Each row spoils one thing and names a piece of text that the exception's cause has to
    // contain, which shows that the right check refused the manifest.
    void brokenManifests_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("no default") << QByteArray(R"({"name": "Cats"})") << "Default Cat";
        QTest::newRow("no name") << QByteArray(R"({"default": "a.png"})") << "Catpack name";
        QTest::newRow("default not a string") << QByteArray(R"({"name": "Cats", "default": 4})") << "Default Cat";
        QTest::newRow("variant without path") << QByteArray(R"({"name": "C", "default": "a.png", "variants": [{"startTime": {}, "endTime": {}}]})")
                                              << "Variant path";
        QTest::newRow("variant without end") << QByteArray(R"({"name": "C", "default": "a.png", "variants": [{"path": "x.png", "startTime": {}}]})")
                                             << "Variant endTime";
        QTest::newRow("start not an object") << QByteArray(R"({"name": "C", "default": "a.png", "variants": [{"path": "x.png", "startTime": 3, "endTime": {}}]})")
                                             << "Variant startTime";
        QTest::newRow("not json") << QByteArray("{") << "CatPack JSON file";
        // A pack names its pictures; one that leads out of the pack folder counts as not given.
        QTest::newRow("default leads out") << QByteArray(R"({"name": "Cats", "default": "../other/a.png"})") << "Default Cat";
        // "catpacks/cats-x" starts with the same characters as "catpacks/cats", so comparing bare
        // path prefixes would let it through.
        QTest::newRow("default in a sibling sharing the prefix") << QByteArray(R"({"name": "Cats", "default": "../cats-x/a.png"})") << "Default Cat";
        // As text "out/a.png" stays inside the pack; only following the link, which the test makes
        // to "catpacks", shows that it leaves.
        QTest::newRow("default through a link out") << QByteArray(R"({"name": "Cats", "default": "out/a.png"})") << "Default Cat";
        QTest::newRow("variant path leads out")
            << QByteArray(R"({"name": "C", "default": "a.png", "variants": [{"path": "../../x.png", "startTime": {}, "endTime": {}}]})")
            << "Variant path";
    }
    void brokenManifests()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // The link needs its folder to exist, and it has to be in place before pack() runs,
        // because the constructor is where the manifest is checked.
        QVERIFY(QDir().mkpath(QStringLiteral("catpacks/cats")));
        // The target is absolute because a relative one would be resolved from the folder that
        // holds the link.
        QVERIFY(QFile::link(QDir(QStringLiteral("catpacks")).absolutePath(), QStringLiteral("catpacks/cats/out")));
        try {
            pack(json);
            QFAIL("the manifest was accepted");
        } catch (const Json::JsonException &e) {
            QVERIFY2(e.cause().contains(message), qPrintable(e.cause()));
        }
    }

    void defaultMayBeThePackFolderItself()
    {
        // An absolute name is joined below the pack folder like any other.
        const auto absolute = pack(R"({"name": "Cats", "default": "/etc/hostname"})");
        // The file does not exist, yet the joined path is returned. The current directory is the
        // data folder that init() set.
        QCOMPARE(absolute->path(QDate(2025, 3, 3)), QStringLiteral("catpacks/cats/etc/hostname").prepend(QDir::currentPath() + QLatin1Char('/')));

        writePicture(QStringLiteral("catpacks/cats/one.png"), {4, 4}, Qt::red);
        // "." makes the pack folder itself the picture folder. The manifest lies there too but is
        // no picture, so "one.png" is the only choice on any date.
        const auto cats = pack(R"({"name": "Cats", "default": "."})");
        QCOMPARE(cats->path(QDate(2025, 3, 3)), QDir(QStringLiteral("catpacks/cats")).absoluteFilePath(QStringLiteral("one.png")));
    }

    void filePackIgnoresTheDate()
    {
        FileCatPack pack(QStringLiteral("three"), QStringLiteral("three"), QStringLiteral("/data/catpacks/three.jpg"));
        QCOMPARE(pack.path(), QStringLiteral("/data/catpacks/three.jpg"));
        // Through the base type the call resolves against CatPack's own declaration of path(), so
        // the call without a date is checked for both types.
        QCOMPARE(static_cast<const CatPack &>(pack).path(), QStringLiteral("/data/catpacks/three.jpg"));
    }

    // The first three rows pass a day beyond the month's end and expect its last day, with Feb 30
    // becoming the 28th or 29th depending on the year; Jan 31 has to come back unchanged.
    void ensureDayClampsToTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Feb 30 common year") << 2027 << 2 << 30 << QDate(2027, 2, 28);
        QTest::newRow("Feb 30 leap year") << 2028 << 2 << 30 << QDate(2028, 2, 29);
        QTest::newRow("Apr 31") << 2025 << 4 << 31 << QDate(2025, 4, 30);
        QTest::newRow("Jan 31") << 2025 << 1 << 31 << QDate(2025, 1, 31);
    }
    void ensureDayClampsToTheMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QDate, expected);
        QCOMPARE(JsonCatPack::ensureDay(year, month, day), expected);
    }

    // The cat is drawn into the lower right corner; the geometry is read back from the pixels.
    void painterGeometry_data()
    {
        QTest::addColumn<QString>("fit");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRect>("drawn");
        // The picture is 200x100. It fits, so it keeps its size and starts at x = 1000 - 200 =
        // 800, y = 800 - 100 = 700.
        QTest::newRow("fit smaller picture") << "fit" << QSize(1000, 800) << QRect(800, 700, 200, 100);
        // Too wide for the view, so it shrinks to 150x75 and starts at y = 800 - 75 = 725.
        QTest::newRow("fit narrow view") << "fit" << QSize(150, 800) << QRect(0, 725, 150, 75);
        // Enlarged with its proportions kept: the width allows a factor of 5 and the height 8, and
        // the smaller one gives 1000x500 at y = 300.
        QTest::newRow("fill") << "fill" << QSize(1000, 800) << QRect(0, 300, 1000, 500);
        QTest::newRow("strech") << "strech" << QSize(300, 400) << QRect(0, 0, 300, 400);
        QTest::newRow("stretch spelt right") << "stretch" << QSize(300, 400) << QRect(0, 0, 300, 400);
        // The comparison is case-sensitive. Taken as "fill" this would be 300x150 at y = 250;
        // instead it covers the whole view, as the stretched rows do.
        QTest::newRow("Fill with a capital") << "Fill" << QSize(300, 400) << QRect(0, 0, 300, 400);
    }
    void painterGeometry()
    {
        QFETCH(QString, fit);
        QFETCH(QSize, view);
        QFETCH(QRect, drawn);
        ThemeSettingsApp app;
        app.set(QStringLiteral("CatFit"), fit);
        writePicture(QStringLiteral("cat.png"), {200, 100}, QColor(0, 0, 255));
        CatPainter painter(QDir::current().absoluteFilePath(QStringLiteral("cat.png")), nullptr);
        QImage canvas(view, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            // The inner scope ends the painter before the canvas is read.
            QPainter p(&canvas);
            painter.paint(&p, QRect(QPoint(0, 0), view));
        }
        QRect blue;
        // Grows a bounding box around the pure blue pixels. Uniting with the null rectangle gives
        // the other operand, so the first hit starts the box.
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (canvas.pixelColor(x, y) == QColor(0, 0, 255))
                    blue |= QRect(x, y, 1, 1);
            }
        }
        QCOMPARE(blue, drawn);
    }

    void painterOpacityAndOffsetTarget()
    {
        ThemeSettingsApp app;
        // A percentage: black at half strength over white comes out at about 127.
        app.set(QStringLiteral("CatOpacity"), 50);
        writePicture(QStringLiteral("cat.png"), {20, 10}, QColor(0, 0, 0));
        CatPainter painter(QDir::current().absoluteFilePath(QStringLiteral("cat.png")), nullptr);
        QImage canvas(100, 100, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        // A rectangle away from the origin: the cat sits on its bottom right pixel.
        painter.paint(&p, QRect(10, 10, 50, 40));
        // paint() has to put the painter's opacity back, or whatever the caller draws next would
        // be half transparent too.
        QCOMPARE(p.opacity(), 1.0);
        p.fillRect(QRect(0, 0, 5, 5), Qt::black);
        p.end();
        // The target covers x 10 to 59 and y 10 to 49, so the 20x10 cat fills x 40 to 59 and y 40
        // to 49. The checks below take its first pixel and the neighbours just outside.
        const QColor half = canvas.pixelColor(59, 49);
        QVERIFY2(std::abs(half.red() - 127) <= 2, qPrintable(half.name()));
        QCOMPARE(canvas.pixelColor(40, 40), half);
        QCOMPARE(canvas.pixelColor(39, 40), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(40, 39), QColor(Qt::white));
        QCOMPARE(canvas.pixelColor(60, 50), QColor(Qt::white));
        // What is drawn after the cat is at full opacity.
        QCOMPARE(canvas.pixelColor(2, 2), QColor(Qt::black));
    }

    void missingPictureDrawsNothing()
    {
        ThemeSettingsApp app;
        CatPainter painter(QStringLiteral("no-such-cat.png"), nullptr);
        // Attached after construction, so it records what happens from here on, the paint() call
        // included.
        QSignalSpy frames(&painter, &CatPainter::updateFrame);
        QImage canvas(50, 50, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        painter.paint(&p, canvas.rect());
        p.end();
        QImage white(50, 50, QImage::Format_ARGB32);
        white.fill(Qt::white);
        QCOMPARE(canvas, white);
        QVERIFY(frames.isEmpty());
    }

    void animatedPictureSignalsEachFrame()
    {
        // A looping two-frame GIF, red then green, built here: 2x2 pixels, a two-colour table.
        // Each pixel follows a clear code, so the codes stay three bits wide.
        const auto lzw = [](int colour) {
            // Packs the codes three bits at a time, lowest bits first. For colour 0 the nine codes
            // make 27 bits, which come out as the four bytes 04 41 10 05.
            QByteArray out;
            quint32 bits = 0;
            int count = 0;
            for (int code : {4, colour, 4, colour, 4, colour, 4, colour, 5}) {
                bits |= quint32(code) << count;
                count += 3;
                while (count >= 8) {
                    out += char(bits & 0xff);
                    bits >>= 8;
                    count -= 8;
                }
            }
            // 27 bits leave three over after three full bytes; they go into a last, partly filled
            // one.
            if (count > 0)
                out += char(bits & 0xff);
            // The code size comes first, then the length of the data in one byte, the data, and a
            // zero length that closes the list of blocks.
            return QByteArray(1, char(2)) + QByteArray(1, char(out.size())) + out + QByteArray(1, char(0));
        };
        QByteArray data = "GIF89a";
        data += QByteArray::fromHex("02000200f00000") + QByteArray::fromHex("ff000000ff00");
        // The looping block keeps frames coming, so the wait below does not depend on catching the
        // first round.
        data += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000");
        for (int colour = 0; colour < 2; ++colour) {
            data += QByteArray::fromHex("21f90404010000" "00");
            // The two literals are joined before fromHex() sees them; the first has 19 digits and
            // needs the last 0 to make ten whole bytes.
            data += QByteArray::fromHex("2c00000000020002000" "0");
            data += lzw(colour);
        }
        data += ";";
        writeFile(QStringLiteral("anim.gif"), data);

        ThemeSettingsApp app;
        // Stretching covers the whole 8x8 canvas, so the pixel read at (4, 4) belongs to the
        // picture.
        app.set(QStringLiteral("CatFit"), QStringLiteral("strech"));
        CatPainter painter(QDir::current().absoluteFilePath(QStringLiteral("anim.gif")), nullptr);
        QSignalSpy frames(&painter, &CatPainter::updateFrame);
        QSet<QRgb> seen;
        for (int i = 0; i < 50 && seen.size() < 2; ++i) {
            // wait() runs the event loop, which the animation needs to move on, and fails the test
            // if no frame arrives within two seconds.
            QVERIFY(frames.wait(2000));
            QImage canvas(8, 8, QImage::Format_ARGB32);
            canvas.fill(Qt::white);
            QPainter p(&canvas);
            painter.paint(&p, canvas.rect());
            p.end();
            // An opaque ARGB32 pixel has alpha 255, the same as qRgb() gives, so the values can be
            // compared directly.
            seen.insert(canvas.pixel(4, 4));
        }
        QVERIFY(seen.contains(qRgb(255, 0, 0)));
        QVERIFY(seen.contains(qRgb(0, 255, 0)));
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here
// after it.
QTEST_MAIN(CatPacksTest)
#include "tst_CatPacks.moc"
