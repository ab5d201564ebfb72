/*
 * Drives the offline name dialog through real key presses and mouse clicks, then reads the field,
 * the OK button and the dialog's result. Most of the rules sit in the table of typing_data(),
 * which typing() plays in a fixed order: prefill, first keys, clicks on the box, later keys. The
 * remaining tests cover the initial form, going back to the strict rule with a name that breaks
 * it, and the two ways of closing. Each test builds its own dialog and waits until it is exposed
 * before sending input, so no state passes between them.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "support/ui/UiShots.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"

// The offline name dialog driven by keys and clicks: what can be typed in each mode, when OK
// is offered, and what the caller reads back.
class ChooseOfflineNameDialogTest : public QObject {
    Q_OBJECT

    static QLineEdit *field(ChooseOfflineNameDialog &dialog) { return dialog.findChild<QLineEdit *>(QStringLiteral("usernameTextBox")); }
    // Checked means the strict name rule is lifted. Like the other helpers it searches by object
    // name and gives null when none matches, so renaming a widget in the form means changing the
    // name here too.
    static QCheckBox *laxBox(ChooseOfflineNameDialog &dialog) { return dialog.findChild<QCheckBox *>(QStringLiteral("allowInvalidUsernames")); }
    // The button is asked of its button box by its standard role, so it needs no object name of
    // its own.
    static QPushButton *okButton(ChooseOfflineNameDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
    }

private slots:
    void initTestCase()
    {
        // Sends the standard settings and data locations to test folders, away from the user's
        // own.
        QStandardPaths::setTestModeEnabled(true);
    }

    void form()
    {
        ChooseOfflineNameDialog dialog(QCoreApplication::translate("LaunchController", "Choose your offline mode player name"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), ChooseOfflineNameDialog::tr("Choose Offline Name"));
        // Both this text and the one passed in go through the LaunchController context, so they
        // agree in whatever language is loaded.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QCoreApplication::translate("LaunchController", "Choose your offline mode player name"));
        QCOMPARE(field(dialog)->placeholderText(), ChooseOfflineNameDialog::tr("Username"));
        QVERIFY(!laxBox(dialog)->isChecked());
        // An empty field already counts as too short, so OK starts disabled.
        QVERIFY(!okButton(dialog)->isEnabled());
        QCOMPARE(okButton(dialog)->text(), ChooseOfflineNameDialog::tr("OK"));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ChooseOfflineNameDialog")));
    }

    // Each row: a prefilled name, keys typed before the box is toggled, toggles of the box,
    // keys typed after them; then what the field holds and whether OK is offered.
    void typing_data()
    {
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("okEnabled");

        // The strict rows pin a length of 3 to 16: "ab" leaves OK off and "abc" turns it on.
        QTest::newRow("two characters") << "" << "ab" << 0 << "" << "ab" << false;
        QTest::newRow("three letters") << "" << "abc" << 0 << "" << "abc" << true;
        QTest::newRow("hyphen refused") << "" << "abc-" << 0 << "" << "abc" << true;
        QTest::newRow("space refused") << "" << "ab c" << 0 << "" << "abc" << true;
        // Refused keys are dropped one by one and typing goes on: without the star and the dot,
        // "St*e.ve" leaves "Steve".
        QTest::newRow("punctuation refused") << "" << "St*e.ve" << 0 << "" << "Steve" << true;
        QTest::newRow("sixteen characters") << "" << "abcdefghijklmno_" << 0 << "" << "abcdefghijklmno_" << true;
        // Seventeen letters are typed, a to q; the sixteenth, p, is the last one kept.
        QTest::newRow("no seventeenth") << "" << "abcdefghijklmnopq" << 0 << "" << "abcdefghijklmnop" << true;
        // setUsername() can place a text that typing could not. It is neither cut nor cleaned, and
        // only OK shows that it breaks the rule.
        QTest::newRow("prefilled with a space") << "Big Steve" << "" << 0 << "" << "Big Steve" << false;
        QTest::newRow("prefilled too long") << "abcdefghijklmnopqr" << "" << 0 << "" << "abcdefghijklmnopqr" << false;
        QTest::newRow("prefilled valid") << "Notch" << "" << 0 << "" << "Notch" << true;
        QTest::newRow("prefilled with a space, rule lifted") << "Big Steve" << "" << 1 << "" << "Big Steve" << true;
        // Lifting the rule still leaves one condition: the name must not be empty.
        QTest::newRow("rule lifted, empty") << "" << "" << 1 << "" << "" << false;
        QTest::newRow("rule lifted, one character") << "" << "" << 1 << "x" << "x" << true;
        QTest::newRow("rule lifted, anything goes") << "" << "" << 1 << "a-b c" << "a-b c" << true;
        // Two clicks bring the strict rule back, and it judges the text already there: "abc"
        // passes, "ab" in the next row does not.
        QTest::newRow("rule lifted and back, valid name") << "" << "abc" << 2 << "" << "abc" << true;
        QTest::newRow("rule lifted and back, short name") << "" << "ab" << 2 << "" << "ab" << false;
    }
    void typing()
    {
        QFETCH(QString, prefill);
        QFETCH(QString, typedFirst);
        QFETCH(int, toggles);
        QFETCH(QString, typedAfter);
        QFETCH(QString, expected);
        QFETCH(bool, okEnabled);

        ChooseOfflineNameDialog dialog(QStringLiteral("Name?"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (!prefill.isEmpty())
            dialog.setUsername(prefill);
        // Typed while the box is still unchecked, so these keys meet the strict rule; an empty
        // string sends none.
        QTest::keyClicks(field(dialog), typedFirst);
        for (int i = 0; i < toggles; ++i)
            QTest::mouseClick(laxBox(dialog), Qt::LeftButton, {}, QPoint(8, laxBox(dialog)->height() / 2));
        // An odd number of clicks leaves the box checked. This also proves that the clicks hit the
        // box, before later checks rely on its state.
        QCOMPARE(laxBox(dialog)->isChecked(), toggles % 2 == 1);
        QTest::keyClicks(field(dialog), typedAfter);
        QCOMPARE(field(dialog)->text(), expected);
        QCOMPARE(okButton(dialog)->isEnabled(), okEnabled);
    }

    // Typed with the rule lifted, then the rule put back: the name stays, OK goes.
    void leavingLaxModeKeepsTheName()
    {
        ChooseOfflineNameDialog dialog(QStringLiteral("Name?"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The click goes near the left edge at half height, onto the box itself, since the widget
        // may be wider than its label.
        QTest::mouseClick(laxBox(dialog), Qt::LeftButton, {}, QPoint(8, laxBox(dialog)->height() / 2));
        QTest::keyClicks(field(dialog), QStringLiteral("Big Steve"));
        QVERIFY(okButton(dialog)->isEnabled());
        QTest::mouseClick(laxBox(dialog), Qt::LeftButton, {}, QPoint(8, laxBox(dialog)->height() / 2));
        QCOMPARE(field(dialog)->text(), QStringLiteral("Big Steve"));
        QVERIFY(!okButton(dialog)->isEnabled());
        // Still strict: a further space cannot be typed.
        QTest::keyClicks(field(dialog), QStringLiteral(" x"));
        // The x is dropped too, although it is a letter: the space already in the name keeps the
        // whole text outside the rule.
        QCOMPARE(field(dialog)->text(), QStringLiteral("Big Steve"));
    }

    void acceptedNameKeepsItsSpaces()
    {
        ChooseOfflineNameDialog dialog(QStringLiteral("Name?"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(laxBox(dialog), Qt::LeftButton, {}, QPoint(8, laxBox(dialog)->height() / 2));
        // Two spaces on either side would show any trimming between the field and getUsername().
        QTest::keyClicks(field(dialog), QStringLiteral("  spaced  "));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ChooseOfflineNameDialog-lax")));
        // The dialog was opened with show(), not exec(), so the outcome is read from result()
        // after the click.
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getUsername(), QStringLiteral("  spaced  "));
    }

    void cancelRejects()
    {
        ChooseOfflineNameDialog dialog(QStringLiteral("Name?"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(field(dialog), QStringLiteral("Notch"));
        // Sent to the dialog and not to the field, as QDialog itself turns Escape into a
        // rejection.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Rejected is 0, the result a new dialog already has, so being hidden is what proves that
        // Escape closed it.
        QVERIFY(dialog.isHidden());
    }
};

QTEST_MAIN(ChooseOfflineNameDialogTest)
#include "tst_ChooseOfflineNameDialog.moc"
