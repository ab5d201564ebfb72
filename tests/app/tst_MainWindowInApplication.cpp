/*
 * Works the main window with mouse and keys on top of the running application: renaming an
 * instance, opening Help entries, refusing to edit and passing on a sign-in reply. Host and window
 * are rebuilt for each test, but the application, its instance list and the instances folder are
 * shared, so an instance renamed or added by one test is there for the next. A menu or box can
 * hold up the call that opens it, so its answer is armed on a timer first, and the outcome is then
 * awaited with QTRY checks.
 */
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "RunInApplication.h"
#include "accounts/OAuthRedirects.h"
#include "app/Application.h"
#include "app/ApplicationMainWindowHost.h"
#include "core/Config.h"
#include "instances/InstanceList.h"
#include "support/TestFiles.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/mainwindow/MainWindow.h"

// The main window over the application's own host, with the questions the program itself
// installs: a question that nobody would answer shows up here as a box on the screen.
class MainWindowInApplicationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationMainWindowHost> m_host;
    std::unique_ptr<MainWindow> m_window;

    // The grid belongs to the current test's window, so it is looked up each time and must not be
    // kept beyond cleanup.
    InstanceView *grid() const { return m_window->findChild<InstanceView *>(); }

    // Hands the next modal box to `act`, once, while `poll` lives.
    void whenBox(QTimer &poll, std::function<void(QMessageBox *)> act)
    {
        // The connection holds act and ends with the timer. As poll is a local of the test, an
        // unanswered wait is over when the test returns.
        connect(&poll, &QTimer::timeout, this, [&poll, act = std::move(act)]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box can be the active modal widget before it is on the screen; waiting for it to
            // show lets the click and the picture find it laid out.
            if (!box || !box->isVisible())
                return;
            // Stopped first, so that a tick during act cannot hand over the same box again.
            poll.stop();
            act(box);
        });
        poll.start(20);
    }

    // Opens the main tool bar's Help menu and clicks the entry in it, as the player does.
    void clickHelpEntry(const QString &entry)
    {
        auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
        // The tool bar makes the button for the action itself, so it is reached through the
        // action. A widget of another kind gives null and fails the check below.
        auto *help = qobject_cast<QToolButton *>(bar->widgetForAction(m_window->findChild<QAction *>(QStringLiteral("actionHelpButton"))));
        QVERIFY(help && help->isVisible());
        QAction *action = m_window->findChild<QAction *>(entry);
        QVERIFY(action);
        bool clicked = false;
        QTimer poll;
        // The click on the button may not return until the menu closes, so the entry is clicked
        // from this timer, started beforehand.
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            UiShots::save(menu, QStringLiteral("mainwindow"), QStringLiteral("help-menu-in-application"));
            // Menu entries are not widgets: the menu is clicked at the middle of the entry's
            // rectangle. For a hidden entry the menu is closed instead, which ends its event loop,
            // and clicked stays false so that the last check names the entry.
            const QRect where = menu->actionGeometry(action);
            if (where.isEmpty() || !action->isVisible()) {
                menu->close();
                return;
            }
            clicked = true;
            QTest::mouseClick(menu, Qt::LeftButton, {}, where.center());
        });
        poll.start(20);
        QTest::mouseClick(help, Qt::LeftButton);
        // The timer stops when the menu has been found, so this waits for the menu even if the
        // click returned at once.
        QTRY_VERIFY(!poll.isActive());
        QVERIFY2(clicked, qPrintable(entry + QStringLiteral(" is not shown in the Help menu")));
    }

    // The tile of the instance, selected by a click.
    void clickTile(const QString &id)
    {
        // The search starts at the first row and ends at the first hit. The whole id must match,
        // so "ship" would not find "shipped".
        const QModelIndexList found = grid()->model()->match(grid()->model()->index(0, 0), InstanceList::InstanceIDRole, id, 1, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        // A tile just added may have no rectangle until the view has laid it out, and a click
        // would then miss it.
        QTRY_VERIFY(grid()->visualRect(found.first()).isValid());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(found.first()).center());
        QTRY_COMPARE(grid()->currentIndex().data(InstanceList::InstanceIDRole).toString(), id);
    }

