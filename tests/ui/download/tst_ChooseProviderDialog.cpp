/*
 * Drives ChooseProviderDialog with simulated keys and clicks and checks what it reports once it
 * has ended. The first test sets the platform radio and the checkbox from a table row, ends the
 * dialog through press(), and compares result() and answer() with the row's expected columns. The
 * second builds the dialog with the four combinations of its two constructor flags and compares
 * the visible buttons. Widgets are looked up by object name or label text, so renaming either in
 * the dialog breaks the lookups here.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include "support/ui/UiShots.h"

#include "ButtonClicks.h"
#include "ui/download/ChooseProviderDialog.h"

namespace {

// The ways a row can end the dialog: four through a push button, two through a key, and Close
// through QWidget::close().
enum class Press { Return, Confirm, ConfirmAll, SkipOne, SkipAll, Escape, Close };

// Compares the label as displayed, so a translated label has to be passed in its translated form.
// Returns null when no radio button matches.
QRadioButton *radio(QWidget *dialog, const QString &text)
{
    for (QRadioButton *button : dialog->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void press(QDialog *dialog, Press how)
{
    // The name is the button's object name, which stays the same in any interface language.
    auto click = [dialog](const char *name) { QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton); };
    switch (how) {
    case Press::Return:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
    case Press::Confirm:
        click("confirmOneButton");
        break;
    case Press::ConfirmAll:
        click("confirmAllButton");
        break;
    case Press::SkipOne:
        click("skipOneButton");
        break;
    case Press::SkipAll:
        click("skipAllButton");
        break;
    case Press::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Press::Close:
        dialog->close();
        break;
    }
}

}  // namespace

// Lets Press travel in a QVariant, as addColumn() and QFETCH need. The macro has to stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Press)

// The platform choice for a resource without metadata, as the player answers it.
class ChooseProviderDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void answers_data()
    {
        // The first three columns are input that answers() fetches; the other five are expected
        // results that QTEST looks up by column name.
        QTest::addColumn<bool>("pickCurseForge");
        QTest::addColumn<bool>("clearTryOthers");
        QTest::addColumn<Press>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("skipAll");
        QTest::addColumn<bool>("confirmAll");
        QTest::addColumn<bool>("tryOthers");
        QTest::addColumn<ModPlatform::ResourceProvider>("chosen");

        using P = ModPlatform::ResourceProvider;
        const int accepted = QDialog::Accepted;
        const int rejected = QDialog::Rejected;
        QTest::newRow("Return confirms Modrinth") << false << false << Press::Return << accepted << false << false << true << P::MODRINTH;
        QTest::newRow("CurseForge without others") << true << true << Press::Confirm << accepted << false << false << false << P::FLAME;
        QTest::newRow("confirm for all") << true << false << Press::ConfirmAll << accepted << false << true << true << P::FLAME;
        // A rejected dialog does not pass the selection on: this row picks CurseForge, yet expects
        // MODRINTH and tryOthers false.
        QTest::newRow("skip this one") << true << false << Press::SkipOne << rejected << false << false << false << P::MODRINTH;
        QTest::newRow("skip all") << true << false << Press::SkipAll << rejected << true << false << false << P::MODRINTH;
        QTest::newRow("Escape") << true << true << Press::Escape << rejected << false << false << false << P::MODRINTH;
        QTest::newRow("window closed") << false << false << Press::Close << rejected << false << false << false << P::MODRINTH;
    }
    void answers()
    {
        QFETCH(bool, pickCurseForge);
        QFETCH(bool, clearTryOthers);
        QFETCH(Press, how);

        ChooseProviderDialog dialog(nullptr);
        dialog.setDescription(QCoreApplication::translate("ResourceUpdateDialog", "The resource '%1' does not have a metadata yet. We need to generate it in order to track relevant "
                                                                          "information on how to update this mod. To do this, please select a mod provider which we can use "
                                                                          "to check for updates for this mod.")
                                  .arg("Sodium"));
        dialog.show();
        // The window has to be on screen before it is sent synthetic keys and clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Both defaults are checked before any input, since the rows with false in the first two
        // columns rely on them.
        QVERIFY(radio(&dialog, QCoreApplication::translate("ModrinthPage", "Modrinth"))->isChecked());
        QVERIFY(dialog.findChild<QCheckBox *>("tryOthersCheckbox")->isChecked());
        // This row touches neither control, so the picture shows the dialog as it opens. The tag
        // must match the row name in answers_data().
        if (QTest::currentDataTag() == QLatin1String("Return confirms Modrinth"))
            UiShots::save(&dialog, "download", "ChooseProviderDialog");
        if (pickCurseForge)
            clickIndicator(radio(&dialog, "CurseForge"));
        if (clearTryOthers)
            clickIndicator(dialog.findChild<QCheckBox *>("tryOthersCheckbox"));
        press(&dialog, how);

        QTEST(dialog.result(), "result");
        const ChooseProviderDialog::Answer answer = dialog.answer();
        QTEST(answer.skipAll, "skipAll");
        QTEST(answer.confirmAll, "confirmAll");
        QTEST(answer.tryOthers, "tryOthers");
        QTEST(answer.chosen, "chosen");
    }

    void buttonsOffered_data()
    {
        QTest::addColumn<bool>("singleChoice");
        QTest::addColumn<bool>("allowSkipping");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all four") << false << true << QStringList{"skipOneButton", "skipAllButton", "confirmAllButton", "confirmOneButton"};
        QTest::newRow("single choice") << true << true << QStringList{"skipOneButton", "confirmOneButton"};
        QTest::newRow("no skipping") << false << false << QStringList{"confirmAllButton", "confirmOneButton"};
        QTest::newRow("single, no skipping") << true << false << QStringList{"confirmOneButton"};
    }
    void buttonsOffered()
    {
        QFETCH(bool, singleChoice);
        QFETCH(bool, allowSkipping);
        QFETCH(QStringList, shown);
        ChooseProviderDialog dialog(nullptr, singleChoice, allowSkipping);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList visible;
        // The names run in the same order as in the rows' lists, because QCOMPARE on string lists
        // also compares order.
        for (const char *name : {"skipOneButton", "skipAllButton", "confirmAllButton", "confirmOneButton"}) {
            // isVisible() is false for a child of a window not yet shown, so the dialog is shown
            // first.
            if (dialog.findChild<QPushButton *>(name)->isVisible())
                visible << name;
        }
        QCOMPARE(visible, shown);
        dialog.disableInput();
        QVERIFY(!radio(&dialog, "CurseForge")->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton *>("confirmOneButton")->isEnabled());
    }
};

QTEST_MAIN(ChooseProviderDialogTest)
#include "tst_ChooseProviderDialog.moc"
