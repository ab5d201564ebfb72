/*
 * Checks how a list of offline accounts is turned into menu texts, check marks, shortcuts and a
 * button caption, and how picking an entry changes the list's default account. Each slot or data
 * row builds its own AccountList through fill, so nothing carries over from one row to the next.
 * The menu side is read with AccountMenuContents::of, and a pick is played with
 * AccountMenuContents::choose. A row of -1 means no account on both sides.
 */
#include <QStandardPaths>
#include <QTest>

#include "accounts/AccountList.h"
#include "accounts/AccountMenuContents.h"

// What the accounts menu and its button show, and what an entry makes the default.
class AccountMenuContentsTest : public QObject {
    Q_OBJECT

    static void fill(AccountList &list, int count)
    {
        // Names count from 1 and rows from 0, so row 1 holds Player2.
        for (int i = 0; i < count; ++i)
            list.addAccount(MinecraftAccount::createOffline(QStringLiteral("Player%1").arg(i + 1)));
    }

private slots:
    // Qt's test mode redirects the standard paths, which keeps anything written there out of the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void entries_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("defaultRow");  // -1: none
        QTest::addColumn<int>("inUseRow");    // -1: none
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("buttonText");

        QTest::newRow("no account") << 0 << -1 << -1 << QStringList{} << "Accounts";
        QTest::newRow("no default") << 2 << -1 << -1 << QStringList{"Player1", "Player2"} << "Accounts";
        QTest::newRow("a default") << 2 << 1 << -1 << QStringList{"Player1", "Player2"} << "Player2";
        // The suffix shows in the entry and on the button, because the default itself is the
        // account in use. In the next row Player3 is in use, so the button stays at plain Player1.
        QTest::newRow("the default in use") << 2 << 0 << 0 << QStringList{"Player1 (in use)", "Player2"} << "Player1 (in use)";
        QTest::newRow("another in use") << 3 << 0 << 2 << QStringList{"Player1", "Player2", "Player3 (in use)"} << "Player1";
    }
    void entries()
    {
        QFETCH(int, count);
        QFETCH(int, defaultRow);
        QFETCH(int, inUseRow);
        QFETCH(QStringList, texts);
        QFETCH(QString, buttonText);

        AccountList list;
        fill(list, count);
        if (defaultRow >= 0)
            list.setDefaultAccount(list.at(defaultRow));
        // The use is counted before the contents are built, since they are compared as they stood
        // at that moment.
        if (inUseRow >= 0)
            list.at(inUseRow)->incrementUses();

        const AccountMenuContents contents = AccountMenuContents::of(&list);
        QStringList shown;
        for (const AccountMenuContents::Entry &entry : contents.accounts) {
            shown << entry.text;
            // With defaultRow at -1 no index matches, so no entry may be checked.
            QCOMPARE(entry.checked, entry.index == defaultRow);
        }
        QCOMPARE(shown, texts);
        QCOMPARE(contents.noDefaultChecked, defaultRow < 0);
        QCOMPARE(contents.hasDefault, defaultRow >= 0);
        QCOMPARE(contents.buttonText, buttonText);
        if (inUseRow >= 0)
            list.at(inUseRow)->decrementUses();
    }

    // Each row hands back its own index; only the first nine have a key.
    void shortcutsStopAfterTheNinth()
    {
        AccountList list;
        fill(list, 12);
        const AccountMenuContents contents = AccountMenuContents::of(&list);
        QCOMPARE(contents.accounts.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(contents.accounts.at(i).index, i);
            // Index 8 gives Ctrl+9, while index 9 must give an empty text and not Ctrl+10.
            QCOMPARE(contents.accounts.at(i).shortcut, i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString());
        }
    }

    void noListIsAnEmptyOne()
    {
        const AccountMenuContents contents = AccountMenuContents::of(nullptr);
        QVERIFY(contents.accounts.isEmpty());
        QVERIFY(contents.noDefaultChecked);
        QCOMPARE(contents.buttonText, QStringLiteral("Accounts"));
        // There is nothing to compare here: the call just has to return without a list.
        AccountMenuContents::choose(nullptr, 0);
    }

    void choosing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");  // the default's row afterwards; -1: none

        QTest::newRow("an account") << 1 << 1;
        QTest::newRow("no default account") << -1 << -1;
        // Three accounts fill rows 0 to 2, so 3 is the first row past the end. The default set at
        // row 0 is cleared, not kept.
        QTest::newRow("a row the list no longer has") << 3 << -1;
        QTest::newRow("below the list") << -2 << -1;
    }
    void choosing()
    {
        QFETCH(int, index);
        QFETCH(int, expected);

        AccountList list;
        fill(list, 3);
        list.setDefaultAccount(list.at(0));
        AccountMenuContents::choose(&list, index);
        QCOMPARE(list.defaultAccount(), expected >= 0 ? list.at(expected) : MinecraftAccount::Ptr());
    }
};

QTEST_GUILESS_MAIN(AccountMenuContentsTest)
#include "tst_AccountMenuContents.moc"
