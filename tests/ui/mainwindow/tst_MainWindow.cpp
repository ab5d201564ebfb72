/*
 * Drives a real main window over three instances written to a temporary folder, by triggering
 * actions, clicking tiles and sending keys, then reads the outcome from widgets, stored settings,
 * the host's records or the disk. init prepares settings, instances and host, but leaves the
 * window to the test, because some tests must first add accounts or groups, change the feed
 * address or set an environment variable. Answers to menus and dialogs are queued before the step
 * that opens them, since that step may not return until they are closed.
 */
#include <QAction>
#include <QTimer>
#include <QScopeGuard>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "accounts/AccountList.h"
#include "app/GlobalSettingsRegistry.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "launch/LogModel.h"
#include "core/Rainbow.h"
#include "support/FakeWebService.h"
#include "support/TrashInTempDir.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/widgets/LabeledToolButton.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/widgets/WideBar.h"
#include "ui/mainwindow/MainWindowHost.h"
#include "ui/mainwindow/MainWindowFixture.h"
#include "ui/instanceview/InstanceGridFixture.h"

// The main window's frame over a temporary data folder: its actions, menus and tool bars, the
// keys on the grid, the accounts menu and what it stores when it closes.
class MainWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

    void openWindow()
    {
        // The new window is constructed before the assignment destroys an old one. Tests that
        // reopen the window therefore reset m_window first, so that two windows never work on the
        // same settings at once.
        m_window = std::make_unique<MainWindow>(m_host.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Looks the action up by object name in the current window on each call, so nothing stale is
    // kept when a test rebuilds the window. An unknown name gives null.
    QAction *action(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
    template<typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    static QStringList entries(const QWidget *widget)
    {
        // Turns a bar or menu into a list that can be compared in one step, in display order. An
        // action, a separator and another action become the first name, "|" and the second name;
        // an action without an object name gives an empty string.
        QStringList names;
        for (QAction *entry : widget->actions())
            names << (entry->isSeparator() ? QStringLiteral("|") : entry->objectName());
        return names;
    }

private slots:
    void initTestCase()
    {
        setUpOnce();
        // The status the stand-in instances give.
        RussianTexts::allowNames({"Game-like"});
    }

    void init()
    {
        // The order matters: the settings file lies in the folder of the fixture, the instance
        // files must exist before loadInstances reads them, and makeHost copies raw pointers that
        // have to be final by then.
        setUp();
        setUpSettings();
        // Id and name are the same text, for instance folder "a" with "name=a", so a test can
        // compare a shown name with the id it clicked.
        for (const char *id : {"a", "b", "c"})
            QVERIFY(TestInstances::writeInstance(instDir(), QString::fromLatin1(id), QByteArray("name=") + id + "\n"));
        loadInstances();
        makeHost();
    }

    void cleanup()
    {
        tearDownWindow();
        // The gamescope test sets this variable for the whole process. Without clearing it, the
        // last row run would decide the tool bar of the tests that follow.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void actionsHaveTheirTextsShortcutsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");  // as the source writes it; %1 is the product's name
        QTest::addColumn<QString>("shortcut");
        // New and Undo are standard keys that Qt binds per platform, so the expected text is asked
        // of Qt instead of being written out.
        QTest::newRow("add") << "actionAddInstance" << "Add Instanc&e..." << QKeySequence(QKeySequence::New).toString();
        QTest::newRow("kill") << "actionKillInstance" << "&Kill" << "Ctrl+K";
        QTest::newRow("group") << "actionChangeInstGroup" << "&Change Group..." << "Ctrl+G";
        QTest::newRow("edit") << "actionEditInstance" << "&Edit..." << "Ctrl+I";
        QTest::newRow("copy") << "actionCopyInstance" << "Cop&y..." << "Ctrl+D";
        // This is the action's primary shortcut. The Delete key on the grid deletes too, which
        // deleteTrashesAndUndoBringsBack covers.
        QTest::newRow("delete") << "actionDeleteInstance" << "Dele&te" << "Backspace";
        QTest::newRow("no default account") << "actionNoDefaultAccount" << "No Default Account" << "Ctrl+0";
        QTest::newRow("undo") << "actionUndoTrashInstance" << "&Undo Last Instance Deletion" << QKeySequence(QKeySequence::Undo).toString();
        QTest::newRow("about, with the name") << "actionAbout" << "&About %1" << "";
        QTest::newRow("wiki, with the name") << "actionOpenWiki" << "%1 &Wiki" << "";
        QTest::newRow("logs") << "actionViewLog" << "View logs" << "";
    }
    void actionsHaveTheirTextsShortcutsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        openWindow();
        // The pattern matches the start of the object name at any depth below the window. Adding
        // or removing an action named this way changes the count, so the number has to be updated
        // with it.
        QCOMPARE(m_window->findChildren<QAction *>(QRegularExpression(QStringLiteral("^action"))).size(), 49);
        QAction *a = action(name.toLatin1().constData());
        QVERIFY(a);
        // The text is translated with its %1 still in place, because the source text is the key of
        // the translation. The name goes in afterwards, and only where there is a marker, as arg()
        // warns when it finds none.
        QString shown = QCoreApplication::translate("MainWindow", text.toUtf8());
        if (text.contains(QStringLiteral("%1")))
            shown = shown.arg(BuildConfig.productDisplayName);
        QCOMPARE(a->text(), shown);
        QCOMPARE(a->shortcut().toString(), shortcut);
    }

    void barsAndMenusHoldTheirEntries()
    {
        openWindow();
        // Pins the first six entries here and the last one below. What lies between them can
        // change without failing this test.
        QCOMPARE(entries(child<QToolBar>("mainToolBar")).mid(0, 6),
                 (QStringList{"actionAddInstance", "|", "actionFoldersButton", "actionSettings", "actionHelpButton", "actionCheckUpdate"}));
        QCOMPARE(entries(child<QToolBar>("mainToolBar")).constLast(), QStringLiteral("actionAccountsButton"));
        // The caller owns the menu that createContextMenu returns, hence the unique_ptr.
        std::unique_ptr<QMenu> barMenu(child<WideBar>("instanceToolBar")->createContextMenu());
        const QStringList instanceBar = entries(barMenu.get());
        // Entries ahead of the launch action are cut off. From there to the end the list must
        // match exactly, so an entry added at the end fails as well.
        QCOMPARE(instanceBar.mid(instanceBar.indexOf(QStringLiteral("actionLaunchInstance"))),
                 (QStringList{"actionLaunchInstance", "actionKillInstance", "|", "actionEditInstance", "actionChangeInstGroup",
                              "actionViewSelectedInstFolder", "actionExportInstance", "actionCopyInstance", "actionDeleteInstance",
                              "actionCreateInstanceShortcut"}));
        QCOMPARE(entries(child<QMenu>("editMenu")), QStringList{"actionUndoTrashInstance"});
        // The Help button's menu has every Help entry but Update; the menu bar's keeps it.
        QVERIFY(entries(child<QMenu>("helpMenu")).contains(QStringLiteral("actionCheckUpdate")));
        QVERIFY(!entries(action("actionHelpButton")->menu()).contains(QStringLiteral("actionCheckUpdate")));
        QCOMPARE(entries(action("actionHelpButton")->menu()).size(), entries(child<QMenu>("helpMenu")).size() - 1);
        // The build sets a bug-tracker link, so its entry is offered.
        QVERIFY(action("actionReportBug")->isVisible());
        // Nothing selected yet: the instance commands wait.
        QVERIFY(!child<QToolBar>("instanceToolBar")->isEnabled());
        QVERIFY(!action("actionDeleteInstance")->isEnabled());
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("window"));
    }

    void closeWindowJoinsTheBarOnlyOnGamescope_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<bool>("onBar");
        // The whole value has to match exactly: the rows below try another letter case and a
        // colon-separated list, and neither counts.
        QTest::newRow("gamescope") << "gamescope" << true;
        QTest::newRow("other case") << "Gamescope" << false;
        QTest::newRow("longer") << "gamescope:KDE" << false;
        QTest::newRow("plasma") << "KDE" << false;
    }
    void closeWindowJoinsTheBarOnlyOnGamescope()
    {
        QFETCH(QString, desktop);
        QFETCH(bool, onBar);
        // Set before the window is built, so that construction already sees the row's desktop.
        qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
        openWindow();
        QCOMPARE(child<QToolBar>("mainToolBar")->actions().contains(action("actionCloseWindow")), onBar);
    }

    void keysOnTheGrid()
    {
        openWindow();
        auto *grid = m_window->findChild<InstanceView *>();
        grid->setFocus();
        // F2 without a selected instance is consumed: the grid opens no editor of its own.
        QTest::keyClick(grid, Qt::Key_F2);
        // An editor opened in place would be a child widget of the viewport, so having no children
        // there shows that none was opened.
        QCOMPARE(grid->viewport()->findChildren<QWidget *>().size(), 0);
        // F5 reads the instances again: a folder made outside shows up.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("d"), "name=d\n"));
        QTest::keyClick(grid, Qt::Key_F5);
        // Three instances come from init and "d" is the fourth. The check retries, so the reload
        // may finish after the key press returns.
        QTRY_COMPARE(grid->model()->rowCount(), 4);

        // The whole sequence goes to the grid as ordinary key presses, so it must get through even
        // though the arrows also have a meaning in an item view.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_B, Qt::Key_A})
            QTest::keyClick(grid, key);
        QVERIFY(child<QToolBar>("mainToolBar")->styleSheet().contains(QStringLiteral("qlineargradient")));
        // Every colour of the gradients carries the sheets' text at 4.5:1 or more.
        for (const char *name : {"mainToolBar", "instanceToolBar", "newsToolBar", "centralWidget", "statusBar"}) {
            const QString sheet = m_window->findChild<QWidget *>(QString::fromLatin1(name))->styleSheet();
            // The colour has to follow the start, a semicolon or a space. In "background-color:
            // red" the word follows a hyphen, so the background is not mistaken for the text
            // colour.
            const QRegularExpression textColour(QStringLiteral("(?:^|[; ])color: *([a-z]+|#[0-9a-f]+)"));
            const QRegularExpressionMatch text = textColour.match(sheet);
            QVERIFY2(text.hasMatch(), qPrintable(sheet));
            const QColor ink = QColor::fromString(text.captured(1));
            // Captures red, green and blue and leaves the alpha out: "rgba(255, 0, 0, 1)" gives
            // 255, 0 and 0. The contrast is thus measured against the opaque colour.
            const QRegularExpression stop(QStringLiteral("rgba\\((\\d+), *(\\d+), *(\\d+)"));
            for (const QRegularExpressionMatch &m : stop.globalMatch(sheet)) {
                const QColor colour(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
                QVERIFY2(Rainbow::contrastRatio(ink, colour) >= 4.5, qPrintable(QString::fromLatin1(name) + " " + colour.name()));
            }
        }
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
        // Accounts are added before the window opens, so the menu is first built with them. Index
        // 0 is Player1, which is why item 2 puts "Player3" on the button further down.
        for (int i = 0; i < accounts; ++i)
            m_host->accountList.addAccount(MinecraftAccount::createOffline(QStringLiteral("Player%1").arg(i + 1)));
        openWindow();
        QMenu *menu = child<QMenu>("accountsMenu");
        QList<QAction *> items = menu->actions();
        if (accounts == 0) {
            QCOMPARE(entries(menu), (QStringList{"actionNoAccountsAdded", "|", "actionNoDefaultAccount", "|", "actionManageAccounts"}));
            QVERIFY(!action("actionNoAccountsAdded")->isEnabled());
            QVERIFY(action("actionNoDefaultAccount")->isChecked());
            QCOMPARE(action("actionAccountsButton")->text(), QCoreApplication::translate("MainWindow", "Accounts"));
            return;
        }
        for (int i = 0; i < accounts; ++i) {
            // The accounts lead the menu, and each entry carries its row in the account list as
            // data.
            QCOMPARE(items.at(i)->data().toInt(), i);
            // Only nine digits are left, because Ctrl+0 belongs to "No Default Account". Row 8
            // gets Ctrl+9, while rows 9 to 11 have no shortcut.
            QCOMPARE(items.at(i)->shortcut().toString(), i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString());
        }
        // No row can be -1, so this value stands apart from the accounts' entries.
        QCOMPARE(action("actionNoDefaultAccount")->data().toInt(), -1);
        // Picking one makes it the default and names it on the button; "No Default Account" clears it.
        // By its shortcut, from the accounts button's menu while the menu bar is hidden.
        QTest::keyClick(m_window.get(), Qt::Key_2, Qt::ControlModifier);
        // Ctrl+2 belongs to row 1, since the digits count from one and the rows from zero.
        QCOMPARE(m_host->accountList.defaultAccount(), m_host->accountList.at(1));
        items.at(2)->trigger();
        QCOMPARE(m_host->accountList.defaultAccount(), m_host->accountList.at(2));
        QCOMPARE(action("actionAccountsButton")->text(), QStringLiteral("Player3"));
        action("actionNoDefaultAccount")->trigger();
        QVERIFY(!m_host->accountList.defaultAccount());
        QCOMPARE(action("actionAccountsButton")->text(), QCoreApplication::translate("MainWindow", "Accounts"));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("accounts-12"));
    }

    void theStatusBarAndLocksAreStored()
    {
        openWindow();
        action("actionToggleStatusBar")->trigger();
        QVERIFY(!child<QStatusBar>("statusBar")->isVisible());
        // The value is read while the window is still open, so it has to be stored when the action
        // is triggered and not at closing.
        QCOMPARE(m_global->get(GlobalSettingKeys::StatusBarVisible), false);
        action("actionLockToolbars")->trigger();
        QVERIFY(!child<QToolBar>("mainToolBar")->isMovable());
        QCOMPARE(m_global->get(GlobalSettingKeys::ToolbarsLocked), true);
        // The old window goes away first; the settings then carry both choices over to the next
        // one.
        m_window.reset();
        openWindow();
        QVERIFY(!child<QStatusBar>("statusBar")->isVisible());
        QVERIFY(!child<QToolBar>("newsToolBar")->isMovable());
    }

    void closingStoresTheState()
    {
        openWindow();
        QSignalSpy closing(m_window.get(), &MainWindow::isClosing);
        // close() returns true only when the window accepts it, so a refusal fails here, before
        // the stored values are read.
        QVERIFY(m_window->close());
        QCOMPARE(closing.size(), 1);
        // State and geometry are bytes kept as Base64 text in the settings. Their content varies
        // with platform and screen, so the test asks only that something decodes.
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
        // The list keeps the order of the calls, which ties the first page to the settings action
        // and the second to the accounts action.
        QCOMPARE(m_host->settingsPages, (QStringList{"global-settings", "accounts"}));
        QCOMPARE(m_host->logWindowsShown, 1);
    }

    // Stands among the private slots, yet Qt Test runs only slots without parameters, so this and
    // clickTile remain helpers. It searches by id because the row depends on the model's order,
    // and gives an invalid index when the id is absent.
    QModelIndex tileOf(const QString &id) const
    {
        auto *grid = m_window->findChild<InstanceView *>();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex index = grid->model()->index(row, 0);
            if (index.data(InstanceList::InstanceIDRole).toString() == id)
                return index;
        }
        return QModelIndex();
    }
    void clickTile(const QString &id)
    {
        auto *grid = m_window->findChild<InstanceView *>();
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view around it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(tileOf(id)).center());
    }

    void selectingAnInstanceEnablesItsCommands()
    {
        openWindow();
        clickTile(QStringLiteral("b"));
        QVERIFY(child<QToolBar>("instanceToolBar")->isEnabled());
        QVERIFY(action("actionDeleteInstance")->isEnabled());
        // A selection alone does not enable Kill, unlike the commands checked above.
        QVERIFY(!action("actionKillInstance")->isEnabled());
        QCOMPARE(child<LabeledToolButton>("renameButton")->text(), QStringLiteral("b"));
        // Stored at the moment of the click, so the new window below can find it without the old
        // one having been closed.
        QCOMPARE(m_global->get(GlobalSettingKeys::SelectedInstance), QStringLiteral("b"));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("selected"));

        // The remembered selection comes back in a new window.
        m_window.reset();
        openWindow();
        QCOMPARE(m_window->findChild<InstanceView *>()->currentIndex().data(InstanceList::InstanceIDRole).toString(), QStringLiteral("b"));
        QVERIFY(action("actionCopyInstance")->isEnabled());
    }

    void deleteTrashesAndUndoBringsBack()
    {
        TrashInTempDir trash;
        openWindow();
        clickTile(QStringLiteral("c"));
        // Queued before the key press, because the confirmation appears during it and has to be
        // answered for the test to go on.
        whenModal<QMessageBox>(this, [](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QCoreApplication::translate("MainWindow", "Confirm Deletion"));
            // Builds the expected text from the same translated source, with "c" for %1 and
            // nothing for %2, and keeps the part before the first line break: You are about to
            // delete "c". The wording of the later lines is not compared.
            QVERIFY(box->text().startsWith(QCoreApplication::translate("MainWindow", "You are about to delete \"%1\"%2.\nThis may be permanent and will completely "
                                                                                   "delete the instance.\n\nAre you sure?")
                                               .arg("c", QString())
                                               .section(u'\n', 0, 0)));
            // No is the default, so a stray Return keeps the instance; the test has to click Yes
            // explicitly.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::keyClick(m_window->findChild<InstanceView *>(), Qt::Key_Delete);
        QTRY_VERIFY(!QDir(instDir()).exists(QStringLiteral("c")));
        QTRY_COMPARE(m_window->findChild<InstanceView *>()->model()->rowCount(), 2);
        // The deleted instance must not remain as the remembered selection, or the next window
        // would look for an id that is gone.
        QCOMPARE(m_global->get(GlobalSettingKeys::SelectedInstance), QString());
        QVERIFY(action("actionUndoTrashInstance")->isEnabled());

        action("actionUndoTrashInstance")->trigger();
        QTRY_VERIFY(QDir(instDir()).exists(QStringLiteral("c")));
        // There was one deletion to take back, so the action goes off again once it is undone.
        QVERIFY(!action("actionUndoTrashInstance")->isEnabled());
    }

    void answeringNoKeepsTheInstance()
    {
        openWindow();
        clickTile(QStringLiteral("a"));
        whenModal<QMessageBox>(this, [](QMessageBox *box) { QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton); });
        // Goes through the action, whereas the test above presses Delete on the grid, so both ways
        // to the confirmation are tried.
        action("actionDeleteInstance")->trigger();
        QVERIFY(QDir(instDir()).exists(QStringLiteral("a")));
        QCOMPARE(m_global->get(GlobalSettingKeys::SelectedInstance), QStringLiteral("a"));
    }

    void renamingAGroup_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("groups");
        // Names are compared without regard to case, yet a group does not collide with itself:
        // "Mods" may become "mods", while "PVP" in the next row hits the existing "pvp".
        QTest::newRow("letter case only") << "mods" << "" << QStringList{"mods", "pvp"};
        QTest::newRow("onto another group") << "PVP" << QCoreApplication::translate("MainWindow", "Group already exists. :/") << QStringList{"Mods", "pvp"};
        QTest::newRow("blanks") << "   " << QCoreApplication::translate("MainWindow", "Cannot set empty name.") << QStringList{"Mods", "pvp"};
        // Outer blanks go and inner runs shrink to one, giving "Tech Packs". The lists follow the
        // case-insensitive sort in the test, so "pvp" comes before "Tech Packs", although a plain
        // sort would put the capital first.
        QTest::newRow("a new name, simplified") << "  Tech   Packs " << "" << QStringList{"pvp", "Tech Packs"};
    }
    void renamingAGroup()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        QFETCH(QStringList, groups);
        // Instance "c" stays without a group, and the expected lists have no entry for it.
        m_instances->setInstanceGroup(QStringLiteral("a"), QStringLiteral("Mods"));
        m_instances->setInstanceGroup(QStringLiteral("b"), QStringLiteral("pvp"));
        openWindow();
        auto *grid = m_window->findChild<InstanceView *>();
        VisualGroup *mods = grid->category(QStringLiteral("Mods"));
        const QPoint onHeader(300, mods->verticalPosition() + 4);
        QString seenRefusal;
        // The context menu, then the name dialog, then the refusal when there is one.
        whenPopup(this, [this, answer, &seenRefusal](QMenu *menu) {
            QAction *rename = nullptr;
            for (QAction *entry : menu->actions())
                if (entry->text() == QCoreApplication::translate("MainWindow", "&Rename group"))
                    rename = entry;
            QVERIFY(rename);
            // Armed inside the menu's callback, before Return is pressed, so the wait is in place
            // when the dialog opens. The wait for the refusal is nested in the same way, ahead of
            // accept().
            whenModal<QInputDialog>(this, [this, answer, &seenRefusal](QInputDialog *dialog) {
                QCOMPARE(dialog->textValue(), QStringLiteral("Mods"));
                dialog->setTextValue(answer);
                whenModal<QMessageBox>(this, [&seenRefusal](QMessageBox *box) {
                    seenRefusal = box->text();
                    box->accept();
                });
                dialog->accept();
            });
            // Picked through the menu and not with trigger(), because choosing an entry also
            // closes the pop-up, which a bare trigger() would leave open.
            menu->setActiveAction(rename);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The event needs the same point twice, in viewport and in screen coordinates: the first
        // finds the group under it, the second says where on the screen it is.
        QContextMenuEvent event(QContextMenuEvent::Mouse, onHeader, grid->viewport()->mapToGlobal(onHeader));
        QApplication::sendEvent(grid->viewport(), &event);
        // Accepted names leave seenRefusal empty, which equals the empty refusal of their rows, so
        // one comparison serves both outcomes.
        QTRY_COMPARE(seenRefusal, refusal);
        QStringList now = m_instances->getGroups();
        now.sort(Qt::CaseInsensitive);
        QCOMPARE(now, groups);
    }

    void folderCommandsOpenTheirFolders()
    {
        // The shared folders are relative to the data folder, which is the working folder.
        const QString previous = QDir::currentPath();
        // The working folder belongs to the whole process. The guard below puts it back even when
        // a failing check returns early.
        QDir::setCurrent(m_dir->path());
        const auto restore = qScopeGuard([previous]() { QDir::setCurrent(previous); });
        LinkRecorder links;
        openWindow();
        action("actionViewSkinsFolder")->trigger();
        action("actionViewLogsFolder")->trigger();
        clickTile(QStringLiteral("a"));
        action("actionViewSelectedInstFolder")->trigger();
        // Three triggers give three links in order: skins, logs, then the instance's folder. The
        // tile is clicked before the third because that command needs a selection.
        QCOMPARE(links.opened.size(), 3);
        QCOMPARE(QFileInfo(links.opened.at(0).toLocalFile()).fileName(), QStringLiteral("skins"));
        QVERIFY(QDir(QStringLiteral("skins")).exists());
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which would make equal folders differ as text.
        QCOMPARE(QFileInfo(links.opened.at(2).toLocalFile()).canonicalFilePath(), QFileInfo(QDir(instDir()).filePath(QStringLiteral("a"))).canonicalFilePath());
    }

    void theNewsButtonLeavesLoadingWhenTheFeedFails()
    {
        FakeWebService feed;
        QVERIFY(feed.start());
        FakeReply failure;
        failure.status = 500;
        feed.route("GET", QStringLiteral("/feed.xml"), failure);
        // Replaces the address from makeHost before the window exists, so the window's first
        // request already reaches the failing service.
        m_host->feedUrl = feed.url(QStringLiteral("/feed.xml")).toString();
        openWindow();
        auto *news = child<QToolButton>("newsButton");
        // Waits up to 20 seconds instead of the macro's usual 5, since the text changes only after
        // the request has failed.
        QTRY_COMPARE_WITH_TIMEOUT(news->text(), QCoreApplication::translate("MainWindow", "No news available."), 20000);
        QVERIFY(!news->isEnabled());
        QVERIFY(!action("actionMoreNews")->isVisible());
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
