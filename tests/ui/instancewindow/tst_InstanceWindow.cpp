/*
 * Drives a real InstanceWindow around a ConsoleInstance and reads back what it did. init() gives
 * each test fresh services and a fresh instance, and open() puts a window around that instance.
 * The tests then act by mouse, by key or through the instance, and check the widgets, which they
 * mostly find by object name, and the records the services keep, such as launched, killed and the
 * global settings. Closing deletes the window later, through the event loop, so a QPointer tracks
 * it: a test either waits for it to become null or deletes the window itself, before cleanup()
 * takes the instance away.
 */
#include <QAbstractItemView>
#include <QDesktopServices>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "net/NetTestSupport.h"
#include "support/ui/UiShots.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/InstancePageProvider.h"
#include "ui/pages/instance/InstancePages.h"
#include "ui/pages/instance/LogPage.h"
#include "ui/widgets/LogView.h"
#include "ui/pages/instance/LogPagesFixture.h"

// The window of one instance: its pages in the table's order, the buttons below them, the
// game's start and end, its size and place kept, and the instance going away.
namespace {

// Gives the page ids in the order the list shows them. The list is read by title, so each row's
// text is matched against displayName() of the container's pages. A row no page matches adds
// nothing, and a title two pages share adds both ids, so either case changes the length and fails
// the comparison.
QStringList listedIds(InstanceWindow *window)
{
    QStringList ids;
    auto *list = window->findChild<QListView *>();
    auto *container = window->findChild<PageContainer *>();
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QString title = list->model()->index(row, 0).data().toString();
        for (BasePage *page : container->getPages()) {
            if (page->displayName() == title)
                ids << page->id();
        }
    }
    return ids;
}

// QDesktopServices hands a link to a handler by the name of a slot, so this has to be a QObject
// with a slot that takes a QUrl.
class LinkCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace

class InstanceWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LogPagesServices> m_services;
    // Built on the services, so it must go before them. Declared after m_services, it is also
    // destroyed first when the test object goes.
    std::unique_ptr<ConsoleInstance> m_instance;

    // The caller owns the returned window. A window that is not exposed in time gives only a
    // warning, because QVERIFY returns without a value and cannot be used in a function that
    // returns one.
    InstanceWindow *open()
    {
        auto *window = new InstanceWindow(m_instance.get());
        if (!QTest::qWaitForWindowExposed(window))
            qWarning() << "window not exposed";
        return window;
    }

