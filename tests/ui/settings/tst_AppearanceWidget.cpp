/*
 * Checks the appearance widget in its simple form over a theme written to disk by the test: which
 * controls show, which stay hidden, and that a picked theme goes straight into the settings. The
 * theme file is written before ThemeManager is built so that Ocean can be picked, and the fixture
 * gets the manager before the widget is made. The settings file is compared as a whole, so an
 * unasked write shows.
 */
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/GlobalPagesFixture.h"
#include "ui/pages/global/PageInput.h"
#include "ui/themes/ThemeManager.h"
#include "ui/themes/ThemeTestSupport.h"
#include "ui/settings/AppearanceWidget.h"

namespace Key = GlobalSettingKeys;

// The setup wizard's simple layout of the appearance widget, on its own: two theme rows and
// the icons, no cat and no console settings, and picks that apply at once.
class AppearanceWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void simpleLayout()
    {
        GlobalPagesFixture fixture;
        AppLookSnapshot look;
        writeFile(QStringLiteral("themes/ocean/theme.json"), R"({"name": "Ocean", "widgets": "Fusion"})");
        BuiltInIconTheme icons;
        ThemeManager themes;
        fixture.themes = &themes;
        const QByteArray before = fixture.settingsFile();
        AppearanceWidget widget(true);
        widget.resize(500, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Building and showing the widget must write nothing, not even defaults.
        QCOMPARE(fixture.settingsFile(), before);

        auto *cats = widget.findChild<QComboBox *>(QStringLiteral("catPackComboBox"));
        QVERIFY(!cats->isVisible());
        QCOMPARE(cats->count(), 0);
        for (const char *hidden : {"settingsBox", "consolePreview", "catPreview", "catPackFolder"})
            QVERIFY2(!widget.findChild<QWidget *>(QString::fromLatin1(hidden))->isVisible(), hidden);
        for (const char *shown : {"widgetStyleComboBox", "iconsComboBox", "reloadThemesButton", "icon1", "icon10"})
            QVERIFY2(widget.findChild<QWidget *>(QString::fromLatin1(shown))->isVisible(), shown);
        QVERIFY(!widget.findChild<QPushButton *>(QStringLiteral("icon1"))->icon().isNull());

        QVERIFY(PageInput::pick(widget.findChild<QComboBox *>(QStringLiteral("widgetStyleComboBox")), QStringLiteral("Ocean")));
        // The setting holds the theme's folder name "ocean", not the name "Ocean" shown in the
        // box.
        QCOMPARE(fixture.globalSettings->get(Key::ApplicationTheme), QStringLiteral("ocean"));
        QTest::mousePress(widget.findChild<QPushButton *>(QStringLiteral("reloadThemesButton")), Qt::LeftButton);
        // The list was empty from the start, and reloading the themes must not fill it behind the
        // hidden box.
        QCOMPARE(cats->count(), 0);
        QVERIFY(UiShots::save(&widget, QStringLiteral("settings"), QStringLiteral("AppearanceWidget-simple")));

        // Only the theme was written; the hidden controls never reach the file.
        for (const auto &id : {Key::CatOpacity.id(), Key::CatFit.id(), Key::ConsoleFont.id(), Key::ConsoleFontSize.id()})
            QVERIFY2(!fixture.settingsFile().contains(id.toUtf8() + '='), qPrintable(id));
    }
};

QTEST_MAIN(AppearanceWidgetTest)
#include "tst_AppearanceWidget.moc"
