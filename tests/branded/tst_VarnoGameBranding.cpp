/*
 * Checks what applying the branding does to a game folder on disk, and checks the drawing
 * functions behind its pictures on their own. The folder tests share one path: make a temporary
 * folder, seed it with whatever the case needs, call apply with the folder, the server address and
 * the set of pack-managed paths, then read the results back. Copied assets are compared with the
 * resources built into the program, edited settings with literal text. The tests share no folder,
 * so they do not depend on one another's files.
 */
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"
#include "branded/VarnoBrandingTextures.h"
#include "branded/VarnoGameBranding.h"
#include "core/Config.h"

namespace {

// The .invalid top-level domain is reserved and never resolves, so the address cannot belong to a
// real server.
const QString Server = QStringLiteral("play.example.invalid:25565");

// A resource that cannot be opened gives an empty array, just like an empty one, so callers that
// need real content have to check for emptiness themselves.
QByteArray bundle(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder with its modification time.
QMap<QString, QDateTime> stamps(const QString &folder)
{
    // Keyed by relative path, so comparing two of these maps reveals added and deleted files as
    // well as changed times.
    QMap<QString, QDateTime> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out.insert(QDir(folder).relativeFilePath(it.filePath()), it.fileInfo().lastModified());
    }
    return out;
}

// Moves the modification times three days into the past. A file rewritten afterwards then differs
// clearly, even where the file system stores times coarsely.
void ageFiles(const QString &folder)
{
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    for (const QString &relative : stamps(folder).keys()) {
        QFile file(QDir(folder).filePath(relative));
        // ReadWrite opens without truncating, whereas WriteOnly alone would empty the file. The
        // file has to be open for setFileTime to work.
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(old, QFileDevice::FileModificationTime);
    }
}

// Cells are 16 by 16 pixels, numbered row by row with 16 to a row. Cell 33 has column 1 and row 2,
// so its top left pixel is (16, 32). The sheet must be large enough to hold the cell asked for.
bool cellIsEmpty(const QImage &sheet, int cell)
{
    const int left = 16 * (cell % 16), top = 16 * (cell / 16);
    for (int y = top; y < top + 16; ++y)
        for (int x = left; x < left + 16; ++x)
            if (qAlpha(sheet.pixel(x, y)) != 0)
                return false;
    return true;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the test of the same name then runs once for each row.
class VarnoGameBrandingTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test and points QStandardPaths at test locations, away from the
    // user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void freshFolderGetsEveryFileAndASecondRunWritesNothing()
    {
        QTemporaryDir game;
        QVERIFY(VarnoGameBranding::apply(game.path(), Server, {}));
        const QDir dir(game.path());

        QCOMPARE(TestFiles::read(dir.filePath(VarnoGameBranding::DockIconPath)), bundle(":/varno/icon.png"));
        QCOMPARE(TestFiles::read(dir.filePath(VarnoGameBranding::AuthAgentPath)),
                 bundle(":/varno/authlib-injector/authlib-injector-1.2.8.jar"));
        // Guards the comparison above: without it, a resource missing from the build would only be
        // compared as an empty array.
        QVERIFY(!bundle(":/varno/authlib-injector/authlib-injector-1.2.8.jar").isEmpty());
        QCOMPARE(TestFiles::read(dir.filePath("licenses/Inter-OFL.txt")), bundle(":/varno/font/OFL.txt"));
        QCOMPARE(TestFiles::read(dir.filePath("mods/SkinPort-1.7.10-v10d.jar")), bundle(":/varno/skinport/SkinPort-1.7.10-v10d.jar"));
        QCOMPARE(TestFiles::read(dir.filePath("config/splash.properties")), bundle(":/varno/splash.properties"));
        // Settings files that do not exist yet are created with nothing but the branded settings
        // in them.
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")), QByteArray("lang:ru_RU\n"));
        QCOMPARE(TestFiles::read(dir.filePath("config/fastcraft.ini")),
                 QByteArray("[transparent tweaks]\nenableFontRendererTweaks = false\n"));
        QCOMPARE(TestFiles::read(dir.filePath("config/NEI/client.cfg")),
                 QByteArray("keys\n{\n\tworld\n\t{\n\t\tchunkoverlay=0\n\t\tmoboverlay=0\n\t}\n}\n"));
        // The guide is only edited where the pack already supplies it, so an empty folder does not
        // gain one.
        QVERIFY(!QFileInfo::exists(dir.filePath("modpack/expert/guide/01-Getting Started/01-First Days.txt")));

        const struct {
            const char *path;
            QSize size;
            const char *format;
        } pictures[] = {
            {"resources/assets/fml/textures/gui/torvella-varno.png", {512, 512}, "PNG"},
            {"resources/assets/fml/textures/gui/torvella-mark.png", {48, 48}, "PNG"},
            {"config/torvella-splash/assets/minecraft/textures/font/torvella-splash.png", {256, 256}, "PNG"},
            {"resources/torvellavarno/background.jpg", {1280, 720}, "JPEG"},
            {"resources/torvellavarno/logo.png", {448, 116}, "PNG"},
            {"resources/torvellavarno/play.png", {400, 88}, "PNG"},
            {"resources/torvellavarno/options.png", {194, 80}, "PNG"},
            {"resources/torvellavarno/singleplayer.png", {194, 80}, "PNG"},
            {"resources/torvellavarno/multiplayer.png", {194, 80}, "PNG"},
            {"resources/torvellavarno/quit.png", {194, 80}, "PNG"},
        };
        // Kept in the build folder as well, to be looked at.
        const QDir review(QStringLiteral(TH_BIN_DIR "/../branded-pictures"));
        // mkpath also succeeds when the folder is already there, so repeated runs pass.
        QVERIFY(review.mkpath("."));
        for (const auto &picture : pictures) {
            const QImage image(dir.filePath(picture.path), picture.format);
            QVERIFY2(!image.isNull(), picture.path);
            QCOMPARE(image.size(), picture.size);
            // QFile::copy refuses to overwrite, so the copy from an earlier run has to go first.
            // Neither result is checked, because the copies are only for viewing and do not decide
            // the test.
            QFile::remove(review.filePath(QFileInfo(picture.path).fileName()));
            QFile::copy(dir.filePath(picture.path), review.filePath(QFileInfo(picture.path).fileName()));
        }

        const QJsonObject menu = QJsonDocument::fromJson(TestFiles::read(dir.filePath("config/CustomMainMenu/mainmenu.json"))).object();
        // A missing key anywhere in the chain reads as an empty string, so an absent or malformed
        // layout fails here too.
        QCOMPARE(menu["buttons"]["play"]["action"]["ip"].toString(), Server);
        QCOMPARE(menu["buttons"]["quit"]["action"]["type"].toString(), QStringLiteral("quit"));

        // Ageing has to come before the stamps are taken. Otherwise a second run that rewrote a
        // file within the same clock step could leave an equal time and go unnoticed.
        ageFiles(game.path());
        const auto before = stamps(game.path());
        QVERIFY(VarnoGameBranding::apply(game.path(), Server, {}));
        QCOMPARE(stamps(game.path()), before);
    }

    void serverAddressCannotBreakTheMenuLayout()
    {
        QTemporaryDir game;
        // The value is evil","type":"quit\x. Pasted into the layout without escaping, it would end
        // the ip string early and add a second type entry, and \x is not a valid JSON escape.
        const QString hostile = QStringLiteral("evil\",\"type\":\"quit\\x");
        QVERIFY(VarnoGameBranding::apply(game.path(), hostile, {}));
        QJsonParseError error{};
        const QJsonDocument menu = QJsonDocument::fromJson(TestFiles::read(QDir(game.path()).filePath("config/CustomMainMenu/mainmenu.json")), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The address must come back character for character, which shows that it was escaped and
        // not stripped.
        QCOMPARE(menu["buttons"]["play"]["action"]["ip"].toString(), hostile);
        QCOMPARE(menu["buttons"]["play"]["action"]["type"].toString(), QStringLiteral("connectToServer"));
    }

    void packManagedPathsAreLeftToThePack()
    {
        QTemporaryDir game;
        const QDir dir(game.path());
        QVERIFY(TestFiles::write(dir.filePath("config/splash.properties"), "the pack's own\n"));
        // Managed paths are relative and compared in case-folded form: the first entry folds to
        // config/splash.properties, the file seeded above.
        const QSet<QString> managed{
            QStringLiteral("CONFIG/Splash.Properties").toCaseFolded(),
            QStringLiteral("options.txt"),
            QStringLiteral("resources/torvellavarno/play.png"),
            QString::fromLatin1(VarnoGameBranding::AuthAgentPath),
            QStringLiteral("licenses/inter-ofl.txt"),
        };
        QVERIFY(VarnoGameBranding::apply(game.path(), Server, managed));
        QCOMPARE(TestFiles::read(dir.filePath("config/splash.properties")), QByteArray("the pack's own\n"));
        // A managed file that is absent is not created either; supplying it is up to the pack.
        QVERIFY(!QFileInfo::exists(dir.filePath("options.txt")));
        QVERIFY(!QFileInfo::exists(dir.filePath("resources/torvellavarno/play.png")));
        // Only the listed picture is skipped, not its whole folder.
        QVERIFY(QFileInfo::exists(dir.filePath("resources/torvellavarno/quit.png")));
        // The agent and the licences are the launcher's, whatever the pack lists.
        QVERIFY(QFileInfo::exists(dir.filePath(VarnoGameBranding::AuthAgentPath)));
        QVERIFY(QFileInfo::exists(dir.filePath("licenses/Inter-OFL.txt")));
    }

    void editsKeepThePlayersOtherSettings_data()
    {
        // An empty "before" means that the file does not exist when apply runs.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // Taken from the build configuration, so the expected text follows whichever site the
        // build is set up for.
        const QByteArray site = BuildConfig.siteUrl.toUtf8();
        const QByteArray skin = "S:hostCustomServer2Skin=" + site + "/api/textures/skin/%name%.png";
        const QByteArray cape = "S:hostCustomServer2Cape=" + site + "/api/textures/cape/%name%.png";

        // The setting goes directly below its section header and takes over the file's CRLF line
        // ends.
        QTest::newRow("fastcraft crlf section without the setting")
            << "config/fastcraft.ini" << QByteArray("[general]\r\na=1\r\n[transparent tweaks]\r\nother = 2\r\n")
            << QByteArray("[general]\r\na=1\r\n[transparent tweaks]\r\nenableFontRendererTweaks = false\r\nother = 2\r\n");
        // The old line is replaced where it stands, whatever its indentation and spacing, so the
        // setting does not appear twice.
        QTest::newRow("fastcraft indented setting")
            << "config/fastcraft.ini" << QByteArray("[transparent tweaks]\n\tenableFontRendererTweaks=true\nx = 1\n")
            << QByteArray("[transparent tweaks]\nenableFontRendererTweaks = false\nx = 1\n");
        // The last line has no break, so one is added before the new section; otherwise the header
        // would run on from a=1.
        QTest::newRow("fastcraft without section or final break")
            << "config/fastcraft.ini" << QByteArray("[general]\na=1")
            << QByteArray("[general]\na=1\n[transparent tweaks]\nenableFontRendererTweaks = false\n");
        QTest::newRow("skinport missing")
            << "config/skinport.cfg" << QByteArray()
            << "\nclient {\n    B:useCrafatar=false\n    B:useMojang=false\n    B:useCustomServer2=true\n    B:useCustomServer=false\n    "
                   + cape + "\n    " + skin + "\n}\n";
        // The six settings go right after the opening brace in a fixed order, and the old skin
        // address disappears. The comment above the section stays.
        QTest::newRow("skinport with another skin address")
            << "config/skinport.cfg" << QByteArray("# kept\nclient {\n    S:hostCustomServer2Skin=http://other.example.invalid/%name%\n}\n")
            << "# kept\nclient {\n    B:useCrafatar=false\n    B:useMojang=false\n    B:useCustomServer2=true\n    B:useCustomServer=false\n    "
                   + cape + "\n    " + skin + "\n}\n";
        // The Russian language is only a default: a lang line that is already present wins.
        QTest::newRow("options with another language") << "options.txt" << QByteArray("fov:0.5\nlang:en_US\n")
                                                       << QByteArray("fov:0.5\nlang:en_US\n");
        QTest::newRow("options without final break") << "options.txt" << QByteArray("fov:0.5")
                                                     << QByteArray("fov:0.5\nlang:ru_RU\n");
        // The whole line is rewritten, so six spaces become two tabs. The missing moboverlay key
        // is not added to an existing file.
        QTest::newRow("nei overlay indented by spaces")
            << "config/NEI/client.cfg" << QByteArray("keys\n{\n  other=1\n      chunkoverlay=5\n}\n")
            << QByteArray("keys\n{\n  other=1\n\t\tchunkoverlay=0\n}\n");
        // Unlike a missing file, which gets the full block, an existing one without the keys is
        // left unchanged.
        QTest::newRow("nei without the keys") << "config/NEI/client.cfg" << QByteArray("# nothing here\n")
                                              << QByteArray("# nothing here\n");
        const QByteArray guide = "modpack/expert/guide/01-Getting Started/01-First Days.txt";
        // Only the title is exchanged, together with the colour codes inside it; the codes before
        // "Welcome" and the text after the title remain.
        QTest::newRow("guide with the welcome line")
            << QString::fromUtf8(guide) << QStringLiteral("§1§lWelcome to §1§lF§2§lT§4§lB §1§lInfinity Evolved! Read on.\nMore").toUtf8()
            << QStringLiteral("§1§lWelcome to Torvella Varno! Read on.\nMore").toUtf8();
        // The welcome text is recognised only on the first line, so a blank line ahead of it
        // leaves the guide as it was.
        QTest::newRow("guide after a blank line")
            << QString::fromUtf8(guide) << QStringLiteral("\n§1§lWelcome to §1§lF§2§lT§4§lB §1§lInfinity Evolved!").toUtf8()
            << QStringLiteral("\n§1§lWelcome to §1§lF§2§lT§4§lB §1§lInfinity Evolved!").toUtf8();
    }

    void editsKeepThePlayersOtherSettings()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir game;
        const QString file = QDir(game.path()).filePath(path);
        if (!before.isEmpty())
            QVERIFY(TestFiles::write(file, before));
        QVERIFY(VarnoGameBranding::apply(game.path(), Server, {}));
        QCOMPARE(TestFiles::read(file), after);
    }

    // A file that exists but cannot be read must not be taken for an empty one and replaced.
    void unreadableFileIsLeftAloneAndReported_data()
    {
        // One row for each way of writing: a settings file edited in place, and an asset copied
        // whole.
        QTest::addColumn<QString>("path");
        QTest::newRow("edited settings") << "options.txt";
        QTest::newRow("written asset") << "config/splash.properties";
    }

    void unreadableFileIsLeftAloneAndReported()
    {
        QFETCH(QString, path);
        QTemporaryDir game;
        const QDir dir(game.path());
        QVERIFY(dir.mkpath("elsewhere"));
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
        // A link to a folder exists at the path but cannot be opened as a file, which gives a read
        // failure without relying on permissions.
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath(path)));

