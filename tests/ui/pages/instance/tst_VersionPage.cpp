/*
 * Drives the version page with simulated clicks and key presses, then checks what the page shows
 * against what the component list, its patch files and the fake server hold. init builds a new
 * environment, server and instance for every test function and data row, and cleanup takes them
 * down in the opposite order. Apart from the tool bar test, the tests open the page with openPage,
 * which waits for the first resolution, then select with clickRow and act with press. A dialog
 * opened by an action blocks inside press, so its handler or prepared answer has to be set up
 * before the press.
 */
#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>

#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "instances/TestInstanceFixtures.h"
#include "support/FakeMetaServer.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"
#include "PagesOf.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"

#include "core/INISettingsObject.h"
#include "game/ComponentUpdateTask.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/InterfaceServices.h"
#include "ui/dialogs/NewComponentDialog.h"
#include "ui/loaders/InstallLoaderDialog.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/IconProxy.h"
#include "ui/pages/instance/VersionPage.h"
#include "ui/widgets/ActionButton.h"
#include "ui/widgets/InfoFrame.h"
#include "ui/widgets/ModListView.h"
#include "ui/widgets/VersionSelectWidget.h"
#include "ui/widgets/WideBar.h"

// The version page over a real component list whose versions come from the fake meta-data
// server: the game 1.20.1 (with LWJGL 3.3.1 beside it) and 1.19.2 (with LWJGL 3.2.2).
namespace {

// The uids of the three components each test starts with. The first two are served by the fake
// meta-data server; the third is made locally by installEmpty. A uid is also the name of the
// component's local file, as in patches/org.example.custom.json.
const QString game = QStringLiteral("net.minecraft");
const QString lwjgl = QStringLiteral("org.lwjgl3");
const QString custom = QStringLiteral("org.example.custom");

// Stands in for the application's opening of component files.
class EditorRecorder final : public InterfaceServices {
public:
    // Only openJsonEditor matters to the tests; the other services answer with null or an empty
    // icon, so code that needs them cannot be tested through this class.
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
    bool openJsonEditor(const QString &filename) override
    {
        // The path is kept exactly as the page passed it, and true tells the page that the file
        // was opened.
        opened << filename;
        return true;
    }
    QStringList opened;
};

// The tests name the page's actions by their source texts; the page shows them translated.
ActionButton *button(VersionPage &page, const QString &text)
{
    // The byte array made by toUtf8 lives until the end of this statement, so the pointer handed
    // to tr stays valid during the lookup. The lookup uses VersionPage's own translation context,
    // which is where the page's texts are translated.
    const QString shown = VersionPage::tr(text.toUtf8().constData());
    for (auto *candidate : page.findChildren<ActionButton *>()) {
        if (candidate->text() == shown)
            return candidate;
    }
    // Callers that use the result directly count on the action being on the page; only press
    // checks for null.
    return nullptr;
}

// Gives false when the action is missing or disabled, so QVERIFY(press(...)) also checks that the
// page offers the action at that moment. The click is delivered synchronously: if the action runs
// a modal dialog, this returns only after the dialog has closed, and values captured by a dialog
// handler can be read right afterwards.
bool press(VersionPage &page, const QString &text)
{
    ActionButton *target = button(page, text);
    if (!target || !target->isEnabled())
        return false;
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

// Judges by the enabled state alone, so an action hidden from the bar is still listed. Sorting
// makes the comparison independent of the order of the buttons.
QStringList enabledActions(VersionPage &page)
{
    QStringList out;
    for (auto *candidate : page.findChildren<ActionButton *>()) {
        if (candidate->isEnabled())
            out << candidate->text();
    }
    out.sort();
    return out;
}

// The actions named by their source texts, as enabledActions lists them.
QStringList shownActions(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << VersionPage::tr(text.toUtf8().constData());
    // Sorted after translation, because translated texts may fall in another order than their
    // sources.
    out.sort();
    return out;
}

// Looked up by object name, so renaming the widget in the page makes this null and breaks the
// helpers built on it.
ModListView *view(VersionPage &page)
{
    return page.findChild<ModListView *>(QStringLiteral("packageView"));
}

QStringList shownNames(VersionPage &page)
{
    QStringList out;
    // Reads the model the view itself shows, so rows hidden by the search are left out and the row
    // numbers are those on the screen.
    const QAbstractItemModel *model = view(page)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

// The row counts the rows shown, not those of the whole list; the two differ while a search is
// active. The click goes to the viewport because visualRect is given in its coordinates, and that
// is the widget which receives an item view's mouse events.
void clickRow(VersionPage &page, int row)
{
    ModListView *list = view(page);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
}

// Finds a box that appears some time after the click that caused it, where the caller has to poll.
// Boxes that exist but are hidden or already closed are passed over.
QMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Right-clicks the bar below its buttons and returns the visibility menu that opened.
QMenu *openBarMenu(WideBar *bar)
{
    // Half way along the bar and three pixels above its lower edge: on a bar 900 wide and 40 high
    // this would be the point (450, 37).
    const QPoint free(bar->width() / 2, bar->height() - 3);
    // The event goes to the innermost child at that point, as a real right click would, and
    // travels up to the bar if the child ignores it. childAt gives null over bare bar, and then
    // the bar takes the event itself.
    QWidget *under = bar->childAt(free) ? bar->childAt(free) : bar;
    const QPoint local = under->mapFrom(bar, free);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &event);
    // The bar may own several menus, so only a visible one counts. This needs the menu to open
    // without blocking, since sendEvent must return before the search starts.
    for (auto *menu : bar->findChildren<QMenu *>()) {
        if (menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Sets or lifts the Linux immutable attribute, under which a file can be neither changed nor
// deleted. False covers a chattr that cannot be started as well as one that fails, for example for
// lack of privilege or on a file system without the attribute.
bool setImmutable(const QString &path, bool on)
{
    return QProcess::execute("chattr", {on ? "+i" : "-i", path}) == 0;
}

}  // namespace

class VersionPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<FakeWebService> m_server;
    // Built over *m_server, so it is released before the server in cleanup.
    std::unique_ptr<FakeMetaServer> m_meta;
    std::unique_ptr<MinecraftInstance> m_instance;
    // Path of the file a test has made immutable, empty when there is none. It is a member so that
    // cleanup can lift the attribute even when a failed check has left the test half way.
    QString m_immutable;
    QStringList m_oldThemePaths;
    QString m_oldTheme;

    // Dereferences the instance, so it may be used only between its creation in init and its
    // release in cleanup.
    PackProfile *profile() const { return m_instance->getPackProfile(); }
    QString root() const { return m_instance->instanceRoot(); }

    // Waits until the list has no task running, while the event loop keeps delivering the network
    // replies that task needs. It returns at once when nothing runs, so it belongs after the step
    // that starts a resolution. False means that 20 seconds were not enough.
    bool settle() { return QTest::qWaitFor([this] { return !profile()->getCurrentTask(); }, 20000); }

    // The page over the instance, shown, with its first resolution done.
    std::unique_ptr<VersionPage> openPage()
    {
        auto page = std::make_unique<VersionPage>(m_instance.get());
        page->resize(900, 600);
        page->show();
        // The window has to be exposed before a test clicks in it, because the clicks are aimed by
        // the laid-out geometry of rows and buttons. A null result tells the test to stop, hence
        // the QVERIFY(page) after each call.
        if (!QTest::qWaitForWindowExposed(page.get()) || !settle())
            return nullptr;
        // Recomputed here so that each test starts with action states that match the resolved
        // list.
        page->updateButtons();
        return page;
    }

private slots:
    // Sends the standard settings, data and cache locations to test directories, so the user's own
    // are left alone. It runs once, before the first init creates anything that may look up a
    // path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The icon theme belongs to the whole process, so the old values are kept for cleanup to
        // put back.
        m_oldThemePaths = QIcon::themeSearchPaths();
        m_oldTheme = QIcon::themeName();
        // Theme icons now come from the program's resources and not from the desktop, which keeps
        // the icon checks and the saved pictures independent of the machine.
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("flat"));
        m_env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*m_env->settings());
        // Registered for the import and agent tests, which point this setting at the folder their
        // file picker should start in.
        m_env->settings()->registerSettings(GlobalSettingKeys::CentralModsDir);
        m_server = std::make_unique<FakeWebService>();
        QVERIFY(m_server->start());
        // The server is started first, and its address then becomes the one from which component
        // versions are looked up.
        m_env->set("MetaURLOverride", m_server->baseUrl() + "/v1/");
        m_meta = std::make_unique<FakeMetaServer>(*m_server);
        // The game's jar is missing from the server, so that Download all fails on it.
        const QJsonObject mainJar{{"name", "com.mojang:minecraft:1.20.1:client"},
                                  {"downloads", QJsonObject{{"artifact", QJsonObject{{"url", m_server->baseUrl() + "/missing.jar"},
                                                                                     {"sha1", "0123456789abcdef0123456789abcdef01234567"},
                                                                                     {"size", 10}}}}}};
        // The LWJGL requirement leaves its second value, \"equals\", empty and names 3.3.1 only as
        // a suggestion.
        m_meta->addVersion(game, {{"version", "1.20.1"}, {"name", "Minecraft"}, {"mainClass", "net.minecraft.client.main.Main"},
                                  {"mainJar", mainJar},
                                  {"requires", FakeMetaServer::reqs({{"org.lwjgl3", "", "3.3.1"}})}},
                           true);
        // Here both wishes are given and differ: \"equals\" is 3.2.2 and \"suggests\" is 3.3.1.
        // That lets the recommendation test see which one wins. changeGameVersion also relies on
        // this version being listed second, after 1.20.1.
        m_meta->addVersion(game, {{"version", "1.19.2"}, {"name", "Minecraft"}, {"mainClass", "net.minecraft.client.main.Main"},
                                  {"releaseTime", "2022-08-05T12:00:00+00:00"},
                                  {"requires", FakeMetaServer::reqs({{"org.lwjgl3", "3.2.2", "3.3.1"}})}});
        m_meta->addVersion(lwjgl, {{"version", "3.3.1"}, {"name", "LWJGL 3"}, {"volatile", true}});
        m_meta->addVersion(lwjgl, {{"version", "3.2.2"}, {"name", "LWJGL 3"}, {"volatile", true},
                                   {"releaseTime", "2019-03-01T12:00:00+00:00"}});
        // Comes after the last addVersion, so that what is published covers both versions of both
        // components.
        m_meta->publish();

        const QString instanceRoot = m_env->path("instances/pack");
        // The instance's settings file and its component list both live in this folder, so it is
        // made before either.
        QDir().mkpath(instanceRoot);
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(),
                                                         std::make_unique<INISettingsObject>(instanceRoot + "/instance.cfg"), instanceRoot);
        // Only the game is stored. LWJGL joins the list when the page's first resolution follows
        // the game's requirement, and the custom component is added below. The tests count on the
        // resulting order: row 0 is LWJGL, row 1 the game, row 2 the custom component.
        const QJsonObject list{{"formatVersion", 1},
                               {"components", QJsonArray{QJsonObject{{"uid", game}, {"version", "1.20.1"}, {"important", true}}}}};
        GameInstanceTests::writeText(instanceRoot + "/kvl-pack.json", QJsonDocument(list).toJson());
        QVERIFY(profile()->load().success);
        // Also writes the component's file under patches, which the removal and edit tests look
        // for.
        QVERIFY(profile()->installEmpty(custom, QStringLiteral("Custom Thing")));
    }
    void cleanup()
    {
        QIcon::setThemeSearchPaths(m_oldThemePaths);
        QIcon::setThemeName(m_oldTheme);
        // Lifted before the environment goes, because the immutable file could not be deleted
        // along with its folder.
        if (!m_immutable.isEmpty())
            setImmutable(m_immutable, false);
        m_immutable.clear();
        // Lets a resolution still under way finish before the instance it works on is destroyed.
        // settle needs the instance, hence the check.
        if (m_instance)
            settle();
        // The editor test registers an object on its own stack, which is gone by now; the next
        // test must not find the pointer.
        InterfaceServices::setInstance(nullptr);
        // Users go before what they use: the instance before the server it downloads from, and the
        // environment with its settings last.
        m_instance.reset();
        m_meta.reset();
        m_server.reset();
        m_env.reset();
    }

    // The list in its order with a status icon on every row, and the actions that follow the
    // selection: the per-component ones only with a component that allows them.
    void listsComponentsAndFollowsTheSelection()
    {
        auto page = openPage();
        QVERIFY(page);
        // The testers check the model's rules now and again at each change it signals, so the
        // selections below are covered too. They are declared after the page and so destroyed
        // before it.
        QAbstractItemModelTester tester(view(*page)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester iconTester(view(*page)->findChild<IconProxy *>(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(page->id(), QStringLiteral("version"));
        QCOMPARE(page->helpPage(), QStringLiteral("Instance-Version"));
        QCOMPARE(shownNames(*page), (QStringList{"LWJGL 3", "Minecraft", "Custom Thing"}));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!view(*page)->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // Column 1 holds the version. The suffix is translated in the list's own context, not in
        // the page's.
        QCOMPARE(view(*page)->model()->index(2, 1).data().toString(),
                 QCoreApplication::translate("PackProfile", "%1 (Custom)").arg(profile()->getComponent(custom)->getVersion()));

        // The ten actions that need no selected component; the expected sets below add to them.
        const QStringList always{"Add Agents", "Add Empty", "Add to Minecraft.jar", "Download all", "Import Components",
                                 "Install Loader", "Open .minecraft", "Open libraries", "Reload", "Replace Minecraft.jar"};
        // The page may open with a row selected, so the selection is cleared and the actions are
        // recomputed before the base set is compared.
        view(*page)->selectionModel()->clearSelection();
        page->updateButtons();
        QCOMPARE(enabledActions(*page), shownActions(always));

        clickRow(*page, 1);
        QCOMPARE(page->currentRow(), 1);
        // For the game, Edit, Remove and Revert stay disabled: it has no local copy yet, and it is
        // not a component the player may remove.
        QStringList forGame = always + QStringList{"Change Version", "Customize", "Move Down", "Move Up"};
        forGame.sort();
        QCOMPARE(enabledActions(*page), shownActions(forGame));
        UiShots::save(page.get(), "instance-window", "VersionPage");

        clickRow(*page, 2);
        // The custom component is the other way round: it can be edited and removed, but Change
        // Version, Customize and Revert stay disabled.
        QStringList forCustom = always + QStringList{"Edit", "Move Down", "Move Up", "Remove"};
        forCustom.sort();
        QCOMPARE(enabledActions(*page), shownActions(forCustom));
    }

    // With a search that hides rows, every action takes the component the player sees in the
    // selected row, not the one with the same number in the whole list.
    void searchedRowsActOnTheShownComponent()
    {
        auto page = openPage();
        QVERIFY(page);
        QTest::keyClicks(page->findChild<QLineEdit *>(QStringLiteral("filterEdit")), QStringLiteral("custom"));
        QCOMPARE(shownNames(*page), QStringList{"Custom Thing"});
        clickRow(*page, 0);
        // The single row shown is row 0 of the view but row 2 of the whole list, and currentRow
        // reports the latter. Were the two mixed up, the action would hit LWJGL, which is row 0 of
        // the list.
        QCOMPARE(page->currentRow(), 2);
        QCOMPARE(page->current()->getID(), custom);
        QStringList forCustom{"Add Agents", "Add Empty", "Add to Minecraft.jar", "Download all", "Edit", "Import Components",
                              "Install Loader", "Move Down", "Move Up", "Open .minecraft", "Open libraries", "Reload", "Remove",
                              "Replace Minecraft.jar"};
        QCOMPARE(enabledActions(*page), shownActions(forCustom));
        // Has to exist before the press, because the question is asked and answered inside it.
        ModalAnswerer answers({QMessageBox::Yes});
        QVERIFY(press(*page, "Remove"));
        QCOMPARE(answers.texts.size(), 1);
        QCOMPARE(answers.texts.first(), VersionPage::tr("You are about to remove \"%1\".\nThis is permanent and will completely remove the custom component.\n\nAre you sure?")
                     .arg(QStringLiteral("Custom Thing")));
        QVERIFY(settle());
        QVERIFY(!profile()->getComponent(custom));
        QVERIFY(profile()->getComponent(game));
    }

    // Remove takes the selected row, not the view's current index: after a Ctrl+click that
    // unmarks the row, the current index stays on it and nothing is selected, so nothing goes.
    void removeTakesTheSelectedRow()
    {
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 2);
        ModListView *list = view(*page);
        // The row is selected already, so a click with Ctrl takes it out of the selection again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(list->model()->index(2, 1)).center());
        QCOMPARE(list->currentIndex().row(), 2);
        QCOMPARE(page->currentRow(), -1);
        // Answers Yes on purpose: if the page did ask, the component would really go and the
        // checks below would fail. The result of press is ignored, since a disabled button is a
        // correct outcome here.
        ModalAnswerer answers({QMessageBox::Yes});
        press(*page, "Remove");
        QVERIFY(settle());
        QCOMPARE(answers.titles, QStringList{});
        QVERIFY2(profile()->getComponent(custom), "a component nobody selected was removed");
        QVERIFY(QFile::exists(root() + "/patches/" + custom + ".json"));
    }

    // A custom component is removed only after Yes; its file goes with it.
    void customRemovalAsksFirst()
    {
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 2);
        {
            // Each answerer lives in a block of its own, so the No given here cannot serve the
            // second question.
            ModalAnswerer answers({QMessageBox::No});
            QVERIFY(press(*page, "Remove"));
            QCOMPARE(answers.titles, QStringList{QCoreApplication::translate("VersionPage", "Confirm Removal")});
            QCOMPARE(answers.texts.value(0), VersionPage::tr("You are about to remove \"%1\".\nThis is permanent and will completely remove the custom component.\n\nAre you sure?")
                     .arg(QStringLiteral("Custom Thing")));
        }
        QVERIFY(profile()->getComponent(custom));
        {
            ModalAnswerer answers({QMessageBox::Yes});
            QVERIFY(press(*page, "Remove"));
            QCOMPARE(answers.titles, QStringList{QCoreApplication::translate("VersionPage", "Confirm Removal")});
        }
        QVERIFY(settle());
        QVERIFY(!profile()->getComponent(custom));
        QVERIFY(!QFile::exists(root() + "/patches/" + custom + ".json"));
    }

    // Changing the game's version resolves the list again; the Java path is cleared only when
    // all three automatic-Java settings ask for it.
    void changeGameVersion_data()
    {
        QTest::addColumn<bool>("globalSwitch");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("override");
        QTest::addColumn<bool>("cleared");
        // Each later row turns off just one of the three settings, so each is shown to be
        // necessary by itself.
        QTest::newRow("all three") << true << true << true << true;
        QTest::newRow("no global switch") << false << true << true << false;
        QTest::newRow("not automatic") << true << false << true << false;
        QTest::newRow("no override") << true << true << false << false;
    }
    void changeGameVersion()
    {
        QFETCH(bool, globalSwitch);
        QFETCH(bool, automatic);
        QFETCH(bool, override);
        QFETCH(bool, cleared);
        m_env->set("AutomaticJavaSwitch", globalSwitch);
        m_instance->settings()->set(InstanceSettingKeys::AutomaticJava, automatic);
        m_instance->settings()->set(InstanceSettingKeys::OverrideJavaLocation, override);
        // A path is stored beforehand so that clearing it can be told apart from never having had
        // one.
        m_instance->settings()->set(GlobalSettingKeys::JavaPath, QStringLiteral("/opt/java/bin/java"));
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 1);
        QString title;
        QStringList offered;
        // The handler runs while press is still blocked in the dialog, so the locals it captures
        // by reference are alive. They are compared after the press.
        whenModal<VersionSelectDialog>(this, [&](VersionSelectDialog *dialog) {
            title = dialog->windowTitle();
            VersionListView *list = dialog->versionSelectWidget()->view();
            // The versions arrive from the server after the dialog has opened, so both rows are
            // waited for before one is clicked.
            QTRY_VERIFY(list->model()->rowCount() == 2);
            for (int row = 0; row < list->model()->rowCount(); ++row)
                offered << list->model()->index(row, 0).data(BaseVersionList::VersionRole).toString();
            const QModelIndex older = list->model()->index(1, 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(older).center());
            UiShots::save(dialog, "instance-window", "VersionPage-changeVersion");
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(press(*page, "Change Version"));
        QCOMPARE(title, VersionPage::tr("Change %1 version").arg(QStringLiteral("Minecraft")));
        QCOMPARE(offered, (QStringList{"1.20.1", "1.19.2"}));
        QVERIFY(settle());
        // Writes the list out now, so that the stored file can be read on the next line.
        profile()->saveNow();
        QVERIFY2(TestInstances::storedComponents(root()).contains("*net.minecraft=1.19.2"),
                 qPrintable(TestInstances::storedComponents(root()).join(", ")));
        // With all three settings on, the expected value is true && !true, so the override is
        // switched off. For \"not automatic\" it is true && !false and stays on; for \"no
        // override\" it was off from the start.
        QCOMPARE(m_instance->settings()->get(InstanceSettingKeys::OverrideJavaLocation), override && !cleared);
        // Without the override the instance shows the global Java, whatever it keeps.
        if (override)
            QCOMPARE(m_instance->settings()->get(GlobalSettingKeys::JavaPath).isEmpty(), cleared);
    }

    // LWJGL's list recommends the game's own wish: its "equals" version, else its "suggests".
    void lwjglRecommendsWhatTheGameAsksFor_data()
    {
        QTest::addColumn<QString>("gameVersion");
        QTest::addColumn<QString>("recommended");
        QTest::newRow("suggests only") << "1.20.1" << "3.3.1";
        QTest::newRow("equals wins") << "1.19.2" << "3.2.2";
    }
    void lwjglRecommendsWhatTheGameAsksFor()
    {
        QFETCH(QString, gameVersion);
        QFETCH(QString, recommended);
        // The game's version is set and resolved before the page opens, so the dialog works with
        // the requirements of the version under test.
        QVERIFY(profile()->setComponentVersion(game, gameVersion, true));
        QVERIFY(settle());
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 0);
        QCOMPARE(page->current()->getID(), lwjgl);
        QString preselected;
        whenModal<VersionSelectDialog>(this, [&](VersionSelectDialog *dialog) {
            // There is no selected version until the list has loaded, so the handler waits for
            // one. It then copies the descriptor, and reject closes the dialog without changing
            // the component.
            QTRY_VERIFY(dialog->selectedVersion());
            preselected = dialog->selectedVersion()->descriptor();
            dialog->reject();
        });
        QVERIFY(press(*page, "Change Version"));
        // The component's own version is preselected; the recommendation marks the list.
        QCOMPARE(preselected, profile()->getComponent(lwjgl)->getVersion());
        const auto list = profile()->getComponent(lwjgl)->getVersionList();
        QStringList marked;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row, 0).data(BaseVersionList::RecommendedRole).toBool())
                marked << list->index(row, 0).data(BaseVersionList::VersionRole).toString();
        }
        // Comparing the whole list also proves that no second version carries the mark.
        QCOMPARE(marked, QStringList{recommended});
    }

    // A version change the list refuses (the component's local file cannot be removed) is told
    // as an error, and nothing is resolved as though it had happened.
    void refusedVersionChangeIsReported()
    {
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 1);
        // Customizing gives the game a local file. A version change has to remove that file, and
        // this is the step the test makes fail.
        QVERIFY(press(*page, "Customize"));
        const QString patch = root() + "/patches/" + game + ".json";
        QVERIFY(QFile::exists(patch));
        QVERIFY(profile()->getComponent(game)->isCustom());
        if (!setImmutable(patch, true))
            QSKIP("this file system cannot make a file immutable");
        // Noted only once the attribute is really set; a skipped test leaves nothing for cleanup
        // to undo.
        m_immutable = patch;
        clickRow(*page, 1);
        // Two handlers wait for the one press below, told apart by dialog type: the version dialog
        // comes first, the error box after it.
        whenModal<VersionSelectDialog>(this, [](VersionSelectDialog *dialog) {
            VersionListView *list = dialog->versionSelectWidget()->view();
            QTRY_VERIFY(list->model()->rowCount() == 2);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
            dialog->accept();
        });
        // Only shows afterwards that a box appeared; it is not dereferenced once the box has
        // closed.
        QMessageBox *box = nullptr;
        // Takes the task running at the moment the box is shown, or null if there is none. A
        // QPointer becomes null when its object is deleted, so it can be tested after the press.
        QPointer<QObject> resolution;
        whenModal<QMessageBox>(this, [&](QMessageBox *shown) {
            box = shown;
            resolution = profile()->getCurrentTask().get();
            UiShots::save(shown, "instance-window", "VersionPage-refusedChange");
            shown->button(QMessageBox::Ok)->click();
        });
        QVERIFY(press(*page, "Change Version"));
        QVERIFY(box);
        QVERIFY(!resolution);
        QVERIFY(!profile()->getCurrentTask());
        QCOMPARE(profile()->getComponentVersion(game), QStringLiteral("1.20.1"));
    }

    // Customize makes a local copy; Revert asks and only Yes removes it again.
    void customizeAndRevert()
    {
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 0);
        QVERIFY(press(*page, "Customize"));
        QVERIFY(profile()->getComponent(lwjgl)->isCustom());
        // The selection survives the change, so Revert can be pressed without clicking the row
        // again.
        QCOMPARE(page->currentRow(), 0);
        QVERIFY(button(*page, "Revert")->isEnabled());
        {
            ModalAnswerer answers({QMessageBox::No});
            QVERIFY(press(*page, "Revert"));
            QCOMPARE(answers.titles, QStringList{QCoreApplication::translate("VersionPage", "Confirm Reversion")});
        }
        QVERIFY(profile()->getComponent(lwjgl)->isCustom());
        {
            ModalAnswerer answers({QMessageBox::Yes});
            QVERIFY(press(*page, "Revert"));
        }
        QVERIFY(!profile()->getComponent(lwjgl)->isCustom());
        QVERIFY(!QFile::exists(root() + "/patches/" + lwjgl + ".json"));
    }

    // Edit hands the component's file to the application's editor.
    void editOpensTheComponentFile()
    {
        // Declared before the page, so it outlives the page that calls it.
        EditorRecorder editor;
        InterfaceServices::setInstance(&editor);
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 2);
        QVERIFY(press(*page, "Edit"));
        QCOMPARE(editor.opened.size(), 1);
        // Canonical paths are compared because the same file may be reached through a symbolic
        // link or a relative part.
        QCOMPARE(QFileInfo(editor.opened.first()).canonicalFilePath(),
                 QFileInfo(root() + "/patches/" + custom + ".json").canonicalFilePath());
    }

    // Add Empty refuses the uids already listed and adds the named component.
    void addEmptyComponent()
    {
        auto page = openPage();
        QVERIFY(page);
        bool refusedTaken = false;
        whenModal<NewComponentDialog>(this, [&](NewComponentDialog *dialog) {
            auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("nameTextBox")), QStringLiteral("Extra"));
            auto *uid = dialog->findChild<QLineEdit *>(QStringLiteral("uidTextBox"));
            QTest::keyClicks(uid, custom);
            // The name is filled in by this point, so the uid already in use is what keeps OK
            // disabled. The field is then cleared and given a free uid.
            refusedTaken = !ok->isEnabled();
            uid->clear();
            QTest::keyClicks(uid, QStringLiteral("org.example.extra"));
            UiShots::save(dialog, "instance-window", "VersionPage-addEmpty");
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QVERIFY(press(*page, "Add Empty"));
        QVERIFY(refusedTaken);
        QVERIFY(profile()->getComponent(QStringLiteral("org.example.extra")));
        QCOMPARE(profile()->getComponent(QStringLiteral("org.example.extra"))->getName(), QStringLiteral("Extra"));
    }

    // Component files that cannot be imported are reported in one box.
    void importComponents()
    {
        auto page = openPage();
        QVERIFY(page);
        // A second file for a uid the list has already: it would take over that component's patch.
        const QString bad = m_env->path("incoming/again.json");
        QVERIFY(TestFiles::write(bad, R"({"formatVersion": 1, "uid": "org.example.custom", "name": "Again", "version": "2"})"));
        // The picker starts in the central mods folder, where the player keeps such files.
        m_env->set("CentralModsDir", QFileInfo(bad).absolutePath());
        // Two dialogs follow one press: whenModal handles the file picker, and this answerer
        // closes the error box that comes after it.
        ModalAnswerer answers({QMessageBox::Ok});
        QString caption;
        QStringList filters;
        bool opened = false;
        whenModal<QFileDialog>(this, [&](QFileDialog *dialog) {
            caption = dialog->windowTitle();
            filters = dialog->nameFilters();
            // The bare file name is enough because the picker starts in the file's folder. The
            // object names used here are those of Qt's own file dialog, so the test needs that one
            // and not the platform's.
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), QFileInfo(bad).fileName());
            QPushButton *open = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
            // The folder's listing arrives from a thread of its own; Open waits for it.
            QTRY_VERIFY(open->isEnabled());
            opened = true;
            QTest::mouseClick(open, Qt::LeftButton);
        });
        QVERIFY(press(*page, "Import Components"));
        QVERIFY(opened);
        QCOMPARE(caption, QCoreApplication::translate("VersionPage", "Select components"));
        QCOMPARE(filters.value(0), VersionPage::tr("Components") + QStringLiteral(" (*.json)"));
        // The box may come up after the press has returned, so the title is waited for.
        QTRY_COMPARE(answers.titles, QStringList{QCoreApplication::translate("VersionPage", "Failed to import components")});
        QCOMPARE(answers.texts, QStringList{QCoreApplication::translate("VersionPage", "Some components could not be imported. Check logs for details")});
        QCOMPARE(profile()->getComponent(custom)->getName(), QStringLiteral("Custom Thing"));
    }

    // Add Agents copies the picked jar into the instance's libraries as a component of its own.
    void addAgentFromAPickedFile()
    {
        auto page = openPage();
        QVERIFY(page);
        const QString jar = m_env->path("incoming/agent.jar");
        // The content does not matter to this test; the file is taken as an agent without being a
        // valid archive.
        QVERIFY(TestFiles::write(jar, "not really a jar"));
        m_env->set("CentralModsDir", QFileInfo(jar).absolutePath());
        QString caption;
        whenModal<QFileDialog>(this, [&](QFileDialog *dialog) {
            caption = dialog->windowTitle();
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), QStringLiteral("agent.jar"));
            QPushButton *open = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
            QTRY_VERIFY(open->isEnabled());
            QTest::mouseClick(open, Qt::LeftButton);
        });
        const int before = profile()->rowCount();
        QVERIFY(press(*page, "Add Agents"));
        QCOMPARE(caption, QCoreApplication::translate("VersionPage", "Select agents"));
        QCOMPARE(profile()->rowCount(), before + 1);
        // The new component goes to the end, so the old row count is its index: with 3 rows
        // before, it is at index 3.
        const auto added = profile()->getComponent(before);
        // Only the prefix of the uid is fixed, so the rest is not compared.
        QVERIFY(added->getID().startsWith(QStringLiteral("custom.agent.")));
        QVERIFY(!QDir(m_instance->getLocalLibraryPath()).isEmpty());
    }

    // Move Up and Move Down reorder the list around the selected component.
    void moveReordersTheList()
    {
        auto page = openPage();
        QVERIFY(page);
        clickRow(*page, 2);
        QVERIFY(press(*page, "Move Up"));
        QCOMPARE(shownNames(*page), (QStringList{"LWJGL 3", "Custom Thing", "Minecraft"}));
        // From LWJGL, Minecraft, Custom the first move gave LWJGL, Custom, Minecraft. Row 0 is
        // LWJGL, and moving it down swaps it with the custom component.
        clickRow(*page, 0);
        QVERIFY(press(*page, "Move Down"));
        QCOMPARE(shownNames(*page), (QStringList{"Custom Thing", "LWJGL 3", "Minecraft"}));
    }

    // The folder actions make the folder when it is missing and hand it to the desktop.
    void folderActionsOpenTheFolders()
    {
        auto page = openPage();
        QVERIFY(page);
        // Has to be in place before the presses, so that the file links are recorded instead of
        // opened on the desktop. The order of the links is the order of the presses.
        LinkRecorder links({"file"});
        QVERIFY(press(*page, "Open libraries"));
        QVERIFY(press(*page, "Open .minecraft"));
        QCOMPARE(links.opened, (QList<QUrl>{QUrl::fromLocalFile(m_instance->getLocalLibraryPath()),
                                            QUrl::fromLocalFile(m_instance->gameRoot())}));
        QVERIFY(QFileInfo(m_instance->getLocalLibraryPath()).isDir());
        QVERIFY(QFileInfo(m_instance->gameRoot()).isDir());
    }

    // Install Loader opens the loader dialog over this list; cancelling it changes nothing.
    void installLoaderOpensTheLoaderDialog()
    {
        auto page = openPage();
        QVERIFY(page);
        QString title;
        whenModal<InstallLoaderDialog>(this, [&](InstallLoaderDialog *dialog) {
            title = dialog->windowTitle();
            dialog->reject();
        });
        const QStringList before = shownNames(*page);
        QVERIFY(press(*page, "Install Loader"));
        QCOMPARE(title, QCoreApplication::translate("InstallLoaderDialog", "Install Loader"));
        QCOMPARE(shownNames(*page), before);
    }

    // A component with problems shows them under the list, each line with its severity.
    void problemsShowInTheInformationFrame()
    {
        auto page = openPage();
        QVERIFY(page);
        // Added after openPage has waited for the resolution and before the row is clicked, since
        // the selection is what fills the frame.
        profile()->getComponent(custom)->addComponentProblem(ProblemSeverity::Warning, QStringLiteral("Odd file"));
        profile()->getComponent(custom)->addComponentProblem(ProblemSeverity::Error, QStringLiteral("Broken file"));
        clickRow(*page, 2);
        auto *frame = page->findChild<InfoFrame *>(QStringLiteral("frame"));
        QVERIFY(frame->isVisible());
        bool named = false;
        bool described = false;
        for (QLabel *label : frame->findChildren<QLabel *>()) {
            named |= label->text().contains(VersionPage::tr("%1 has issues!").arg(QStringLiteral("Custom Thing")));
            // The title and the description may stand in different labels, but both problems have
            // to be in the same one.
            described |= label->text().contains(VersionPage::tr("Warning: ") + QStringLiteral("Odd file"))
                         && label->text().contains(VersionPage::tr("Error: ") + QStringLiteral("Broken file"));
        }
        QVERIFY(named);
        QVERIFY(described);
        // The frame trims a line its edge would cut once it is laid out.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        UiShots::save(page.get(), "instance-window", "VersionPage-problems");
        // The game has no problems, so selecting it makes the frame disappear.
        clickRow(*page, 1);
        QTRY_VERIFY(!frame->isVisible());
    }

    // Return on a row turns the component off and on; the game cannot be turned off.
    void activationTogglesTheComponent()
    {
        auto page = openPage();
        QVERIFY(page);
        // The click also gives the list the selected row on which the Return key acts.
        clickRow(*page, 2);
        QTest::keyClick(view(*page), Qt::Key_Return);
        QVERIFY(!profile()->getComponent(custom)->isEnabled());
        QTest::keyClick(view(*page), Qt::Key_Return);
        QVERIFY(profile()->getComponent(custom)->isEnabled());
        clickRow(*page, 1);
        QTest::keyClick(view(*page), Qt::Key_Return);
        QVERIFY(profile()->getComponent(game)->isEnabled());
    }

    // Download all runs the instance's update tasks; a failure is told in its own box.
    void downloadAllReportsAFailure()
    {
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(press(*page, "Download all"));
        QMessageBox *box = nullptr;
        // The download goes on after press has returned, so the box is polled for while the event
        // loop runs, for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT((box = shownBox()) != nullptr, 20000);
        QCOMPARE(box->windowTitle(), QCoreApplication::translate("VersionPage", "Error updating instance"));
        UiShots::save(box, "instance-window", "VersionPage-downloadFailed");
        // Copied before the box closes, as it serves as the message of the last check.
        const QString text = box->text();
        box->close();
        // The request for the missing jar shows that the download got as far as the file meant to
        // fail.
        QVERIFY2(!m_server->requests("GET", "/missing.jar").isEmpty(), qPrintable(text));
    }

    // Which actions the player hid survives leaving the page and a new window.
    void toolBarStateIsKept()
    {
        // Makes new pages on each call, so the second container shares no page with the first and
        // can know of the hidden action only from the stored settings.
        PagesOf provider([this] { return QList<BasePage *>{new VersionPage(m_instance.get()), new OtherPage}; });
        {
            PageContainer container(&provider, QStringLiteral("version"));
            container.resize(900, 600);
            container.show();
            QVERIFY(QTest::qWaitForWindowExposed(&container));
            QVERIFY(settle());
            auto *page = dynamic_cast<VersionPage *>(container.selectedPage());
            QVERIFY(page);
            auto *bar = page->findChild<WideBar *>(QStringLiteral("toolBar"));
            QMenu *menu = openBarMenu(bar);
            QVERIFY(menu);
            QAction *removeItem = nullptr;
            // Keeps the item found so far unless this one matches, so the result stays null when
            // no item has the text.
            for (QAction *item : menu->actions())
                removeItem = item->text() == VersionPage::tr("Remove") ? item : removeItem;
            QVERIFY(removeItem);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(removeItem).center());
            QTRY_VERIFY(button(*page, "Remove")->isHidden());
            // Leaving the page is what stores the bar's state, under a key that includes the
            // page's id; the first container is still open when the setting is checked.
            QVERIFY(container.selectPage(QStringLiteral("other")));
            QVERIFY(!m_env->settings()->get(GlobalSettingKeys::WideBarVisibility(QStringLiteral("version"))).isEmpty());
        }
        PageContainer again(&provider, QStringLiteral("version"));
        again.show();
        auto *page = dynamic_cast<VersionPage *>(again.selectedPage());
        QVERIFY(page);
        // isHidden tells whether the button itself was hidden, whether or not the new window has
        // reached the screen yet. Reload is the counter-check that the rest of the bar was not
        // hidden with it.
        QVERIFY(button(*page, "Remove")->isHidden());
        QVERIFY(!button(*page, "Reload")->isHidden());
        // Lets the new page's resolution end before the page and its container are destroyed.
        QVERIFY(settle());
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(VersionPageTest)
#include "tst_VersionPage.moc"
