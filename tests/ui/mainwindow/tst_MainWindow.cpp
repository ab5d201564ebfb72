#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "accounts/AccountList.h"
#include "app/GlobalSettingsRegistry.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "launch/LogModel.h"
#include "support/FakeWebService.h"
#include "support/ui/UiShots.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/WideBar.h"
#include "ui/mainwindow/MainWindowHost.h"
#include "ui/instanceview/InstanceGridFixture.h"

namespace {

// The application as the main window sees it, over the test's folders.
class TestHost final : public MainWindowHost {
public:
    std::shared_ptr<SettingsObject> globalSettings;
    InstanceList *instanceList = nullptr;
    IconList *iconList = nullptr;
    AccountList accountList;
    QNetworkAccessManager networkManager;
    int logWindowsShown = 0;
    QStringList settingsPages;

    std::shared_ptr<SettingsObject> settings() const override { return globalSettings; }
    InstanceList *instances() const override { return instanceList; }
    IconList *icons() const override { return iconList; }
    AccountList *accounts() const override { return const_cast<AccountList *>(&accountList); }
    QString feedUrl;
    QNetworkAccessManager *network() const override { return const_cast<QNetworkAccessManager *>(&networkManager); }
    QString newsFeedUrl() const override { return feedUrl; }
    ThemeManager *themeManager() const override { return nullptr; }
    QIcon logo() const override { return QIcon::fromTheme(QStringLiteral("launcher")); }
    QString displayName() const override { return QStringLiteral("TorvellaHold"); }
    bool updaterEnabled() const override { return false; }
    bool updatesAreAllowed() const override { return false; }
    void triggerUpdateCheck() override {}
    void showLogWindow() override { ++logWindowsShown; }
    void closeCurrentWindow() override {}
    void showGlobalSettings(QWidget *, const QString &pageId) override { settingsPages << pageId; }
};

}  // namespace

// The main window's frame over a temporary data folder: its actions, menus and tool bars, the
// keys on the grid, the accounts menu and what it stores when it closes.
class MainWindowTest : public QObject, InstanceGridFixture {
    Q_OBJECT

    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<LogModel> m_log;
    std::unique_ptr<MainWindow> m_window;

    void openWindow()
    {
        m_window = std::make_unique<MainWindow>(m_host.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
    template<typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    static QStringList entries(const QWidget *widget)
    {
        QStringList names;
        for (QAction *entry : widget->actions())
            names << (entry->isSeparator() ? QStringLiteral("|") : entry->objectName());
        return names;
    }

private slots:
    void initTestCase() { setUpOnce(); }

    void init()
    {
        setUp();
        m_log = std::make_unique<LogModel>();
        auto settings = std::make_shared<INISettingsObject>(m_dir->filePath(QStringLiteral("launcher.cfg")));
        GlobalSettingsRegistry::registerAll(*settings, *m_log);
        m_global = settings;
        for (const char *id : {"a", "b", "c"})
            QVERIFY(TestInstances::writeInstance(instDir(), QString::fromLatin1(id), QByteArray("name=") + id + "\n"));
        loadInstances();
        m_host = std::make_unique<TestHost>();
        m_host->globalSettings = m_global;
        m_host->instanceList = m_instances.get();
        m_host->iconList = m_library->icons.get();
        // Nothing listens there: the news fail at once unless a test serves them.
        m_host->feedUrl = QStringLiteral("http://127.0.0.1:9/feed.xml");
    }

    void cleanup()
    {
        m_window.reset();
        m_host.reset();
        tearDown();
        m_log.reset();
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void actionsHaveTheirTextsShortcutsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("add") << "actionAddInstance" << "Add Instanc&e..." << QKeySequence(QKeySequence::New).toString();
        QTest::newRow("kill") << "actionKillInstance" << "&Kill" << "Ctrl+K";
        QTest::newRow("group") << "actionChangeInstGroup" << "&Change Group..." << "Ctrl+G";
        QTest::newRow("edit") << "actionEditInstance" << "&Edit..." << "Ctrl+I";
        QTest::newRow("copy") << "actionCopyInstance" << "Cop&y..." << "Ctrl+D";
        QTest::newRow("delete") << "actionDeleteInstance" << "Dele&te" << "Backspace";
        QTest::newRow("no default account") << "actionNoDefaultAccount" << "No Default Account" << "Ctrl+0";
        QTest::newRow("undo") << "actionUndoTrashInstance" << "&Undo Last Instance Deletion" << QKeySequence(QKeySequence::Undo).toString();
        QTest::newRow("about, with the name") << "actionAbout" << "&About " + BuildConfig.productDisplayName << "";
        QTest::newRow("wiki, with the name") << "actionOpenWiki" << BuildConfig.productDisplayName + " &Wiki" << "";
        QTest::newRow("logs") << "actionViewLog" << "View logs" << "";
    }
    void actionsHaveTheirTextsShortcutsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        openWindow();
        QCOMPARE(m_window->findChildren<QAction *>(QRegularExpression(QStringLiteral("^action"))).size(), 49);
        QAction *a = action(name.toLatin1().constData());
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut().toString(), shortcut);
    }

