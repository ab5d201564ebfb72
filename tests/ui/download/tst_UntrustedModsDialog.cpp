/*
 * Checks the confirmation dialog for files from outside the platforms, first on its own and then
 * through PackFilePrompts, which opens it modally. The first test follows the dialog through time:
 * the locked state is examined straight after it appears, then the event loop runs until the check
 * box opens, and only then is the link between tick and OK button tried. The other tests leave by
 * cancelling and look at the result that reaches the caller.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/modpack/PackFilePrompts.h"
#include "support/ui/UiShots.h"

#include "ButtonClicks.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/download/UntrustedModsDialog.h"

namespace {

// Looks the button up by its standard role, so no caption or interface language matters. The
// dialog must own a button box named "buttonBox".
QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(which);
}

// Copies the texts out in row order, so the result can still be compared once the dialog is gone.
QStringList rows(QDialog *dialog)
{
    auto *list = dialog->findChild<QListWidget *>("modList");
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

}  // namespace

// The confirmation before a pack brings files from outside the platforms: locked for three
// seconds, then open only while the player's tick stands.
class UntrustedModsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void gateOpensAfterThreeSeconds()
    {
        // Started before the dialog is built, so the measured time also covers the dialog's whole
        // wait and cannot come out shorter than it.
        QElapsedTimer clock;
        clock.start();
        UntrustedModsDialog dialog({"mods/a.jar (from files.example.org)", "<b>mods/b.jar</b> (inside the pack's archive)"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("UntrustedModsDialog", "Easy There!"));
        // Shown as written, markup included.
        QCOMPARE(rows(&dialog), (QStringList{"mods/a.jar (from files.example.org)", "<b>mods/b.jar</b> (inside the pack's archive)"}));
        auto *confirm = dialog.findChild<QCheckBox *>("confirmCheckbox");
        QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!ok->isEnabled());
        // Return does not wave the pack through.
        QVERIFY(!ok->isDefault());
        UiShots::save(&dialog, "download", "UntrustedModsDialog-locked");

        // A click on the locked box does nothing.
        clickIndicator(confirm);
        QVERIFY(!confirm->isChecked());

        // Polls while events are processed, which lets the dialog's timer fire. Ten seconds is
        // only the upper limit; the test goes on as soon as the box is enabled. For the lower
        // bound below, 5 % off 3000 ms is 2850 ms, and 2800 leaves a little more room.
        QTRY_VERIFY_WITH_TIMEOUT(confirm->isEnabled(), 10000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 2800);
        QVERIFY(!ok->isEnabled());
        // OK has to follow every change of the tick, not stay open after the first. Each round
        // ends unticked, so one more click after the loop is needed before OK can be pressed.
        for (int round = 0; round < 3; ++round) {
            clickIndicator(confirm);
            QVERIFY(confirm->isChecked());
            QVERIFY(ok->isEnabled());
            if (round == 0)
                UiShots::save(&dialog, "download", "UntrustedModsDialog-confirmed");
            clickIndicator(confirm);
            QVERIFY(!ok->isEnabled());
        }
        clickIndicator(confirm);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Both ways out are tried right after the dialog appears, without waiting for the check box to
    // open.
    void cancelWorksAtOnce_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelWorksAtOnce()
    {
        QFETCH(bool, escape);
        UntrustedModsDialog dialog({"mods/a.jar"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(button(&dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    // The program's handler names each file with where it comes from.
    void handlerNamesHostsAndPaths()
    {
        InterfaceSeams::install({});
        QStringList shown;
        // Registered before the call below, because that call returns only after the dialog has
        // been answered. The callback reads the rows and cancels, which is why the answer is
        // false.
        whenModal<UntrustedModsDialog>(this, [&shown](UntrustedModsDialog *dialog) {
            shown = rows(dialog);
            QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        // The first file has two hosts, which are joined with a comma: "mods/a.jar (from
        // cdn.example.org, mirror.example.net)". The second has an empty host list and is
        // described as coming from inside the archive.
        const bool confirmed = PackFilePrompts::confirmUntrustedFiles(
            nullptr, {{"mods/a.jar", {"cdn.example.org", "mirror.example.net"}}, {"mods/extra/own.jar", {}}});
        QVERIFY(!confirmed);
        // The extra parentheses around the list keep the macro from splitting it at its commas.
        QCOMPARE(shown, (QStringList{QCoreApplication::translate("UntrustedModsDialog", "%1 (from %2)").arg("mods/a.jar", "cdn.example.org, mirror.example.net"),
                                     QCoreApplication::translate("UntrustedModsDialog", "%1 (inside the pack's archive)").arg("mods/extra/own.jar")}));
        InterfaceSeams::remove();
    }
};

QTEST_MAIN(UntrustedModsDialogTest)
#include "tst_UntrustedModsDialog.moc"
