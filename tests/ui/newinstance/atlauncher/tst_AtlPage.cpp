/*
 * Drives the real new instance dialog with mouse and keys, from searching the ATLauncher list to a
 * finished or cancelled install, and checks the result on disk. One fake web service answers for
 * the pack servers and the meta server, so init() starts it and publishes its content before a
 * dialog opens. The dialog hands over an install task, which a staging fixture wraps and runs.
 * During that run the task opens windows of its own, and the answers for these are set up
 * beforehand.
 */
#include <QComboBox>
#include <QImage>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>

#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "game/GameTestSupport.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/ATLFakes.h"
#include "modplatform/PackInstallChecks.h"
#include "support/FakeMetaServer.h"
#include "support/InstanceStagingFixture.h"
#include "support/ui/FileTreeClicks.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/PackServerBases.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/newinstance/atlauncher/AtlOptionalModDialog.h"
#include "ui/newinstance/atlauncher/AtlUserInteractionSupportImpl.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/widgets/VersionListView.h"
#include "ui/widgets/VersionSelectWidget.h"

using namespace NewInstanceDialogDriver;
using namespace PackPageDriving;

// The ATLauncher page inside the new instance dialog as the program wires it, against fakes of
// the ATLauncher servers and the meta server: a pack chosen by mouse and keyboard, installed
// with its optional mods and loader version chosen in the real dialogs.
class AtlPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    // The ATLauncher and meta fakes below are built on this service, so it has to be created and
    // started before them and destroyed after them.
    std::unique_ptr<FakeWebService> m_server;
    std::unique_ptr<FakeAtlServer> m_atl;
    std::unique_ptr<FakeMetaServer> m_meta;
    std::unique_ptr<IconLibraryFixture> m_library;
    std::unique_ptr<InstanceStagingFixture> m_staging;
    std::unique_ptr<PackServerBases> m_bases;

    void publishMeta()
    {
        m_meta->addVersion("net.minecraft", {{"version", "1.12.2"}, {"name", "Minecraft"},
                                             {"mainClass", "net.minecraft.client.main.Main"}},
                           true);
        // version[10], the eleventh character, gives the month of the release: "14.23.5.2860" has
        // a 6 there, so the date is 2023-06-01, and "14.23.5.2855" gives 2023-05-01. A version
        // added here needs at least eleven characters and a digit from 1 to 9 in that place.
        const auto forge = [this](const char *version, const char *game, bool recommended) {
            m_meta->addVersion("net.minecraftforge",
                               {{"version", version},
                                {"name", "Forge"},
                                {"releaseTime", QStringLiteral("2023-0%1-01T00:00:00+00:00").arg(version[10] - '0')},
                                {"mainClass", "net.minecraft.launchwrapper.Launch"},
                                {"requires", FakeMetaServer::reqs({{"net.minecraft", game, ""}})}},
                               recommended);
        };
        // The newer version for 1.12.2 isn't the recommended one, so the test can tell which of
        // the two the chooser preselects. The third belongs to 1.12.1 and must not be offered.
        forge("14.23.5.2860", "1.12.2", false);
        forge("14.23.5.2855", "1.12.2", true);
        forge("14.23.0.2486", "1.12.1", true);
        m_meta->publish();
    }

    void publishPacks()
    {
        // Reply order and popularity differ: Tech World comes first with position 2, My Pack!
        // second with position 1.
        m_server->route("GET", "/atl/launcher/json/packsnew.json",
                        FakeReply::json(QJsonDocument(QJsonArray{
                            FakeAtlServer::listEntry(7, 2, "Tech World", {"5.1"}, "1.16.5", "Machines and <b>more</b>"),
                            FakeAtlServer::listEntry(42, 1, "My Pack!", {"2.0", "1.0"}, "1.12.2",
                                      "A pack for testing.\nIts second line.\n<a href=\"file:///etc/passwd\">local</a>"),
                            FakeAtlServer::listEntry(9, 3, "Packed Lunch", {"1.0"}, "1.7.10", "Food")})));
        // JEI isn't optional, so it's installed without being offered. Minimap is recommended but
        // not ticked in the dialog, so its file must be absent in the end. Shaders needs Core Lib,
        // which is a library.
        const QJsonArray mods{
            m_atl->serverMod("JEI", "jei.jar", "mods", "jei bytes"),
            m_atl->serverMod("Minimap", "minimap.jar", "mods", "minimap bytes", {{"optional", true}, {"recommended", true}}),
            m_atl->serverMod("Shaders", "shaders.jar", "mods", "shader bytes",
                             {{"optional", true}, {"depends", QJsonArray{"Core Lib"}}, {"description", "Pretty light"}}),
            m_atl->serverMod("Core Lib", "corelib.jar", "mods", "core bytes", {{"optional", true}, {"library", true}}),
        };
        // The loader entry asks for a choice and its metadata names no version, which makes the
        // install open the version chooser.
        const QJsonObject version{{"version", "2.0"},
                                  {"minecraft", "1.12.2"},
                                  {"noConfigs", true},
                                  {"messages", QJsonObject{{"install", "Welcome aboard"}}},
                                  {"loader", QJsonObject{{"type", "forge"}, {"choose", true}, {"metadata", QJsonObject{}}}},
                                  {"mods", mods}};
        // The pack is published as MyPack, without the blank and the exclamation mark but with its
        // capitals, whereas the logo is asked for in lower case, as mypack.png.
        m_atl->publish("MyPack", "2.0", version);
        const QByteArray png = PackPageDriving::logoPng(QColor(200, 40, 40));
        m_atl->serve("launcher/images/mypack.png", png, FakeReply::text(png, 200, "image/png"));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        RussianTexts::allowNames({"Tech World", "My Pack!", "Sky Lab"});
    }

    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        m_env->settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::TechnicClientID);
        m_env->cache()->addBase("ATLauncherPacks", m_env->path("cache/ATLauncherPacks"));
        m_server = std::make_unique<FakeWebService>();
        QVERIFY(m_server->start());
        m_atl = std::make_unique<FakeAtlServer>(*m_server);
        m_meta = std::make_unique<FakeMetaServer>(*m_server);
        publishMeta();
        publishPacks();
        m_env->set("MetaURLOverride", m_server->baseUrl() + "/v1/");
        // The Technic page, opened on the way, finds nothing there.
        m_bases = std::make_unique<PackServerBases>(*m_server);
        // Makes sure that the page asks the fake: its base address comes from the build
        // configuration, which must point at this server by now.
        QCOMPARE(BuildConfig.atlDownloadBaseUrl, m_atl->base());
        m_library = std::make_unique<IconLibraryFixture>();
        m_staging = std::make_unique<InstanceStagingFixture>(m_env->path("instances"),
                                                             TestInstances::makeGlobalSettings(m_env->path("global.cfg")));
        InterfaceSeams::install({[] {}});
    }

    void cleanup()
    {
        InterfaceSeams::remove();
        // Objects given to deleteLater() are destroyed now, while the fixtures they may still use
        // exist. Without this they could wait for an event loop and go after the resets below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_staging.reset();
        m_library.reset();
        m_meta.reset();
        m_atl.reset();
        m_server.reset();
        m_env.reset();
        m_bases.reset();
    }

    // The loader version is the player's to choose, and the player may back out of it: then the
    // install ends as cancelled and leaves no instance.
    void choosesAndInstallsAPack_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("a version chosen") << false;
        QTest::newRow("the choice cancelled") << true;
    }
    void choosesAndInstallsAPack()
    {
        QFETCH(bool, cancel);
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_staging->list(), m_library->icons.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *pages = dialog.container()->findChild<QListView *>();
        QVERIFY(clickRow(pages, Qt::DisplayRole, QStringLiteral("ATLauncher")));
        QCOMPARE(dialog.container()->selectedPage()->id(), QStringLiteral("atl"));
        QCOMPARE(dialog.container()->selectedPage()->helpPage(), QStringLiteral("ATL-platform"));

        auto *packView = onPage<QTreeView>(dialog, "packView");
        auto *searchEdit = onPage<QLineEdit>(dialog, "searchEdit");
        auto *sortByBox = onPage<QComboBox>(dialog, "sortByBox");
        auto *versions = onPage<QComboBox>(dialog, "versionSelectionBox");
        auto *description = onPage<QTextBrowser>(dialog, "packDescription");
        // Stops here when a name finds no widget; the lines below use the pointers unchecked.
        QVERIFY(packView && searchEdit && sortByBox && versions && description);
        QCOMPARE(searchEdit->placeholderText(), QCoreApplication::translate("AtlPage", "Search and filter..."));
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList({"My Pack!", "Tech World", "Packed Lunch"}), 10000);
        QVERIFY(!ok(dialog)->isEnabled());
        QCOMPARE(items(sortByBox), QStringList({QCoreApplication::translate("Atl::FilterModel", "Sort by Game Version"), QCoreApplication::translate("Atl::FilterModel", "Sort by Name"), QCoreApplication::translate("Atl::FilterModel", "Sort by Popularity")}));
        QCOMPARE(sortByBox->currentText(), QCoreApplication::translate("Atl::FilterModel", "Sort by Popularity"));

        // Typing filters at once, sorting by name reorders, both without asking the server again.
        searchEdit->setFocus();
        // The rows are compared without waiting, so the filter has to act on each key within the
        // key event.
        QTest::keyClicks(searchEdit, "pack");
        QCOMPARE(rows(packView), QStringList({"My Pack!", "Packed Lunch"}));
        sortByBox->setFocus();
        // Up moves from the last entry, popularity, to the name, and a second time to the game
        // version. With only these two packs all three sortings give the same rows, so the change
        // of order shows further down, once the search is cleared and Tech World is back.
        QTest::keyClick(sortByBox, Qt::Key_Up);
        QCOMPARE(sortByBox->currentText(), QCoreApplication::translate("Atl::FilterModel", "Sort by Name"));
        QCOMPARE(rows(packView), QStringList({"My Pack!", "Packed Lunch"}));
        QTest::keyClick(sortByBox, Qt::Key_Up);
        QCOMPARE(rows(packView), QStringList({"My Pack!", "Packed Lunch"}));
        // Backspace turns "pack" into "pac", and the new keys make it "packed LUNCH ". The case
        // and the blank at the end must not matter.
        QTest::keyClick(searchEdit, Qt::Key_Backspace);
        QTest::keyClicks(searchEdit, "ked LUNCH ");
        QCOMPARE(rows(packView), QStringList({"Packed Lunch"}));
        searchEdit->clear();
        QCOMPARE(sortByBox->currentText(), QCoreApplication::translate("Atl::FilterModel", "Sort by Game Version"));
        // 1.16.5, then 1.12.2, then 1.7.10. Clearing the search kept the sorting.
        QCOMPARE(rows(packView), QStringList({"Tech World", "My Pack!", "Packed Lunch"}));
        QTest::keyClicks(searchEdit, "#42");
        QCOMPARE(rows(packView), QStringList({"My Pack!"}));
        QCOMPARE(m_server->requests("GET", "/atl/launcher/json/packsnew.json").size(), qsizetype(1));

        searchEdit->clear();
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Tech World")));
        UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("AtlPage-list"));
        // Hides the chosen Tech World. The choice that follows has to replace it fully, so the
        // version box may hold 2.0 and 1.0 but no longer 5.1.
        QTest::keyClicks(searchEdit, "#42");
        QCOMPARE(rows(packView), QStringList({"My Pack!"}));
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("My Pack!")));
        QCOMPARE(items(versions), QStringList({"2.0", "1.0"}));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("GET", "/atl/launcher/images/mypack.png").size(), qsizetype(1), 10000);
        // The dialog shows the logo once it is in.
        auto *iconButton = child<QToolButton>(dialog, "iconButton");
        // (16, 16) is the middle of the 32 pixel icon. The wait covers the time between the
        // request and the moment the image reaches the dialog.
        QTRY_COMPARE_WITH_TIMEOUT(iconButton->icon().pixmap(32).toImage().pixelColor(16, 16), QColor(200, 40, 40), 10000);
        QCOMPARE(versions->currentText(), QStringLiteral("2.0"));
        QVERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("My Pack!"));
        // The line feeds of the description are line breaks; its file link leads nowhere.
        QCOMPARE(description->toPlainText(), QStringLiteral("A pack for testing.\nIts second line.\nlocal"));
        QVERIFY(!description->openLinks());

        versions->setFocus();
        // Down and up again, so the install below gets 2.0, the version that was published in
        // init().
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QStringLiteral("1.0"));
        QTest::keyClick(versions, Qt::Key_Up);
        QCOMPARE(versions->currentText(), QStringLiteral("2.0"));
        QVERIFY(ok(dialog)->isEnabled());
        UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("AtlPage"));

        // Away and back: the Technic page, with nothing chosen, withdraws the offer; back here
        // the list is not asked for again and the choice is suggested again.
        QVERIFY(clickRow(pages, Qt::DisplayRole, QStringLiteral("Technic")));
        QVERIFY(!ok(dialog)->isEnabled());
        QVERIFY(clickRow(pages, Qt::DisplayRole, QStringLiteral("ATLauncher")));
        QVERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("My Pack!"));
        QCOMPARE(m_server->requests("GET", "/atl/launcher/json/packsnew.json").size(), qsizetype(1));

        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        auto *task = dialog.extractTask();
        QVERIFY(task);
        QCOMPARE(task->name(), QStringLiteral("My Pack! 2.0"));
        // The task owns what asks the player, so it goes with the task.
        QVERIFY(task->findChild<AtlUserInteractionSupportImpl *>());
        // The pack's logo, under the key the dialog was given.
        QCOMPARE(task->iconKey(), QStringLiteral("atl_mypack"));
        // The logo is already in the icon library although the install hasn't run, so the key of
        // the task refers to an existing icon.
        QVERIFY(QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("atl_mypack.png"))));

        // The install asks: the message, the optional mods, then the loader version.
        ModalAnswerer messages({QMessageBox::Ok});
        QStringList asked;
        // Both handlers are armed before the run, as the windows open inside it. They write into
        // asked, which is compared when the task is over, because a failed check within a handler
        // ends only that handler.
        whenModal<AtlOptionalModDialog>(this, [&](AtlOptionalModDialog *mods) {
            auto *view = child<QTreeView>(*mods, "treeView");
            // Column 1 holds the names. Nothing is checked at first, so the entry ends in the
            // blank: "Minimap|Shaders|Core Lib ".
            asked << rows(view, 1).join('|') + " " + mods->getResult().join('|');
            // Shaders brings its library along.
            FileTreeClicks::clickCheckBox(*view, view->model()->index(1, 0));
            asked << mods->getResult().join('|');
            QTest::mouseClick(child<QPushButton>(*mods, "installButton"), Qt::LeftButton);
        });
        whenModal<VersionSelectDialog>(this, [&](VersionSelectDialog *chooser) {
            asked << chooser->windowTitle();
            VersionListView *list = chooser->versionSelectWidget()->view();
            // The versions are loaded from the meta server, so they have to be awaited. Two of the
            // three fit 1.12.2.
            QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(chooser->versionSelectWidget()->selectedVersion(), 10000);
            const auto current = chooser->versionSelectWidget()->selectedVersion();
            // The recommended 14.23.5.2855 is expected here, ahead of the newer 14.23.5.2860.
            asked << (current ? current->descriptor() : QStringLiteral("none"));
            auto *buttons = chooser->findChild<QDialogButtonBox *>();
            asked << (buttons->button(QDialogButtonBox::Cancel)->isEnabled() ? "cancelable" : "not cancelable");
            UiShots::save(chooser, QStringLiteral("newinstance"), QStringLiteral("AtlChooseVersion"));
            // Picks the version that wasn't preselected; the component check at the end would
            // otherwise pass without the click having any effect.
            QVERIFY(clickRow(list, BaseVersionList::VersionRole, QStringLiteral("14.23.5.2860")));
            QTest::mouseClick(buttons->button(cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok), Qt::LeftButton);
        });
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        // True for the cancelled row too, so this only says that the task came to an end; how it
        // ended is read from the state.
        QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        if (cancel) {
            QCOMPARE(wrapper->getState(), Task::State::AbortedByUser);
            QCOMPARE(asked.last(), QStringLiteral("cancelable"));
            // An empty path is expected, as backing out must leave no instance in the folder.
            QCOMPARE(PackInstallChecks::onlyInstance(m_env->path("instances")), QString());
            return;
        }
        // Compared ahead of the state, so a failure prints its reason first.
        QCOMPARE(wrapper->failReason(), QString());
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        QCOMPARE(messages.titles, QStringList{QCoreApplication::translate("AtlUserInteractionSupportImpl", "Installing")});
        QCOMPARE(messages.texts, QStringList{"Welcome aboard"});
        QCOMPARE(asked, QStringList({"Minimap|Shaders|Core Lib ", "Shaders|Core Lib", QCoreApplication::translate("VersionSelectDialog", "Choose Version"), "14.23.5.2855",
                                     "cancelable"}));

        const QString root = PackInstallChecks::onlyInstance(m_env->path("instances"));
        QVERIFY(!root.isEmpty());
        QVERIFY(TestFiles::read(root + "/instance.cfg").contains("name=My Pack! 2.0"));
        // entryList() sorts by name. JEI is required, Shaders was ticked and brought Core Lib;
        // minimap.jar is absent.
        QCOMPARE(QDir(root + "/minecraft/mods").entryList(QDir::Files), QStringList({"corelib.jar", "jei.jar", "shaders.jar"}));
        const QStringList components = PackInstallChecks::components(root);
        QVERIFY2(components.contains("net.minecraftforge=14.23.5.2860"), qPrintable(components.join(", ")));
    }
};

QTEST_MAIN(AtlPageTest)
#include "tst_AtlPage.moc"