    void barsAndMenusHoldTheirEntries()
    {
        openWindow();
        QCOMPARE(entries(child<QToolBar>("mainToolBar")).mid(0, 6),
                 (QStringList{"actionAddInstance", "|", "actionFoldersButton", "actionSettings", "actionHelpButton", "actionCheckUpdate"}));
        QCOMPARE(entries(child<QToolBar>("mainToolBar")).constLast(), QStringLiteral("actionAccountsButton"));
        std::unique_ptr<QMenu> barMenu(child<WideBar>("instanceToolBar")->createContextMenu());
        const QStringList instanceBar = entries(barMenu.get());
        QCOMPARE(instanceBar.mid(instanceBar.indexOf(QStringLiteral("actionLaunchInstance"))),
                 (QStringList{"actionLaunchInstance", "actionKillInstance", "|", "actionEditInstance", "actionChangeInstGroup",
                              "actionViewSelectedInstFolder", "actionExportInstance", "actionCopyInstance", "actionDeleteInstance",
                              "actionCreateInstanceShortcut"}));
        QCOMPARE(entries(child<QMenu>("editMenu")), QStringList{"actionUndoTrashInstance"});
        // The Help button's menu has every Help entry but Update; the menu bar's keeps it.
        QVERIFY(entries(child<QMenu>("helpMenu")).contains(QStringLiteral("actionCheckUpdate")));
        QVERIFY(!entries(action("actionHelpButton")->menu()).contains(QStringLiteral("actionCheckUpdate")));
        QCOMPARE(entries(action("actionHelpButton")->menu()).size(), entries(child<QMenu>("helpMenu")).size() - 1);
        QVERIFY(!action("actionReportBug")->isVisible());
        // Nothing selected yet: the instance commands wait.
        QVERIFY(!child<QToolBar>("instanceToolBar")->isEnabled());
        QVERIFY(!action("actionDeleteInstance")->isEnabled());
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("window"));
    }

    void closeWindowJoinsTheBarOnlyOnGamescope_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("onBar");
        QTest::newRow("gamescope") << "gamescope" << true;
        QTest::newRow("other case") << "Gamescope" << false;
        QTest::newRow("longer") << "gamescope:KDE" << false;
        QTest::newRow("plasma") << "KDE" << false;
    }
    void closeWindowJoinsTheBarOnlyOnGamescope()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, onBar);
        qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
        openWindow();
        QCOMPARE(child<QToolBar>("mainToolBar")->actions().contains(action("actionCloseWindow")), onBar);
    }

    void keysOnTheGrid()
    {
        openWindow();
        auto *grid = m_window->findChild<InstanceView *>();
        grid->setFocus();
        // F2 without a selected instance is consumed: the grid opens no editor of its own, even
        // over a current tile.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->viewport()->findChildren<QWidget *>().isEmpty());
        // F5 reads the instances again: a folder made outside shows up.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("d"), "name=d\n"));
        QTest::keyClick(grid, Qt::Key_F5);
        QTRY_COMPARE(grid->model()->rowCount(), 4);

        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_B, Qt::Key_A})
            QTest::keyClick(grid, key);
        QVERIFY(child<QToolBar>("mainToolBar")->styleSheet().contains(QStringLiteral("qlineargradient")));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("rainbow"));
    }

    void accountsMenu_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::newRow("none") << 0;
        QTest::newRow("twelve") << 12;
    }
    void accountsMenu()
    {
        QFETCH(int, accounts);
        for (int i = 0; i < accounts; ++i)
            m_host->accountList.addAccount(MinecraftAccount::createOffline(QStringLiteral("Player%1").arg(i + 1)));
        openWindow();
        QMenu *menu = child<QMenu>("accountsMenu");
        QList<QAction *> items = menu->actions();
        if (accounts == 0) {
            QCOMPARE(entries(menu), (QStringList{"actionNoAccountsAdded", "|", "actionNoDefaultAccount", "|", "actionManageAccounts"}));
            QVERIFY(!action("actionNoAccountsAdded")->isEnabled());
            QVERIFY(action("actionNoDefaultAccount")->isChecked());
            QCOMPARE(action("actionAccountsButton")->text(), QStringLiteral("Accounts"));
            return;
        }
        for (int i = 0; i < accounts; ++i) {
            QCOMPARE(items.at(i)->data().toInt(), i);
            QCOMPARE(items.at(i)->shortcut().toString(), i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString());
        }
        QCOMPARE(action("actionNoDefaultAccount")->data().toInt(), -1);
        // Picking one makes it the default and names it on the button; "No Default Account" clears it.
        items.at(2)->trigger();
        QCOMPARE(m_host->accountList.defaultAccount(), m_host->accountList.at(2));
        QCOMPARE(action("actionAccountsButton")->text(), QStringLiteral("Player3"));
        action("actionNoDefaultAccount")->trigger();
        QVERIFY(!m_host->accountList.defaultAccount());
        QCOMPARE(action("actionAccountsButton")->text(), QStringLiteral("Accounts"));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("accounts-12"));
    }

    void theStatusBarAndLocksAreStored()
    {
        openWindow();
        action("actionToggleStatusBar")->trigger();
        QVERIFY(!child<QStatusBar>("statusBar")->isVisible());
        QCOMPARE(m_global->get(GlobalSettingKeys::StatusBarVisible), false);
        action("actionLockToolbars")->trigger();
        QVERIFY(!child<QToolBar>("mainToolBar")->isMovable());
        QCOMPARE(m_global->get(GlobalSettingKeys::ToolbarsLocked), true);
        m_window.reset();
        openWindow();
        QVERIFY(!child<QStatusBar>("statusBar")->isVisible());
        QVERIFY(!child<QToolBar>("newsToolBar")->isMovable());
    }

    void closingStoresTheState()
    {
        openWindow();
        QSignalSpy closing(m_window.get(), &MainWindow::isClosing);
        QVERIFY(m_window->close());
        QCOMPARE(closing.size(), 1);
        QVERIFY(!QByteArray::fromBase64(m_global->get(GlobalSettingKeys::MainWindowState).toUtf8()).isEmpty());
        QVERIFY(!QByteArray::fromBase64(m_global->get(GlobalSettingKeys::MainWindowGeometry).toUtf8()).isEmpty());
        QVERIFY(!m_global->get(GlobalSettingKeys::WideBarVisibility(QStringLiteral("instanceToolBar"))).isEmpty());
    }

    void settingsAndLogsGoThroughTheApplication()
    {
        openWindow();
        action("actionSettings")->trigger();
        action("actionManageAccounts")->trigger();
        action("actionViewLog")->trigger();
        QCOMPARE(m_host->settingsPages, (QStringList{"global-settings", "accounts"}));
        QCOMPARE(m_host->logWindowsShown, 1);
    }

    void theNewsButtonLeavesLoadingWhenTheFeedFails()
    {
        FakeWebService feed;
        QVERIFY(feed.start());
        FakeReply failure;
        failure.status = 500;
        feed.route("GET", QStringLiteral("/feed.xml"), failure);
        m_host->feedUrl = feed.url(QStringLiteral("/feed.xml")).toString();
        openWindow();
        auto *news = child<QToolButton>("newsButton");
        QTRY_COMPARE_WITH_TIMEOUT(news->text(), QStringLiteral("No news available."), 20000);
        QVERIFY(!news->isEnabled());
        QVERIFY(!action("actionMoreNews")->isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
