/*
 * Drives the general settings page through simulated input and checks what reaches the global
 * settings and the updater policy. Each test builds its own fixture, seeds it with stored values,
 * and only then constructs the page, because the page takes its shown values from the fixture at
 * that point. Edits go to the controls, and the settings are compared before and after apply to
 * tell a pending edit from a stored one. Slots with a _data twin run once per row of that table.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/pages/global/LauncherPage.h"

namespace Key = GlobalSettingKeys;

namespace {

// Finds a control by both object name and widget type, at any depth below the page. On a miss it
// returns null, and callers use the result unchecked, so the warning is what names the missing
// control before the test crashes.
template <typename W>
W *child(QWidget &page, const char *name)
{
    auto *found = page.findChild<W *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

}  // namespace

// The general page over the real global settings: it reads once, writes only on apply, and
// writes only what the user changed.
class LauncherPageTest : public QObject {
    Q_OBJECT

private slots:
    // Stored values the controls cannot show survive an apply without edits: the file is
    // byte for byte what it was.
    void untouchedApplyWritesNothing_data()
    {
        // The setting is passed by id and its value as a QVariant, so one test body covers both
        // number and text settings.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("stored");
        // The box tops out at 99, so writing back what it shows would turn 120 into 99.
        QTest::newRow("timeout above the box") << Key::RequestTimeout.id() << QVariant(120);
        // The box starts at 10000, so a write of the shown value would raise 5000 to that.
        QTest::newRow("line limit below the box") << Key::ConsoleMaxLines.id() << QVariant(5000);
        QTest::newRow("line limit above the box") << Key::ConsoleMaxLines.id() << QVariant(2000000);
        QTest::newRow("unknown renaming mode") << Key::InstRenamingMode.id() << QVariant(QStringLiteral("Sideways"));
        // Differs from "LastLaunch" only in case, so even storing the same mode in its usual
        // spelling would change the file.
        QTest::newRow("sort mode in other case") << Key::InstSortMode.id() << QVariant(QStringLiteral("lastlaunch"));
    }
    void untouchedApplyWritesNothing()
    {
        QFETCH(QString, id);
        QFETCH(QVariant, stored);
        GlobalPagesFixture fixture;
        fixture.updater = InterfaceServices::UpdaterPolicy{true, 1800};
        fixture.globalSettings->set(id, stored);
        // Taken after seeding and before the page exists: the first comparison below catches a
        // write while the page is built, the second a write by apply.
        const QByteArray before = fixture.settingsFile();

        LauncherPage page;
        QCOMPARE(fixture.settingsFile(), before);
        QVERIFY(page.apply());
        QCOMPARE(fixture.settingsFile(), before);
        QCOMPARE(fixture.globalSettings->get(id), stored);
        // 1800 s shows as "On Launch" and is not turned into it.
        QCOMPARE(child<QSpinBox>(page, "updateIntervalSpinBox")->text(), QCoreApplication::translate("LauncherPage", "On Launch"));
        // The updater policy has its own counter, so a write to it is noticed even when the
        // settings file stays the same.
        QCOMPARE(fixture.updaterWrites, 0);
    }

    // Values out of range show as the nearest limit: 120 as 99 and 5000 as 10000. The interval is
    // shown in hours, so 90000 s / 3600 gives 25. An unknown renaming mode leaves all three of its
    // buttons unchecked.
    void shownValues()
    {
        GlobalPagesFixture fixture;
        fixture.globalSettings->set(Key::RequestTimeout, 120);
        fixture.globalSettings->set(Key::ConsoleMaxLines, 5000);
        fixture.globalSettings->set(Key::InstRenamingMode, QStringLiteral("Sideways"));
        fixture.globalSettings->set(Key::InstSortMode, QStringLiteral("LastLaunch"));
        fixture.updater = InterfaceServices::UpdaterPolicy{false, 90000};
        LauncherPage page;
        page.resize(700, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(child<QSpinBox>(page, "timeoutSecondsSpinBox")->value(), 99);
        QCOMPARE(child<QSpinBox>(page, "lineLimitSpinBox")->value(), 10000);
        QCOMPARE(child<QSpinBox>(page, "updateIntervalSpinBox")->value(), 25);
        QVERIFY(child<QRadioButton>(page, "sortLastLaunchedBtn")->isChecked());
        for (const char *name : {"askToRenameDirBtn", "alwaysRenameDirBtn", "neverRenameDirBtn"})
            QVERIFY(!child<QRadioButton>(page, name)->isChecked());
        QVERIFY(child<QWidget>(page, "updateSettingsBox")->isVisible());
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("LauncherPage")));
    }

    // Without an updater (this system's case) the box is hidden and nothing reaches one.
    void noUpdaterHidesItsBox()
    {
        // The updater is left unset here, and the last check makes sure that apply has not created
        // a policy.
        GlobalPagesFixture fixture;
        LauncherPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!child<QWidget>(page, "updateSettingsBox")->isVisible());
        QVERIFY(page.apply());
        QVERIFY(!fixture.updater);
    }

    // Mixes edited controls with untouched ones in a single apply, so that storing an edit is
    // shown not to drag its neighbours along.
    void editsAreStoredOnApply()
    {
        GlobalPagesFixture fixture;
        fixture.updater = InterfaceServices::UpdaterPolicy{false, 1800};
        fixture.globalSettings->set(Key::RequestTimeout, 120);
        // The spaces at both ends are deliberate: the comparison after apply fails if the path is
        // trimmed on its way from the field to the setting.
        QVERIFY(QDir(fixture.data.path()).mkpath(QStringLiteral(" my icons ")));
        LauncherPage page;
        // Tall enough that the whole form shows without scrolling.
        page.resize(800, 1500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        PageInput::retype(child<QSpinBox>(page, "numberOfManualRetriesSpinBox"), 3);
        auto *metadata = child<QCheckBox>(page, "metadataEnableBtn");
        auto *warning = child<QLabel>(page, "metadataWarningLabel");
        QVERIFY(!warning->isVisible());
        PageInput::tick(metadata);
        // The warning shows at once; the setting waits for apply.
        QVERIFY(warning->isVisible());
        // The box and the setting have opposite senses: unticking or ticking it stores the
        // inverse, so the changed box ends up as true here after apply.
        QCOMPARE(fixture.globalSettings->get(Key::ModMetadataDisabled), false);
        PageInput::tick(child<QRadioButton>(page, "neverRenameDirBtn"));
        PageInput::tick(child<QCheckBox>(page, "autoUpdateCheckBox"));
        auto *folder = child<QLineEdit>(page, "iconsDirTextBox");
        // Selecting the old text first makes the typed path replace it instead of being added to
        // it.
        folder->selectAll();
        QTest::keyClicks(folder, QStringLiteral(" my icons "));
        // Still the value from before the edit, as the 3 typed above waits for apply.
        QCOMPARE(fixture.globalSettings->get(Key::NumberOfManualRetries), 1);

        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(Key::NumberOfManualRetries), 3);
        QCOMPARE(fixture.globalSettings->get(Key::ModMetadataDisabled), true);
        QCOMPARE(fixture.globalSettings->get(Key::InstRenamingMode), QStringLiteral("MetadataOnly"));
        QCOMPARE(fixture.globalSettings->get(Key::IconsDir), QStringLiteral(" my icons "));
        // The untouched neighbours keep what the boxes could not show.
        QCOMPARE(fixture.globalSettings->get(Key::RequestTimeout), 120);
        QVERIFY(fixture.updater->automatic);
        // Only the automatic flag was edited. Half an hour does not fit a box of whole hours, so
        // rebuilding the interval from the box would lose the 1800.
        QCOMPARE(fixture.updater->intervalSeconds, 1800.0);
    }

    // Starts at 25 hours and types 2, which must be stored as 2 * 3600 = 7200 s, with the
    // automatic flag left on.
    void intervalEditIsStoredInSeconds()
    {
        GlobalPagesFixture fixture;
        fixture.updater = InterfaceServices::UpdaterPolicy{true, 90000};
        LauncherPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PageInput::retype(child<QSpinBox>(page, "updateIntervalSpinBox"), 2);
        QVERIFY(page.apply());
        QCOMPARE(fixture.updater->intervalSeconds, 7200.0);
        QVERIFY(fixture.updater->automatic);
    }

    // Browse normalises the folder; only the instance folder asks about a "!".
    void browseFolders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        // Relative to the fixture's data folder; the expected field text is relative too when the
        // chosen folder lies inside it.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("expected");
        using B = QList<QMessageBox::StandardButton>;
        QTest::newRow("inside the data folder") << "modsDirBrowseBtn" << "modsDirTextBox" << "inside/mods" << B{} << false << "inside/mods";
        // Answering No leaves the field at the value it had before browsing.
        QTest::newRow("instances with ! and No") << "instDirBrowseBtn" << "instDirTextBox" << "bang!/inst" << B{QMessageBox::No} << true
                                                << "instances";
        QTest::newRow("instances with ! and Yes") << "instDirBrowseBtn" << "instDirTextBox" << "bang!/inst" << B{QMessageBox::Yes} << true
                                                 << "bang!/inst";
        QTest::newRow("skins with ! asks nothing") << "skinsDirBrowseBtn" << "skinsDirTextBox" << "bang!/skins" << B{} << false
                                                  << "bang!/skins";
    }
    void browseFolders()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, folder);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(bool, asked);
        QFETCH(QString, expected);
        GlobalPagesFixture fixture;
        QVERIFY(QDir(fixture.data.path()).mkpath(folder));
        LauncherPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QByteArray before = fixture.settingsFile();

        // Both answerers must exist before the click, because the dialogs it opens are modal and
        // wait for an answer.
        FileDialogAnswerer chooser(fixture.data.filePath(folder));
        ModalAnswerer boxes(answers);
        QTest::mouseClick(page.findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(chooser.answered);
        QCOMPARE(!boxes.texts.isEmpty(), asked);
        QCOMPARE(page.findChild<QLineEdit *>(field)->text(), expected);
        // Browsing stores nothing.
        QCOMPARE(fixture.settingsFile(), before);
    }

    // Counterpart to the rows above: a folder in a separate temporary directory is not under the
    // data folder, so the field takes its full path.
    void outsideFolderStaysAbsolute()
    {
        GlobalPagesFixture fixture;
        QTemporaryDir outside;
        LauncherPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        FileDialogAnswerer chooser(outside.path());
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("javaDirBrowseBtn")), Qt::LeftButton);
        QCOMPARE(chooser.caption, QCoreApplication::translate("LauncherPage", "Java Folder"));
        QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("javaDirTextBox"))->text(), QDir(outside.path()).absolutePath());
    }
};

// Widgets need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(LauncherPageTest)
#include "tst_LauncherPage.moc"
