/*
 * Checks which choices on the appearance page take effect at once and which are held back until
 * apply(). Theme, icon and cat picks reach the settings as soon as the combo box moves, while
 * console font, cat opacity and cat scaling only change the page's previews. To tell the two
 * apart, tests either let the page go without apply() or call it, then read the settings. Each
 * test creates a ThemeManager and hands it to the fixture before building the page. The page is
 * declared after both, so it is destroyed first.
 */
#include <QComboBox>
#include <QFontComboBox>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/AppearancePage.h"
#include "ui/themes/ThemeManager.h"
#include "ui/themes/ThemeTestSupport.h"

namespace Key = GlobalSettingKeys;

namespace {

// A widget theme "ocean" in the data folder that colours its log lines as a theme author would:
// errors red, warnings amber, fatal lines white on dark red.
void writeOceanTheme()
{
    // The folder name "ocean" is the id that ends up in the settings, while "Ocean" is the name
    // shown in the combo box; the theme test picks by the second and checks for the first.
    writeFile(QStringLiteral("themes/ocean/theme.json"),
              R"({"name": "Ocean", "widgets": "Fusion", "logColors": {"Error": "#ff0000", "Warning": "#b35900",)"
              R"( "Fatal": "#ffffff", "FatalHighlight": "#a02030"}})");
}

// The foreground of the preview line that starts with the text; invalid when there is none.
QColor previewColour(QTextEdit *preview, const QString &start)
{
    // Takes the colour of the first fragment in the first matching line. The invalid colour
    // returned at the end equals no real colour, so comparing a missing line with an expected
    // colour fails.
    for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(start))
            return block.begin().fragment().charFormat().foreground().color();
    }
    return {};
}

}  // namespace