private slots:
    // Qt Test runs this before every test function and again for each data row, so no settings,
    // launches or menu counts carry over.
    void init()
    {
        m_services = std::make_unique<LogPagesServices>();
        m_instance = makeConsoleInstance(*m_services);
    }
    void cleanup()
    {
        // The instance goes first, while the services it was made from still exist.
        m_instance.reset();
        m_services.reset();
    }

    void windowOpensAtTheConsole()
    {
        QPointer<InstanceWindow> window = open();
        // Expected texts go through the window's own tr() context, so the comparison holds
        // whichever language is loaded.
        QCOMPARE(window->windowTitle(), InstanceWindow::tr("Console window for ") + QStringLiteral("Alpha"));
        QCOMPARE(window->instanceId(), m_instance->id());
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("console"));
        // The pages of an instance that is no game, in the table's order: the console first, the
        // other logs last.
        QCOMPARE(listedIds(window), (QStringList{QStringLiteral("console"), QStringLiteral("notes"), QStringLiteral("servers"), QStringLiteral("screenshots"),
                                               QStringLiteral("logs")}));
        // Every listed page shows its icon.
        for (BasePage *page : window->findChild<PageContainer *>()->getPages())
            QVERIFY2(!page->icon().isNull(), qPrintable(page->id()));

        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        auto *kill = window->findChild<QPushButton *>(QStringLiteral("killButton"));
        QCOMPARE(launch->text(), InstanceWindow::tr("&Launch"));
        QCOMPARE(launch->toolTip(), InstanceWindow::tr("Launch the instance"));
        // With MenuButtonPopup only the arrow part opens the menu; a click on the rest of the
        // button is a plain launch.
        QCOMPARE(launch->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(launch->menu());
        QVERIFY(launch->isEnabled());
        QCOMPARE(kill->text(), InstanceWindow::tr("&Kill"));
        QCOMPARE(kill->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        // Nothing runs yet, so there is nothing to kill: Launch is on and Kill is off.
        QVERIFY(!kill->isEnabled());
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("helpButton"))->text(), InstanceWindow::tr("Help"));
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("closeButton"))->text(), InstanceWindow::tr("Close"));
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("InstanceWindow-console")));

        // An id no page has shows the first listed page.
        QVERIFY(window->selectPage(QStringLiteral("logs")));
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("logs"));
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("InstanceWindow-other-logs")));
        // selectPage returns true for the unknown id as well, so its result does not tell a caller
        // that the id exists. Coming from "logs", the fallback to "console" is a visible change.
        QVERIFY(window->selectPage(QStringLiteral("no-such-page")));
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("console"));
        // The window is deleted only once the event loop runs, hence the retrying check.
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
    }

    // Launch asks the application for an unmanaged, normal launch; the game starting switches to
    // the console and turns Launch off and Kill on; Ctrl+K asks for the kill.
    void launchAndKill()
    {
        QPointer<InstanceWindow> window = open();
        // The window opens at the console, so another page has to be shown first for the later
        // switch to prove anything.
        window->selectPage(QStringLiteral("logs"));
        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        auto *kill = window->findChild<QPushButton *>(QStringLiteral("killButton"));
        // The click lands 10 pixels from the left edge, on the launching part of the split button
        // and away from its menu arrow.
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QCOMPARE(m_services->launched.size(), 1);
        QCOMPARE(m_services->launched.first().first, m_instance.get());
        QVERIFY(m_services->launched.first().second == LaunchMode::Normal);

        // The page and both buttons are checked without running the event loop, so the window has
        // to react within setRunning().
        m_instance->setRunning(true);
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("console"));
        QVERIFY(!launch->isEnabled());
        QVERIFY(kill->isEnabled());
        // A shortcut fires only in the active window. The key is sent to the window handle, not to
        // a widget, so it takes the route of real typing.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_K, Qt::ControlModifier);
        // Comparing the whole list also fails if the kill is asked for twice or for another
        // instance.
        QTRY_COMPARE(m_services->killed, QList<BaseInstance *>{m_instance.get()});

        m_instance->setRunning(false);
        QVERIFY(launch->isEnabled());
        QVERIFY(!kill->isEnabled());
        delete window;
    }

    // menuFills counts how often the instance was asked to fill the launch menu: 1 after opening,
    // 2 after profilerChanged, 3 after the global settings are applied. The exact numbers also
    // catch a signal that is connected twice.
    void launchMenuIsRefilled()
    {
        QPointer<InstanceWindow> window = open();
        const int fills = m_instance->menuFills;
        QCOMPARE(fills, 1);
        emit m_instance->profilerChanged();
        QCOMPARE(m_instance->menuFills, 2);
        m_services->applyGlobalSettings();
        QCOMPARE(m_instance->menuFills, 3);
        delete window;
    }

    // The first window is enlarged by 123 by 45 and closed, and the second must open at that size.
    // The third opens after the stored geometry was replaced by text that holds none, and must
    // fall back to the default size.
    void sizeAndPlaceAreKept()
    {
        QPointer<InstanceWindow> window = open();
        const QSize defaultSize = window->size();
        window->resize(defaultSize + QSize(123, 45));
        // Read back instead of calculated, because the window system may adjust the size asked
        // for.
        const QSize chosen = window->size();
        QVERIFY(window->close());
        // Checked straight after close(), so the values must be stored during the call and not
        // when the window is deleted later.
        QVERIFY(!m_services->global->get(GlobalSettingKeys::ConsoleWindowGeometry).isEmpty());
        QVERIFY(!m_services->global->get(GlobalSettingKeys::ConsoleWindowState).isEmpty());
        window = open();
        QCOMPARE(window->size(), chosen);
        delete window;

        // Set only after the window is deleted, so nothing a closing window stores can overwrite
        // it.
        m_services->global->set(GlobalSettingKeys::ConsoleWindowGeometry, QStringLiteral("not base64 at all"));
        window = open();
        QCOMPARE(window->size(), defaultSize);
        delete window;
    }

    // The instance going away closes its window: the pages are not asked to apply (so the page
    // shown is not closed either), but the window's size and state are still stored.
    void goneInstanceClosesWithoutApplyingPages_data()
    {
        QTest::addColumn<bool>("gone");
        QTest::newRow("closed by the player") << false;
        QTest::newRow("instance gone") << true;
    }

    void goneInstanceClosesWithoutApplyingPages()
    {
        QFETCH(bool, gone);
        QPointer<InstanceWindow> window = open();
        QSignalSpy closing(window.data(), &InstanceWindow::isClosing);
        // The logs page has to be the one shown, because the message checked below comes from
        // closing it.
        window->selectPage(QStringLiteral("logs"));
        // Capturing starts after the page was opened, so only messages of the closing are seen.
        LogCapture log;
        if (gone)
            m_instance->goAway();
        else
            window->close();
        // Both ways of closing emit isClosing exactly once, and do so before the call returns.
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(window.isNull());
        // Closed by the player, gone is false and the message must be there; with the instance
        // gone it must be absent.
        QCOMPARE(log.contains(QStringLiteral("Stopped watching")), !gone);
        QVERIFY(!m_services->global->get(GlobalSettingKeys::ConsoleWindowGeometry).isEmpty());
    }

    // A page asks for the window to close through its container.
    void pageClosesTheWindow()
    {
        QPointer<InstanceWindow> window = open();
        QSignalSpy closing(window.data(), &InstanceWindow::isClosing);
        // requestClose() reports success and emits isClosing within the call, while the window
        // itself goes later.
        QVERIFY(window->selectedPage()->parentContainer()->requestClose());
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(window.isNull());
    }

    // Help opens the help site's page of the page shown.
    void helpOpensTheShownPagesHelp()
    {
        LinkCatcher catcher;
        // URL handlers apply to the whole process. Both schemes are caught, so no browser opens
        // whichever one the help link uses.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        QPointer<InstanceWindow> window = open();
        window->selectPage(QStringLiteral("logs"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("helpButton")), Qt::LeftButton);
        // Taken off before the checks: a failing check returns at once and would leave the
        // handlers pointing at a destroyed catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(catcher.opened.size(), 1);
        // Only the end of the address is compared, so the site in front of it may change.
        QVERIFY2(catcher.opened.first().toString().endsWith(QStringLiteral("/wiki/help-pages/Other-Logs")), qPrintable(catcher.opened.first().toString()));
        delete window;
    }

    void providerTitle()
    {
        InstancePageProvider provider(m_instance.get());
        QCOMPARE(provider.dialogTitle(), InstancePageProvider::tr("Edit Instance (%1)").arg(QStringLiteral("Alpha")));
        // No container takes these pages over, so the test deletes them itself at the end.
        const QList<BasePage *> pages = provider.getPages();
        QCOMPARE(pages.size(), 5);
        QCOMPARE(pages.first()->id(), QStringLiteral("console"));
        QCOMPARE(pages.last()->info().name, QCoreApplication::translate("OtherLogsPage", "Other Logs"));
        qDeleteAll(pages.begin(), pages.end());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT classes are declared in this source file.
QTEST_MAIN(InstanceWindowTest)
#include "tst_InstanceWindow.moc"
