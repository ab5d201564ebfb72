/*
 * Checks how CustomTheme turns files on disk into a name, palette, style sheet, log colours and
 * resource paths, and what it falls back to when they are missing or faulty. Most tests write a
 * theme.json below the temporary current directory, let the constructor read it on top of a shared
 * DarkTheme, and then ask the finished object. The rest use a bare style sheet as a plain theme.
 * Since the constructor does the reading and logging, files and the log capture have to be in
 * place before the theme is made.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

#include "ThemeTestSupport.h"
#include "ui/themes/CustomTheme.h"
#include "ui/themes/DarkTheme.h"

namespace {

// Fading multiplies and rounds each channel, so one step of difference is allowed there; the alpha
// has to match exactly.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 && std::abs(a.blue() - b.blue()) <= 1 &&
           a.alpha() == b.alpha();
}

using LevelColours = QMap<int, QColor>;

}  // namespace

class CustomThemeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedDataFolder> m_data;
    // One base for all tests. The themes are given a pointer to it, so it has to outlive them, and
    // no test may change it.
    DarkTheme m_base;

    // A manifest theme "ocean" with the given theme.json.
    std::unique_ptr<CustomTheme> manifestTheme(const QByteArray &json, const QString &id = QStringLiteral("ocean"))
    {
        // The folder name becomes the theme's id. The path stays relative, which is why
        // searchPaths() and the log lines are expected with relative paths.
        const QString path = QStringLiteral("themes/%1/theme.json").arg(id);
        writeFile(path, json);
        // The last argument, true, has the file read as a manifest; plainTheme() passes false for
        // a bare style sheet.
        return std::make_unique<CustomTheme>(&m_base, QFileInfo(path), true);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_data = std::make_unique<ScopedDataFolder>(); }
    // Goes back to the earlier current directory before the temporary folder is deleted, because
    // the destructor's body runs ahead of its members' destruction.
    void cleanup() { m_data.reset(); }

    // With only the required keys, the rest comes from the base theme or from fixed defaults, and
    // the checks tell which is which.
    void minimalManifestFadesTheBasePaletteTowardsBlack()
    {
        const auto theme = manifestTheme(R"({"name": "Ocean", "widgets": "Fusion"})");
        QCOMPARE(theme->id(), QStringLiteral("ocean"));
        QCOMPARE(theme->name(), QStringLiteral("Ocean"));
        QCOMPARE(theme->qtTheme(), QStringLiteral("Fusion"));
        QCOMPARE(theme->tooltip(), QString());
        const QPalette palette = theme->colorScheme();
        QCOMPARE(palette.color(QPalette::Active, QPalette::Window), QColor(0x31, 0x31, 0x31));
        QCOMPARE(palette.color(QPalette::Active, QPalette::Link), QColor(0x2f, 0xa3, 0xc6));
        // No fade colour given: half-way to opaque black, not to the dark theme's own fade colour.
        QVERIFY(near(palette.color(QPalette::Disabled, QPalette::Text), QColor(0x80, 0x80, 0x80)));
        // The disabled colour is half of the active one in each channel, because the fade goes
        // half-way to zero.
        QVERIFY(near(palette.color(QPalette::Disabled, QPalette::Highlight), QColor(0x4b, 0x6e, 0x2c)));
        // Without a "logColors" key the defaults are worked out from the theme's own palette.
        const LogColors expected = ITheme::defaultLogColors(palette);
        QCOMPARE(theme->logColorScheme().foreground, expected.foreground);
        QCOMPARE(theme->logColorScheme().background, expected.background);
        // Light text: the log colours are the lifted ones.
        QVERIFY(theme->logColorScheme().foreground.value(MessageLevel::Launcher) != QColor(0x80, 0x00, 0x80));
        // The dark theme's tool-tip sheet is not inherited.
        QCOMPARE(theme->appStyleSheet(), QString());
        // True even though the sheet is empty, so this answer says nothing about whether there is
        // any text.
        QVERIFY(theme->hasStyleSheet());
        // The test wrote only the manifest; making the theme is what creates this folder.
        QVERIFY(QFileInfo(QStringLiteral("themes/ocean/resources")).isDir());
        QCOMPARE(theme->searchPaths(), QStringList{QStringLiteral("themes/ocean/resources")});
    }

    // Group and role travel as plain ints and are cast back to the QPalette enums in the test.
    void coloursAndFade_data()
    {
        QTest::addColumn<QByteArray>("colors");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("expected");
        const QByteArray quarter = "{\"Window\": \"#123456\", \"fadeColor\": \"#ffffff\", \"fadeAmount\": 0.25}";
        QTest::newRow("active window") << quarter << int(QPalette::Active) << int(QPalette::Window) << QColor(0x12, 0x34, 0x56);
        QTest::newRow("inactive window") << quarter << int(QPalette::Inactive) << int(QPalette::Window) << QColor(0x12, 0x34, 0x56);
        // Each channel moves a quarter of the way to 255: 0x12 is 18, and 18 + 0.25 * 237 = 77.25
        // gives 0x4d. The active and inactive rows above show that only the disabled group is
        // faded.
        QTest::newRow("disabled window a quarter to white")
            << quarter << int(QPalette::Disabled) << int(QPalette::Window) << QColor(0x4d, 0x67, 0x80);
        // The amount is a string, not a number, so 0.5 is used: 32 + 0.5 * 223 = 143.5 gives 0x90.
        // With 0.3 it would have been about 99.
        QTest::newRow("fade amount as text is a half")
            << QByteArray("{\"Window\": \"#204060\", \"fadeColor\": \"#ffffff\", \"fadeAmount\": \"0.3\"}") << int(QPalette::Disabled)
            << int(QPalette::Window) << QColor(0x90, 0xa0, 0xb0);
        QTest::newRow("colour by name") << QByteArray(R"({"Base": "navy"})") << int(QPalette::Active) << int(QPalette::Base)
                                        << QColor(0x00, 0x00, 0x80);
        // An unreadable colour does not fail the manifest; the role keeps the value it has in the
        // base palette.
        QTest::newRow("unknown colour keeps the base") << QByteArray(R"({"Link": "sea-ish"})") << int(QPalette::Active)
                                                       << int(QPalette::Link) << QColor(0x2f, 0xa3, 0xc6);
        QTest::newRow("colour that is no string keeps the base") << QByteArray(R"({"Link": 5})") << int(QPalette::Active)
                                                                  << int(QPalette::Link) << QColor(0x2f, 0xa3, 0xc6);
        // This role is not among those taken from the manifest, so even a valid colour for it has
        // no effect.
        QTest::newRow("unlisted role untouched") << QByteArray("{\"PlaceholderText\": \"#ff0000\"}") << int(QPalette::Active)
                                                 << int(QPalette::PlaceholderText) << QColor(0x80, 0x80, 0x80);
    }
    void coloursAndFade()
    {
        QFETCH(QByteArray, colors);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, expected);
        const auto theme = manifestTheme(R"({"name": "Ocean", "widgets": "Fusion", "colors": )" + colors + "}");
        const QColor got = theme->colorScheme().color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
        QVERIFY2(near(got, expected), qPrintable(got.name()));
    }

    void logColours_data()
    {
        QTest::addColumn<QByteArray>("logColors");
        QTest::addColumn<LevelColours>("foreground");
        QTest::addColumn<LevelColours>("background");
        // As soon as "logColors" is there, it is the whole set: levels it leaves out get no
        // default, unlike in a manifest without the key.
        QTest::newRow("only error") << QByteArray("{\"Error\": \"#ff0000\"}") << LevelColours{{MessageLevel::Error, Qt::red}}
                                    << LevelColours{};
        // The "Highlight" ending sends a colour to the background map under the plain level, here
        // Fatal. The unreadable "Debug" colour is dropped without disturbing the others.
        QTest::newRow("highlights") << QByteArray("{\"FatalHighlight\": \"black\", \"Message\": \"#00ff00\", \"Debug\": \"nope\"}")
                                    << LevelColours{{MessageLevel::Message, Qt::green}}
                                    << LevelColours{{MessageLevel::Fatal, Qt::black}};
        // An empty object differs from a missing one: it gives no log colours at all.
        QTest::newRow("empty object") << QByteArray("{}") << LevelColours{} << LevelColours{};
    }
    void logColours()
    {
        QFETCH(QByteArray, logColors);
        QFETCH(LevelColours, foreground);
        QFETCH(LevelColours, background);
        const auto theme = manifestTheme(R"({"name": "Ocean", "widgets": "Fusion", "logColors": )" + logColors + "}");
        const LogColors colors = theme->logColorScheme();
        // Copied into the map type the rows use, so that an entry too many fails the comparison
        // just as a missing one does.
        LevelColours gotForeground, gotBackground;
        for (auto it = colors.foreground.begin(); it != colors.foreground.end(); ++it)
            gotForeground.insert(it.key(), it.value());
        for (auto it = colors.background.begin(); it != colors.background.end(); ++it)
            gotBackground.insert(it.key(), it.value());
        QCOMPARE(gotForeground, foreground);
        QCOMPARE(gotBackground, background);
    }

    // Each failure writes its own line to the log; the player's log is the only place it shows.
    void failuresAreLogged_data()
    {
        // The expected texts are only the beginnings of lines, so a row can stop before the part
        // that depends on the parser's wording.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");
        // Follows the warning whenever the manifest as a whole is given up. The rows for single
        // bad colours do not list it, because there the theme is still read.
        const QString notRead = QStringLiteral("D [Theme] Did not read theme json file correctly, not changing theme, keeping previous.");
        QTest::newRow("not json") << QByteArray("{ nope") << QStringList{QStringLiteral("W [Theme] Couldn't load theme json: \"Theme JSON file is not valid JSON:"), notRead};
        QTest::newRow("no widgets") << QByteArray(R"({"name": "Ocean"})")
                                    << QStringList{QStringLiteral("W [Theme] Couldn't load theme json: \"Qt widget themes parent does not contain Qt widget theme\""), notRead};
        QTest::newRow("name not a string") << QByteArray(R"({"name": 3, "widgets": "Fusion"})")
                                           << QStringList{QStringLiteral("W [Theme] Couldn't load theme json: \"Theme name is not a string\""), notRead};
        QTest::newRow("colors not an object") << QByteArray(R"({"name": "O", "widgets": "Fusion", "colors": []})")
                                              << QStringList{QStringLiteral("W [Theme] Couldn't load theme json:"), notRead};
        QTest::newRow("logColors not an object") << QByteArray(R"({"name": "O", "widgets": "Fusion", "logColors": "red"})")
                                                 << QStringList{QStringLiteral("W [Theme] Couldn't load theme json:"), notRead};
        // An empty text counts as no colour given, which is worth a debug line only.
        QTest::newRow("empty colour") << QByteArray(R"({"name": "O", "widgets": "Fusion", "colors": {"Text": ""}})")
                                      << QStringList{QStringLiteral("D [Theme] Color value for \"Text\" was not present.")};
        // A text that names no colour gives a warning, then the same debug line as an absent one.
        QTest::newRow("unknown colour") << QByteArray(R"({"name": "O", "widgets": "Fusion", "colors": {"Link": "sea-ish"}})")
                                        << QStringList{QStringLiteral("W [Theme] Color value \"sea-ish\" for \"Link\" was not recognized."),
                                                       QStringLiteral("D [Theme] Color value for \"Link\" was not present.")};
        QTest::newRow("unknown log colour") << QByteArray(R"({"name": "O", "widgets": "Fusion", "logColors": {"Debug": "x"}})")
                                            << QStringList{QStringLiteral("W [Theme] Color value \"x\" for \"Debug\" was not recognized."),
                                                           QStringLiteral("D [Theme] Color value for \"Debug\" was not present.")};
        QTest::newRow("no sheet") << QByteArray(R"({"name": "O", "widgets": "Fusion"})") << QStringList{QStringLiteral("D [Theme] No theme qss present.")};
    }
    void failuresAreLogged()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        // Has to exist before the theme, whose constructor writes the lines.
        ThemeLogCapture log;
        const auto theme = manifestTheme(json);
        QStringList lines = log.lines();
        // In order, each expected line opening one of the logged lines.
        int from = 0;
        // The position is not reset between expected lines, and it moves past a match, so two of
        // them cannot share one logged line. With W, X, D logged and W, D expected, W matches at
        // 0, X is skipped and D matches at 2.
        for (const QString &want : expected) {
            bool found = false;
            for (; from < lines.size() && !found; ++from)
                found = lines.at(from).startsWith(want);
            QVERIFY2(found, qPrintable(want + QStringLiteral("\nlogged:\n") + lines.join(QLatin1Char('\n'))));
        }
        // Whatever failed, an empty colour text never warns.
        if (QTest::currentDataTag() == QByteArray("empty colour")) {
            for (const QString &line : lines)
                QVERIFY2(!line.startsWith(QLatin1String("W ")), qPrintable(line));
        }
    }

    void failedManifestKeepsWhatWasReadAndTheBase()
    {
        // The missing "widgets" key stops the reading between the name and the colours.
        const auto theme = manifestTheme("{\"name\": \"Half\", \"colors\": {\"Window\": \"#123456\"}}");
        // Read before the failure: the name. Never reached: the colours.
        QCOMPARE(theme->name(), QStringLiteral("Half"));
        QCOMPARE(theme->colorScheme().color(QPalette::Window), QColor(0x31, 0x31, 0x31));
        QCOMPARE(theme->appStyleSheet(), QString());
        // Log colours are filled in all the same, worked out from the base palette because the
        // theme's own was never read.
        QCOMPARE(theme->logColorScheme().foreground, ITheme::defaultLogColors(m_base.colorScheme()).foreground);
    }

    void missingOrFolderManifest_data()
    {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder") << true;
    }
    void missingOrFolderManifest()
    {
        QFETCH(bool, asFolder);
        // A folder with the manifest's name exists but is no file, and has to be treated like a
        // missing one.
        if (asFolder)
            QVERIFY(QDir().mkpath(QStringLiteral("themes/ocean/theme.json")));
        ThemeLogCapture log;
        // Built directly, because manifestTheme() would write the file.
        CustomTheme theme(&m_base, QFileInfo(QStringLiteral("themes/ocean/theme.json")), true);
        // The parentheses around the list keep the commas inside its braces from being taken as
        // separate macro arguments.
        QCOMPARE(log.lines().filter(QStringLiteral("[Theme]")),
                 (QStringList{QStringLiteral("D [Theme] No theme json present."),
                              QStringLiteral("D [Theme] Did not read theme json file correctly, not changing theme, keeping previous.")}));
        QCOMPARE(theme.colorScheme(), m_base.colorScheme());
    }

    void foldersThatCannotBeMade()
    {
        // A link to nowhere where the resources folder should be.
        QVERIFY(QDir().mkpath(QStringLiteral("themes/sea")));
        // The dangling link occupies the name, so no folder can be created there, yet following it
        // leads to nothing.
        QVERIFY(QFile::link(QStringLiteral("/nonexistent/resources"), QStringLiteral("themes/sea/resources")));
        ThemeLogCapture log;
        const auto sea = manifestTheme(R"({"name": "Sea", "widgets": "Fusion"})", QStringLiteral("sea"));
        QVERIFY(log.lines().contains(QStringLiteral("W [Theme] Resources directory for \"sea\" could not be created")));
        // Losing the resources folder is not fatal: the manifest is still read and only the search
        // paths stay empty.
        QCOMPARE(sea->name(), QStringLiteral("Sea"));
        QVERIFY(sea->searchPaths().isEmpty());

        // A plain file now takes the place of the "themes" folder, so no folder for a theme can be
        // made below it.
        QVERIFY(QDir(QStringLiteral("themes")).removeRecursively());
        writeFile(QStringLiteral("themes"), "not a folder");
        writeFile(QStringLiteral("elsewhere/lake/theme.json"), R"({"name": "Lake", "widgets": "Fusion"})");
        // Drops the lines of the first theme, because the next check compares the complete log.
        log.clear();
        CustomTheme lake(&m_base, QFileInfo(QStringLiteral("elsewhere/lake/theme.json")), true);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Theme directory for \"lake\" could not be created. This theme might be invalid")});
        // The manifest is valid and readable, so the empty name shows that the constructor stopped
        // before reading it. The palette is a default one, not the base theme's.
        QCOMPARE(lake.name(), QString());
        QCOMPARE(lake.colorScheme(), QPalette());
    }

    void styleSheetAndResources()
    {
        writeFile(QStringLiteral("themes/ocean/style/main.qss"), "QWidget { background-image: url(theme:bg.png); }");
        // The content is no real picture; only the file's existence is asked for below.
        writeFile(QStringLiteral("themes/ocean/resources/bg.png"), "png");
        const auto theme = manifestTheme(R"({"name": "Ocean", "widgets": "Fusion", "qssFilePath": "style/main.qss"})");
        QCOMPARE(theme->appStyleSheet(), QStringLiteral("QWidget { background-image: url(theme:bg.png); }"));
        // Taken before apply() changes the application. Being declared after the theme, it
        // restores the old look while the theme still exists.
        AppLookSnapshot look;
        theme->apply(false);
        // The "theme:" prefix is resolved through QDir's search paths, which have to lead to the
        // theme's resources folder by now.
        QVERIFY(QFile::exists(QStringLiteral("theme:bg.png")));
        QCOMPARE(qApp->styleSheet(), theme->appStyleSheet());
    }

    // A downloaded theme names its sheet; a name leading out of its folder would read any file of
    // the player's into the interface, so it counts as not given and the default file is read.
    void sheetPathLeavingTheFolderCountsAsAbsent_data()
    {
        // The three contents tell which file was read: "inner" for the named one, "default" for
        // the fallback, and "secret" for one outside the folder, which no row may give.
        QTest::addColumn<QString>("qssFilePath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside") << "inner.qss" << "inner";
        QTest::newRow("parent") << "../secret.qss" << "default";
        // "themes/ocean-x" begins with the same characters as "themes/ocean", so a bare prefix
        // comparison would take it for a path inside.
        QTest::newRow("sibling sharing the prefix") << "../ocean-x/secret.qss" << "default";
        // One step up undoes "style", the second leaves the theme folder and ends at
        // "themes/secret.qss".
        QTest::newRow("deeper then out") << "style/../../secret.qss" << "default";
        QTest::newRow("link out") << "link/secret.qss" << "default";
        // Joined below the theme folder, where no such file is: no sheet.
        QTest::newRow("absolute") << (QDir::currentPath() + QStringLiteral("/themes/secret.qss")) << "";
        // The empty text tells the test to write the number 7 in place of a string.
        QTest::newRow("not a string") << "" << "default";
    }
    void sheetPathLeavingTheFolderCountsAsAbsent()
    {
        QFETCH(QString, qssFilePath);
        QFETCH(QString, expected);
        writeFile(QStringLiteral("themes/secret.qss"), "secret");
        writeFile(QStringLiteral("themes/ocean-x/secret.qss"), "secret");
        writeFile(QStringLiteral("themes/ocean/inner.qss"), "inner");
        writeFile(QStringLiteral("themes/ocean/themeStyle.css"), "default");
        // Seen by name, link/secret.qss lies inside the theme folder, but the link leads up to
        // "themes", where a secret.qss is waiting.
        QVERIFY(QFile::link(QDir(QStringLiteral("themes")).absolutePath(), QStringLiteral("themes/ocean/link")));
        // QJsonDocument writes only arrays and objects, so the text is wrapped in an array and the
        // brackets are cut off again: ["inner.qss"] becomes "inner.qss", quoted and escaped as
        // JSON needs it.
        const QByteArray value = qssFilePath.isEmpty() ? QByteArray("7") : QJsonDocument(QJsonArray{qssFilePath}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        const auto theme = manifestTheme(R"({"name": "Ocean", "widgets": "Fusion", "qssFilePath": )" + value + "}");
        QCOMPARE(theme->appStyleSheet(), expected);
    }

    void plainTheme()
    {
        writeFile(QStringLiteral("themes/misc/Ocean.dark.qss"), "QLabel { color: teal; }");
        CustomTheme theme(&m_base, QFileInfo(QStringLiteral("themes/misc/Ocean.dark.qss")), false);
        // The id keeps the complete file name, while the name ends at the first dot, so
        // "Ocean.dark.qss" is shown as "Ocean".
        QCOMPARE(theme.id(), QStringLiteral("Ocean.dark.qss"));
        QCOMPARE(theme.name(), QStringLiteral("Ocean"));
        QCOMPARE(theme.appStyleSheet(), QStringLiteral("QLabel { color: teal; }"));
        QCOMPARE(theme.colorScheme(), m_base.colorScheme());
        // The palette comes from the base theme but the widget style name does not; it stays
        // empty.
        QCOMPARE(theme.qtTheme(), QString());
        // A plain theme gets no default log colours, unlike a manifest without "logColors".
        QVERIFY(theme.logColorScheme().foreground.isEmpty());
        QVERIFY(theme.logColorScheme().background.isEmpty());
        QVERIFY(theme.searchPaths().isEmpty());
    }

    void plainThemeWhoseFolderCannotBeMade()
    {
        writeFile(QStringLiteral("themes/blocker"), "a file where a folder should be");
        ThemeLogCapture log;
        CustomTheme theme(&m_base, QFileInfo(QStringLiteral("themes/blocker/Sea.qss")), false);
        // The complete log is compared, so nothing else may be reported after the folder fails.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Sea: Theme file path doesn't exist!")});
        // Sheet and palette both fall back to the base theme, where a manifest theme in the same
        // position is left with a default palette.
        QCOMPARE(theme.appStyleSheet(), m_base.appStyleSheet());
        QCOMPARE(theme.colorScheme(), m_base.colorScheme());
    }

    void unreadablePlainThemeFallsBackToTheBaseSheet()
    {
        // A folder named like a sheet is there but cannot be read as a file, which brings out the
        // read failure rather than a missing file.
        QVERIFY(QDir().mkpath(QStringLiteral("themes/misc/broken.qss")));
        ThemeLogCapture log;
        CustomTheme theme(&m_base, QFileInfo(QStringLiteral("themes/misc/broken.qss")), false);
        QCOMPARE(theme.appStyleSheet(), m_base.appStyleSheet());
        // Has to come before the next line, which takes the first match and needs the list not to
        // be empty.
        QCOMPARE(log.lines().filter(QStringLiteral("Couldn't load qss:")).size(), 1);
        QVERIFY(log.lines().filter(QStringLiteral("Couldn't load qss:")).constFirst().contains(QStringLiteral("from \"themes/misc/broken.qss\"")));
    }
};

// The macro creates the application before the test object, so the DarkTheme member is already
// built with an application running.
QTEST_MAIN(CustomThemeTest)
#include "tst_CustomTheme.moc"
