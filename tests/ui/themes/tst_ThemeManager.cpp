/*
 * Qt Test suite for ThemeManager: which widget themes, icon themes and cat packs it lists, which
 * ids it refuses, and what applying a theme does to the running application. The tests put small
 * theme files under the current folder, build a manager and compare its ids, its captured log
 * lines and the application-wide style, palette and icon theme. That state is global, so init()
 * and cleanup() set up and tear down the surroundings for each run. Some tests also draw sample
 * windows and save them as pictures, and the last one compares two shots of the branded window
 * taken before and after a theme is applied.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include <memory>

#include "ThemeTestSupport.h"
#include "branded/FakeVarnoHost.h"
#include "ui/branded/VarnoWindow.h"
#include "core/Config.h"
#include "core/Rainbow.h"
#include "support/FakeWebService.h"
#include "support/ui/UiShots.h"
#include "ui/themes/BasicCatPack.h"
#include "ui/themes/CatPack.h"
#include "ui/themes/HintOverrideProxyStyle.h"
#include "ui/themes/ITheme.h"
#include "ui/themes/ThemeManager.h"

namespace {

// Keeps the order and any duplicates, so comparing the result with a literal list checks the
// manager's sorting as well as its contents.
QStringList ids(const QList<ITheme *> &themes)
{
    QStringList result;
    for (ITheme *theme : themes)
        result << theme->id();
    return result;
}

// The interface's picture names: the base theme draws all of these.
const QStringList baseIconNames = {
    "about", "accounts", "adoptium", "appearance", "atlauncher", "atlauncher-placeholder", "azul", "bug", "cat", "centralmods",
    "checkupdate", "copy", "coremods", "custom-commands", "datapacks", "delete", "discord", "export", "externaltools", "help",
    "instance-settings", "jarmods", "java", "language", "launch", "launcher", "loadermods", "log", "matrix", "minecraft", "mojang",
    "new", "news", "noaccount", "notes", "openj9_hex_custom", "packages", "proxy", "quickmods", "reddit-alien", "refresh", "rename",
    "resourcepacks", "screenshot-placeholder", "screenshots", "server", "settings", "shaderpacks", "shortcut", "star", "status-bad",
    "status-good", "status-running", "status-yellow", "tag", "technic", "unknown_server", "viewfolder", "worlds"};

// Kept in the order the manager lists them, by character code: capitals come before small letters,
// so OSX is first while iOS falls between flat_white and ostrevo. builtInIconThemes() compares
// this list as it stands, so a new entry has to go in at its sorted place.
const QStringList builtinIconThemes = {"OSX",     "breeze_dark", "breeze_light", "flat",    "flat_white", "iOS",
                                       "ostrevo", "rv_blue",     "rv_colored",   "rv_dark", "rv_light"};

// A window of the everyday controls, to see a theme as a player does.
class Gallery : public QWidget {
public:
    // The log colours are read only during construction. A gallery built before a theme is applied
    // would keep the old ones, so apply the theme first.
    explicit Gallery(const LogColors &logColors)
    {
        setWindowTitle(QStringLiteral("Gallery"));
        auto *layout = new QGridLayout(this);
        auto *launch = new QPushButton(QIcon::fromTheme(QStringLiteral("launch")), QStringLiteral("Launch"), this);
        launch->setDefault(true);
        auto *settings = new QPushButton(QIcon::fromTheme(QStringLiteral("settings")), QStringLiteral("Settings"), this);
        auto *disabled = new QPushButton(QIcon::fromTheme(QStringLiteral("delete")), QStringLiteral("Delete (disabled)"), this);
        disabled->setEnabled(false);
        layout->addWidget(launch, 0, 0);
        layout->addWidget(settings, 0, 1);
        layout->addWidget(disabled, 0, 2);

        // The mouse checks in appliedThemesSetHintsAndAreDrawn() depend on these numbers: with a
        // range of 0 to 100 a position along the slider reads as a percentage, and one page is 10.
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QStringLiteral("slider"));
        slider->setRange(0, 100);
        slider->setValue(20);
        slider->setPageStep(10);
        layout->addWidget(slider, 1, 0, 1, 3);

        auto *check = new QCheckBox(QStringLiteral("Keep the launcher open"), this);
        check->setChecked(true);
        // Disabled controls and placeholder text take their colours from other palette entries
        // than normal text, so they are shown beside the enabled ones.
        auto *checkOff = new QCheckBox(QStringLiteral("Disabled choice"), this);
        checkOff->setChecked(true);
        checkOff->setEnabled(false);
        auto *edit = new QLineEdit(QStringLiteral("Disabled text field"), this);
        edit->setEnabled(false);
        auto *placeholder = new QLineEdit(this);
        placeholder->setPlaceholderText(QStringLiteral("Placeholder text"));
        auto *combo = new QComboBox(this);
        combo->addItems({QStringLiteral("1.20.1"), QStringLiteral("1.19.4")});
        layout->addWidget(check, 2, 0);
        layout->addWidget(checkOff, 2, 1);
        layout->addWidget(combo, 2, 2);
        layout->addWidget(edit, 3, 0, 1, 2);
        layout->addWidget(placeholder, 3, 2);

        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("rows"));
        list->setAlternatingRowColors(true);
        // Row 1 is made current below, so that a later click on row 2 is seen as a change.
        for (const char *name : {"worlds", "screenshots", "resourcepacks", "shaderpacks", "log"})
            list->addItem(new QListWidgetItem(QIcon::fromTheme(QLatin1String(name)), QLatin1String(name)));
        list->setCurrentRow(1);
        layout->addWidget(list, 4, 0, 1, 3);

        auto *log = new QListWidget(this);
        const std::pair<MessageLevel::Enum, const char *> lines[] = {
            {MessageLevel::Launcher, "Launcher: preparing the game"}, {MessageLevel::Info, "Info: loading 112 mods"},
            {MessageLevel::Debug, "Debug: render distance 12"},       {MessageLevel::Warning, "Warning: a mod is outdated"},
            {MessageLevel::Error, "Error: the texture pack is broken"}, {MessageLevel::Fatal, "Fatal: out of memory"}};
        for (const auto &[level, text] : lines) {
            auto *item = new QListWidgetItem(QLatin1String(text), log);
            // A level the theme gives no colour keeps the list's own text colour; the same goes
            // for the background below.
            if (logColors.foreground.contains(level))
                item->setForeground(logColors.foreground.value(level));
            if (logColors.background.contains(level))
                item->setBackground(logColors.background.value(level));
        }
        layout->addWidget(log, 5, 0, 1, 3);
        resize(520, 520);
    }

    // Public so that the test can click on them. Both are children of the window, which deletes
    // them.
    QSlider *slider = nullptr;
    QListWidget *list = nullptr;
};


// The average colour of a picture's visible pixels, weighted by their cover: premultiplied
// pixels averaged down to one.
QColor meanInk(const QImage &picture)
{
    // Premultiplying first keeps transparent pixels from tinting the result. If half the pixels
    // are opaque white and half are fully transparent black, the average is about 128 in each
    // channel with alpha 128, and pixelColor() divides the alpha out again: white at half cover,
    // not grey.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .pixelColor(0, 0);
}

// A window the test builds of its own sample texts (or of icon names), to see a theme as a
// player would: its texts are not the program's, so the Russian run does not hold them
// against the translation.
bool saveSample(QWidget *sample, const QString &name)
{
    // grab() renders a widget that was never shown too, which the icon grid relies on. The result
    // is false if the file could not be written, so callers wrap the call in QVERIFY.
    return sample->grab().save(QDir(UiShots::folder(QStringLiteral("themes"))).filePath(name + QStringLiteral(".png")));
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the rows for the
// test of the same name, and init() and cleanup() run around each row, so rows do not share a data
// folder or settings.
class ThemeManagerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedDataFolder> m_data;
    // The settings the manager reads. Tests store a choice here with set() before they apply it.
    std::unique_ptr<ThemeSettingsApp> m_app;
    std::unique_ptr<AppLookSnapshot> m_look;

    // Writes a complete custom theme. The path is relative, so the current folder must already be
    // the test's data folder, which init() sees to.
    void writeOceanTheme()
    {
        // The folder name gives the id, ocean, and the name field gives the shown name, Ocean. The
        // Window and Error colours are compared by value in appliedThemesSetHintsAndAreDrawn(), so
        // change them in both places.
        writeFile(QStringLiteral("themes/ocean/theme.json"), "{\n"
            "            \"name\": \"Ocean\", \"widgets\": \"Fusion\",\n"
            "            \"colors\": {\"Window\": \"#1d2b38\", \"WindowText\": \"#dcecf8\", \"Base\": \"#15202a\", \"AlternateBase\": \"#1a2834\",\n"
            "                       \"Text\": \"#e4f2fc\", \"Button\": \"#24384a\", \"ButtonText\": \"#e4f2fc\", \"Highlight\": \"#3fa7d6\",\n"
            "                       \"HighlightedText\": \"#0b1620\", \"Link\": \"#7fd0f0\", \"fadeColor\": \"#1d2b38\", \"fadeAmount\": 0.55},\n"
            "            \"logColors\": {\"Warning\": \"#ffc861\", \"Error\": \"#ff7a7a\", \"Fatal\": \"#ffffff\", \"FatalHighlight\": \"#a02030\"}\n"
            "        }");
        writeFile(QStringLiteral("themes/ocean/themeStyle.css"),
                  "QPushButton { border: 1px solid #3fa7d6; border-radius: 4px; padding: 4px 12px; background: #24384a; }\n"
                  "QPushButton:disabled { border-color: #3a4b5a; color: #6f8494; }\n");
    }

private slots:
    void initTestCase()
    {
        // Test mode points the standard writable locations at separate test folders instead of the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
    }
    void init()
    {
        // The look is captured first, before the data folder and the settings exist and before a
        // test can change the style or palette.
        m_look = std::make_unique<AppLookSnapshot>();
        m_data = std::make_unique<ScopedDataFolder>();
        m_app = std::make_unique<ThemeSettingsApp>();
    }
    void cleanup()
    {
        // Reverse order of init(). The explicit resets matter: without them the next init() would
        // construct each new object while the old one was still alive, because make_unique runs
        // before the assignment releases the previous object.
        m_app.reset();
        m_data.reset();
        m_look.reset();
    }

    // Checks which files count as widget themes, under which ids, and that a built-in theme wins
    // over a folder that uses its id.
    void widgetThemesFromTheFolders()
    {
        writeOceanTheme();
        // A style sheet inside a subfolder is a theme of its own, and its id is the file name with
        // the extension: a.qss, not a. The text file beside it is passed over.
        writeFile(QStringLiteral("themes/misc/a.qss"), "QLabel {}");
        writeFile(QStringLiteral("themes/misc/b.css"), "QLabel {}");
        writeFile(QStringLiteral("themes/misc/notes.txt"), "not a theme");
        // Lies directly in themes/ rather than in a subfolder, and is therefore missing from the
        // expected ids.
        writeFile(QStringLiteral("themes/top.qss"), "QLabel {}");
        // Uses the id of the built-in dark theme. The manager has to keep the built-in one and log
        // the refusal, which the name check further down confirms.
        writeFile(QStringLiteral("themes/dark/theme.json"), R"({"name": "Not the dark theme", "widgets": "Windows"})");
        // Started before the manager is built, so the warning is caught whether the themes are
        // listed in the constructor or at the first question.
        ThemeLogCapture log;
        ThemeManager manager;

        QStringList expected = {"a.qss", "b.css", "bright", "dark", "ocean", "system"};
        // The styles Qt offers differ between platforms, so they are added at run time and the
        // whole list is sorted afterwards.
        expected << QStyleFactory::keys();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ids(manager.getValidApplicationThemes()), expected);
        QVERIFY(log.lines().contains(QStringLiteral("W [Theme] Theme( \"dark\" ) not added to prevent id duplication")));
        QCOMPARE(manager.getTheme(QStringLiteral("dark"))->name(), QObject::tr("Dark"));
        QCOMPARE(manager.getTheme(QStringLiteral("ocean"))->name(), QStringLiteral("Ocean"));
        // An unknown id gives a null pointer, so a caller that is not sure of its id has to check
        // the result.
        QCOMPARE(manager.getTheme(QStringLiteral("nope")), nullptr);
        QVERIFY(manager.isValidApplicationTheme(QStringLiteral("a.qss")));
        QVERIFY(!manager.isValidApplicationTheme(QString()));
        // Ids are case-sensitive: Dark is the shown name, dark is the id.
        QVERIFY(!manager.isValidApplicationTheme(QStringLiteral("Dark")));
    }

    // Pins the order with a written-out list, where the test above sorts its expectation at run
    // time. Fusion and Windows come before bright because capitals sort before small letters.
    void builtInOrderWithFusionAndWindows()
    {
        // With other styles, or the same ones reported in another order, the literal list below
        // would not apply, so the test is skipped rather than failed.
        if (QStyleFactory::keys() != QStringList{"Windows", "Fusion"})
            QSKIP("needs exactly the Windows and Fusion styles");
        ThemeManager manager;
        QCOMPARE(ids(manager.getValidApplicationThemes()), (QStringList{"Fusion", "Windows", "bright", "dark", "system"}));
    }

    // A refused id must leave the application as it was: the style sheet set here stays, one
    // warning is logged, and the log colours remain empty because no theme has been applied.
    void unknownThemeChangesNothing()
    {
        ThemeManager manager;
        qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        ThemeLogCapture log;
        manager.setApplicationTheme(QStringLiteral("Dark"), false);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Tried to set invalid theme: \"Dark\"")});
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
        QVERIFY(manager.getLogColors().foreground.isEmpty());
    }

    // No choice stored yet: the platform's look through the "system" theme. The platform style's
    // object name ("fusion") is no theme id, so using it would apply nothing at all.
    void emptyChoiceAppliesTheSystemTheme()
    {
        ThemeManager manager;
        ThemeLogCapture log;
        manager.applyCurrentlySelectedTheme(true);
        const QStringList lines = log.lines();
        // The log names the theme by its translated name, not its id, so the expectation goes
        // through tr() as well and holds in other languages.
        QVERIFY2(lines.contains(QStringLiteral("D [Theme] applying theme \"%1\"").arg(QObject::tr("System"))), qPrintable(lines.join('\n')));
        QVERIFY(lines.filter(QStringLiteral("Tried to set invalid theme")).isEmpty());
        // The icon theme setting is empty too: the launcher's own icons, not the platform's none.
        QVERIFY2(lines.filter(QStringLiteral("invalid icon theme")).isEmpty(), qPrintable(lines.join('\n')));
        QVERIFY(manager.isValidIconTheme(QIcon::themeName()));
        QVERIFY(!QIcon::fromTheme(QStringLiteral("settings")).isNull());
        // The cast gives null if another style is outermost, so this shows that the launcher's
        // proxy, which carries the hint overrides, is the installed style.
        QVERIFY(qobject_cast<HintOverrideProxyStyle *>(QApplication::style()));
        QCOMPARE(manager.getLogColors().foreground, manager.getTheme(QStringLiteral("system"))->logColorScheme().foreground);
    }

    // Until the player picks icons, they follow the widget theme: dark pictures on a dark
    // window would not be seen. A pick is kept whatever the widget theme.
    void iconThemeWithoutAChoice_data()
    {
        QTest::addColumn<QString>("widgets");
        QTest::addColumn<QString>("icons");
        QTest::addColumn<QString>("expected");
        // An empty string in the icons column stands for a player who has not picked icons.
        QTest::newRow("bright, none") << "bright" << "" << "rv_colored";
        QTest::newRow("dark, none") << "dark" << "" << "rv_light";
        QTest::newRow("dark, chosen") << "dark" << "flat" << "flat";
    }
    void iconThemeWithoutAChoice()
    {
        QFETCH(QString, widgets);
        QFETCH(QString, icons);
        QFETCH(QString, expected);
        // Applying reads both stored settings, so they have to be set before the call.
        m_app->set(QStringLiteral("ApplicationTheme"), widgets);
        m_app->set(QStringLiteral("IconTheme"), icons);
        ThemeManager manager;
        manager.applyCurrentlySelectedTheme(true);
        QCOMPARE(QIcon::themeName(), expected);
    }

    void appliedThemesSetHintsAndAreDrawn_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("system") << "system";
        QTest::newRow("dark") << "dark";
        QTest::newRow("bright") << "bright";
        // The row is called custom but its value is the id ocean, which also ends up in the
        // picture's file name, gallery-ocean.
        QTest::newRow("custom") << "ocean";
        QTest::newRow("Windows") << "Windows";
        QTest::newRow("Fusion") << "Fusion";
    }
    // Applies one theme from the stored settings, checks its colours for contrast, then works a
    // real window with the mouse to see that the style hints take effect. The hints are tested by
    // behaviour, because each underlying style has its own habits for sliders and lists.
    void appliedThemesSetHintsAndAreDrawn()
    {
        QFETCH(QString, theme);
        writeOceanTheme();
        m_app->set(QStringLiteral("ApplicationTheme"), theme);
        // The same icons in all rows, so that the saved galleries differ only by widget theme.
        m_app->set(QStringLiteral("IconTheme"), QStringLiteral("ostrevo"));
        ThemeManager manager;
        manager.applyCurrentlySelectedTheme(false);
        QCOMPARE(QIcon::themeName(), QStringLiteral("ostrevo"));
        if (theme == QLatin1String("ocean")) {
            QCOMPARE(manager.getLogColors().foreground.value(MessageLevel::Error), QColor(0xff, 0x7a, 0x7a));
            QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x1d, 0x2b, 0x38));
        }
        QVERIFY(!manager.getLogColors().background.isEmpty());
        // Log lines read on every built-in theme, warnings on white too: at least 4.5:1 (a
        // custom theme's own colours are its author's choice).
        if (theme != QLatin1String("ocean")) {
            const LogColors colours = manager.getLogColors();
            for (auto it = colours.foreground.cbegin(); it != colours.foreground.cend(); ++it) {
                // A level without a background of its own is drawn straight on the list, so its
                // text is measured against the palette's Base colour.
                const QColor background = colours.background.value(it.key(), QApplication::palette().color(QPalette::Base));
                const double contrast = Rainbow::contrastRatio(it.value(), background);
                QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("level %1: %2 on %3 is %4:1")
                                                         .arg(int(it.key()))
                                                         .arg(it.value().name(), background.name())
                                                         .arg(contrast, 0, 'f', 2)));
            }
        }

        // The interface's warnings (yellow, red in rich text) read on the theme's windows.
        const QColor window = QApplication::palette().color(QPalette::Window);
        // One colour written as hex digits and one as a name, so both spellings go through the
        // conversion.
        for (const char *colour : {"#f5c211", "red"}) {
            const QString made = ITheme::withReadableColours(QStringLiteral("<span style='color:%1'>!</span>").arg(QLatin1String(colour)), window);
            // Cuts the colour back out of the returned markup. From "<span
            // style='color:#f5c211'>!</span>" the first section() leaves "#f5c211'>!</span>", and
            // the second keeps what stands before the quote, "#f5c211".
            const QColor shown = QColor::fromString(made.section(QLatin1String("color:"), 1).section(QLatin1Char('\''), 0, 0));
            QVERIFY2(Rainbow::contrastRatio(shown, window) >= 4.5, qPrintable(made + " on " + window.name()));
        }

        // Built only after the theme is applied, because the constructor copies the log colours
        // into the items.
        Gallery gallery(manager.getLogColors());
        gallery.show();
        // The clicks below are computed from the widgets' sizes, which are final only once the
        // window has been laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));

        // A left click puts the slider where the player clicked, whatever the style's own habit.
        QSlider *slider = gallery.slider;
        // Three quarters along a range of 0 to 100 should give about 75; on a slider 500 pixels
        // wide that is x = 375. The tolerance of 4 leaves room for the handle's width and the
        // groove's margins. A style that merely moved one page would go from 20 to 30 and fail.
        const QPoint spot(slider->width() * 3 / 4, slider->height() / 2);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY2(std::abs(slider->value() - 75) <= 4, qPrintable(QString::number(slider->value())));
        // A right click moves one page.
        QTest::mouseClick(slider, Qt::RightButton, Qt::NoModifier, QPoint(slider->width() / 10, slider->height() / 2));
        // The click lands at a tenth of the width, left of the handle, so the page goes down:
        // about 75 - 10 = 65. A jump to the mouse would give about 10 instead.
        QVERIFY2(slider->value() >= 62 && slider->value() <= 68, qPrintable(QString::number(slider->value())));

        // Items open on a double click only.
        QSignalSpy activated(gallery.list, &QListWidget::itemActivated);
        // Row 1 is current at this point, so finding row 2 current after the click proves that the
        // click hit an item and that the missing activation means something.
        const QRect row = gallery.list->visualItemRect(gallery.list->item(2));
        // visualItemRect() is in viewport coordinates, so the event goes to the viewport and not
        // to the list widget, whose frame would shift the point.
        QTest::mouseClick(gallery.list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(gallery.list->currentRow(), 2);
        QCOMPARE(activated.count(), 0);
        QTest::mouseDClick(gallery.list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        // Exactly one: a double click also contains an ordinary press and release, which must not
        // activate the item a second time.
        QCOMPARE(activated.count(), 1);

        // Fixed values again, so that the saved picture does not depend on where the clicks
        // landed.
        gallery.slider->setValue(60);
        gallery.list->setCurrentRow(1);
        QVERIFY(saveSample(&gallery, QStringLiteral("gallery-") + theme));
    }

    // Checks the ids, the shown names and the resource paths of the icon themes that come with the
    // launcher.
    void builtInIconThemes()
    {
        ThemeManager manager;
        QStringList got;
        for (IconTheme *theme : manager.getValidIconThemes())
            got << theme->id();
        // QCOMPARE leaves the test on a mismatch, so from here on each id looked up below is known
        // to be in got, and indexOf() cannot return -1.
        QCOMPARE(got, builtinIconThemes);
        const std::pair<const char *, const char *> names[] = {
            {"rv_colored", "Simple (Colored)"}, {"rv_light", "Simple (Light)"}, {"rv_dark", "Simple (Dark)"},
            {"rv_blue", "Simple (Blue)"},       {"breeze_light", "Breeze Light"}, {"breeze_dark", "Breeze Dark"},
            {"OSX", "OSX"},                     {"iOS", "iOS"},                 {"flat", "Flat"},
            {"flat_white", "Flat (White)"},     {"ostrevo", "Legacy"}};
        for (const auto &[id, name] : names) {
            IconTheme *theme = manager.getValidIconThemes().at(got.indexOf(QLatin1String(id)));
            QCOMPARE(theme->name(), QLatin1String(name));
            QCOMPARE(theme->path(), QStringLiteral(":/icons/") + QLatin1String(id));
        }
    }

    // Every name the interface asks for resolves in every theme: drawn by the theme itself or
    // inherited from the base. Each theme is drawn as a grid to look at.
    void everyNameResolvesInEveryIconTheme_data()
    {
        QTest::addColumn<QString>("theme");
        // The theme id doubles as the row's name, so a failure names the theme at once.
        for (const QString &theme : builtinIconThemes)
            QTest::newRow(qPrintable(theme)) << theme;
    }
    void everyNameResolvesInEveryIconTheme()
    {
        QFETCH(QString, theme);
        ThemeManager manager;
        manager.setIconTheme(theme);
        QCOMPARE(QIcon::themeName(), theme);
        const QStringList names = baseIconNames;

        // index.theme has the INI layout, so QSettings can read it. The base theme is left out of
        // the check below because it is the one the others inherit from.
        const QSettings index(QStringLiteral(":/icons/%1/index.theme").arg(theme), QSettings::IniFormat);
        if (theme != QLatin1String("ostrevo"))
            QCOMPARE(index.value(QStringLiteral("Icon Theme/Inherits")).toString(), QStringLiteral("ostrevo"));
        // Counts the pictures in the theme's own folder, as opposed to those it inherits.
        int own = 0;
        for (const QString &name : names) {
            QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(name));
            const QIcon icon = QIcon::fromTheme(name);
            for (const int size : {16, 24, 32, 48, 64}) {
                const QPixmap pixmap = icon.pixmap(size, size);
                // QIcon may return a pixmap smaller than requested when it has no picture large
                // enough, so the width is checked and not just that something came back.
                QVERIFY2(!pixmap.isNull() && pixmap.width() == size, qPrintable(QStringLiteral("%1 at %2").arg(name).arg(size)));
            }
            // Looks at the resource path directly, since hasThemeIcon() is also true for a picture
            // inherited from the base.
            if (QFile::exists(QStringLiteral(":/icons/%1/scalable/%2.png").arg(theme, name)))
                ++own;
        }
        // The themes meant for dark windows. They get no count of their own pictures below;
        // instead their borrowed pictures are checked for contrast.
        const bool lightInk = theme == QLatin1String("rv_light") || theme == QLatin1String("breeze_dark") || theme == QLatin1String("flat_white");
        // The base theme has nothing to fall back on and must draw all the names itself. For the
        // other themes that are not light, the count has to stay between 37 and 48, so adding or
        // removing their pictures may mean moving these bounds.
        if (theme == QLatin1String("ostrevo"))
            QCOMPARE(own, baseIconNames.size());
        else if (!lightInk)
            QVERIFY2(own >= 37 && own <= 48, qPrintable(QString::number(own)));
        // A light theme goes on dark windows: no picture it borrows from the base is dark there
        // (its own pictures are drawn in its light ink; its status lights keep their colours).
        if (lightInk) {
            // The same grey is used as the window colour of the grid below, so the saved picture
            // shows what was measured.
            const QColor darkWindow(0x31, 0x31, 0x31);
            for (const QString &name : names) {
                if (QFile::exists(QStringLiteral(":/icons/%1/scalable/%2.png").arg(theme, name)))
                    continue;
                // A picture has many colours, so its average ink stands for it. The limit is 3:1
                // here, lower than the 4.5:1 asked of text in the widget theme test.
                const double contrast = Rainbow::contrastRatio(meanInk(QIcon::fromTheme(name).pixmap(48, 48).toImage()), darkWindow);
                QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(contrast, 0, 'f', 2)));
            }
        }
        // Whatever the flat theme draws itself, every other theme draws in its own look too: a
        // picture borrowed from another theme would stand out in the toolbar.
        const QStringList flat = QDir(QStringLiteral(":/icons/flat/scalable")).entryList({QStringLiteral("*.png")});
        // Guards the loop that follows: with an empty or wrong folder nothing could be missing and
        // the comparison would pass without checking anything.
        QVERIFY(flat.size() > 40);
        QStringList missing;
        for (const QString &file : flat) {
            if (!QFile::exists(QStringLiteral(":/icons/%1/scalable/%2").arg(theme, file)))
                missing << file;
        }
        // Comparing lists instead of sizes makes a failure show a missing file's name.
        QCOMPARE(missing, QStringList());

        QWidget grid;
        grid.setAutoFillBackground(true);
        QPalette palette = grid.palette();
        // Light pictures are shown on dark grey and the others on near white, as they would be
        // used; the caption colour is switched along with the window so that the names stay
        // readable.
        palette.setColor(QPalette::Window, lightInk ? QColor(0x31, 0x31, 0x31) : QColor(0xf6, 0xf6, 0xf6));
        palette.setColor(QPalette::WindowText, lightInk ? QColor(0xee, 0xee, 0xee) : QColor(0x22, 0x22, 0x22));
        grid.setPalette(palette);
        auto *layout = new QGridLayout(&grid);
        layout->setSpacing(6);
        QFont small = grid.font();
        small.setPixelSize(10);
        // The captions are the icons' own names, whole: each cell is as wide as the longest.
        int captionWidth = 0;
        // The 4 extra pixels keep the longest name from touching its neighbour.
        for (const QString &name : names)
            captionWidth = std::max(captionWidth, QFontMetrics(small).horizontalAdvance(name) + 4);
        // Ten cells to a row, in the order of the names: index 23 goes to row 2, column 3.
        for (int i = 0; i < names.size(); ++i) {
            auto *cell = new QWidget(&grid);
            auto *cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            cellLayout->setSpacing(2);
            auto *picture = new QLabel(cell);
            picture->setPixmap(QIcon::fromTheme(names.at(i)).pixmap(48, 48));
            picture->setAlignment(Qt::AlignCenter);
            auto *caption = new QLabel(cell);
            caption->setFont(small);
            caption->setAlignment(Qt::AlignCenter);
            caption->setText(names.at(i));
            caption->setFixedWidth(captionWidth);
            cellLayout->addWidget(picture);
            cellLayout->addWidget(caption);
            layout->addWidget(cell, i / 10, i % 10);
        }
        QVERIFY(saveSample(&grid, QStringLiteral("icons-") + theme));
    }

    void messageBoxIconsAreTheThemes_data()
    {
        // The icon travels through the test table as an int and is cast back to QMessageBox::Icon
        // in the test.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("picture");
        QTest::newRow("error") << int(QMessageBox::Critical) << "status-bad";
        QTest::newRow("warning") << int(QMessageBox::Warning) << "status-yellow";
        QTest::newRow("information") << int(QMessageBox::Information) << "about";
        QTest::newRow("question") << int(QMessageBox::Question) << "help";
    }
    // A message box shows the icon theme's picture, drawn for the box's own scale (the theme's
    // large pictures are sharp at 200 %), not the style's 32-pixel stock image blown up.
    void messageBoxIconsAreTheThemes()
    {
        QFETCH(int, icon);
        QFETCH(QString, picture);
        // The icon theme is chosen explicitly, so the pictures compared below come from flat and
        // not from the default for the widget theme.
        m_app->set(QStringLiteral("ApplicationTheme"), QStringLiteral("bright"));
        m_app->set(QStringLiteral("IconTheme"), QStringLiteral("flat"));
        ThemeManager manager;
        manager.applyCurrentlySelectedTheme(false);
        QMessageBox box(QMessageBox::Icon(icon), QStringLiteral("Remove the world?"), QStringLiteral("It is gone for good."),
                        QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.icon(), QMessageBox::Icon(icon));
        // This is the object name Qt itself gives the label inside a message box. It is not part
        // of the public interface, so if a Qt release renames it, the check below stops the test
        // before the pointer is used.
        QLabel *iconLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
        QVERIFY(iconLabel);
        const QPixmap shown = iconLabel->pixmap();
        QVERIFY(!shown.isNull());
        // Asks the box's own style for the size, so the expected picture is made at the size the
        // box drew and not at an assumed one.
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        // Both sides are converted to one format first: images stored in different formats would
        // not compare equal even when they look alike.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 QIcon::fromTheme(picture).pixmap(QSize(side, side), box.devicePixelRatio()).toImage().convertToFormat(QImage::Format_ARGB32));
        // At twice the scale the box's style draws twice the pixels.
        const QStyle::StandardPixmap standard = icon == QMessageBox::Critical      ? QStyle::SP_MessageBoxCritical
                                                : icon == QMessageBox::Warning     ? QStyle::SP_MessageBoxWarning
                                                : icon == QMessageBox::Information ? QStyle::SP_MessageBoxInformation
                                                                                   : QStyle::SP_MessageBoxQuestion;
        // Passing the ratio 2.0 directly tests high resolution without needing such a screen. For
        // a side of 48 the pixmap must measure 96 by 96 device pixels.
        const QPixmap doubled = box.style()->standardIcon(standard, nullptr, &box).pixmap(QSize(side, side), 2.0);
        QCOMPARE(doubled.size(), QSize(side, side) * 2);
        QVERIFY(saveSample(&box, QStringLiteral("message-box-") + QTest::currentDataTag()));
    }

    // Checks which folders in iconthemes/ become themes, and that a user theme overrides single
    // pictures while the rest come from the theme it inherits.
    void userIconThemes()
    {
        writeFile(QStringLiteral("iconthemes/mine/index.theme"),
                  "[Icon Theme]\nName=Mine\nInherits=ostrevo\nDirectories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n");
        QImage red(32, 32, QImage::Format_ARGB32);
        // A plain red square cannot be mistaken for the base theme's star, so the pixel check
        // below tells whose picture was used.
        red.fill(Qt::red);
        // QImage::save() does not create folders, so the size folder has to exist first.
        QDir().mkpath(QStringLiteral("iconthemes/mine/32x32"));
        QVERIFY(red.save(QStringLiteral("iconthemes/mine/32x32/star.png")));
        // Three folders that must not add a theme: this one has no Name, the next has no
        // index.theme at all, and the last uses the id of a built-in theme.
        writeFile(QStringLiteral("iconthemes/nameless/index.theme"), "[Icon Theme]\nComment=No name\n");
        QVERIFY(QDir().mkpath(QStringLiteral("iconthemes/empty")));
        writeFile(QStringLiteral("iconthemes/rv_dark/index.theme"), "[Icon Theme]\nName=Impostor\n");
        ThemeLogCapture log;
        ThemeManager manager;

        QStringList got;
        for (IconTheme *theme : manager.getValidIconThemes())
            got << theme->id();
        QStringList expected = builtinIconThemes;
        expected << QStringLiteral("mine");
        // Puts mine where the manager lists it, between iOS and ostrevo.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
        QVERIFY(manager.isValidIconTheme(QStringLiteral("mine")));
        QVERIFY(log.lines().contains(QStringLiteral("W [Theme] IconTheme( \"rv_dark\" ) not added to prevent id duplication")));
        // A folder without a name is dropped silently; only the duplicate id is worth a warning.
        QVERIFY(log.lines().filter(QStringLiteral("nameless")).isEmpty());
        QCOMPARE(manager.getValidIconThemes().at(got.indexOf(QStringLiteral("rv_dark")))->name(), QStringLiteral("Simple (Dark)"));

        manager.setIconTheme(QStringLiteral("mine"));
        QCOMPARE(QIcon::themeName(), QStringLiteral("mine"));
        // Requested at the 32 pixels it was saved in, and read at the centre, so scaling and edges
        // play no part.
        QCOMPARE(QIcon::fromTheme(QStringLiteral("star")).pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
        // A name the theme lacks comes from the base theme it inherits.
        QVERIFY(QIcon::hasThemeIcon(QStringLiteral("settings")));
        // Kept as pixels before the switch, because afterwards the same name is looked up in the
        // base theme, which is what it is compared with.
        const QImage inherited = QIcon::fromTheme(QStringLiteral("settings")).pixmap(32, 32).toImage();
        manager.setIconTheme(QStringLiteral("ostrevo"));
        QCOMPARE(inherited, QIcon::fromTheme(QStringLiteral("settings")).pixmap(32, 32).toImage());
        // The name begins with star, which does exist, and Qt's lookup can fall back to a shorter
        // name at a dash. The full name must still count as missing.
        QVERIFY(!QIcon::hasThemeIcon(QStringLiteral("star-of-nobody")));
        manager.setIconTheme(QStringLiteral("mine"));

        // Drops the lines logged so far, so the comparison below sees only what the refused call
        // writes.
        log.clear();
        // An empty id passed directly is refused and the applied theme stays. An empty setting is
        // another matter: applyCurrentlySelectedTheme() picks a default for it.
        manager.setIconTheme(QString());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Tried to set invalid icon theme: \"\"")});
        QCOMPARE(QIcon::themeName(), QStringLiteral("mine"));
    }

    // Setting an icon theme before anything has listed them checks that one theme alone; it must
    // take exactly the ids the full list holds, and refuse the rest.
    void iconThemeSetBeforeTheListAgreesWithIt_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("built-in") << "flat" << true;
        QTest::newRow("user folder") << "mine" << true;
        // Valid because the id belongs to the built-in theme; the user's folder of that name
        // neither replaces it nor makes it invalid.
        QTest::newRow("user folder named like a built-in") << "rv_dark" << true;
        QTest::newRow("user folder without a name") << "nameless" << false;
        QTest::newRow("hidden user folder") << ".hidden" << false;
        // This row and the next name folders that do exist and hold a proper index.theme. They are
        // refused for where they lie: a theme must be a direct child of the themes folder.
        QTest::newRow("folder inside a user folder") << "mine/inner" << false;
        QTest::newRow("outside the folder") << "../outside" << false;
        QTest::newRow("a file, not a folder") << "loose.theme" << false;
        QTest::newRow("unknown") << "nobody" << false;
        QTest::newRow("built-in name in another case") << "Flat" << false;
    }
    void iconThemeSetBeforeTheListAgreesWithIt()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        // A complete, well-formed index, reused for the folders and the loose file that must be
        // refused, so that the refusal cannot be blamed on the content.
        const QByteArray named = "[Icon Theme]\nName=Some\nDirectories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n";
        writeFile(QStringLiteral("iconthemes/mine/index.theme"), named);
        writeFile(QStringLiteral("iconthemes/mine/inner/index.theme"), named);
        writeFile(QStringLiteral("iconthemes/rv_dark/index.theme"), "[Icon Theme]\nName=Impostor\n");
        writeFile(QStringLiteral("iconthemes/nameless/index.theme"), "[Icon Theme]\nComment=No name\n");
        writeFile(QStringLiteral("iconthemes/.hidden/index.theme"), named);
        writeFile(QStringLiteral("outside/index.theme"), named);
        writeFile(QStringLiteral("iconthemes/loose.theme"), named);

        // A refused id must leave whatever icon theme was active, so that name is remembered
        // rather than assumed.
        const QString before = QIcon::themeName();
        {
            // A fresh manager whose first call is setIconTheme(). Asking it for the list or for
            // validity beforehand would defeat the test, since the single-theme check is what is
            // being tried.
            ThemeManager manager;
            ThemeLogCapture log;
            manager.setIconTheme(id);
            QCOMPARE(QIcon::themeName(), valid ? id : before);
            QCOMPARE(log.lines().filter(QStringLiteral("Tried to set invalid icon theme")).size(), valid ? 0 : 1);
        }
        // A second manager, which builds the full list first, gives the answer the short check has
        // to agree with.
        ThemeManager listed;
        // Hides the helper function of the same name for the rest of this test.
        QStringList ids;
        for (IconTheme *theme : listed.getValidIconThemes())
            ids << theme->id();
        QCOMPARE(ids.contains(id), valid);
        QCOMPARE(listed.isValidIconTheme(id), valid);
    }

    // Checks where cat packs may lie, how their ids are formed and which are refused. The pictures
    // here hold a single letter, so a pack is listed by its file name without the picture having
    // to decode.
    void catPacksFromTheFolder()
    {
        writeFile(QStringLiteral("catpacks/pics/one.png"), "x");
        writeFile(QStringLiteral("catpacks/pics/two.gif"), "x");
        writeFile(QStringLiteral("catpacks/pics/readme.txt"), "x");
        // A picture directly in catpacks/ counts, unlike a style sheet directly in themes/. The id
        // is the file name without its extension, so this one is three.
        writeFile(QStringLiteral("catpacks/three.jpg"), "x");
        // Collides with the built-in kitteh. The built-in picture has to win, which the path check
        // below confirms.
        writeFile(QStringLiteral("catpacks/kitteh.png"), "x");
        writeFile(QStringLiteral("catpacks/fancy/catpack.json"), R"({"name": "Fancy", "default": "a.png"})");
        // Lacks the default picture, so the pack fails to load. The picture beside it is not taken
        // as a pack either: a folder with a catpack.json is judged by that file alone.
        writeFile(QStringLiteral("catpacks/broken/catpack.json"), R"({"name": "Broken"})");
        writeFile(QStringLiteral("catpacks/broken/loose.png"), "x");
        ThemeLogCapture log;
        ThemeManager manager;

        QStringList got;
        for (CatPack *pack : manager.getValidCatPacks())
            got << pack->id();
        QCOMPARE(got, (QStringList{"brisol", "brisol-flat", "fancy", "kitteh", "one", "quillet", "three", "two"}));
        QVERIFY(log.lines().contains(QStringLiteral("W [Theme] CatPack( \"kitteh\" ) not added to prevent id duplication")));
        // arg() replaces both %1 markers of the inner text, so untranslated it reads "Default Cats
        // parent does not contain Default Cat". Going through translate() keeps the expectation
        // right in other languages.
        QVERIFY(log.lines().contains(QStringLiteral("W [Theme] Couldn't load catpack json: \"%1\"")
                                         .arg(QCoreApplication::translate("Json", "%1s parent does not contain %1").arg("Default Cat"))));
        QCOMPARE(manager.getCatPack(QStringLiteral("one")), QDir::current().absoluteFilePath(QStringLiteral("catpacks/pics/one.png")));
        QCOMPARE(manager.getCatPack(QStringLiteral("three")), QDir::current().absoluteFilePath(QStringLiteral("catpacks/three.jpg")));
        // The json gives the file name relative to its own folder, and the manager returns it as
        // an absolute path.
        QCOMPARE(manager.getCatPack(QStringLiteral("fancy")), QDir::current().absoluteFilePath(QStringLiteral("catpacks/fancy/a.png")));
        QCOMPARE(manager.getCatPack(QStringLiteral("kitteh")), BasicCatPack(QStringLiteral("kitteh"), {}).path());
        QCOMPARE(manager.getValidCatPacks().at(got.indexOf(QStringLiteral("quillet")))->name(), QObject::tr("Quillet (drawn by Orlathe)"));
    }

    void catPackByTheSetting()
    {
        ThemeManager manager;
        // Set after the manager was built: the setting is read when a pack is asked for, not
        // remembered from the start.
        m_app->set(QStringLiteral("BackgroundCat"), QStringLiteral("brisol-flat"));
        QCOMPARE(manager.getCatPack(), BasicCatPack(QStringLiteral("brisol-flat"), {}).path());
        QVERIFY(!QImage(manager.getCatPack()).isNull());

        m_app->set(QStringLiteral("BackgroundCat"), QStringLiteral("gone"));
        ThemeLogCapture log;
        // The pack whose id sorts first.
        QCOMPARE(manager.getCatPack(), BasicCatPack(QStringLiteral("brisol"), {}).path());
        // The message quotes the argument of the call, empty here, and not the setting's value
        // "gone".
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Tried to get invalid catPack: \"\"")});
        log.clear();
        // An unknown id passed directly falls back in the same way. Kitteh differs from the
        // built-in kitteh only by its capital, so cat pack ids are case-sensitive too.
        QCOMPARE(manager.getCatPack(QStringLiteral("Kitteh")), BasicCatPack(QStringLiteral("brisol"), {}).path());
        QCOMPARE(log.lines(), QStringList{QStringLiteral("W [Theme] Tried to get invalid catPack: \"Kitteh\"")});
    }

    // New files become visible only through refresh(), which has to reload the lists without
    // disturbing the theme in use.
    void refreshFindsNewThemesAndKeepsTheAppliedOne()
    {
        ThemeManager manager;
        manager.setApplicationTheme(QStringLiteral("dark"), false);
        const QPalette applied = QApplication::palette();
        writeOceanTheme();
        // The theme is on disk by now but still unknown, which shows that the manager answers from
        // its loaded list.
        QVERIFY(!manager.isValidApplicationTheme(QStringLiteral("ocean")));
        manager.refresh();
        QVERIFY(manager.isValidApplicationTheme(QStringLiteral("ocean")));
        QCOMPARE(manager.getValidIconThemes().size(), builtinIconThemes.size());
        // The built-in packs alone: brisol, brisol-flat, kitteh and quillet. Reloading must not
        // add them a second time.
        QCOMPARE(manager.getValidCatPacks().size(), 4);
        QCOMPARE(QApplication::palette(), applied);
        // The theme is fetched again by id after the refresh, and its colours must still be those
        // in use.
        QCOMPARE(manager.getLogColors().foreground, manager.getTheme(QStringLiteral("dark"))->logColorScheme().foreground);
    }

    // The branded window draws with its own sheet: the start-up apply must not change a pixel.
    void brandedWindowKeepsItsLookThroughTheStartUpApply()
    {
        FakeWebService site;
        QVERIFY(site.start());
        // The address must be in the environment before the overrides are reloaded, and both steps
        // must come before a window is built that might ask for it.
        qputenv("TORVELLAHOLD_SITE_URL", site.baseUrl().toUtf8());
        Config::reloadOverrides();
        // Runs on each way out, including a failed QVERIFY, which returns early. The variable is
        // removed before the reload, so the reload sees it gone. As the guard is declared after
        // the fake site, it also runs before the site is destroyed.
        auto restoreSite = qScopeGuard([] {
            qunsetenv("TORVELLAHOLD_SITE_URL");
            Config::reloadOverrides();
        });

        // The window as the player first sees it, once the server status has come back.
        const auto settledWindow = [this, &site]() {
            auto *host = new FakeVarnoHost(m_data->path(), site.url(QStringLiteral("/api/launcher/minecraft-session/")));
            std::unique_ptr<VarnoWindow> window(new VarnoWindow(host));
            // The unique_ptr owns the window. If closing deleted it as well, it would be destroyed
            // twice.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get()))
                return QImage();
            auto *status = window->findChild<QLabel *>(QStringLiteral("serverStatus"));
            const QString checking = status ? status->text() : QString();
            // The first text is the one shown while checking, so any other text means the answer
            // has arrived. The null test comes first and keeps the wait from using a missing
            // label.
            if (!status || !QTest::qWaitFor([&] { return status->text() != checking; }, 10000))
                return QImage();
            // The valley is decoded on a worker after the first frame: the window is settled once
            // the band between the header and the headline shows its mountains, not the bare
            // panel under its shade.
            auto *landscape = window->findChild<QWidget *>(QStringLiteral("landscape"));
            if (!landscape)
                return QImage();
            // mapTo() turns the panel's corner into window coordinates, because the shot below
            // covers the whole window.
            const QRect panel(landscape->mapTo(window.get(), QPoint()), landscape->size());
            // A strip inside the panel, 20 pixels in from each side. For a panel of 400 by 600 at
            // the window's corner it starts at (20, 180) and measures 360 by 150.
            const QRect band(panel.left() + 20, panel.top() + panel.height() * 3 / 10, panel.width() - 40, panel.height() / 4);
            QImage shot;
            const bool pictured = QTest::qWaitFor([&] {
                QCoreApplication::sendPostedEvents();
                shot = window->grab().toImage();
                int darkest = 255;
                int lightest = 0;
                // Every fourth pixel in both directions is enough to find the spread and keeps
                // each attempt cheap, as the whole check is repeated until it succeeds or 20
                // seconds pass.
                for (int y = band.top(); y <= band.bottom(); y += 4) {
                    for (int x = band.left(); x <= band.right(); x += 4) {
                        const int grey = qGray(shot.pixel(x, y));
                        darkest = qMin(darkest, grey);
                        lightest = qMax(lightest, grey);
                    }
                }
                // The bare panel is nearly even in brightness, the mountains are not: a spread of
                // more than 40 out of 255 grey levels counts as the picture being there.
                return lightest - darkest > 40;
            }, 20000);
            // Returns the very shot that passed the check instead of grabbing again, so nothing
            // can change in between.
            return pictured ? shot : QImage();
        };
        const QImage before = settledWindow();
        QVERIFY(!before.isNull());

        ThemeManager manager;
        manager.applyCurrentlySelectedTheme(true);
        // A second window, built from scratch after the theme was applied, so the theme can reach
        // both its construction and its drawing.
        const QImage after = settledWindow();
        QVERIFY(!after.isNull());
        // Both pictures are saved before the comparison, so they are there to look at when it
        // fails.
        before.save(QDir(UiShots::folder(QStringLiteral("themes"))).filePath(QStringLiteral("branded-before-apply.png")));
        after.save(QDir(UiShots::folder(QStringLiteral("themes"))).filePath(QStringLiteral("branded-after-apply.png")));
        QCOMPARE(after, before);
    }
};

// Supplies main() with the application object the widgets need. The moc include below is required
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ThemeManagerTest)
#include "tst_ThemeManager.moc"
