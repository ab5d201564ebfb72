/*
 * Runs the accounts page through its tool bar, dialogs and context menu, and checks the outcome in
 * the account model and in accounts.json. Input goes to the visible buttons, while enabled,
 * checked and visible states are read from the actions behind them. Dialogs here are modal and
 * block the click that opens them, so their answer has to be arranged before the button is
 * pressed. The list actions work on the selected row, which makes the order of selecting and
 * pressing part of each test.
 */
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "GlobalPagesFixture.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "ui/pages/global/AccountListPage.h"
#include "ui/widgets/ActionButton.h"

namespace {

// Gives null when the page has no action with that object name.
QAction *action(AccountListPage &page, const char *name)
{
    return page.findChild<QAction *>(QString::fromLatin1(name));
}

// The tool-bar button of an action, as the player sees it.
ActionButton *button(AccountListPage &page, const char *name)
{
    // Buttons are matched to their action by the shown text. Null means that no button carries it,
    // which emptyList() accepts for the Microsoft action.
    QAction *wanted = action(page, name);
    for (auto *candidate : page.findChildren<ActionButton *>()) {
        if (candidate->text() == wanted->text())
            return candidate;
    }
    return nullptr;
}

// Clicks the button instead of triggering the action, so the wiring between the two is tested as
// well. A disabled button would swallow the click silently; the checks before it turn that into a
// failure that names the action.
void press(AccountListPage &page, const char *name)
{
    ActionButton *found = button(page, name);
    QVERIFY2(found, name);
    QVERIFY2(found->isEnabled(), name);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Answers the offline-name dialog with the name, typed and accepted.
void answerName(QObject *context, const QString &name)
{
    // Only arranges the answer and returns; the dialog opens later, inside press(). The name is
    // captured by value because the handler runs after this function's arguments are gone.
    whenModal<ChooseOfflineNameDialog>(context, [name](ChooseOfflineNameDialog *dialog) {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("usernameTextBox"));
        QTest::keyClicks(field, name);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

// The names in accounts.json in file order, the default one marked with "*".
QStringList storedAccounts(const GlobalPagesFixture &fixture)
{
    // Reads the file itself and not the model, so it shows what was really saved. A missing or
    // unreadable file parses to an empty object and gives an empty list.
    const QJsonObject root = QJsonDocument::fromJson(GlobalPagesFixture::fileBytes(fixture.data.filePath(QStringLiteral("accounts.json")))).object();
    QStringList names;
    for (const QJsonValue &entry : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = entry.toObject();
        const QString name = account.value(QStringLiteral("profile")).toObject().value(QStringLiteral("name")).toString();
        // With Alice active and Bob not, the result is {"*Alice", "Bob"}.
        names << (account.value(QStringLiteral("active")).toBool() ? QStringLiteral("*") + name : name);
    }
    return names;
}

void selectRow(AccountListPage &page, int row)
{
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the view around it.
    auto *view = page.findChild<QTreeView *>(QStringLiteral("listView"));
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

// The accounts page over the application's account list: offline accounts through the real
// name dialog, reordered, made default and removed, with accounts.json after each step.
class AccountListPageTest : public QObject {
    Q_OBJECT

private slots:
    void emptyList()
    {
        GlobalPagesFixture fixture;
        AccountListPage page;
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Nothing is selected and no default exists, so there is nothing for these to act on. "No
        // default" is disabled yet checked, because it also displays the present state.
        for (const char *name : {"actionRefresh", "actionRemove", "actionSetDefault", "actionMoveUp", "actionMoveDown", "actionManageSkins",
                                 "actionNoDefault"})
            QVERIFY2(!action(page, name)->isEnabled(), name);
        QVERIFY(action(page, "actionNoDefault")->isChecked());
        QVERIFY(action(page, "actionAddOffline")->isEnabled());
        // Without a Microsoft client id there is no Microsoft sign-in, on the bar or in the menu.
        QVERIFY(!action(page, "actionAddMicrosoft")->isVisible());
        // Either outcome will do: no button was made for the action, or one exists and is hidden.
        QVERIFY(!button(page, "actionAddMicrosoft") || !button(page, "actionAddMicrosoft")->isVisible());
        QCOMPARE(action(page, "actionAddMicrosoft")->toolTip(), QCoreApplication::translate("AccountListPage", "No Microsoft Authentication client ID was set."));
        // A change of language keeps the welcome text on the button that is there.
        page.retranslate();
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("AccountListPage-empty")));
    }

    void microsoftShownWithClientId()
    {
        GlobalPagesFixture fixture;
        // Set before the page is built, since the action is looked at straight after construction.
        // The page needs no show() here: QAction::isVisible() is the action's own flag and does
        // not depend on a window.
        fixture.capabilityFlags = ApplicationServices::SupportsMSA;
        AccountListPage page;
        QVERIFY(action(page, "actionAddMicrosoft")->isVisible());
    }

    void offlineAccountsRoundTrip()
    {
        GlobalPagesFixture fixture;
        AccountListPage page;
        // Watches the model through all the adds, moves and removals below and reports an
        // inconsistent change as a test failure.
        QAbstractItemModelTester tester(fixture.accounts.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resize(700, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        answerName(this, QStringLiteral("Alice"));
        press(page, "actionAddOffline");
        // QTRY_COMPARE keeps the event loop running until the count matches or time runs out, so
        // the account may arrive after the dialog has closed.
        QTRY_COMPARE(fixture.accounts->count(), 1);
        // The first account becomes the default.
        QCOMPARE(storedAccounts(fixture), (QStringList{"*Alice"}));
        answerName(this, QStringLiteral("Bob"));
        press(page, "actionAddOffline");
        QTRY_COMPARE(fixture.accounts->count(), 2);
        QCOMPARE(storedAccounts(fixture), (QStringList{"*Alice", "Bob"}));

        // Row 1 is Bob, the last of two, which is why moving down is disabled below.
        selectRow(page, 1);
        // Offline: no refresh and no skins, but removal and default stay.
        QVERIFY(!action(page, "actionRefresh")->isEnabled());
        QVERIFY(!action(page, "actionManageSkins")->isEnabled());
        QVERIFY(action(page, "actionRemove")->isEnabled());
        QVERIFY(!action(page, "actionMoveDown")->isEnabled());
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("AccountListPage")));

        press(page, "actionMoveUp");
        // The default mark belongs to the account and not to the row: Alice moves to second place
        // and keeps it.
        QCOMPARE(storedAccounts(fixture), (QStringList{"Bob", "*Alice"}));
        // Bob is now at row 0. He is selected by a click there, so the steps that follow do not
        // depend on how the selection behaved during the move.
        selectRow(page, 0);
        QVERIFY(!action(page, "actionMoveUp")->isEnabled());
        press(page, "actionSetDefault");
        // Marking Bob takes the mark from Alice, so one account at most is the default. "No
        // default" then clears it without touching the order.
        QCOMPARE(storedAccounts(fixture), (QStringList{"*Bob", "Alice"}));
        press(page, "actionNoDefault");
        QCOMPARE(storedAccounts(fixture), (QStringList{"Bob", "Alice"}));
        QVERIFY(action(page, "actionNoDefault")->isChecked());

        // No keeps the account, Yes removes it.
        {
            // The block ends this answerer before the one that says Yes is made, so two never wait
            // for the same box. Bob at row 0 is still selected for both presses, and so Alice is
            // the one left at the end.
            ModalAnswerer no({QMessageBox::No});
            press(page, "actionRemove");
            QCOMPARE(no.titles, QStringList{QCoreApplication::translate("AccountListPage", "Remove account?")});
        }
        QCOMPARE(storedAccounts(fixture), (QStringList{"Bob", "Alice"}));
        {
            ModalAnswerer yes({QMessageBox::Yes});
            press(page, "actionRemove");
        }
        QCOMPARE(storedAccounts(fixture), QStringList{QStringLiteral("Alice")});
    }

    void cancelledNameAddsNothing()
    {
        GlobalPagesFixture fixture;
        AccountListPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Escape rejects a QDialog. The handler is set before the press because the press opens
        // the dialog.
        whenModal<ChooseOfflineNameDialog>(this, [](ChooseOfflineNameDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        press(page, "actionAddOffline");
        QCOMPARE(fixture.accounts->count(), 0);
    }

    void contextMenuHoldsTheBar()
    {
        GlobalPagesFixture fixture;
        AccountListPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *view = page.findChild<QTreeView *>(QStringLiteral("listView"));
        // Sent to the viewport, where an item view receives its context menu events, at a point
        // inside the empty list.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
        QApplication::sendEvent(view->viewport(), &event);
        // The cast is null both when no popup is open and when the popup is not a menu, so this
        // waits until a real menu is up.
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QCOMPARE(shown->title(), QCoreApplication::translate("AccountListPage", "Context menu"));
        QStringList texts;
        for (QAction *entry : shown->actions()) {
            // Hidden actions can still be part of the menu. Only entries a player would see are
            // collected, so the Microsoft entry counts as absent when it is merely hidden.
            if (entry->isVisible() && !entry->isSeparator())
                texts << entry->text();
        }
        QVERIFY(texts.contains(action(page, "actionAddOffline")->text()));
        QVERIFY(!texts.contains(action(page, "actionAddMicrosoft")->text()));
        shown->close();
    }
};

QTEST_MAIN(AccountListPageTest)
#include "tst_AccountListPage.moc"
