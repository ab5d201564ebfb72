/*
 * Drives the mods page through its bar, keys and drops over real jar files, then checks both the
 * interface and the folder on disk. A fresh instance with three mods is made before each test; a
 * test adds its own files, settles the model and calls show to get the page in a container.
 * Answers to modal boxes are set up before the action that opens them, since that call does not
 * return until the box closes. Downloads and update checks go through StandInDownloads, which
 * records what the page asked for. The last test covers when the nil mods and core mods pages are
 * listed.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QPlainTextEdit>

#include "ContentPageFixture.h"
#include "content/ModFolderModel.h"
#include "game/Component.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/ExportToModListDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/CoreModFolderPage.h"
#include "ui/pages/instance/ModFolderPage.h"
#include "ui/pages/instance/NilModFolderPage.h"

using namespace ContentPageTests;

// The mods page over a real mods folder of a game instance with Fabric.
class ModFolderPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
        // Not owned here: the environment makes the instance and drops it in cleanup. Some tests
        // replace it with another one, and show uses whichever is current, while m_mods keeps
        // pointing at the folder of the one from init.
        MinecraftInstance *m_instance = nullptr;
    QString m_mods;

    // A page in a container, shown and opened as the instance window shows it.
    struct ShownPage {
        // Use this pointer only while the struct is alive, because the container that shows the
        // page goes away with it.
        ModFolderPage *page = nullptr;
        std::unique_ptr<PageContainer> container;
    };
    ShownPage show()
    {
        ShownPage shown;
        shown.page = new ModFolderPage(m_instance, m_instance->loaderModList());
        // The page puts its translated "Mods" in place of %1; addAndDropInstall checks the
        // finished filter.
        shown.page->setFileSelectorFilter(QStringLiteral("%1 (*.zip *.jar *.litemod *.nilmod)"));
        shown.container = showInContainer(shown.page);
        return shown;
    }
    // Waits up to 20 seconds for the model to hold as many entries as there are names, then reads
    // the folder once. A rename leaves the count as it was, so there the wait can end at once and
    // the files must already have their final names. The names have to be given in sorted order,
    // because entryList sorts by name and the lists are compared as they stand.
    bool modsAre(const QStringList &mods)
    {
        return QTest::qWaitFor([&] { return m_instance->loaderModList()->size() == mods.size(); }, 20000)
            && QDir(m_mods).entryList(QDir::Files, QDir::Name) == mods;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_env = std::make_unique<Environment>();
        QVERIFY(m_env->webStarted);
        m_instance = m_env->makeModdedInstance();
        QVERIFY(m_instance);
        m_mods = m_instance->gameRoot() + "/mods";
        QVERIFY(QDir().mkpath(m_mods));
        // The three mods differ on purpose: alpha has a lower-case name for the sort order in the
        // export and a web homepage, Beta has a file address that must not be opened, and Zeta has
        // no homepage at all.
        QVERIFY(writeMod(m_mods + "/alpha.jar", "alpha", "alpha", "https://example.org/alpha"));
        QVERIFY(writeMod(m_mods + "/beta.jar", "beta", "Beta", "file:///etc/passwd"));
        QVERIFY(writeMod(m_mods + "/zeta.jar", "zeta", "Zeta"));
        // The model has to take in the files before a page is built over it; tests that write more
        // files before opening the page settle it again.
        QVERIFY(settle(*m_instance->loaderModList()));
    }
    void cleanup()
    {
        // Runs after tests that installed nothing as well, so that handlers from one test never
        // reach the next.
        InterfaceSeams::remove();
        // The instance goes first, while the environment it was made in still exists.
        m_env->dropInstance();
        m_env.reset();
    }

    // The bar as the player reads it, the header counts, and the models under the view.
    void pageAsBuilt()
    {
        ShownPage shown = show();
        ModFolderPage *page = shown.page;
        // The testers stay attached until the end of the test and check the models again on their
        // change signals, so they also cover the filtering and selection below.
        QAbstractItemModelTester modelTester(m_instance->loaderModList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(listOf(page)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The comparison covers order, separators and spacer, so adding or moving a button means
        // changing this list too.
        QCOMPARE(barLayout(page->findChild<WideBar *>()),
                 (QStringList{"actionDownloadItem", "actionUpdateItem", "actionChangeVersion", "actionAddItem", "|",
                              "actionRemoveItem", "actionEnableItem", "actionDisableItem", "|", "actionViewHomepage",
                              "actionExportMetadata", "<->", "actionViewFolder", "actionViewConfigs"}));
        QCOMPARE(barButton(page, "actionDownloadItem")->text(), QCoreApplication::translate("ModFolderPage", "Download Mods"));
        // Updating needs no selection, since it then covers all mods, as updateCheck shows;
        // removing does.
        QVERIFY(barButton(page, "actionUpdateItem")->isEnabled());
        QVERIFY(!barButton(page, "actionRemoveItem")->isEnabled());
        QCOMPARE(page->extraHeaderInfoString(), QCoreApplication::translate("ExternalResourcesPage", " (%1 installed)").arg(3));

        // The filter narrows the list, never the count.
        QTest::keyClicks(page->findChild<QLineEdit *>(QStringLiteral("filterEdit")), "zet");
        // The filter may take effect after the key events, hence the wait. Of alpha, Beta and Zeta
        // only the last matches "zet".
        QTRY_COMPARE(listOf(page)->model()->rowCount(), 1);
        selectByName(listOf(page), {"Zeta"});
        // One row is left in the view, yet the header still has to say 3 installed, next to 1
        // selected.
        QCOMPARE(page->extraHeaderInfoString(), QCoreApplication::translate("ExternalResourcesPage", " (%1 installed, %2 selected)").arg(3).arg(1));
        QVERIFY(barButton(page, "actionRemoveItem")->isEnabled());
        // Zeta was written without a homepage, so there is nothing to open for this selection.
        QVERIFY(!barButton(page, "actionViewHomepage")->isEnabled());
        QVERIFY(!barButton(page, "actionChangeVersion")->isEnabled());
        QVERIFY(UiShots::save(shown.container.get(), "instance-window", "mods-page"));

        // Verify Dependencies follows its setting while the page is open.
        auto *verify = page->findChild<QAction *>(QStringLiteral("actionVerifyItemDependencies"));
        QVERIFY(verify->isVisible());
        // The setting is a negative one: true hides the action. The checks do not wait, so the
        // page has to react within the call to set.
        m_env->env.settings()->set(GlobalSettingKeys::ModDependenciesDisabled, true);
        QVERIFY(!verify->isVisible());
        m_env->env.settings()->set(GlobalSettingKeys::ModDependenciesDisabled, false);
        QVERIFY(verify->isVisible());
    }

    // A homepage is whatever the mod file says: only web addresses are opened.
    void viewHomepageOpensOnlyWebPages()
    {
        // The upper-case scheme must be accepted as well. QUrl turns schemes into lower case, so
        // the expected address below starts with "http".
        QVERIFY(writeMod(m_mods + "/gamma.jar", "gamma", "Gamma", "HTTP://example.org/gamma"));
        QVERIFY(writeMod(m_mods + "/delta.jar", "delta", "Delta", "javascript:alert(1)"));
        // other schemes with a host, which a desktop would hand to a file manager or a client
        QVERIFY(writeMod(m_mods + "/epsilon.jar", "epsilon", "Epsilon", "smb://host/share/mod"));
        QVERIFY(writeMod(m_mods + "/eta.jar", "eta", "Eta", "ftp://host/pub/mod"));
        QVERIFY(settle(*m_instance->loaderModList()));
        ShownPage shown = show();
        // The refused schemes are listed too, so that an address opened by mistake would show up
        // in the recorded links.
        LinkRecorder links({"http", "https", "file", "javascript", "smb", "ftp"});
        selectByName(listOf(shown.page), {"alpha", "Beta", "Gamma", "Delta", "Epsilon", "Eta"});
        QVERIFY(clickAction(shown.page, "actionViewHomepage"));
        QStringList opened;
        for (const QUrl &url : links.opened)
            opened << url.toString();
        // Sorting makes the order of opening irrelevant. "http:" comes before "https:" because a
        // colon sorts before the letter s.
        opened.sort();
        QCOMPARE(opened, (QStringList{"http://example.org/gamma", "https://example.org/alpha"}));

        // Emptied so that the next comparison sees the folder alone. That one is a file address
        // and must open, since the limit to web addresses applies to homepages, not to the folder
        // action.
        links.opened.clear();
        QVERIFY(clickAction(shown.page, "actionViewFolder"));
        QCOMPARE(links.opened, QList{QUrl::fromLocalFile(QDir(m_mods).absolutePath())});
    }

    // Add File through the file dialog (and the + key), and a file dropped onto the list.
    void addAndDropInstall()
    {
        ShownPage shown = show();
        const QString outside = m_env->env.path("downloads");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeMod(outside + "/gamma.jar", "gamma", "Gamma"));
        QVERIFY(writeMod(outside + "/delta.jar", "delta", "Delta"));

        // Has to exist before the key press, because the file dialog is opened from within it and
        // needs its answer there.
        FileDialogAnswerer answer(outside + "/gamma.jar");
        listOf(shown.page)->setFocus();
        QTest::keyClick(listOf(shown.page), Qt::Key_Plus);
        QVERIFY(answer.answered);
        const QString mods = QCoreApplication::translate("ModFolderPage", "Mods");
        QCOMPARE(answer.caption, QCoreApplication::translate("ExternalResourcesPage", "Select %1").arg(mods));
        QCOMPARE(answer.nameFilters, QStringList{mods + QStringLiteral(" (*.zip *.jar *.litemod *.nilmod)")});
        QVERIFY(modsAre({"alpha.jar", "beta.jar", "gamma.jar", "zeta.jar"}));

        // The events only point to this object, so it has to outlive all three of them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(outside + "/delta.jar")});
        // Item views receive drag events through their viewport, so the events go there, in the
        // order of a real drag: enter, move, drop.
        QWidget *viewport = listOf(shown.page)->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(modsAre({"alpha.jar", "beta.jar", "delta.jar", "gamma.jar", "zeta.jar"}));
    }

    // Disable and Enable rename the file on disk; activating a row toggles the whole selection.
    void enableAndDisableRename()
    {
        ShownPage shown = show();
        selectByName(listOf(shown.page), {"alpha", "Beta"});
        QVERIFY(clickAction(shown.page, "actionDisableItem"));
        QVERIFY(modsAre({"alpha.jar.disabled", "beta.jar.disabled", "zeta.jar"}));
        // The names in the list stay the same although the files now end in ".disabled", so the
        // same mods can be selected again by name.
        selectByName(listOf(shown.page), {"alpha", "Beta"});
        QVERIFY(clickAction(shown.page, "actionEnableItem"));
        QVERIFY(modsAre({"alpha.jar", "beta.jar", "zeta.jar"}));
        // Return is pressed once, but both selected files change: alpha and Zeta were enabled and
        // end up disabled, while beta, which is not selected, keeps its name.
        selectByName(listOf(shown.page), {"alpha", "Zeta"});
        QTest::keyClick(listOf(shown.page), Qt::Key_Return);
        QVERIFY(modsAre({"alpha.jar.disabled", "beta.jar", "zeta.jar.disabled"}));
    }

    // While the game runs, each way of toggling asks the program's own question before each of
    // its two renaming runs (disable, then enable), and acts on the answers.
    void togglingWhileTheGameRunsAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("mods");
        // Zeta starts out disabled, so with alpha and Zeta selected each direction has exactly one
        // file to change. "Return" with Yes swaps both: alpha is disabled and Zeta enabled.
        const QStringList untouched{"alpha.jar", "beta.jar", "zeta.jar.disabled"};
        QTest::newRow("disable, yes") << "actionDisableItem" << QMessageBox::Yes
                                      << QStringList{"alpha.jar.disabled", "beta.jar", "zeta.jar.disabled"};
        QTest::newRow("disable, no") << "actionDisableItem" << QMessageBox::No << untouched;
        QTest::newRow("enable, yes") << "actionEnableItem" << QMessageBox::Yes << QStringList{"alpha.jar", "beta.jar", "zeta.jar"};
        QTest::newRow("enable, no") << "actionEnableItem" << QMessageBox::No << untouched;
        QTest::newRow("return, yes") << "return" << QMessageBox::Yes << QStringList{"alpha.jar.disabled", "beta.jar", "zeta.jar"};
        QTest::newRow("return, no") << "return" << QMessageBox::No << untouched;
        // The first click of the two selects the row it lands on, alone.
        QTest::newRow("double-click, yes") << "double-click" << QMessageBox::Yes
                                           << QStringList{"alpha.jar.disabled", "beta.jar", "zeta.jar.disabled"};
        QTest::newRow("double-click, no") << "double-click" << QMessageBox::No << untouched;
    }
    void togglingWhileTheGameRunsAsks()
    {
        QFETCH(QString, how);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, mods);
        InterfaceSeams::install({});
        QVERIFY(QFile::rename(m_mods + "/zeta.jar", m_mods + "/zeta.jar.disabled"));
        QVERIFY(settle(*m_instance->loaderModList()));
        // Confirms the starting state, so that a wrong result further down must come from the
        // toggle.
        QVERIFY(modsAre({"alpha.jar", "beta.jar", "zeta.jar.disabled"}));
        m_instance->setRunning(true);
        // A failed check returns from the function at once; the guard still clears the running
        // state before cleanup drops the instance. It is declared before the page and therefore
        // runs after the page is gone.
        const auto stopped = qScopeGuard([this] { m_instance->setRunning(false); });
        ShownPage shown = show();
        QTreeView *list = listOf(shown.page);
        selectByName(list, {"alpha", "Zeta"});
        // Two answers, because the question is expected once for the disabling run and once for
        // the enabling run, even when the first answer is No.
        ModalAnswerer answerer({answer, answer});
        if (how == QLatin1String("return")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == QLatin1String("double-click")) {
            selectByName(list, {"alpha"});
            QModelIndex name;
            // A selected row has one index for each column, so the cell that shows the name is
            // picked by its text.
            for (const QModelIndex &cell : list->selectionModel()->selectedIndexes()) {
                if (cell.data().toString() == QLatin1String("alpha"))
                    name = cell;
            }
            // An invalid index has an empty rectangle, and the clicks would then land somewhere
            // other than on the row.
            QVERIFY(name.isValid());
            const QPoint where = list->visualRect(name).center();
            // visualRect gives viewport coordinates, so the mouse events are sent to the viewport
            // and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        } else {
            QVERIFY(clickAction(shown.page, how.toLatin1().constData()));
        }
        const QString title = QCoreApplication::translate("ResourceFolderModel", "Confirm toggle");
        QTRY_COMPARE(answerer.titles, (QStringList{title, title}));
        QCOMPARE(answerer.texts.first(),
                 QCoreApplication::translate("ResourceFolderModel", "If you enable/disable this resource while the game is running it may crash "
                                                                    "your game.\nAre you sure you want to do this?"));
        QVERIFY(modsAre(mods));
    }

    // A toggle that reaches other mods asks the program's own question, with the counts, and
    // carries the others over only on its Yes; Cancel changes nothing.
    void togglingReachesOtherMods_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("mods");
        // x needs y, which needs z, all three disabled; "needs" is enabled and needs zeta.
        const QStringList before{"alpha.jar", "beta.jar", "needs.jar", "x.jar.disabled", "y.jar.disabled", "z.jar.disabled", "zeta.jar"};
        // The questions as the player reads them, in the interface language.
        const auto shown = [](const char *text, int count = -1) { return QCoreApplication::translate("ModFolderModel", text, nullptr, count); };
        // The count is 2 because X needs y directly and z through y; X itself is not counted. The
        // second sentence has no number and uses the default of -1, which leaves %n alone.
        const QString enableText =
            shown("The enabled mod(s) require %n mod(s).\n", 2) + shown("Would you like to enable them as well?\nIgnoring them may break the game.");
        const QStringList enableButtons{shown("Enable Required"), shown("Only Enable Selected")};
        const QString confirmEnable = shown("Confirm enable");
        QTest::newRow("enable, required too") << "actionEnableItem" << QStringList{"X"} << QMessageBox::Yes << confirmEnable << enableText
                                              << enableButtons
                                              << QStringList{"alpha.jar", "beta.jar", "needs.jar", "x.jar", "y.jar", "z.jar", "zeta.jar"};
        // No still enables X, just without y and z; only Cancel leaves the folder as it was.
        QTest::newRow("enable, selected only") << "actionEnableItem" << QStringList{"X"} << QMessageBox::No << confirmEnable << enableText
                                               << enableButtons
                                               << QStringList{"alpha.jar", "beta.jar", "needs.jar", "x.jar", "y.jar.disabled", "z.jar.disabled",
                                                              "zeta.jar"};
        QTest::newRow("enable, cancel") << "actionEnableItem" << QStringList{"X"} << QMessageBox::Cancel << confirmEnable << enableText
                                        << enableButtons << before;
        // The search runs the other way here: only "needs" requires Zeta, so the count is 1.
        const QString disableText = shown("The disabled mod(s) are required by %n mod(s).\n", 1)
                                    + shown("Would you like to disable them as well?\nIgnoring them may break the game.");
        QTest::newRow("disable, required too") << "actionDisableItem" << QStringList{"Zeta"} << QMessageBox::Yes << shown("Confirm disable")
                                               << disableText << QStringList{shown("Disable Required"), shown("Only Disable Selected")}
                                               << QStringList{"alpha.jar", "beta.jar", "needs.jar.disabled", "x.jar.disabled", "y.jar.disabled",
                                                              "z.jar.disabled", "zeta.jar.disabled"};
        // Each selected mod flips from its own state. Zeta is enabled, so it is disabled and takes
        // "needs" with it (1 disabled); X is disabled, so it is enabled and brings y and z along
        // (2 enabled).
        QTest::newRow("toggle both ways") << "return" << QStringList{"Zeta", "X"} << QMessageBox::Yes << shown("Confirm toggle")
                                          << shown("Toggling these mod(s) will cause changes to other mods.\n") + shown("%n mod(s) will be enabled\n", 2)
                                                 + shown("%n mod(s) will be disabled\n", 1)
                                                 + shown("Do you want to automatically apply these related changes?\nIgnoring them may break the game.")
                                          << QStringList{shown("Toggle Required Mods"), shown("Only Toggle Selected")}
                                          << QStringList{"alpha.jar", "beta.jar", "needs.jar.disabled", "x.jar", "y.jar", "z.jar",
                                                         "zeta.jar.disabled"};
    }
    void togglingReachesOtherMods()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, selected);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, mods);
        InterfaceSeams::install({});
        // The empty argument is the homepage and the last list names the mods this one needs. The
        // files below are written with the ".disabled" ending, so those mods are disabled from the
        // start without a toggle.
        QVERIFY(writeMod(m_mods + "/needs.jar", "needs", "Needs", {}, {"zeta"}));
        QVERIFY(writeMod(m_mods + "/x.jar.disabled", "x", "X", {}, {"y"}));
        QVERIFY(writeMod(m_mods + "/y.jar.disabled", "y", "Y", {}, {"z"}));
        QVERIFY(writeMod(m_mods + "/z.jar.disabled", "z", "Z"));
        QVERIFY(settle(*m_instance->loaderModList()));
        ShownPage shown = show();
        QTreeView *list = listOf(shown.page);
        selectByName(list, selected);
        QString seenTitle;
        QString seenText;
        QStringList seenButtons;
        // The callback runs while the box is open inside the key press or click below, so it has
        // to be registered first. It refers to local variables, which are still alive then because
        // the function has not returned.
        whenModal<QMessageBox>(this, [&](QMessageBox *box) {
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenButtons = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
            UiShots::save(box, QStringLiteral("instance-window"), QStringLiteral("mods-related-changes"));
            // Comes last, since the click closes the box; title, text and button labels have been
            // copied by then.
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
        });
        if (action == QLatin1String("return"))
            QTest::keyClick(list, Qt::Key_Return);
        else
            QVERIFY(clickAction(shown.page, action.toLatin1().constData()));
        QTRY_COMPARE(seenTitle, title);
        QCOMPARE(seenText, text);
        QCOMPARE(seenButtons, buttons);
        QVERIFY(modsAre(mods));
    }

    // One plain file goes without a question; two ask, and only Yes removes. Removed files
    // go to the trash.
    void removal_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("left");
        // No answer is supplied and no question expected: the list of seen texts has to stay
        // empty.
        QTest::newRow("one file, no question") << QStringList{"Zeta"} << QList<QMessageBox::StandardButton>{} << QStringList{}
                                               << QStringList{"alpha.jar", "beta.jar"};
        const QString question = QCoreApplication::translate("ExternalResourcesPage",
                                                             "You are about to remove %1 items.\n"
                                                             "This may be permanent and they will be gone from the folder.\n\n"
                                                             "Are you sure?")
                                     .arg(2);
        QTest::newRow("two files, yes") << QStringList{"Zeta", "Beta"} << QList{QMessageBox::Yes} << QStringList{question}
                                        << QStringList{"alpha.jar"};
        QTest::newRow("two files, no") << QStringList{"Zeta", "Beta"} << QList{QMessageBox::No} << QStringList{question}
                                       << QStringList{"alpha.jar", "beta.jar", "zeta.jar"};
    }
    void removal()
    {
        QFETCH(QStringList, selected);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, left);
        ShownPage shown = show();
        selectByName(listOf(shown.page), selected);
        ModalAnswerer answerer(answers);
        QTest::keyClick(listOf(shown.page), Qt::Key_Delete);
        QCOMPARE(answerer.texts, questions);
        QVERIFY(modsAre(left));
        // Three mods exist at the start, so the trash must hold 3 minus what is left: 1 after
        // removing Zeta alone, 2 after removing Zeta and Beta. When No keeps all three there is
        // nothing to look for.
        if (left.size() < 3)
            QTRY_COMPARE(m_env->trash.trashed().size(), 3 - left.size());
    }

    // A mod that others need: the player is offered to disable them, and Cancel keeps all.
    void removalOfANeededMod_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("left");
        // Zeta goes with both Yes and No; the answer only decides whether "needs" is disabled
        // along with it.
        QTest::newRow("yes") << QMessageBox::Yes << QStringList{"alpha.jar", "beta.jar", "needs.jar.disabled"};
        QTest::newRow("no") << QMessageBox::No << QStringList{"alpha.jar", "beta.jar", "needs.jar"};
        QTest::newRow("cancel") << QMessageBox::Cancel << QStringList{"alpha.jar", "beta.jar", "needs.jar", "zeta.jar"};
    }
    void removalOfANeededMod()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, left);
        QVERIFY(writeMod(m_mods + "/needs.jar", "needs", "Needs", {}, {"zeta"}));
        QVERIFY(settle(*m_instance->loaderModList()));
        ShownPage shown = show();
        selectByName(listOf(shown.page), {"Zeta"});
        // The first answer is for the question under test. The spare No is there for a further
        // box, and only the first title and text are compared.
        ModalAnswerer answerer({answer, QMessageBox::No});
        QTest::keyClick(listOf(shown.page), Qt::Key_Delete);
        // first() must not be called on an empty list, so the case of no question at all has to
        // fail here.
        QVERIFY(!answerer.titles.isEmpty());
        QCOMPARE(answerer.titles.first(), QCoreApplication::translate("ModFolderPage", "Confirm Disable"));
        QCOMPARE(answerer.texts.first(),
                 QCoreApplication::translate("ModFolderPage", "The mods you are trying to delete are required by %1 mods.\nDo you want to disable them?")
                     .arg(1));
        QVERIFY(modsAre(left));
    }

    // A file made or removed by another program shows while the page is open.
    void outsideChangesShow()
    {
        ShownPage shown = show();
        // The rows can only follow outside changes while the model watches the folder; checking it
        // first avoids sitting through the long waits below.
        QVERIFY(m_instance->loaderModList()->isWatching());
        QVERIFY(writeMod(m_mods + "/outside.jar", "outside", "Outside"));
        QTRY_COMPARE_WITH_TIMEOUT(listOf(shown.page)->model()->rowCount(), 4, 20000);
        // Removed only after the new row was seen. Made together, the two changes would leave 3
        // rows, the same number as at the start, and prove nothing.
        QVERIFY(QFile::remove(m_mods + "/alpha.jar"));
        QTRY_COMPARE_WITH_TIMEOUT(listOf(shown.page)->model()->rowCount(), 3, 20000);
    }

    // A column width the player drags is kept for the next page over the folder.
    void columnsSurviveAReopen()
    {
        // Declared outside the block, which destroys the first page and its container, so the
        // second page has to get the width from what was stored.
        int width = 0;
        {
            ShownPage shown = show();
            QHeaderView *header = listOf(shown.page)->header();
            // Qt lets the user drag a section only in Interactive mode.
            header->setSectionResizeMode(3, QHeaderView::Interactive);
            // This is the last pixel of the section, inside the strip where the header starts a
            // resize. For a section at 200 that is 100 wide the edge is 299, and letting go at 359
            // makes it 160 wide.
            const int edge = header->sectionViewportPosition(3) + header->sectionSize(3) - 1;
            const int y = header->height() / 2;
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
            QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
            width = header->sectionSize(3);
            QVERIFY(width > 60);
        }
        ShownPage again = show();
        QCOMPARE(listOf(again.page)->header()->sectionSize(3), width);
    }

    // The chosen downloads run as real downloads into the folder; without handlers the page
    // says that downloading is not available. (The program's own handlers open the platform
    // dialogs: tst_ModDownloadDialog goes through them.)
    void download()
    {
        ShownPage shown = show();
        {
            // Limited to this block, so the answerer is gone before the download handlers below
            // take over.
            ModalAnswerer answerer({QMessageBox::Ok});
            QVERIFY(clickAction(shown.page, "actionDownloadItem"));
            QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("ExternalResourcesPage", "Download unavailable")});
            QVERIFY(modsAre({"alpha.jar", "beta.jar", "zeta.jar"}));
        }
        StandInDownloads downloads(m_env->web);
        downloads.offer({"fresh.jar"});
        QCOMPARE(taskNameAfter(shown.page, "actionDownloadItem"), QCoreApplication::translate("ModFolderPage", "Download Mods"));
        // Exactly one request is recorded, because the first click came before the handlers
        // existed.
        QCOMPARE(downloads.kinds, QList{ResourceDownloadSeams::Kind::Mods});
        // Jar files are zip archives, which begin with "PK", so this shows that the file's content
        // arrived and not just its name.
        QVERIFY(TestFiles::read(m_mods + "/fresh.jar").startsWith("PK"));
        // The file is on disk already, but the model takes it in later; three mods plus the new
        // one make 4.
        QTRY_COMPARE(m_instance->loaderModList()->size(), 4);

        // A failed download says why.
        downloads.offer({"broken.jar"});
        // The server answers 500 for this file, so the download starts and then fails.
        m_env->web.route("GET", "/files/broken.jar", FakeReply::statusOnly(500));
        QVERIFY(clickAction(shown.page, "actionDownloadItem"));
        // This box is looked for among the children of the page once the click has returned, and
        // the newest is the last child.
        QTRY_VERIFY(!shown.page->findChildren<QMessageBox *>().isEmpty());
        QCOMPARE(shown.page->findChildren<QMessageBox *>().constLast()->windowTitle(), QCoreApplication::translate("ExternalResourcesPage", "Error"));
        QVERIFY(!QFileInfo::exists(m_mods + "/broken.jar"));
    }

    // Which mods are checked, with which loaders, and what a clean result reads.
    void updateCheck_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("text");
        // The text follows the size of the selection: with none all three mods are checked, with
        // several it speaks of the selected ones, and with one it gives the name.
        QTest::newRow("nothing selected") << QStringList{} << false << QStringList{"alpha", "Beta", "Zeta"}
                                          << QCoreApplication::translate("ModFolderPage", "All mods are up-to-date! :)");
        QTest::newRow("two selected") << QStringList{"alpha", "Zeta"} << false << QStringList{"alpha", "Zeta"}
                                      << QCoreApplication::translate("ModFolderPage", "All selected mods are up-to-date! :)");
        const QString upToDate = QCoreApplication::translate("ExternalResourcesPage", "'%1' is up-to-date! :)").arg(QStringLiteral("Beta"));
        QTest::newRow("one selected") << QStringList{"Beta"} << false << QStringList{"Beta"} << upToDate;
        // Same mod and same text as the row above; only the verify flag handed to the update check
        // differs.
        QTest::newRow("verify dependencies") << QStringList{"Beta"} << true << QStringList{"Beta"} << upToDate;
    }
    void updateCheck()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, verify);
        QFETCH(QStringList, checked);
        QFETCH(QString, text);
        ShownPage shown = show();
        StandInDownloads downloads(m_env->web);
        downloads.update.noUpdateFound = true;
        selectByName(listOf(shown.page), selected);
        ModalAnswerer answerer({QMessageBox::Ok});
        if (verify)
            shown.page->findChild<QAction *>(QStringLiteral("actionVerifyItemDependencies"))->trigger();
        else
            QVERIFY(clickAction(shown.page, "actionUpdateItem"));
        // A list with one value also shows that the check ran just once.
        QCOMPARE(downloads.verified, QList{verify});
        // If no check was recorded, value(0) gives an empty list and the comparison fails cleanly.
        // Both lists are sorted because the order of checking does not matter here.
        QStringList sortedChecked = downloads.checked.value(0);
        sortedChecked.sort();
        checked.sort();
        QCOMPARE(sortedChecked, checked);
        // The outer list has one entry for each check, the inner one its loaders: a single check,
        // with Fabric only.
        QCOMPARE(downloads.checkedLoaders, QList<QList<ModPlatform::ModLoaderType>>{{ModPlatform::Fabric}});
        QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("ExternalResourcesPage", "Update checker")});
        QCOMPARE(answerer.texts, QStringList{text});
    }

    // Accepted updates download; an aborted check says so; metadata switched off refuses.
    void updateOutcomes()
    {
        ShownPage shown = show();
        StandInDownloads downloads(m_env->web);
        downloads.offer({"alpha-2.jar"});
        QCOMPARE(taskNameAfter(shown.page, "actionUpdateItem"), QCoreApplication::translate("ModFolderPage", "Download Mods"));
        QVERIFY(QFileInfo::exists(m_mods + "/alpha-2.jar"));

        downloads.update.aborted = true;
        QVERIFY(clickAction(shown.page, "actionUpdateItem"));
        QTRY_VERIFY(!shown.page->findChildren<QMessageBox *>().isEmpty());
        QCOMPARE(shown.page->findChildren<QMessageBox *>().constLast()->text(), QCoreApplication::translate("ModFolderPage", "The mod updater was aborted!"));

        // Switched while the page is open, so the page has to read the setting when the action is
        // used and not only when it is built.
        m_env->env.settings()->set(GlobalSettingKeys::ModMetadataDisabled, true);
        ModalAnswerer answerer({QMessageBox::Ok});
        QVERIFY(clickAction(shown.page, "actionUpdateItem"));
        QCOMPARE(answerer.texts, QStringList{QCoreApplication::translate("ModFolderPage", "Mod updates are unavailable when metadata is disabled!")});
        // Three clicks but two checks, the accepted one and the aborted one: the refusal has to
        // come before a check is started.
        QCOMPARE(downloads.checked.size(), 2);
    }

    // Export with nothing selected lists every mod, upper case before lower case.
    void exportSortsByName()
    {
        ShownPage shown = show();
        QString listed;
        // The dialog blocks the click below until it closes, so the text is read from inside the
        // callback and reject then lets the click return.
        whenModal<ExportToModListDialog>(this, [&listed](ExportToModListDialog *dialog) {
            listed = dialog->findChild<QPlainTextEdit *>(QStringLiteral("finalText"))->toPlainText();
            UiShots::save(dialog, "instance-window", "mods-export");
            dialog->reject();
        });
        QVERIFY(clickAction(shown.page, "actionExportMetadata"));
        // indexOf gives -1 for a missing name. The chained comparison covers that for all three,
        // since beta must be at least 0 and the others must come after it. The order is by
        // character code: B is 66, Z is 90 and a is 97.
        const qsizetype beta = listed.indexOf("Beta"), zeta = listed.indexOf("Zeta"), alpha = listed.indexOf("alpha");
        QVERIFY2(beta >= 0 && beta < zeta && zeta < alpha, qPrintable(listed));
    }

    // Without a mod loader the page asks first; No stops the download before any dialog.
    void missingLoaderAsks()
    {
        // Takes the place of the Fabric instance from init; the game is the only component, so
        // there is no loader to find. It has to be set before show, which builds the page on the
        // current instance.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.20.1", {}}}, false);
        QVERIFY(m_instance);
        ShownPage shown = show();
        StandInDownloads downloads(m_env->web);
        // A file is on offer, so an empty list of requests at the end means that the No stopped
        // the download.
        downloads.offer({"fresh.jar"});
        ModalAnswerer answerer({QMessageBox::No});
        QVERIFY(clickAction(shown.page, "actionDownloadItem"));
        QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("ModFolderPage", "Missing Mod Loader")});
        QVERIFY(downloads.kinds.isEmpty());
    }

    // The nil mods page shows only once its folder exists; the core mods page only for an old
    // game with Forge.
    void listedPages()
    {
        {
            const QString nil = m_instance->gameRoot() + "/nilmods";
            // The block ends the life of this page before m_instance is replaced below.
            NilModFolderPage nilPage(m_instance, m_instance->nilModList());
            QVERIFY(!nilPage.shouldDisplay());
            QVERIFY(QDir().mkpath(nil));
            // The same page object answers differently now, so the folder is looked at on each
            // call and not just when the page is built.
            QVERIFY(nilPage.shouldDisplay());
        }

        // The same components are used twice in this test and only the last argument differs: with
        // true the page must be listed at once, with false only after waiting.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.5.2", {{"releaseTime", "2013-04-25T15:45:00+00:00"}}},
                                          {"net.minecraftforge", "7.8.1", {}}},
                                         true);
        QVERIFY(m_instance);
        CoreModFolderPage core(m_instance, m_instance->coreModList());
        QVERIFY(core.shouldDisplay());
        QCOMPARE(core.id(), QStringLiteral("coremods"));

        // Not resolved yet: the page loads the game's version data itself, and the container
        // asks again once it is there.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.5.2", {{"releaseTime", "2013-04-25T15:45:00+00:00"}}},
                                          {"net.minecraftforge", "7.8.1", {}}},
                                         false);
        QVERIFY(m_instance);
        // Created with new, unlike the pages above, because it is handed to the container through
        // FixedPages.
        auto *unresolved = new CoreModFolderPage(m_instance, m_instance->coreModList());
        PageContainer container(new FixedPages({unresolved}));
        // The wait keeps the event loop running, which lets the version data load and the answer
        // change.
        QTRY_VERIFY(unresolved->shouldDisplay());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ModFolderPageTest)
#include "tst_ModFolderPage.moc"