// The appearance page over the real global settings and theme manager: theme picks apply and
// are stored at once, the rest waits for apply.
class AppearancePageTest : public QObject {
    Q_OBJECT

private slots:
    // The value stored for stretching is spelled "strech", and that is what apply() must keep
    // writing. "stretch" is understood on reading but is written back in the other spelling.
    void catFitAsStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        QTest::newRow("fit") << "fit" << QCoreApplication::translate("AppearanceWidget", "Fit") << "fit";
        QTest::newRow("fill") << "fill" << QCoreApplication::translate("AppearanceWidget", "Fill") << "fill";
        QTest::newRow("stretch spelled right") << "stretch" << QCoreApplication::translate("AppearanceWidget", "Stretch") << "strech";
        QTest::newRow("strech") << "strech" << QCoreApplication::translate("AppearanceWidget", "Stretch") << "strech";
        // Matching is case-sensitive: "Fit" is not "fit", and a value that is not recognised shows
        // as Stretch and is stored as "strech" on apply.
        QTest::newRow("Fit in capitals") << "Fit" << QCoreApplication::translate("AppearanceWidget", "Stretch") << "strech";
    }
    void catFitAsStored()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        ThemeManager themes;
        // The fixture holds only a pointer, so the manager has to be set here before the page is
        // built.
        fixture.themes = &themes;
        fixture.globalSettings->set(Key::CatFit, stored);
        AppearancePage page;
        QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("catFitComboBox"))->currentText(), shown);
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::CatFit), written);
    }

    void fontSizeThatIsNoNumber()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        ThemeManager themes;
        fixture.themes = &themes;
        // Goes through the setting object to store a text under a key that otherwise holds a
        // number, as a damaged settings file might.
        fixture.globalSettings->getSetting(Key::ConsoleFontSize)->set(QStringLiteral("big"));
        AppearancePage page;
        // Plain number conversion would turn "big" into 0. The page must show 11 instead, the same
        // size the settings give when nothing was stored.
        QCOMPARE(page.findChild<QSpinBox *>(QStringLiteral("fontSizeBox"))->value(), 11);
    }

    // A widget theme pick is stored and applied before apply, and the preview takes its log
    // colours, as is an icon theme pick; the font, opacity and scaling wait for apply, so a
    // cancelled dialog keeps only the themes.
    void themePickAppliesAtOnce()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        // Written before the manager is built, so the theme is there whenever the manager looks
        // for themes.
        writeOceanTheme();
        BuiltInIconTheme icons;
        ThemeManager themes;
        fixture.themes = &themes;
        // Declared outside the block because it is compared once more after the page is gone.
        QString iconTheme;
        {
            AppearancePage page;
            page.resize(700, 600);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            auto *preview = page.findChild<QTextEdit *>(QStringLiteral("consolePreview"));
            // A baseline: the error line is not red yet, so the red found after the pick comes
            // from the theme.
            QVERIFY(previewColour(preview, QStringLiteral("[ERROR]")) != QColor(Qt::red));

            PageInput::retype(page.findChild<QSpinBox *>(QStringLiteral("fontSizeBox")), 14);
            auto *slider = page.findChild<QSlider *>(QStringLiteral("catOpacitySlider"));
            slider->setFocus();
            // Home takes the slider to its minimum. The preview's opacity effect follows to 0.0
            // immediately, though nothing has been stored.
            QTest::keyClick(slider, Qt::Key_Home);
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(page.findChild<QPushButton *>(QStringLiteral("catPreview"))->graphicsEffect());
            QCOMPARE(effect->opacity(), 0.0);
            QVERIFY(PageInput::pick(page.findChild<QComboBox *>(QStringLiteral("catFitComboBox")), QCoreApplication::translate("AppearanceWidget", "Fill")));

            // pick() walks there with arrow keys and may pass other themes on the way; only the
            // end state is checked.
            QVERIFY(PageInput::pick(page.findChild<QComboBox *>(QStringLiteral("widgetStyleComboBox")), QStringLiteral("Ocean")));
            QCOMPARE(fixture.globalSettings->get(Key::ApplicationTheme), QStringLiteral("ocean"));
            QVERIFY(fixture.settingsFile().contains("ApplicationTheme=ocean"));
            QCOMPARE(previewColour(preview, QStringLiteral("[ERROR]")), QColor(Qt::red));
            // The same colour as #b35900, which the theme file gives for warnings.
            QCOMPARE(previewColour(preview, QStringLiteral("[WARN]")), QColor(0xb3, 0x59, 0x00));
            QCOMPARE(previewColour(preview, QStringLiteral("[FATAL]")), QColor(Qt::white));
            // The preview uses the unsaved size 14, also after the theme change has recoloured it.
            // The line before the last block is the one examined.
            QCOMPARE(preview->document()->lastBlock().previous().begin().fragment().charFormat().font().pointSize(), 14);
            // Inside this block the name refers to the combo box and hides the BuiltInIconTheme
            // object declared outside.
            auto *icons = page.findChild<QComboBox *>(QStringLiteral("iconsComboBox"));
            QVERIFY(icons->count() > 1);
            // Picks a row other than the current one (row 1 if row 0 is current, otherwise row 0),
            // so that the pick is a real change.
            const int other = icons->currentIndex() == 0 ? 1 : 0;
            iconTheme = icons->itemData(other).toString();
            QVERIFY(PageInput::pick(icons, icons->itemText(other)));
            QCOMPARE(fixture.globalSettings->get(Key::IconTheme), iconTheme);
            QVERIFY(fixture.settingsFile().contains("IconTheme=" + iconTheme.toUtf8()));
            QTest::keyClick(slider, Qt::Key_End);
            QCOMPARE(effect->opacity(), 1.0);
            QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("AppearancePage")));
            // The page goes without apply, as when the dialog is cancelled.
        }
        // With the page gone, both themes remain as picked. The font size is 11 although 14 was
        // shown, and the scaling is "fit" although Fill was selected.
        QCOMPARE(fixture.globalSettings->get(Key::ApplicationTheme), QStringLiteral("ocean"));
        QCOMPARE(fixture.globalSettings->get(Key::IconTheme), iconTheme);
        QCOMPARE(fixture.globalSettings->get(Key::ConsoleFontSize), 11);
        QCOMPARE(fixture.globalSettings->get(Key::CatOpacity), 100);
        QCOMPARE(fixture.globalSettings->get(Key::CatFit), QStringLiteral("fit"));
    }

    void applyStoresTheRest()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        ThemeManager themes;
        fixture.themes = &themes;
        AppearancePage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PageInput::retype(page.findChild<QSpinBox *>(QStringLiteral("fontSizeBox")), 16);
        auto *slider = page.findChild<QSlider *>(QStringLiteral("catOpacitySlider"));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageDown);
        // The step of a Page Down is up to the slider, so the expected value is read back from it.
        // The check against 100, the default, proves that the key moved it at all.
        const int opacity = slider->value();
        QVERIFY(opacity < 100);
        QVERIFY(PageInput::pick(page.findChild<QComboBox *>(QStringLiteral("catFitComboBox")), QCoreApplication::translate("AppearanceWidget", "Stretch")));
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::ConsoleFontSize), 16);
        QCOMPARE(fixture.globalSettings->get(Key::CatOpacity), opacity);
        // The label reads "Stretch", while the stored word keeps its own spelling.
        QCOMPARE(fixture.globalSettings->get(Key::CatFit), QStringLiteral("strech"));
        QCOMPARE(fixture.globalSettings->get(Key::ConsoleFont), page.findChild<QFontComboBox *>()->currentFont().family());
    }

    // The cat pick is stored at once and told to the windows that show the cat, also when the
    // stored pack is picked again.
    void catPick()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        ThemeManager themes;
        fixture.themes = &themes;
        AppearancePage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *cats = page.findChild<QComboBox *>(QStringLiteral("catPackComboBox"));
        QCOMPARE(cats->currentData().toString(), QStringLiteral("kitteh"));
        // The item data is the id of the cat pack. Its row is looked up here because the
        // announcement is checked by row number.
        const int other = cats->findData(QStringLiteral("quillet"));
        QVERIFY(PageInput::pick(cats, cats->itemText(other)));
        QCOMPARE(fixture.globalSettings->get(Key::BackgroundCat), QStringLiteral("quillet"));
        // Comparing the whole list shows that the pick was announced once and with the right row.
        QCOMPARE(fixture.catAnnouncements, QList<int>{other});
        // Reload keeps the pick and announces nothing.
        QTest::mousePress(page.findChild<QPushButton *>(QStringLiteral("reloadThemesButton")), Qt::LeftButton);
        // A push button emits clicked() on release, so a reload tied to the click runs here.
        // Afterwards the list must still stand on the same pack, and the count of announcements
        // must still be 1.
        QTest::mouseRelease(page.findChild<QPushButton *>(QStringLiteral("reloadThemesButton")), Qt::LeftButton);
        QCOMPARE(cats->currentData().toString(), QStringLiteral("quillet"));
        QCOMPARE(fixture.catAnnouncements.size(), 1);
    }

    // A stored theme that is gone leaves the list on its first item and the key untouched.
    void missingThemeIsKept()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        ThemeManager themes;
        fixture.themes = &themes;
        fixture.globalSettings->set(Key::ApplicationTheme, QStringLiteral("gone"));
        AppearancePage page;
        // Row 0 is only what the list falls back to showing. It is not a pick, so apply() must not
        // store it: the name "gone" stays in the settings and can match again if the theme
        // returns.
        QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("widgetStyleComboBox"))->currentIndex(), 0);
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::ApplicationTheme), QStringLiteral("gone"));
    }
};

// Provides main() for this test program; each test file in this folder is run on its own.
QTEST_MAIN(AppearancePageTest)
#include "tst_AppearancePage.moc"
