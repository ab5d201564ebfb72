/*
 * Runs Qt tests over the widget themes: their palettes, the fading of disabled colours, the log
 * colours derived from a palette, the overridden style hints and what applying a theme does to the
 * running application. The value tests build a theme or style locally and inspect what it returns.
 * The two tests that call apply change state belonging to the whole process, namely the style,
 * palette, style sheet and the "theme" search path. For that reason a look snapshot is held for
 * the duration of every test row and dropped afterwards.
 */
#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "ThemeTestSupport.h"
#include "core/Rainbow.h"
#include "ui/themes/BrightTheme.h"
#include "ui/themes/DarkTheme.h"
#include "ui/themes/HintOverrideProxyStyle.h"
#include "ui/themes/SystemTheme.h"

using Role = QPalette::ColorRole;
using Group = QPalette::ColorGroup;

// Qt Test finds the tests through the private slots, so a new test has to be declared there. A
// slot whose name ends in _data fills the table for the slot of the same name without the suffix,
// which then runs once per row.
class WidgetThemesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppLookSnapshot> m_look;

private slots:
    // Runs once before the first test. Test mode redirects the writable standard paths, so nothing
    // here reads or writes the user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each row, not just before each test function, so every row starts with its own
    // snapshot.
    void init() { m_look = std::make_unique<AppLookSnapshot>(); }
    // Destroys the snapshot before the next init. Without this reset, the assignment in init would
    // construct the new snapshot first and destroy the old one only afterwards, so the two would
    // overlap.
    void cleanup() { m_look.reset(); }

    void paletteColours_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("colour");

        // Group and role travel as ints and are cast back in the test. They also form the row
        // name: Active WindowText of the bright theme becomes "bright 0/0", and Disabled Text
        // becomes "bright 1/6".
        const auto row = [](const char *theme, Group group, Role role, const char *colour) {
            QTest::addRow("%s %d/%d", theme, int(group), int(role)) << theme << int(group) << int(role) << colour;
        };
        row("bright", QPalette::Active, QPalette::WindowText, "#111111");
        // Half-way from the active 0x11 (17) to white (255) is 136, which is 0x88.
        row("bright", QPalette::Disabled, QPalette::WindowText, "#888888");
        row("bright", QPalette::Active, QPalette::Window, "#ffffff");
        // Fading white towards white changes nothing, so a disabled window keeps its background.
        row("bright", QPalette::Disabled, QPalette::Window, "#ffffff");
        row("bright", QPalette::Inactive, QPalette::Base, "#fafafa");
        row("bright", QPalette::Active, QPalette::ToolTipBase, "#111111");
        row("bright", QPalette::Active, QPalette::Link, "#2589a4");
        row("bright", QPalette::Active, QPalette::Highlight, "#89cf54");
        // Black text faded half-way towards the white fade colour.
        row("bright", QPalette::Disabled, QPalette::Text, "#808080");
        row("dark", QPalette::Active, QPalette::Window, "#313131");
        // 0x98 is 152, the mid-point between white (255) and the dark window's 0x31 (49).
        row("dark", QPalette::Disabled, QPalette::Text, "#989898");
        row("dark", QPalette::Active, QPalette::AlternateBase, "#2a2a2a");
        row("dark", QPalette::Active, QPalette::ToolTipBase, "#ffffff");
        row("dark", QPalette::Active, QPalette::Link, "#2fa3c6");
        row("dark", QPalette::Active, QPalette::Highlight, "#96db59");
        row("dark", QPalette::Disabled, QPalette::WindowText, "#989898");
        row("dark", QPalette::Disabled, QPalette::Window, "#313131");
        // Placeholder text is not among the faded roles.
        row("dark", QPalette::Active, QPalette::PlaceholderText, "#808080");
        row("dark", QPalette::Inactive, QPalette::PlaceholderText, "#808080");
        row("dark", QPalette::Disabled, QPalette::PlaceholderText, "#808080");
    }
    void paletteColours()
    {
        QFETCH(QString, theme);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QString, colour);
        std::unique_ptr<ITheme> t;
        // Any name other than "bright" gives the dark theme, so a misspelt theme in a row would be
        // tested as dark.
        if (theme == QLatin1String("bright"))
            t = std::make_unique<BrightTheme>();
        else
            t = std::make_unique<DarkTheme>();
        // Comparing the #AARRGGBB text covers alpha as well: a row such as "#111111" parses as
        // opaque, so a translucent palette colour fails. It also compares at 8 bits per channel,
        // whereas QColor equality looks at the finer stored values and the colour spec.
        QCOMPARE(t->colorScheme().color(Group(group), Role(role)).name(QColor::HexArgb), QColor(colour).name(QColor::HexArgb));
    }

    void fadeMixesEveryListedRole_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QColor>("fade");
        QTest::addColumn<QColor>("expected");
        // Active Window is #204060 in the fixture palette.
        QTest::newRow("quarter to white") << 0.25 << QColor(Qt::white) << QColor(0x58, 0x70, 0x88);
        QTest::newRow("none") << 0.0 << QColor(Qt::white) << QColor(0x20, 0x40, 0x60);
        // An invalid QColor reports 0 for red, green and blue, so half-way from 0x20, 0x40, 0x60
        // gives 0x10, 0x20, 0x30.
        QTest::newRow("invalid fade colour mixes as black") << 0.5 << QColor() << QColor(0x10, 0x20, 0x30);
        QTest::newRow("whole way to an invalid colour is black") << 1.0 << QColor() << QColor(Qt::black);
    }
    void fadeMixesEveryListedRole()
    {
        QFETCH(double, amount);
        QFETCH(QColor, fade);
        QFETCH(QColor, expected);
        QPalette palette;
        // Without a group argument setColor writes the Active, Inactive and Disabled groups alike,
        // so the fade starts from the same Window colour everywhere.
        palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
        palette.setColor(QPalette::Light, QColor(0x11, 0x22, 0x33));
        // Gives Disabled a Light colour that differs from the Active one. The last check can then
        // tell an untouched role from one that was mixed or copied over from the Active group.
        palette.setColor(QPalette::Disabled, QPalette::Light, QColor(0x44, 0x55, 0x66));
        const QPalette faded = ITheme::fadeInactive(palette, amount, fade);
        const QColor got = faded.color(QPalette::Disabled, QPalette::Window);
        // One step per channel is allowed for rounding. With a quarter to white, red is 32 * 0.75
        // + 255 * 0.25 = 87.75, against an expected 0x58 (88). The result must also stay opaque,
        // even when the fade colour is invalid.
        QVERIFY2(std::abs(got.red() - expected.red()) <= 1 && std::abs(got.green() - expected.green()) <= 1 &&
                     std::abs(got.blue() - expected.blue()) <= 1 && got.alpha() == 255,
                 qPrintable(got.name()));
        // The Active group and the roles outside the list stay as they were.
        QCOMPARE(faded.color(QPalette::Active, QPalette::Window), QColor(0x20, 0x40, 0x60));
        QCOMPARE(faded.color(QPalette::Disabled, QPalette::Light), QColor(0x44, 0x55, 0x66));
    }

    void logColoursOfABrightPalette_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QColor>("named");
        QTest::addColumn<bool>("darkened");
        // Dark enough already: kept as they are.
        QTest::newRow("launcher") << int(MessageLevel::Launcher) << QColor(0x80, 0x00, 0x80) << false;
        QTest::newRow("debug") << int(MessageLevel::Debug) << QColor(0x00, 0x80, 0x00) << false;
        // Orange on white is 1.97:1 and pure red 4.0:1: darkened to 4.5:1, keeping their hue.
        QTest::newRow("warning") << int(MessageLevel::Warning) << QColor(0xff, 0xa5, 0x00) << true;
        QTest::newRow("error") << int(MessageLevel::Error) << QColor(0xff, 0x00, 0x00) << true;
        // On its black band the fatal red reads as it is.
        QTest::newRow("fatal") << int(MessageLevel::Fatal) << QColor(0xff, 0x00, 0x00) << false;
    }
    void logColoursOfABrightPalette()
    {
        QFETCH(int, which);
        QFETCH(QColor, named);
        QFETCH(bool, darkened);
        const QPalette bright = BrightTheme().colorScheme();
        const LogColors colors = ITheme::defaultLogColors(bright);
        const QColor colour = colors.foreground.value(MessageLevel::Enum(which));
        // A level without a band of its own is judged against the palette's Base. This matters for
        // fatal: by the usual WCAG formula pure red on black is about 5.25:1 and passes 4.5, while
        // on the near-white base it would be below 4.
        const QColor background = colors.background.value(MessageLevel::Enum(which), bright.color(QPalette::Base));
        QVERIFY2(Rainbow::contrastRatio(colour, background) >= 4.5, qPrintable(colour.name()));
        if (darkened) {
            // The hue may drift by two degrees, since darkening in 8-bit channels rounds. Lower
            // luma shows that the contrast was gained by darkening.
            QVERIFY2(Rainbow::luma(colour) < Rainbow::luma(named), qPrintable(colour.name()));
            QVERIFY2(std::abs(colour.hsvHue() - named.hsvHue()) <= 2, qPrintable(colour.name()));
            // No darker than it needs to be.
            QVERIFY2(Rainbow::contrastRatio(colour, background) < 5.5, qPrintable(colour.name()));
        } else {
            QCOMPARE(colour, named);
        }
        // The exact sizes matter as much as the values: five levels have a text colour and only
        // fatal has a band. The levels looped over below must be absent from the map, not present
        // with some default colour.
        QCOMPARE(colors.foreground.size(), 5);
        QCOMPARE(colors.background.value(MessageLevel::Fatal), QColor(Qt::black));
        QCOMPARE(colors.background.size(), 1);
        for (const auto level : {MessageLevel::Message, MessageLevel::Info, MessageLevel::Trace, MessageLevel::StdOut,
                                 MessageLevel::StdErr, MessageLevel::Unknown})
            QVERIFY(!colors.foreground.contains(level));
    }

    void logColoursOfADarkPaletteAreLifted()
    {
        const QPalette dark = DarkTheme().colorScheme();
        const LogColors colors = ITheme::defaultLogColors(dark);
        const std::pair<MessageLevel::Enum, const char *> named[] = {{MessageLevel::Launcher, "purple"}, {MessageLevel::Debug, "green"},
                                                                    {MessageLevel::Warning, "orange"},  {MessageLevel::Error, "red"},
                                                                    {MessageLevel::Fatal, "red"}};
        // A contrast ratio says how far apart two colours are, not which one is lighter, so each
        // colour's luma is also compared with that of the base.
        const double base = Rainbow::luma(dark.color(QPalette::Base));
        for (const auto &[level, name] : named) {
            const QColor colour = colors.foreground.value(level);
            QVERIFY2(colour != QColor::fromString(QLatin1String(name)), name);
            // Lighter than the pure colour, so it reads on the dark base.
            QVERIFY2(Rainbow::luma(colour) > Rainbow::luma(QColor::fromString(QLatin1String(name))), name);
            QVERIFY2(Rainbow::contrastRatio(colour, dark.color(QPalette::Base)) > 3.0, name);
            QVERIFY(Rainbow::luma(colour) > base);
        }
        QCOMPARE(colors.background.value(MessageLevel::Fatal), QColor(Qt::black));
        QVERIFY(!colors.foreground.contains(MessageLevel::Message));
    }

    void proxyStyleAnswersHints_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("answer");
        // Each style gets the same four rows. For "no-such-style" the factory returns null, which
        // covers a proxy constructed without a usable base style.
        for (const char *style : {"Fusion", "Windows", "no-such-style"}) {
            QTest::addRow("%s activate on single click", style) << style << int(QStyle::SH_ItemView_ActivateItemOnSingleClick) << 0;
            QTest::addRow("%s absolute set buttons", style) << style << int(QStyle::SH_Slider_AbsoluteSetButtons) << 5;
            QTest::addRow("%s page set buttons", style) << style << int(QStyle::SH_Slider_PageSetButtons) << 2;
            // -1: answered by the base style.
            QTest::addRow("%s other hint", style) << style << int(QStyle::SH_Menu_SubMenuPopupDelay) << -1;
        }
    }
    void proxyStyleAnswersHints()
    {
        QFETCH(QString, style);
        QFETCH(int, hint);
        QFETCH(int, answer);
        HintOverrideProxyStyle proxy(QStyleFactory::create(style));
        // Must hold before the lines below dereference the base style, including when the factory
        // returned null.
        QVERIFY(proxy.baseStyle());
        // A negative answer is a marker in the table, never an expected hint. It is replaced by
        // what the base style reports, so the row checks that the proxy passes the hint through
        // unchanged on whatever platform runs it.
        if (answer < 0)
            answer = proxy.baseStyle()->styleHint(QStyle::StyleHint(hint));
        QCOMPARE(proxy.styleHint(QStyle::StyleHint(hint)), answer);
        // The proxy has to carry its base style's object name, so code that identifies the current
        // style by that name still sees the real one.
        QCOMPARE(proxy.objectName(), proxy.baseStyle()->objectName());
    }

    void systemThemes_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("keepsGivenPalette");
        QTest::newRow("Fusion") << "Fusion" << false << "Fusion" << "Fusion" << "The default Qt widget style" << false;
        QTest::newRow("fusion") << "fusion" << false << "fusion" << "fusion" << "The default Qt widget style" << false;
        // Native ids are matched case-sensitively, names case-insensitively.
        QTest::newRow("Windows") << "Windows" << false << "Windows" << "Windows 9x" << "Windows 9x inspired widget style" << false;
        QTest::newRow("windows") << "windows" << false << "windows" << "Windows 9x" << "Windows 9x inspired widget style" << true;
        QTest::newRow("macos default") << "macos" << true << "system" << "System" << "Your current system theme" << true;
        // Being the default replaces the id, name and tooltip with the system ones and keeps the
        // given palette, although the same "fusion" style as a non-default theme takes the style's
        // own palette.
        QTest::newRow("fusion default") << "fusion" << true << "system" << "System" << "Your current system theme" << true;
        QTest::newRow("windowsvista") << "windowsvista" << false << "windowsvista" << "Windows Vista"
                                      << "Widget style trying to look like your win32 theme" << true;
        QTest::newRow("windows11") << "windows11" << false << "windows11" << "Windows 11" << "WinUI 3 inspired Qt widget style" << true;
        // A style that cannot be made gives the platform's palette.
        QTest::newRow("unknown") << "Plastique" << false << "Plastique" << "Plastique" << "" << true;
    }
    void systemThemes()
    {
        QFETCH(QString, style);
        QFETCH(bool, isDefault);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, tooltip);
        QFETCH(bool, keepsGivenPalette);
        QPalette given;
        // A marker colour: finding it in the theme's palette afterwards shows that the palette
        // passed in was used.
        given.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        SystemTheme theme(style, given, isDefault);
        QCOMPARE(theme.id(), id);
        QCOMPARE(theme.name(), name);
        QCOMPARE(theme.tooltip(), tooltip);
        QCOMPARE(theme.qtTheme(), style);
        QCOMPARE(theme.hasStyleSheet(), false);
        // Compares two booleans, so the row fails both when the marker is lost and when it
        // survives unexpectedly.
        QCOMPARE(theme.colorScheme().color(QPalette::Window) == QColor(0x12, 0x34, 0x56), keepsGivenPalette);
        // Only the Fusion and Windows rows get here. Both styles are built into Qt Widgets, and
        // the factory ignores case, so the created style is not null. The caller owns it, hence
        // the unique_ptr.
        if (!keepsGivenPalette) {
            std::unique_ptr<QStyle> made(QStyleFactory::create(style));
            QCOMPARE(theme.colorScheme(), made->standardPalette());
        }
    }

    void nativeDefaultThemeKeepsThePlatformLookAtStartUp()
    {
        QPalette given;
        given.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        SystemTheme theme(QStringLiteral("macos"), given, true);
        // The sheet and the search path get recognisable values first; with both empty, leaving
        // them alone and clearing them would look the same.
        qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
        QDir::setSearchPaths(QStringLiteral("theme"), {QDir::tempPath()});
        const QPalette before = QApplication::palette();

        // With true, only the style is replaced, while the palette, sheet and search path stay as
        // they were. This call has to come before apply(false), which overwrites all three.
        theme.apply(true);
        // A sheet in force wraps the style, so the proxy shows in the style's answers.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_Slider_AbsoluteSetButtons), 5);
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { color: red; }"));
        QCOMPARE(QApplication::palette(), before);
        QCOMPARE(QDir::searchPaths(QStringLiteral("theme")), QStringList{QDir::tempPath()});

        // With false the theme takes over fully: the sheet is emptied, the given palette is
        // installed and the "theme" search path is removed.
        theme.apply(false);
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
        QVERIFY(QDir::searchPaths(QStringLiteral("theme")).isEmpty());
    }

    void applyInstallsStylePaletteAndSheet()
    {
        DarkTheme dark;
        dark.apply(false);
        // Asks the application's style rather than a local proxy, which shows that apply installed
        // the overrides. The expected 0 and 2 are the same answers as in the proxy style test.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick), 0);
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_Slider_PageSetButtons), 2);
        QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text), QColor(0x98, 0x98, 0x98));
        QCOMPARE(qApp->styleSheet(), dark.appStyleSheet());

        // Applied on top of the dark theme without any clean-up in between, as when switching
        // themes at run time, so whatever the dark theme left behind would show here.
        BrightTheme bright;
        bright.apply(false);
        // The dark theme's tool-tip sheet does not outlive it.
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(Qt::white));
    }
};

// Supplies main with a QApplication, which the style, palette and qApp calls above need. The moc
// include that follows is required because a class with Q_OBJECT is defined in this source file
// rather than in a header.
QTEST_MAIN(WidgetThemesTest)
#include "tst_WidgetThemes.moc"
