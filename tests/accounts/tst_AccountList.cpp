/*
 * Exercises AccountList as a table model and as the keeper of accounts.json: loading, saving,
 * order, the default account and the queue that refreshes accounts one after another. Tests either
 * write a file with the helpers, load it and compare, or change a list and watch its signals and
 * the file it leaves behind. Lists given a path together with true save their changes at once;
 * lists without a path work in memory. The directory and path are shared, and init() clears the
 * files before each run. Offline accounts refresh within the call, so no event loop or server is
 * needed.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../net/NetTestSupport.h"
#include "accounts/AccountList.h"

namespace {

// Bits that must be clear on a saved file. QFile::permissions may report the owner's rights under
// the user flags as well, so the tests mask with this instead of comparing the whole value.
const QFileDevice::Permissions kNotOwner = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther;

// One account as the file stores it. The id is derived from the name, so two calls with the same
// name give the same profile id, which the duplicate row relies on. Skin and capes are blank but
// present, because a profile lacking them would be dropped on loading.
QByteArray offlineAccount(const QString &name, bool active = false)
{
    QJsonObject account{{"type", "Offline"},
                        {"ygg", QJsonObject{{"token", "0"}}},
                        {"profile", QJsonObject{{"id", QString(MinecraftAccount::uuidFromUsername(name).toString(QUuid::Id128))},
                                                {"name", name},
                                                {"skin", QJsonObject{{"id", ""}, {"url", ""}, {"variant", ""}}},
                                                {"capes", QJsonArray()}}}};
    if (active)
        account["active"] = true;
    return QJsonDocument(account).toJson(QJsonDocument::Compact);
}

// Joins the parts as raw text, so a row can pass accounts the reader refuses. The version is raw
// too: 3 gives a number, while "3" with its quotes gives a string.
QByteArray listFile(const QList<QByteArray> &accounts, const QByteArray &version = "3")
{
    QByteArray out = R"({"formatVersion":)" + version + R"(,"accounts":[)";
    for (int i = 0; i < accounts.size(); i++)
        out += (i ? "," : "") + accounts[i];
    return out + "]}";
}

// A failed QVERIFY returns from this helper only; the test is marked as failed but its caller runs
// on. The file is closed on return, so the content is on disk before a list reads it.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives an empty array when the file can't be opened, so a missing file shows up as a failed
// comparison in the caller.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class AccountListTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by init(); the file itself does not exist until a test or a list writes it.
    QString m_path;

private slots:
    // Sends QStandardPaths to its test locations, away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QTest calls this before each test function and again before each data row, so a row never
    // sees the file of the one before.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("accounts.json");
        QFile::remove(m_path);
        // Backups must go as well: the name a list picks for the next one depends on those already
        // there.
        for (const QString &name : QDir(m_dir.path()).entryList({"accounts-old*"}))
            QFile::remove(m_dir.filePath(name));
    }

    void missingFileThenFirstChangeCreatesIt()
    {
        AccountList list;
        list.setListFilePath(m_path, true);
        {
            // The first start: one line of information, nothing that looks like a fault.
            LogCapture log;
            // A missing file makes loadList return false, as an unusable one does; only the log
            // tells this harmless case apart. The comparison takes the whole log, so a second line
            // would fail it.
            QVERIFY(!list.loadList());
            QCOMPARE(log.lines(), QStringList{"default No account list file " + m_path + " yet; starting without accounts."});
        }
        QCOMPARE(list.count(), 0);
        // Nobody calls saveList here: the path was set with true, so adding the account creates
        // the file.
        list.addAccount(MinecraftAccount::createOffline("Steve"));
        const QJsonObject root = QJsonDocument::fromJson(readFile(m_path)).object();
        QCOMPARE(root.value("formatVersion").toInt(), 3);
        QCOMPARE(root.value("accounts").toArray().size(), 1);
        QCOMPARE(QFile::permissions(m_path) & kNotOwner, QFileDevice::Permissions());
    }

    // Starts from a file that group and others may read, and expects saving to take those rights
    // away rather than carry them over to the new content.
    void savedFileIsOwnerOnlyEvenWhenItWasNot()
    {
        writeFile(m_path, listFile({offlineAccount("Alex")}));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        AccountList list;
        list.setListFilePath(m_path, true);
        QVERIFY(list.loadList());
        QVERIFY(list.saveList());
        QCOMPARE(QFile::permissions(m_path) & kNotOwner, QFileDevice::Permissions());
        QVERIFY(readFile(m_path).contains("\n    \"accounts\""));  // indented
    }

    // The loaded column is what loadList returns; an empty defaultName means that no account is
    // the default.
    void loading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("defaultName");
        QTest::newRow("version as string") << listFile({offlineAccount("A")}, "\"3\"") << true << QStringList{"A"} << "";
        // Both entries have the same profile id, so only the first is kept, and loading still
        // succeeds.
        QTest::newRow("duplicate profile id") << listFile({offlineAccount("A"), offlineAccount("A")}) << true
                                              << QStringList{"A"} << "";
        // Accounts without a profile have no id to compare and must not count as duplicates of
        // each other.
        QTest::newRow("accounts without profile all load")
            << listFile({R"({"type":"MSA"})", R"({"type":"MSA"})"}) << true
            << QStringList{"No Minecraft profile", "No Minecraft profile"} << "";
        // Both entries are marked active; the later one replaces the earlier as default.
        QTest::newRow("last active wins") << listFile({offlineAccount("A", true), offlineAccount("B", true)}) << true
                                          << QStringList{"A", "B"} << "B";
        // The lower case type is refused by the account reader. That costs this one entry, not the
        // file.
        QTest::newRow("unreadable account skipped") << listFile({R"({"type":"msa"})", offlineAccount("B")}) << true
                                                    << QStringList{"B"} << "";
    }
    void loading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(QStringList, names);
        QFETCH(QString, defaultName);
        writeFile(m_path, content);
        AccountList list;
        list.setListFilePath(m_path, true);
        QSignalSpy changed(&list, &AccountList::listChanged);
        QCOMPARE(list.loadList(), loaded);
        QCOMPARE(list.profileNames(), names);
        QCOMPARE(list.defaultAccount() ? list.defaultAccount()->profileName() : QString(), defaultName);
        // Loading does not announce itself as a change. With saving switched on, such a signal
        // could rewrite the file, even in the rows where an entry was skipped.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(readFile(m_path), content);  // loading writes nothing
    }

    // A file we cannot use is moved aside, never overwritten by the next save.
    void unusableFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("older version") << listFile({offlineAccount("A")}, "2");
        QTest::newRow("newer version") << listFile({offlineAccount("A")}, "4");
        QTest::newRow("damaged") << QByteArray(R"({"formatVersion":3,"accounts":[)");
        QTest::newRow("not an object") << QByteArray("[1,2]");
    }
    void unusableFileIsKept()
    {
        QFETCH(QByteArray, content);
        // Takes the first backup name, so the unusable file has to move to accounts-old-1.json and
        // leave this one alone.
        writeFile(m_dir.filePath("accounts-old.json"), "an earlier backup");
        writeFile(m_path, content);
        AccountList list;
        list.setListFilePath(m_path, true);
        QVERIFY(!list.loadList());
        QCOMPARE(list.count(), 0);
        // This addition triggers a save to the same path, the moment at which the old content
        // would be lost had it not been moved.
        list.addAccount(MinecraftAccount::createOffline("Steve"));
        QCOMPARE(readFile(m_dir.filePath("accounts-old.json")), QByteArray("an earlier backup"));
        QCOMPARE(readFile(m_dir.filePath("accounts-old-1.json")), content);
        QVERIFY(readFile(m_path).contains("Steve"));
    }

    void roundTripKeepsOrderAndDefault()
    {
        AccountList list;
        list.setListFilePath(m_path, true);
        auto a = MinecraftAccount::createOffline("A");
        auto b = MinecraftAccount::createOffline("B");
        list.addAccount(a);
        list.addAccount(b);
        list.setDefaultAccount(b);
        // Moves B from row 1 to row 0. B stays the default, since that belongs to the account and
        // not to the row.
        list.moveAccount(list.index(1, 0), -1);
        QCOMPARE(list.profileNames(), (QStringList{"B", "A"}));

        // A second list reads what the first one saved, without writing anything itself.
        AccountList reread;
        reread.setListFilePath(m_path);
        QVERIFY(reread.loadList());
        QCOMPARE(reread.profileNames(), (QStringList{"B", "A"}));
        QCOMPARE(reread.defaultAccount()->profileName(), "B");
        QCOMPARE(reread.at(0)->accountData().certainty, Certainty::Stored);
    }

    void addReplacesSameProfile()
    {
        AccountList list;
        auto first = MinecraftAccount::createOffline("A");
        list.addAccount(first);
        list.addAccount(MinecraftAccount::createOffline("B"));
        list.setDefaultAccount(first);
        QSignalSpy changed(&list, &AccountList::listChanged);
        // Adding the very same object again changes nothing and emits nothing.
        list.addAccount(first);
        QCOMPARE(changed.count(), 0);

        // A different object with the same name, and so the same profile id. It takes over row 0
        // and the role of default from the old one, and the list reports a single change.
        auto replacement = MinecraftAccount::createOffline("A");
        list.addAccount(replacement);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.at(0), replacement);
        QCOMPARE(list.defaultAccount(), replacement);
        QCOMPARE(changed.count(), 1);
        // The old object no longer reaches the list.
        emit first->changed();
        QCOMPARE(changed.count(), 1);
    }

    void removeDefaultSavesTwice()
    {
        AccountList list;
        list.setListFilePath(m_path, true);
        auto a = MinecraftAccount::createOffline("A");
        list.addAccount(a);
        list.setDefaultAccount(a);
        // The spies start after the default was set, so they count only what the removal causes:
        // one signal for the default and one for the list.
        QSignalSpy defaultChanged(&list, &AccountList::defaultAccountChanged);
        QSignalSpy changed(&list, &AccountList::listChanged);
        list.removeAccount(list.index(0, 0));
        QVERIFY(!list.defaultAccount());
        QCOMPARE(defaultChanged.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The file remains, with an empty array, after the last account is gone.
        QCOMPARE(QJsonDocument::fromJson(readFile(m_path)).object().value("accounts").toArray().size(), 0);
        list.removeAccount(list.index(5, 0));  // out of range: nothing
    }

    // The offset is relative to the row: from row 2, -2 leads to row 0 and pushes A and B down by
    // one. A target outside the list is not clamped to the end; the move is ignored.
    void moveBounds_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down one") << 0 << 1 << QStringList{"B", "A", "C"};
        QTest::newRow("up two") << 2 << -2 << QStringList{"C", "A", "B"};
        QTest::newRow("past the end") << 2 << 1 << QStringList{"A", "B", "C"};
        QTest::newRow("before the start") << 0 << -1 << QStringList{"A", "B", "C"};
        QTest::newRow("zero") << 1 << 0 << QStringList{"A", "B", "C"};
    }
    void moveBounds()
    {
        QFETCH(int, row);
        QFETCH(int, offset);
        QFETCH(QStringList, order);
        AccountList list;
        for (const char *name : {"A", "B", "C"})
            list.addAccount(MinecraftAccount::createOffline(name));
        // Offset 0 from row 1 has row 1 as its target, which is refused with this message. QTest
        // fails the test if the announced message does not appear, so the text must match exactly,
        // including the count of 3.
        if (offset == 0)
            QTest::ignoreMessage(QtCriticalMsg, "AccountList: failed to move account from 1 to 1 (3 accounts in total)");
        list.moveAccount(list.index(row, 0), offset);
        QCOMPARE(list.profileNames(), order);
    }

    void defaultAccountRules()
    {
        AccountList list;
        auto a = MinecraftAccount::createOffline("A");
        list.addAccount(a);
        QSignalSpy defaultChanged(&list, &AccountList::defaultAccountChanged);
        // An account that is not in the list can't become the default, and clearing a default that
        // isn't set is no change; neither emits the signal.
        list.setDefaultAccount(MinecraftAccount::createOffline("Stranger"));
        list.setDefaultAccount(nullptr);
        QCOMPARE(defaultChanged.count(), 0);

        // The check box of a row stands for the default account, so ticking it is the same as
        // calling setDefaultAccount.
        QVERIFY(list.setData(list.index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(list.defaultAccount(), a);
        QCOMPARE(list.data(list.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Choosing the current default again is silent: the count stays at 1 from the tick above.
        list.setDefaultAccount(a);
        QCOMPARE(defaultChanged.count(), 1);

        list.addAccount(MinecraftAccount::createOffline("B"));
        QSignalSpy dataChanged(&list, &AccountList::dataChanged);
        // Clearing the box of a row that isn't the default leaves the default alone, but still
        // returns true and emits dataChanged once.
        QVERIFY(list.setData(list.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(list.defaultAccount(), a);
        QCOMPARE(dataChanged.count(), 1);
        // Only clearing the box of the default account itself leaves the list without one.
        QVERIFY(list.setData(list.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!list.defaultAccount());
        // With two accounts there is no row 2, so the index is invalid and setData refuses it.
        QVERIFY(!list.setData(list.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    }

    // Reads the list as a view would. Row 0 is an account without a profile, row 1 an offline one.
    void model()
    {
        AccountList list;
        auto msa = MinecraftAccount::createBlankMSA();
        list.addAccount(msa);
        list.addAccount(MinecraftAccount::createOffline("Alex"));
        QCOMPARE(list.columnCount(QModelIndex()), 3);
        // A row has no children: the model is a flat table, so a valid parent gives 0.
        QCOMPARE(list.rowCount(list.index(0, 0)), 0);
        QCOMPARE(list.data(list.index(0, 0)).toString(), "No Minecraft profile");
        QCOMPARE(list.data(list.index(0, 1)).toString(), "MSA");
        QCOMPARE(list.data(list.index(1, 1)).toString(), "Offline");
        QCOMPARE(list.data(list.index(1, 2)).toString(), "Unchecked");
        QCOMPARE(list.data(list.index(1, 0), Qt::SizeHintRole).toSize(), QSize(0, 30));
        // The account object is available from any column; here it is asked for through the status
        // column.
        QCOMPARE(list.data(list.index(0, 2), AccountList::AccountObjectRole).value<MinecraftAccount::Ptr>(), msa);
        QVERIFY(!list.data(list.index(2, 0)).isValid());
        QCOMPARE(list.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Status");
        QCOMPARE(list.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "Type of the account (MSA or Offline)");
        QCOMPARE(list.flags(list.index(0, 0)), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QCOMPARE(list.flags(QModelIndex()), Qt::NoItemFlags);
        // Returns the row, whereas the search by profile name below returns the account, or null
        // when nobody matches.
        QCOMPARE(list.findAccountByProfileId(list.at(1)->profileId()), 1);
        QCOMPARE(list.getAccountByProfileName("Alex"), list.at(1));
        QVERIFY(!list.getAccountByProfileName("Nobody"));
    }

    void anyAccountIsValid()
    {
        AccountList list;
        QVERIFY(!list.anyAccountIsValid());
        // Loads the object directly, without a file. An offline account with neither token nor
        // profile is listed but does not count as valid, while a blank Microsoft account does.
        QVERIFY(list.loadV3(QJsonDocument::fromJson(listFile({R"({"type":"Offline"})"})).object()));
        QVERIFY(!list.anyAccountIsValid());
        list.addAccount(MinecraftAccount::createBlankMSA());
        QVERIFY(list.anyAccountIsValid());
    }

    // The list counts its active accounts and is active while the count is above zero.
    // activityChanged comes only when that state flips: here at 0 to 1 and at 1 to 0, hence two
    // signals.
    void activityCount()
    {
        AccountList list;
        auto a = MinecraftAccount::createOffline("A");
        list.addAccount(a);
        QSignalSpy activity(&list, &AccountList::activityChanged);
        // An end without a start leaves the count at 0 with a warning. If it fell to -1, the next
        // start would only bring it back to 0 and the list would look idle during a refresh.
        QTest::ignoreMessage(QtWarningMsg, "Activity count would become below zero");
        emit a->activityChanged(false);
        QVERIFY(!list.isActive());
        emit a->activityChanged(true);
        QVERIFY(list.isActive());
        emit MinecraftAccount::createOffline("Stranger")->activityChanged(false);  // not listed
        QVERIFY(list.isActive());
        emit a->activityChanged(false);
        QCOMPARE(activity.count(), 2);
    }

    // Accounts read from the file are Stored and get refreshed one at a time, default first.
    void refreshQueue()
    {
        // B is marked active and so becomes the default, which puts it ahead of A although A comes
        // first in the file.
        writeFile(m_path, listFile({offlineAccount("A"), offlineAccount("B", true), offlineAccount("C")}));
        AccountList list;
        list.setListFilePath(m_path, true);
        QVERIFY(list.loadList());
        auto b = list.defaultAccount();
        // C is held by a running game and must be left alone.
        list.at(2)->incrementUses();

        QSignalSpy activity(&list, &AccountList::activityChanged);
        // Queues A and B, skips C because it is in use, and runs B straight away.
        list.fillQueue();
        // An offline refresh has no steps and ends at once; the next one waits for the timer.
        QCOMPARE(b->accountState(), AccountState::Ready);
        QCOMPARE(b->accountData().certainty, Certainty::Confirmed);
        QCOMPARE(list.at(0)->accountState(), AccountState::Unchecked);
        // The queue holds internal ids, not accounts. Only A is left, as B has been taken out and
        // C never got in.
        QCOMPARE(list.refreshQueue(), QStringList{list.at(0)->internalId()});

        // Stands in for the timer, since no event loop runs in this test.
        list.tryNext();
        QCOMPARE(list.at(0)->accountState(), AccountState::Ready);
        QVERIFY(list.refreshQueue().isEmpty());
        QCOMPARE(list.at(2)->accountState(), AccountState::Unchecked);
        QCOMPARE(activity.count(), 4);  // each refresh: active, then idle

        // An explicit request goes to the front and runs at once while nothing else runs.
        list.queueRefresh("missing");
        // An id that is already waiting is not queued a second time.
        list.queueRefresh("missing");
        QCOMPARE(list.refreshQueue(), QStringList{"missing"});
        // B goes ahead of the waiting entry and finishes within the call: the activity count rises
        // from 4 to 6 while "missing" stays queued.
        list.requestRefresh(b->internalId());
        QCOMPARE(list.refreshQueue(), QStringList{"missing"});
        QCOMPARE(activity.count(), 6);
        list.tryNext();  // an id that is no longer listed is dropped
        QVERIFY(list.refreshQueue().isEmpty());
    }
};

// Runs on a QCoreApplication, so the model is tested without widgets or a display.
QTEST_GUILESS_MAIN(AccountListTest)
#include "tst_AccountList.moc"
