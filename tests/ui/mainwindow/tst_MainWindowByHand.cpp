/*
 * Plays one long session against a shown MainWindow with synthetic mouse, key, context-menu and
 * drop events, and checks the outcome in the instance list, the instance folder on disk and the
 * grid. init() writes the instances, loads them, sorts them into groups and only then builds the
 * window. The steps of the single test run in a fixed order, and each starts from the names,
 * groups and row counts the earlier ones left. A dialog is answered by a polling timer that has to
 * be armed before the input that opens it, because that input may not return until the dialog
 * closes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/GlobalSettingsRegistry.h"
#include "core/INISettingsObject.h"
#include "instances/InstanceImportTask.h"
#include "launch/LogModel.h"
#include "support/TrashInTempDir.h"
#include "support/ZipFixture.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/CopyInstanceDialog.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/instanceview/InstanceGridFixture.h"
#include "ui/instanceview/VisualGroup.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowFixture.h"
#include "ui/newinstance/ImportPage.h"


// The main window as a player uses it, over twelve instances in three groups, by mouse and
// keyboard only; its questions come through the boxes the program itself installs.
class MainWindowByHandTest : public QObject, MainWindowFixture {
    Q_OBJECT
    QStringList m_seen;  // the title of every modal window answered, in order

    InstanceView *grid() const { return m_window->findChild<InstanceView *>(); }
    // Searches the model afresh on each call, because a rename, copy or delete can move an
    // instance to another row. An unknown ID gives an invalid index, whose visual rectangle is
    // empty, so a click aimed at it would hit no tile.
    QModelIndex tileOf(const QString &id) const
    {
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            const QModelIndex index = grid()->model()->index(row, 0);
            if (index.data(InstanceList::InstanceIDRole).toString() == id)
                return index;
        }
        return {};
    }
    // Tile rectangles and header positions are in viewport coordinates, while the mouse events are
    // sent to the QWindow and must be relative to it. Going through the window lets Qt pick the
    // receiving widget itself, as with a real mouse.
    QPoint inWindow(const QPoint &point) const { return grid()->viewport()->mapTo(m_window.get(), point); }
    // Gives an empty string when no tile is current, since an invalid index yields an invalid
    // variant.
    QString selectedId() const { return grid()->currentIndex().data(InstanceList::InstanceIDRole).toString(); }

    // The next modal window of `Window` gets `act` once it shows.
    template <typename Window, typename Act>
    void whenModal(Act act)
    {
        // A poll that never meets its window keeps running and would answer a later window of the
        // same type, so each call should be paired with an action that does open one.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, act]() {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            // Stopped before act() runs: answering the window can spin the event loop again, and
            // another tick would then answer it twice. The timer is inside its own signal here,
            // hence deleteLater() and not a plain delete.
            poll->stop();
            poll->deleteLater();
            // The title is noted first because the window may be closed or gone once act()
            // returns.
            m_seen << window->windowTitle();
            act(window);
        });
        poll->start(20);
    }
    // The virtual display has no window manager to give the window back the focus after a
    // dialog, as a click on it would: the window shortcuts need it active.
    void activate()
    {
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
        grid()->setFocus();
    }
    static void clickOk(QWidget *dialog)
    {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        setUpOnce();
        // The status of the stand-in instances and the name of the pack the player drops.
        RussianTexts::allowNames({"Game-like", "Dropped Pack"});
        InterfaceSeams::install({});
        // The stand-in game instances of the grid's tests instead of the game's own.
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
        // The page maker is static, so it holds for every NewInstanceDialog in this program until
        // cleanupTestCase() clears it. The name given here is the one the drop step later looks
        // for in the grid.
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Import, [](NewInstanceDialog *dialog) -> BasePage * {
            return new PackImportPage(dialog, QStringLiteral("Dropped Pack"));
        });
    }
    void cleanupTestCase()
    {
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Import, {});
        InterfaceSeams::remove();
    }

    void init()
    {
        // The folders have to be on disk before loadInstances() reads them, and the groups are set
        // on the loaded list, so this order matters.
        setUp();
        setUpSettings();
        const QStringList groups{"Building", "Survival", "Adventure"};
        for (int i = 0; i < 12; ++i) {
            // i / 4 picks the letter and the group, i % 4 + 1 the number. For i = 6 that is letter
            // b and number 3, so "b3" in "Survival"; a1 to a4 go to "Building" and c1 to c4 to
            // "Adventure".
            const QString id = QStringLiteral("%1%2").arg(QChar(u'a' + i / 4)).arg(i % 4 + 1);
            QVERIFY(TestInstances::writeInstance(instDir(), id, "name=" + id.toUtf8() + "\n"));
        }
        loadInstances();
        for (int i = 0; i < 12; ++i)
            m_instances->setInstanceGroup(QStringLiteral("%1%2").arg(QChar(u'a' + i / 4)).arg(i % 4 + 1), groups.at(i / 4));
        makeHost();
        m_window = std::make_unique<MainWindow>(m_host.get());
        // A fixed size keeps the tile layout repeatable; the session relies on it for fixed points
        // such as x = 300 on a header and for b3 lying to the right of b2.
        m_window->resize(900, 640);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QApplication::setActiveWindow(m_window.get());
        m_seen.clear();
    }
    void cleanup() { tearDownWindow(); }

    void aPlayersSession()
    {
        // Stays in scope to the end of the test, so it covers both the delete and the undo that
        // follows it.
        TrashInTempDir trash;
        QWindow *window = m_window->windowHandle();
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("grouped"));

        // Select.
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(grid()->visualRect(tileOf("b2")).center()));
        QCOMPARE(selectedId(), QStringLiteral("b2"));
        QTest::keyClick(grid(), Qt::Key_Right);
        QCOMPARE(selectedId(), QStringLiteral("b3"));

        // The menu of the selected instance.
        const QPoint onTile = grid()->visualRect(tileOf("b3")).center();
        // Armed before the event is sent, since the menu may hold the event loop until it is
        // closed. Escape closes it without choosing an entry, so the selection is still b3 for the
        // rename.
        whenPopup(this, [](QMenu *menu) {
            UiShots::save(menu, QStringLiteral("mainwindow"), QStringLiteral("menus"));
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        // The event carries the same point twice: relative to the viewport that receives it, and
        // in screen coordinates.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onTile, grid()->viewport()->mapToGlobal(onTile));
        QApplication::sendEvent(grid()->viewport(), &menuEvent);

        // Rename inline: the folder follows when the player says yes; the group stays.
        whenModal<QMessageBox>([](QMessageBox *box) {
            // Only the first line of the question is compared, because the lines after it carry
            // the old and new names. Translating the same source text keeps the check independent
            // of the language in use.
            QVERIFY(box->text().startsWith(
                QCoreApplication::translate("QObject", "Would you also like to rename the instance folder?\n\nOld name: %1\nNew name: %2").section(u'\n', 0, 0)));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::keyClick(grid(), Qt::Key_F2);
        // F2 should have moved the focus to an inline editor. Were the focus still on the grid,
        // the typed name would go to the grid as key presses, so this is checked before typing.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid());
        // Selecting everything first makes the typed name replace whatever text the editor opened
        // with.
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keyClicks(editor, QStringLiteral("Forge World"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QDir(instDir()).exists(QStringLiteral("Forge World")));
        QVERIFY(!QDir(instDir()).exists(QStringLiteral("b3")));
        // Exactly one title shows that the rename question came once. The earlier context menu is
        // not in the list, as it is answered by whenPopup().
        QCOMPARE(m_seen, QStringList{QCoreApplication::translate("QObject", "Rename instance folder")});
        // The ID follows the folder name, so the renamed instance has to be found and selected
        // again under its new ID.
        QTRY_COMPARE(selectedId(), QStringLiteral("Forge World"));
        QCOMPARE(m_instances->getInstanceGroup(QStringLiteral("Forge World")), QStringLiteral("Survival"));
        QCOMPARE(m_instances->getInstanceById(QStringLiteral("Forge World"))->name(), QStringLiteral("Forge World"));
        // The instance that took the renamed one's row keeps its own name.
        for (const char *id : {"b1", "b2", "b4"})
            QCOMPARE(m_instances->getInstanceById(QString::fromLatin1(id))->name(), QString::fromLatin1(id));

        // Drag a tile onto another group's header.
        const QPoint start = grid()->visualRect(tileOf("a1")).center();
        // Four pixels below the top of the header puts the drop on the header itself and not on a
        // tile beneath it.
        const QPoint end(300, grid()->category(QStringLiteral("Survival"))->verticalPosition() + 4);
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(start));
        // A drag runs its own event loop inside one of the mouse moves below, so the test cannot
        // continue to the drop by itself. This timer still ticks in that loop and delivers the
        // final move and the release.
        QTimer dropper;
        connect(&dropper, &QTimer::timeout, this, [this, end, &dropper]() {
            // The QDrag object appears under the grid once the drag has begun; until then a
            // release would only end a plain click.
            if (!grid()->findChild<QDrag *>())
                return;
            dropper.stop();
            QTest::mouseMove(m_window->windowHandle(), inWindow(end));
            QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inWindow(end));
        });
        dropper.start(10);
        // Two moves, 10 and then 30 pixels from the press, carry the pointer past the distance Qt
        // by default asks for before a press counts as a drag.
        QTest::mouseMove(window, inWindow(start + QPoint(10, 0)));
        QTest::mouseMove(window, inWindow(start + QPoint(30, 0)));
        QTRY_COMPARE(m_instances->getInstanceGroup(QStringLiteral("a1")), QStringLiteral("Survival"));

        // Collapse a group at its header: its tiles go, the list keeps the state.
        VisualGroup *adventure = grid()->category(QStringLiteral("Adventure"));
        QVERIFY(adventure);
        // The vertical middle of the header, so the click does not depend on its exact edges.
        const QPoint header(40, adventure->verticalPosition() + VisualGroup::headerHeight() / 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(header));
        QTRY_VERIFY(m_instances->isGroupCollapsed(QStringLiteral("Adventure")));
        // The group is looked up again instead of using the earlier pointer, so the check does not
        // depend on that object having survived the collapse.
        QVERIFY(grid()->category(QStringLiteral("Adventure"))->collapsed);
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("collapsed"));

        // Copy the selected instance.
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(grid()->visualRect(tileOf("a2")).center()));
        QCOMPARE(selectedId(), QStringLiteral("a2"));
        whenModal<CopyInstanceDialog>([](CopyInstanceDialog *dialog) {
            UiShots::save(dialog, QStringLiteral("mainwindow"), QStringLiteral("copy-instance"));
            clickOk(dialog);
        });
        activate();
        QTest::keyClick(grid(), Qt::Key_D, Qt::ControlModifier);
        // Twelve from init() plus the copy, as the rename and the drag changed no count. The later
        // counts build on this one: 12 after the delete, 13 after the undo, 14 after the drop.
        QTRY_COMPARE(m_instances->rowCount(), 13);

        // Delete, then take it back.
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(grid()->visualRect(tileOf("a2")).center()));
        whenModal<QMessageBox>([](QMessageBox *box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
        activate();
        // Delete works on the current tile. a2 was clicked again above, so the original is the one
        // deleted whichever tile was current after the copy.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QTRY_VERIFY(!QDir(instDir()).exists(QStringLiteral("a2")));
        QTRY_COMPARE(m_instances->rowCount(), 12);
        activate();
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(QDir(instDir()).exists(QStringLiteral("a2")));
        QTRY_COMPARE(m_instances->rowCount(), 13);
        // The undo has to bring back the group as well as the folder.
        QCOMPARE(m_instances->getInstanceGroup(QStringLiteral("a2")), QStringLiteral("Building"));

        // Drop a pack archive: it becomes a new instance, selected.
        const QString pack = m_dir->filePath(QStringLiteral("downloads/pack.zip"));
        QVERIFY(ZipFixture::write(pack, {{"instance.cfg", "name=Dropped Pack\n"}}));
        whenModal<NewInstanceDialog>([](NewInstanceDialog *dialog) { clickOk(dialog); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(pack)});
        // The drag events go straight to the viewport, with the enter first, as Qt offers a drop
        // only to a widget that accepted the enter. The mime data is a local object that outlives
        // both events.
        const QPoint dropAt(200, 20);
        QDragEnterEvent enter(dropAt, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid()->viewport(), &enter);
        QDropEvent drop(QPointF(dropAt), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid()->viewport(), &drop);
        QTRY_COMPARE(m_instances->rowCount(), 14);
        QTRY_COMPARE(grid()->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("Dropped Pack"));

        // The cat, from its tool bar button.
        auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
        QAction *cat = m_window->findChild<QAction *>(QStringLiteral("actionCAT"));
        // Gives the button the tool bar made for the action, or null if the action is not on this
        // bar.
        QWidget *catButton = bar->widgetForAction(cat);
        QVERIFY(catButton);
        // The test must end with the cat on whatever the start state: off needs one click, on
        // needs two, off and then on again.
        const bool before = cat->isChecked();
        if (before)
            QTest::mouseClick(catButton, Qt::LeftButton);
        QTest::mouseClick(catButton, Qt::LeftButton);
        QVERIFY(cat->isChecked());
        QCOMPARE(m_global->get(GlobalSettingKeys::TheCat), true);
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("cat"));
    }
};

QTEST_MAIN(MainWindowByHandTest)
#include "tst_MainWindowByHand.moc"
