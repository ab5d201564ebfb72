#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/ActionButton.h"
#include "ui/widgets/WideBar.h"

namespace {

// The hash the state carries, worked out here from the texts.
QByteArray hashOf(const QStringList &texts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &text : texts)
        hash.addData(text.toLatin1());
    return hash.result().toBase64();
}

ActionButton *buttonOf(WideBar *bar, QAction *action)
{
    for (auto *button : bar->findChildren<ActionButton *>()) {
        if (button->text() == action->text() || button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

// A page's tool bar in a window, as the pages place it.
struct BarWindow {
    QMainWindow window;
    WideBar *bar = new WideBar(QStringLiteral("Actions"), &window);
    QList<QAction *> actions;

    explicit BarWindow(const QStringList &texts, bool separatorAfterFirst = true)
    {
        window.addToolBar(Qt::RightToolBarArea, bar);
        window.setCentralWidget(new QWidget(&window));
        for (const QString &text : texts) {
            auto *action = new QAction(text, &window);
            action->setToolTip(text + QStringLiteral(" tip"));
            actions << action;
            bar->addAction(action);
            if (separatorAfterFirst && actions.size() == 1)
                bar->addSeparator();
        }
        window.resize(500, 300);
        window.show();
    }

    // Right-clicks the bar below its buttons and returns the menu that opened. QTest hands
    // the click to the widget directly, so the context menu event that the window system
    // makes of a right-click is sent as well.
    QMenu *openMenu()
    {
        const QPoint free(bar->width() / 2, bar->height() - 3);
        QWidget *under = bar->childAt(free) ? bar->childAt(free) : bar;
        const QPoint local = under->mapFrom(bar, free);
        QTest::mouseClick(under, Qt::RightButton, {}, local);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, under->mapToGlobal(local));
        QApplication::sendEvent(under, &event);
        QMenu *shown = nullptr;
        for (auto *menu : bar->findChildren<QMenu *>()) {
            if (menu->isVisible())
                shown = menu;
        }
        return shown;
    }

    static QAction *itemNamed(QMenu *menu, const QString &text)
    {
        for (auto *item : menu->actions()) {
            if (item->text() == text)
                return item;
        }
        return nullptr;
    }
};

}  // namespace

// The wide tool bar: hiding actions through its right-click menu, and the visibility state
// that restores them, tied to the action texts.
class WideBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's actions, as a page would name them.
        QStringList actions;
        for (const char *name : {"Pin", "Fold", "Reset", "Jump", "Halt", "First", "Last", "Sort"})
            actions << QString::fromLatin1(name) + QStringLiteral(" tip");
        RussianTexts::allowNames(actions);
    }

    // The menu lists the extra actions, the "Customize toolbar actions" separator and a
    // ticked item per action; unticking one hides its button, which the state records.
    void hidingThroughTheMenu()
    {
        BarWindow page({QStringLiteral("Pin"), QStringLiteral("Fold")});
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QAction extra(QStringLiteral("Reset"));
        page.bar->addContextMenuAction(&extra);

        QMenu *menu = page.openMenu();
        QVERIFY(menu);
        const auto items = menu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], &extra);
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[1]->text(), WideBar::tr("Customize toolbar actions"));
        QCOMPARE(items[2]->text(), QStringLiteral("Pin"));
        QCOMPARE(items[3]->toolTip(), QStringLiteral("Fold tip"));
        QVERIFY(items[2]->isChecked() && items[3]->isChecked());
        QCoreApplication::processEvents();
        UiShots::save(menu, QStringLiteral("dialogs"), QStringLiteral("WideBar-menu"));

        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[3]).center());
        QTRY_VERIFY(buttonOf(page.bar, page.actions[1])->isHidden());
        QVERIFY(buttonOf(page.bar, page.actions[0])->isVisible());
        QCoreApplication::processEvents();
        UiShots::save(&page.window, QStringLiteral("dialogs"), QStringLiteral("WideBar"));

        menu = page.openMenu();
        QVERIFY(menu);
        QVERIFY(!BarWindow::itemNamed(menu, QStringLiteral("Fold"))->isChecked());
        QVERIFY(BarWindow::itemNamed(menu, QStringLiteral("Pin"))->isChecked());
        menu->close();

        const QByteArray state = page.bar->getVisibilityState();
        QCOMPARE(state, QByteArray("10,") + hashOf({QStringLiteral("Pin"), QStringLiteral("Fold")}));
        QCOMPARE(state.size(), 3 + 28);
        QVERIFY(page.bar->checkHash(state.mid(3)));

        // A fresh page with the same actions takes the state back.
        BarWindow again({QStringLiteral("Pin"), QStringLiteral("Fold")});
        again.bar->setVisibilityState(QByteArray(state));
        QTRY_VERIFY(buttonOf(again.bar, again.actions[1])->isHidden());
        QVERIFY(!buttonOf(again.bar, again.actions[0])->isHidden());
        QCOMPARE(again.bar->getVisibilityState(), state);
    }

    void restoringState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QByteArray>("flags");
        const QByteArray hash = hashOf({QStringLiteral("Pin"), QStringLiteral("Sort"), QStringLiteral("Fold")});
        QTest::newRow("saved state") << QByteArray("010,") + hash << QByteArray("010");
        QTest::newRow("short flags") << QByteArray("0,") + hash << QByteArray("011");
        QTest::newRow("surplus flags") << QByteArray("11000,") + hash << QByteArray("110");
        QTest::newRow("empty") << QByteArray() << QByteArray("111");
        QTest::newRow("a text changed since")
            << QByteArray("000,") + hashOf({QStringLiteral("Pin"), QStringLiteral("Sort…"), QStringLiteral("Fold")}) << QByteArray("111");
        QTest::newRow("other order") << QByteArray("000,") + hashOf({QStringLiteral("Sort"), QStringLiteral("Pin"), QStringLiteral("Fold")})
                                     << QByteArray("111");
        QTest::newRow("hash cut short") << QByteArray("000,") + hash.left(27) << QByteArray("111");
        QTest::newRow("flags only") << QByteArray("000") << QByteArray("111");
    }

    // Only a state saved for the same texts in the same order is applied, flag by flag.
    void restoringState()
    {
        QFETCH(QByteArray, state);
        QFETCH(QByteArray, flags);
        BarWindow page({QStringLiteral("Pin"), QStringLiteral("Sort"), QStringLiteral("Fold")});
        page.bar->setVisibilityState(std::move(state));
        QCOMPARE(page.bar->getVisibilityState().left(3), flags);
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(buttonOf(page.bar, page.actions[i])->isHidden(), flags.at(i) == '0');
    }

    // Insertions find their place by action; spacers and separators are neither in the menu
    // nor in the flags, and show as separators in a context menu.
    void insertingAndRemoving()
    {
        BarWindow page({QStringLiteral("Jump"), QStringLiteral("Halt")}, false);
        QAction stranger(QStringLiteral("Stranger"));
        QAction notOnBar(QStringLiteral("Not on the bar"));
        auto *edit = new QAction(QStringLiteral("Sort"), &page.window);
        auto *last = new QAction(QStringLiteral("Last"), &page.window);
        auto *first = new QAction(QStringLiteral("First"), &page.window);

        page.bar->insertActionBefore(&notOnBar, &stranger);
        page.bar->insertActionAfter(&notOnBar, &stranger);
        page.bar->insertSpacer(&notOnBar);
        QVERIFY(page.bar->getMatching(&stranger) == page.bar->getMatching(nullptr));
        QVERIFY(!buttonOf(page.bar, &stranger));

        page.bar->insertActionAfter(page.actions[0], edit);
        page.bar->insertActionAfter(page.actions[1], last);
        page.bar->insertActionBefore(page.actions[0], first);
        page.bar->insertSpacer(page.actions[1]);
        page.bar->insertSeparator(last);

        std::unique_ptr<QMenu> context(page.bar->createContextMenu(&page.window, QStringLiteral("Actions")));
        QStringList shown;
        for (auto *item : context->actions())
            shown << (item->isSeparator() ? QStringLiteral("|") : item->text());
        QCOMPARE(shown, (QStringList{"First", "Jump", "Sort", "|", "Halt", "|", "Last"}));
        QCOMPARE(page.bar->getVisibilityState().left(6), QByteArray("11111,"));

        page.bar->removeAction(edit);
        QMenu *menu = page.openMenu();
        QVERIFY(menu);
        QVERIFY(!BarWindow::itemNamed(menu, QStringLiteral("Sort")));
        QVERIFY(BarWindow::itemNamed(menu, QStringLiteral("Last")));
        QCOMPARE(page.bar->getVisibilityState(),
                 QByteArray("1111,") + hashOf({QStringLiteral("First"), QStringLiteral("Jump"), QStringLiteral("Halt"), QStringLiteral("Last")}));
        menu->close();
        QCoreApplication::processEvents();
        UiShots::save(&page.window, QStringLiteral("dialogs"), QStringLiteral("WideBar-spacer"));
    }

    void buttonsMirrorTheirActions_data()
    {
        QTest::addColumn<bool>("useDefaultAction");
        QTest::newRow("own copy") << false;
        QTest::newRow("default action") << true;
    }

    // A click triggers the action; enabled state follows it, and without the default-action
    // mode so do text, tick and visibility; a menu gives the button a menu arrow.
    void buttonsMirrorTheirActions()
    {
        QFETCH(bool, useDefaultAction);
        QMainWindow window;
        auto *bar = new WideBar(&window);
        bar->setProperty("useDefaultAction", useDefaultAction);
        window.addToolBar(bar);
        auto *action = new QAction(QStringLiteral("Folder"), &window);
        bar->addAction(action);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ActionButton *button = bar->findChild<ActionButton *>();
        QVERIFY(button);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);

        QSignalSpy triggered(action, &QAction::triggered);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.size(), 1);

        action->setEnabled(false);
        QVERIFY(!button->isEnabled());
        action->setEnabled(true);
        action->setText(QStringLiteral("Open folder"));
        QCOMPARE(button->text(), QStringLiteral("Open folder"));
        action->setCheckable(true);
        action->setChecked(true);
        QVERIFY(button->isChecked());
        QMenu menu;
        action->setMenu(&menu);
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        // Only its own copy follows the action's visibility.
        action->setVisible(false);
        QCOMPARE(button->isHidden(), !useDefaultAction);
    }
};

QTEST_MAIN(WideBarTest)
#include "tst_WideBar.moc"