        // The expected warning has to be announced before the call, and the test fails if it never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not read .* left as it is"));
        QVERIFY(!VarnoGameBranding::apply(game.path(), Server, {}));
        // Still being a link proves that nothing was written over it.
        QVERIFY(QFileInfo(dir.filePath(path)).isSymLink());
        // The other steps still ran.
        QVERIFY(QFileInfo::exists(dir.filePath("config/NEI/client.cfg")));
    }

    // A failed write ends the run at once, whereas an unreadable file is only skipped and
    // reported.
    void writeFailureStopsTheRun()
    {
        QTemporaryDir game;
        const QDir dir(game.path());
        // With a plain file named resources, no folder can be made there, so the first picture
        // below it cannot be written.
        QVERIFY(TestFiles::write(dir.filePath("resources"), "a file where a folder belongs"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not apply the Torvella Varno interface:.*"));
        QVERIFY(!VarnoGameBranding::apply(game.path(), Server, {}));
        // The licences come before the failing step and are therefore present; the three files
        // checked next come after it and must be absent.
        QVERIFY(QFileInfo::exists(dir.filePath("licenses/Inter-OFL.txt")));
        QVERIFY(!QFileInfo::exists(dir.filePath("config/CustomMainMenu/mainmenu.json")));
        QVERIFY(!QFileInfo::exists(dir.filePath("config/splash.properties")));
        QVERIFY(!QFileInfo::exists(dir.filePath("options.txt")));
    }

    void drawingsKeepTheirGeometry()
    {
        using namespace VarnoBrandingTextures;
        QImage wideIcon(200, 100, QImage::Format_ARGB32);
        wideIcon.fill(Qt::red);
        // The longer side shrinks to 48 and the other follows: 200 by 100 scaled by 0.24 gives 48
        // by 24.
        QCOMPARE(drawSplashMark(wideIcon).size(), QSize(48, 24));

        const QImage sheet = drawSplashFontSheet();
        QCOMPARE(sheet.size(), QSize(256, 256));
        for (int cell = 0; cell < 256; ++cell) {
            // 94 cells in the first range and 66 in the second hold a glyph. The other 96, among
            // them 32 and 127, must stay fully transparent.
            const bool drawn = (cell >= 33 && cell <= 126) || (cell >= 128 && cell <= 193);
            // Being empty must be the opposite of being drawn, so a missing glyph and a stray
            // pixel both fail, with the cell number as the message.
            QVERIFY2(cellIsEmpty(sheet, cell) != drawn, qPrintable(QString::number(cell)));
        }

        // The two states of a button carry the same text; only the fill tells them apart.
        const QImage button = drawMenuButton(QStringLiteral("Настройки"), false);
        QCOMPARE(button.size(), QSize(194, 80));
        // The two states are stacked, each 40 pixels high. Both samples lie in the middle column,
        // 4 pixels below the top of their own half.
        QCOMPARE(QColor(button.pixel(97, 4)), QColor("#222222"));
        QCOMPARE(QColor(button.pixel(97, 44)), QColor("#303030"));
        QCOMPARE(qAlpha(button.pixel(0, 0)), 0);
        int textPixels[2] = {0, 0};
        for (int state = 0; state < 2; ++state)
            for (int y = state * 40; y < state * 40 + 40; ++y)
                for (int x = 0; x < 194; ++x)
                    if (QColor(button.pixel(x, y)).lightness() > 200)
                        ++textPixels[state];
        // Proves that text was drawn at all, and keeps the tolerance below from shrinking to zero.
        QVERIFY(textPixels[0] > 50);
        // Antialiased edges blend into each fill a little differently.
        QVERIFY(qAbs(textPixels[0] - textPixels[1]) < textPixels[0] / 10);

        QImage tall(100, 400, QImage::Format_RGB32);
        tall.fill(Qt::blue);
        // The narrow picture must keep its shape inside the square: the corner stays transparent,
        // while a point on the vertical centre line shows its blue.
        const QImage logo = drawSplashLogo(tall, wideIcon);
        QCOMPARE(logo.size(), QSize(512, 512));
        QCOMPARE(qAlpha(logo.pixel(10, 10)), 0);
        QVERIFY(qBlue(logo.pixel(256, 100)) > 150);

        // A null image encodes to an empty array, which callers can test for.
        QVERIFY(encodeImage(QImage(), "PNG").isEmpty());
    }
};

// The drawing code renders text, which needs a GUI application object. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(VarnoGameBrandingTest)
#include "tst_VarnoGameBranding.moc"