private slots:
    // The path is relative, so it relies on the working directory being the data folder.
    void initTestCase()
    {
        // One instance in the program's own instance folder, under its data folder.
        QVERIFY(TestFiles::write(QDir(QStringLiteral("instances")).filePath(QStringLiteral("shipped/instance.cfg")),
                                 "InstanceType=OneSix\nname=shipped\n"));
        // The file was written straight to disk, so the list has to read the folder again to know
        // it.
        APPLICATION->instances()->loadList();
    }

    void init()
    {
        m_host = std::make_unique<ApplicationMainWindowHost>();
        m_window = std::make_unique<MainWindow>(m_host.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window was built on a raw pointer to the host, so it has to go first.
        m_window.reset();
        m_host.reset();
    }

    // Needs the instance from initTestCase in row 0, so it comes before the test that adds a
    // second one. Afterwards the instance is known by the id Renamed.
    void renamingAsksThroughTheProgramsBox()
    {
        InstanceList *instances = APPLICATION->instances();
        QTRY_VERIFY(instances->getInstanceById(QStringLiteral("shipped")));
        const QModelIndex tile = grid()->model()->index(0, 0);
        QCOMPARE(tile.data(InstanceList::InstanceIDRole).toString(), QStringLiteral("shipped"));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(tile).center());
        QString asked;
        QTimer poll;
        whenBox(poll, [&](QMessageBox *box) {
            asked = box->windowTitle();
            UiShots::save(box, QStringLiteral("mainwindow"), QStringLiteral("rename-question-in-application"));
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        });
        QTest::keyClick(grid(), Qt::Key_F2);
        // F2 opens an editor in the tile, which takes the focus. If the focus is still on the
        // grid, no editor opened and the keys below would go astray.
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid());
        // Selected as a whole, so that typing replaces the old name instead of adding to it.
        QTest::keySequence(editor, QKeySequence::SelectAll);
        QTest::keyClicks(editor, QStringLiteral("Renamed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(asked, QCoreApplication::translate("QObject", "Rename instance folder"));
        // The id of an instance is its folder's name, so answering Yes renames the folder and the
        // list then finds it under the new id.
        QTRY_VERIFY(instances->getInstanceById(QStringLiteral("Renamed")));
        QVERIFY(QDir(QStringLiteral("instances")).exists(QStringLiteral("Renamed")));
        UiShots::save(m_window.get(), QStringLiteral("mainwindow"), QStringLiteral("in-application"));
    }

    // Every community and bug entry with a configured link is shown and opens that link through
    // the desktop, as the wiki entry does.
    void helpEntriesOpenTheirLinks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("link");
        QTest::newRow("wiki") << "actionOpenWiki" << BuildConfig.helpUrl;
        QTest::newRow("report bug") << "actionReportBug" << BuildConfig.bugTrackerUrl;
        QTest::newRow("discord") << "actionDISCORD" << BuildConfig.discordUrl;
        QTest::newRow("matrix") << "actionMATRIX" << BuildConfig.matrixUrl;
        QTest::newRow("reddit") << "actionREDDIT" << BuildConfig.redditUrl;
    }
    void helpEntriesOpenTheirLinks()
    {
        QFETCH(QString, entry);
        QFETCH(QString, link);
        // An entry without a link would have nothing to open; this fails at once instead of
        // letting the wait below run out.
        QVERIFY(!link.isEmpty());
        LinkRecorder links;
        clickHelpEntry(entry);
        QTRY_COMPARE(links.opened, QList<QUrl>{QUrl(link)});
    }

    // The link goes where the tool tip says, into the user's own command folder.
    void addToPathLinksIntoTheFolderItsToolTipNames()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray previous = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // A guard rather than a last line, because a failing check returns early and later tests
        // would then see the temporary home.
        const auto restore = qScopeGuard([previous]() { qputenv("HOME", previous); });
        // The window was built in init under the old HOME. Setting its texts again makes the tool
        // tip name the folder below the temporary one.
        m_window->retranslateUi();
        const QString folder = QDir(home.path()).filePath(QStringLiteral(".local/bin"));
        const QString tip = m_window->findChild<QAction *>(QStringLiteral("actionAddToPATH"))->toolTip();
        QCOMPARE(tip, QCoreApplication::translate("MainWindow", "Install a %1 symlink to %2").arg(BuildConfig.productDisplayName, folder));
        QString answered;
        QTimer poll;
        whenBox(poll, [&](QMessageBox *box) {
            answered = box->windowTitle();
            UiShots::save(box, QStringLiteral("mainwindow"), QStringLiteral("added-to-path"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        clickHelpEntry(QStringLiteral("actionAddToPATH"));
        QTRY_COMPARE(answered, QCoreApplication::translate("MainWindow", "Successfully added %1 to PATH").arg(BuildConfig.productDisplayName));
        const QFileInfo link(QDir(folder).filePath(BuildConfig.binaryName));
        QVERIFY(link.isSymLink());
        // symLinkTarget gives an absolute path, so the program's own path is made absolute before
        // the two are compared.
        QCOMPARE(link.symLinkTarget(), QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
    }

    void aboutOpensTheAboutDialog()
    {
        bool shown = false;
        whenModal<AboutDialog>(this, [&shown](AboutDialog *dialog) {
            shown = true;
            UiShots::save(dialog, QStringLiteral("mainwindow"), QStringLiteral("about-in-application"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        clickHelpEntry(QStringLiteral("actionAbout"));
        QTRY_VERIFY(shown);
    }

    // An instance of a kind the launcher does not know is shown, but its window would have
    // nothing to show: Edit says so instead of opening it.
    void editRefusesAnInstanceThatCannotBeEdited()
    {
        QVERIFY(TestFiles::write(QDir(QStringLiteral("instances")).filePath(QStringLiteral("vintage/instance.cfg")),
                                 "InstanceType=Legacy\nname=vintage\n"));
        APPLICATION->instances()->loadList();
        QTRY_VERIFY(APPLICATION->instances()->getInstanceById(QStringLiteral("vintage")));
        clickTile(QStringLiteral("vintage"));
        QAction *editAction = m_window->findChild<QAction *>(QStringLiteral("actionEditInstance"));
        QToolButton *edit = nullptr;
        QStringList seen;
        // The button is known by its default action or, failing that, by having the same text; of
        // several matches the last one is used. The texts are collected so that a failure can list
        // the buttons there were.
        for (auto *button : m_window->findChildren<QToolButton *>()) {
            seen << button->text();
            if (button->defaultAction() == editAction || button->text() == editAction->text())
                edit = button;
        }
        QVERIFY2(edit, qPrintable(seen.join(QLatin1Char('|'))));
        // The button follows the selected instance, so it may become enabled a moment after the
        // click on the tile.
        QTRY_VERIFY(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        QMessageBox *box = nullptr;
        // Looked for among all top-level windows after the click has returned, unlike in whenBox,
        // so the box is found even if it is not modal.
        QTRY_VERIFY([&box]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *shown = qobject_cast<QMessageBox *>(widget); shown && shown->isVisible())
                    box = shown;
            }
            return box != nullptr;
        }());
        QCOMPARE(box->windowTitle(), QCoreApplication::translate("MainWindow", "Instance not editable"));
        QCOMPARE(box->text(),
                 QCoreApplication::translate("MainWindow", "This instance is not editable. It may be broken, invalid, or too old. Check logs for details."));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        UiShots::save(box, QStringLiteral("mainwindow"), QStringLiteral("instance-not-editable"));
        // The message alone is not enough: topLevelWidgets lists hidden windows too, so this also
        // rules out an instance window that was made but not shown.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<InstanceWindow *>(widget));
        // Removed here so that it does not stay on the screen while cleanup takes the window down
        // and the next test begins.
        delete box;
    }

    void aSignInReplyReachesTheWaitingSignIn()
    {
        QSignalSpy redirects(OAuthRedirects::instance(), &OAuthRedirects::redirectReceived);
        // The scheme is the program's binary name, and the query becomes the map that is sent:
        // code=c0de arrives as the key code with the value c0de. The spy is read straight
        // afterwards, so the signal has to be sent during this call.
        m_window->processURLs({QUrl(BuildConfig.binaryName + QStringLiteral("://oauth?code=c0de&state=st"))});
        QCOMPARE(redirects.size(), 1);
        const QVariantMap reply = redirects.at(0).at(0).toMap();
        QCOMPARE(reply.value(QStringLiteral("code")).toString(), QStringLiteral("c0de"));
        QCOMPARE(reply.value(QStringLiteral("state")).toString(), QStringLiteral("st"));
    }
};

// QTEST_MAIN would create a plain QApplication, while these tests need the one behind APPLICATION,
// so runInApplication takes its place.
int main(int argc, char **argv)
{
    return runInApplication<MainWindowInApplicationTest>(argc, argv);
}

#include "tst_MainWindowInApplication.moc"
