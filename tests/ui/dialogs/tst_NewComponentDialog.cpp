/*
 * Types names and uids into the dialog that adds an empty component, and checks what it proposes,
 * what it returns and when OK may be pressed. The uid proposed from the name appears as the
 * placeholder of the uid field, and uid() falls back on it while that field is empty. The tests
 * share no state: each builds its own dialog, and the table of rows covers the rules for names,
 * uids and the blacklist.
 */
#include "support/ui/FieldLabels.h"
#include "support/ui/UiShots.h"

#include "ui/dialogs/NewComponentDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// Finds a field by its object name in the form, so renaming a field there means changing the names
// passed here; an unknown name gives null.
QLineEdit *field(NewComponentDialog &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
}

QPushButton *okButton(NewComponentDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
}

}  // namespace

class NewComponentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void form()
    {
        NewComponentDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), NewComponentDialog::tr("Add Empty Component"));
        QCOMPARE(field(dialog, "nameTextBox")->placeholderText(), NewComponentDialog::tr("Name"));
        QCOMPARE(field(dialog, "uidTextBox")->placeholderText(), QStringLiteral("uid"));
        QVERIFY(field(dialog, "nameTextBox")->hasFocus());
        QCOMPARE(okButton(dialog)->text(), NewComponentDialog::tr("OK"));
        // With both fields empty there is neither a name nor a uid to accept.
        QVERIFY(!okButton(dialog)->isEnabled());
        // Tab goes from the name to the uid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(dialog, "uidTextBox"));
        // A placeholder goes away with the first letter typed: each field keeps a label, and
        // the label's key reaches it.
        QCOMPARE(FieldLabels::unlabelled(&dialog), QStringList());
        // The key the label underlines in the interface language.
        const QString label = NewComponentDialog::tr("&Name:");
        // The letter after the ampersand is the shortcut: N for the untranslated label, another
        // one in a translation. A label without an ampersand would yield its first letter, since
        // indexOf gives -1 and -1 + 1 is 0.
        const QChar letter = label.at(label.indexOf(u'&') + 1);
        // Qt's key codes for letters equal the upper-case character, so the code can be built from
        // the letter, even outside the Latin alphabet. Focus is in the uid field now, so the jump
        // back to the name proves that the shortcut works.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), field(dialog, "nameTextBox"));
        UiShots::save(&dialog, "dialogs", "NewComponentDialog");
    }

    void typedNameAndUid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedUid");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("ok");
        // The name is lower-cased, and its spaces and digit are dropped: My Mod 2 becomes mymod
        // behind the fixed prefix.
        QTest::newRow("proposed from the name")
            << "My Mod 2" << "" << "org.ostrevo.custom.mymod" << "org.ostrevo.custom.mymod" << true;
        // The umlaut is dropped, not turned into a u, and the hyphen, underscore and digit go too,
        // which leaves bermod.
        QTest::newRow("only a to z are kept") << "Über-Mod_7" << "" << "org.ostrevo.custom.bermod"
                                              << "org.ostrevo.custom.bermod" << true;
        QTest::newRow("no letters: nothing proposed") << "123" << "" << "uid" << "" << false;
        QTest::newRow("no letters, uid typed") << "123" << "org.example.one" << "uid" << "org.example.one" << true;
        // The name counts as empty once trimmed, so OK stays off although the uid is acceptable.
        QTest::newRow("name of spaces") << "   " << "org.example.one" << "uid" << "org.example.one" << false;
        // A typed uid wins over the proposal, which still shows as the placeholder.
        QTest::newRow("typed uid trimmed") << "Thing" << "  org.example.thing  " << "org.ostrevo.custom.thing"
                                           << "org.example.thing" << true;
        QTest::newRow("blacklisted") << "Thing" << "org.example.taken" << "org.ostrevo.custom.thing"
                                     << "org.example.taken" << false;
        QTest::newRow("blacklisted after trimming") << "Thing" << " org.example.taken " << "org.ostrevo.custom.thing"
                                                    << "org.example.taken" << false;
        QTest::newRow("blacklist is case-sensitive") << "Thing" << "org.example.TAKEN" << "org.ostrevo.custom.thing"
                                                     << "org.example.TAKEN" << true;
        // The blacklist applies to the proposal as well, not just to what is typed.
        QTest::newRow("proposal blacklisted") << "Taken" << "" << "org.ostrevo.custom.taken"
                                              << "org.ostrevo.custom.taken" << false;
        // A uid becomes a file name: one the component list refuses is never offered.
        QTest::newRow("path in the uid") << "Thing" << "../evil" << "org.ostrevo.custom.thing" << "../evil" << false;
        QTest::newRow("space in the uid") << "Thing" << "org.my mod" << "org.ostrevo.custom.thing" << "org.my mod"
                                          << false;
        QTest::newRow("empty part") << "Thing" << "org..mod" << "org.ostrevo.custom.thing" << "org..mod" << false;
    }
    void typedNameAndUid()
    {
        QFETCH(QString, name);
        QFETCH(QString, typedUid);
        QFETCH(QString, placeholder);
        QFETCH(QString, uid);
        QFETCH(bool, ok);
        NewComponentDialog dialog;
        // Set before anything is typed, so the state of OK checked at the end takes it into
        // account.
        dialog.setBlacklist({"org.example.taken", "org.ostrevo.custom.taken"});
        dialog.show();
        QTest::keyClicks(field(dialog, "nameTextBox"), name);
        // The key events go straight to the field, so no active window is awaited. An empty string
        // sends none, which leaves the uid to the proposal.
        QTest::keyClicks(field(dialog, "uidTextBox"), typedUid);
        QCOMPARE(field(dialog, "uidTextBox")->placeholderText(), placeholder);
        QCOMPARE(dialog.name(), name.trimmed());
        QCOMPARE(dialog.uid(), uid);
        QCOMPARE(okButton(dialog)->isEnabled(), ok);
    }

    // Given texts fill the fields; Return accepts with the proposed uid.
    void returnAcceptsTheProposal()
    {
        NewComponentDialog dialog("My Mod 2", QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(field(dialog, "nameTextBox")->text(), QStringLiteral("My Mod 2"));
        QVERIFY(okButton(dialog)->isEnabled());
        UiShots::save(&dialog, "dialogs", "NewComponentDialog-proposed");
        // Return is pressed in the name field and no button is clicked, so the key alone must
        // accept the dialog. The texts are read after it has closed.
        QTest::keyClick(field(dialog, "nameTextBox"), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.uid(), QStringLiteral("org.ostrevo.custom.mymod"));
        QCOMPARE(dialog.name(), QStringLiteral("My Mod 2"));
    }
};

QTEST_MAIN(NewComponentDialogTest)
#include "tst_NewComponentDialog.moc"
