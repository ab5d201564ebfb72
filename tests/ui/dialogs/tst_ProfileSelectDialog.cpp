/*
 * Runs the account picker over a list of three accounts and reads the choice back through the
 * dialog's getters; one more test checks the proxy model that hides the list's check marks. init
 * builds a new list before every test function and data row, so no test sees another's changes.
 * The dialogs work on a raw pointer to that list and live on the test's stack, so they are gone
 * before cleanup drops it. Where exec() blocks, the player's steps are queued beforehand on a zero
 * timer.
 */
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/HideCheckboxProxyModel.h"
#include "ui/dialogs/ProfileSelectDialog.h"

namespace {

// Makes a signed-in looking account without any sign-in, by writing the profile and the state
// straight into the account's data.
MinecraftAccount::Ptr readyAccount(const QString &name)
{
    auto account = MinecraftAccount::createBlankMSA();
    AccountData *data = account->accountDataForSignIn();
    // The id is derived from the name, so different names give different ids: Steve becomes
    // Steve-id.
    data->profile.id = name + QStringLiteral("-id");
    data->profile.name = name;
    data->state = AccountState::Ready;
    return account;
}

}  // namespace

// The account picker over a real account list, driven by clicks and keys.
// The launch's question, as it puts it in the interface language.
static QString question()
{
    // Looked up in the translation context of the launch code; with no translation loaded the
    // English text comes back.
    return QCoreApplication::translate("LaunchController", "Which account would you like to use?");
}

class ProfileSelectDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BuiltInIconTheme> m_iconTheme;
    std::unique_ptr<AccountList> m_accounts;
    MinecraftAccount::Ptr m_steve, m_alex, m_notch;

    static QListView *view(ProfileSelectDialog &dialog) { return dialog.findChild<QListView *>(QStringLiteral("view")); }
    static QDialogButtonBox *buttons(ProfileSelectDialog &dialog) { return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")); }
    // The rectangle is in viewport coordinates, so clicks aimed by it go to the view's viewport.
    static QRect rowRect(ProfileSelectDialog &dialog, int row)
    {
        return view(dialog)->visualRect(view(dialog)->model()->index(row, 0));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_iconTheme = std::make_unique<BuiltInIconTheme>();
    }
    void cleanupTestCase() { m_iconTheme.reset(); }

    void init()
    {
        // Runs before each data row too, which is why the member accounts are simply overwritten.
        m_accounts = std::make_unique<AccountList>();
        m_steve = readyAccount(QStringLiteral("Steve"));
        m_alex = readyAccount(QStringLiteral("Alex"));
        m_notch = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        // The order of adding is the row order the tests count on: Steve is row 0, Alex row 1,
        // Notch row 2.
        m_accounts->addAccount(m_steve);
        m_accounts->addAccount(m_alex);
        m_accounts->addAccount(m_notch);
        // The default is deliberately not the first row, so a plain OK that yields Steve shows
        // that the dialog starts on the first account and not on the default one.
        m_accounts->setDefaultAccount(m_alex);
    }
    void cleanup() { m_accounts.reset(); }

    void checkBoxesByFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("global");
        QTest::addColumn<bool>("instance");
        // The flags are bits: 1 shows the check box for the global default, 2 the one for the
        // instance, and 3 is both together.
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("global default") << 1 << true << false;
        QTest::newRow("instance default") << 2 << false << true;
        QTest::newRow("both") << 3 << true << true;
    }
    void checkBoxesByFlags()
    {
        QFETCH(int, flags);
        QFETCH(bool, global);
        QFETCH(bool, instance);
        ProfileSelectDialog dialog(question(), flags, nullptr, m_accounts.get());
        dialog.show();
        // isVisible() is true only for widgets whose window is shown, so the test waits for the
        // window before asking.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("globalDefaultCheck"))->isVisible(), global);
        QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("instDefaultCheck"))->isVisible(), instance);
        if (flags == 3)
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ProfileSelectDialog")));
    }

    void message_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QString();
        QTest::newRow("a question") << question();
    }
    void message()
    {
        QFETCH(QString, message);
        ProfileSelectDialog dialog(message, 0, nullptr, m_accounts.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("msgLabel"));
        // The label is hidden for an empty message and does not appear as a blank line.
        QCOMPARE(label->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(label->text(), message);
        QCOMPARE(dialog.windowTitle(), ProfileSelectDialog::tr("Select an Account"));
    }

    // However the player ends the dialog, exec() says Rejected; the choice is read from the
    // getters alone.
    void choosing_data()
    {
        // A small script: steps parted by a comma and a space, where the number after a click is
        // the row, counted from zero.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("chosen");  // empty: none
        QTest::addColumn<bool>("tickDefault");
        QTest::newRow("OK keeps the first account") << "ok" << "Steve" << false;
        QTest::newRow("OK with default ticked") << "ok" << "Steve" << true;
        QTest::newRow("double-click on the second") << "double-click 1" << "Alex" << false;
        QTest::newRow("click the third, Return") << "click 2, return" << "Notch" << false;
        // With Cancel the account is dropped, but the tick is still reported, so the last column
        // stays true.
        QTest::newRow("clicks, then Cancel") << "click 1, click 2, cancel" << "" << true;
        QTest::newRow("Escape") << "escape" << "" << false;
    }
    void choosing()
    {
        QFETCH(QString, how);
        QFETCH(QString, chosen);
        QFETCH(bool, tickDefault);
        ProfileSelectDialog dialog(question(), ProfileSelectDialog::ShowGlobalDefault, nullptr,
                                   m_accounts.get());
        // The zero timer fires once exec() runs its event loop. The locals captured by reference
        // outlive it, because exec() returns before this function does.
        QTimer::singleShot(0, &dialog, [&] {
            auto *tick = dialog.findChild<QCheckBox *>(QStringLiteral("globalDefaultCheck"));
            // A check box need not react across its whole width, so the click goes near the left
            // edge at half height, where the indicator is, and not to the centre.
            if (tickDefault)
                QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
            for (const QString &step : how.split(QStringLiteral(", "))) {
                QListView *list = view(dialog);
                if (step.startsWith(QLatin1String("click "))) {
                    // mid(6) cuts off the six characters of "click ", so "click 2" leaves row 2.
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(dialog, step.mid(6).toInt()).center());
                } else if (step.startsWith(QLatin1String("double-click "))) {
                    // The prefix is 13 characters long, so "double-click 1" leaves row 1.
                    const QPoint at = rowRect(dialog, step.mid(13).toInt()).center();
                    // The plain click goes first because an item view takes a double click on a
                    // row that was not pressed before as a mere press.
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                } else if (step == QLatin1String("ok")) {
                    QTest::mouseClick(buttons(dialog)->button(QDialogButtonBox::Ok), Qt::LeftButton);
                } else if (step == QLatin1String("return")) {
                    QTest::keyClick(list, Qt::Key_Return);
                } else if (step == QLatin1String("cancel")) {
                    QTest::mouseClick(buttons(dialog)->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                } else if (step == QLatin1String("escape")) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                }
            }
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // No account is turned into an empty string, which matches the empty column of the rows
        // where nothing is chosen.
        QCOMPARE(dialog.selectedAccount() ? dialog.selectedAccount()->profileName() : QString(), chosen);
        QCOMPARE(dialog.useAsGlobalDefault(), tickDefault);
    }

    void emptyListChoosesNothing()
    {
        // Declared before the dialog, so it outlives the dialog that points to it.
        AccountList empty;
        ProfileSelectDialog dialog(QString(), 0, nullptr, &empty);
        // OK is pressed with no row to select, and the dialog must still close and report no
        // account.
        QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(buttons(dialog)->button(QDialogButtonBox::Ok), Qt::LeftButton); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dialog.selectedAccount());
    }

    // The list marks its default account with a check box; the picker shows none.
    void noCheckBoxesInTheList()
    {
        HideCheckboxProxyModel proxy;
        proxy.setSourceModel(m_accounts.get());
        // The tester listens to the proxy for the rest of the function and reports breaches of the
        // model rules as test failures, also during the adding and removing below.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Row 1 is Alex, the default account. This proves the source does have a check state,
        // without which the checks on the proxy would show nothing.
        QVERIFY(m_accounts->index(1, 0).data(Qt::CheckStateRole).isValid());
        for (int row = 0; row < proxy.rowCount(); ++row) {
            for (int column = 0; column < proxy.columnCount(); ++column) {
                const QModelIndex index = proxy.index(row, column);
                QVERIFY(!index.data(Qt::CheckStateRole).isValid());
                // Only the check state may be held back; the text and the account object must come
                // through the proxy unchanged.
                QCOMPARE(index.data(Qt::DisplayRole), m_accounts->index(row, column).data(Qt::DisplayRole));
                QCOMPARE(index.data(AccountList::AccountObjectRole).value<MinecraftAccount::Ptr>(), m_accounts->at(row));
            }
        }
        // Changes the source while the proxy is attached: three accounts, one added and one
        // removed, make three again.
        m_accounts->addAccount(readyAccount(QStringLiteral("Late")));
        m_accounts->removeAccount(m_accounts->index(0, 0));
        QCOMPARE(proxy.rowCount(), 3);
    }
};

QTEST_MAIN(ProfileSelectDialogTest)
#include "tst_ProfileSelectDialog.moc"
