/*
 * Chooses and installs packs on the Technic page of the real dialog with simulated clicks and
 * keys, then reads the resulting instance from disk. A single fake server answers for the pack
 * list, the metadata, the logo, the zip and the Solder. A test opens the dialog, waits for the
 * rows, chooses a pack and waits for its versions before it presses OK; the install helper then
 * runs the task taken from the dialog. Metadata is requested when a pack is chosen, so a test may
 * replace a route while the dialog is already open.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include "TechnicFixture.h"
#include "core/GlobalSettingKeys.h"
#include "core/FileSystem.h"
#include "game/GameTestSupport.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PackInstallChecks.h"
#include "modplatform/TechnicFakes.h"
#include "net/NetTestSupport.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/pageframework/PageContainer.h"

using namespace NewInstanceDialogDriver;
using namespace PackPageDriving;

// The Technic page inside the new instance dialog as the program wires it, against a fake of the
// platform and of a pack's Solder: a single zip pack and a Solder build, chosen by mouse and
// keyboard and installed.
class TechnicPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    // Plays the platform, the file host and the Solder at once, so its request log shows which of
    // them was asked and how often.
    std::unique_ptr<FakeWebService> m_server;
    std::unique_ptr<TechnicFixture> m_technic;
    // The dialog gets bare pointers to the icon list in here and to the instance list in
    // m_staging. A dialog therefore has to be gone before cleanup, which the tests ensure by
    // holding it in a local.
    std::unique_ptr<IconLibraryFixture> m_library;
    std::unique_ptr<InstanceStagingFixture> m_staging;

    // Returns null when the window does not appear or the page's row cannot be clicked, so a
    // caller has to check the result before using it.
    std::unique_ptr<NewInstanceDialog> openOnTechnic()
    {
        auto dialog = std::make_unique<NewInstanceDialog>(QString(), QString(), QMap<QString, QString>{}, nullptr,
                                                          &m_staging->list(), m_library->icons.get());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return {};
        // The list view found in the container is taken for the side list of pages.
        auto *pages = dialog->container()->findChild<QListView *>();
        if (!clickRow(pages, Qt::DisplayRole, QStringLiteral("Technic")))
            return {};
        return dialog;
    }

    // Runs the dialog's task in the list's staging wrapper; the root of the instance it made.
    QString install(NewInstanceDialog &dialog, const QString &name, const QString &icon)
    {
        // Null when the dialog has no task to give. The empty path returned then fails the
        // caller's check of the root.
        InstanceTask *task = dialog.extractTask();
        if (!task)
            return {};
        // QCOMPARE leaves its function with a bare return, which does not fit a function that
        // returns a QString. The lambda gives it a void function to leave; after a mismatch the
        // install still goes on.
        [&] {
            QCOMPARE(task->name(), name);
            QCOMPARE(task->iconKey(), icon);
        }();
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        // Both are checked, because a run that ended in time may still have ended in failure.
        if (!InstanceStagingFixture::run(*wrapper, 60000) || wrapper->getState() != Task::State::Succeeded) {
            qWarning() << "install failed:" << wrapper->failReason();
            return {};
        }
        // The folder's name is not assumed. The instance is found by the name stored in its own
        // settings.
        for (const QString &root : PackInstallChecks::instanceFolders(m_env->path("instances")))
            if (PackInstallChecks::setting(FS::PathCombine(m_env->path("instances"), root), "name") == name)
                return FS::PathCombine(m_env->path("instances"), root);
        return {};
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // These names come from the fake server and not from the translations, so they are
        // announced as allowed before a dialog is shown.
        RussianTexts::allowNames({"Solder Pack", "Zip Pack"});
    }

    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        // Both settings are registered before a dialog exists: one is for its window geometry, the
        // other for the client id in the search address.
        m_env->settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
        m_env->settings()->registerSetting(GlobalSettingKeys::TechnicClientID);
        m_env->cache()->addBase("general", m_env->path("cache"));
        m_env->cache()->addBase("TechnicPacks", m_env->path("cache/TechnicPacks"));
        m_server = std::make_unique<FakeWebService>();
        QVERIFY(m_server->start());
        m_technic = std::make_unique<TechnicFixture>(*m_server);
        // Points the metadata lookups at the fake as well, so an install does not depend on the
        // real service. The server has to be listening by then, as its address is part of the
        // value.
        m_env->set("MetaURLOverride", m_server->baseUrl() + "/v1/");
        m_library = std::make_unique<IconLibraryFixture>();
        m_staging = std::make_unique<InstanceStagingFixture>(m_env->path("instances"),
                                                             TestInstances::makeGlobalSettings(m_env->path("global.cfg")));
        const QString base = m_server->baseUrl();
        m_server->route("GET", "/logos/zip.png", FakeReply::text(PackPageDriving::logoPng(QColor(40, 120, 200)), 200, "image/png"));
        // The entry with the slug "vanilla" is not shown, so the tests expect two rows from these
        // three entries.
        m_technic->serveTrending({TechnicFixture::entry("Zip Pack", "zippack", base + "/logos/zip.png"),
                                  TechnicFixture::entry("Vanilla", "vanilla"),
                                  TechnicFixture::entry("Solder Pack", "solderpack", QJsonValue::Null)});
        // Fills both "url" and "solder", so the page has to choose between them. The user's name
        // carries tags that must show as text, while the description carries a line break that
        // must work as one.
        m_technic->serveMetadata("zippack", {{"url", base + "/packs/zippack.zip"},
                                             {"solder", base + "/unused"},
                                             {"minecraft", "1.12.2"},
                                             {"version", "1.0"},
                                             {"platformUrl", "https://platform.example.invalid/zippack"},
                                             {"user", "<i>Zipper</i>"},
                                             {"description", "One zip<br>for all"}});
        m_server->route("GET", "/packs/zippack.zip",
                        FakeReply::text(TechnicFakes::zipBytes({{"config/pack.cfg", "setting=1\n"}, {"mods/a.jar", "mod a"}}),
                                        200, "application/zip"));
        // An empty "url" names no file: the pack comes from its Solder.
        m_technic->serveMetadata("solderpack", {{"url", ""},
                                                {"solder", base + "/api//"},
                                                {"minecraft", "1.7.10"},
                                                {"version", "1.1"},
                                                {"description", "Built by Solder"}});
        // Answers the search for "#solderpack", which asks for a single pack instead of a list.
        m_server->route("GET", "/modpack/solderpack",
                        FakeReply::json(QJsonDocument(QJsonObject{{"displayName", "Solder Pack"}, {"name", "solderpack"}})));
        // The metadata gives the Solder's address as "/api//". The request reaches this route only
        // if the extra slash is dropped before the path is added.
        m_server->route("GET", "/api/modpack/solderpack",
                        FakeReply::json(QByteArray(R"({"recommended": "1.1", "latest": "1.2", "builds": ["1.0", "1.1", "1.2"]})")));
        // Build 1.1 is the one served, so a test that installs this pack has to end with 1.1
        // selected.
        TechnicFakes::Solder(*m_server).serveBuild("solderpack", "1.1", "1.7.10",
                                                   {{TechnicFakes::zipBytes({{"mods/solder.jar", "from solder"}})}});
        InterfaceSeams::install({[] {}});
    }

    void cleanup()
    {
        InterfaceSeams::remove();
        // Objects given to deleteLater are deleted now, while the fixtures they may still use
        // exist. Left alone, they would go at some later turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_staging.reset();
        m_library.reset();
        m_technic.reset();
        m_server.reset();
        m_env.reset();
    }

    // Chooses the zip pack, then the Solder pack, then the zip pack again, so that the final
    // install also shows that nothing of the other pack was left behind.
    void installsASingleZipPack()
    {
        auto dialog = openOnTechnic();
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("technic"));
        auto *packView = onPage<QListView>(*dialog, "packView");
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        auto *description = onPage<QTextBrowser>(*dialog, "packDescription");
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList({"Zip Pack", "Solder Pack"}), 10000);
        // The list alone offers nothing: OK waits for a chosen pack.
        QVERIFY(!ok(*dialog)->isEnabled());
        // The logo is requested for the list itself, before a pack has been chosen.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("GET", "/logos/zip.png").size(), qsizetype(1), 10000);

        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Zip Pack")));
        // A pack with its own zip offers one version, the one in its metadata.
        QTRY_COMPARE_WITH_TIMEOUT(items(versions), QStringList{"1.0"}, 10000);
        QTRY_VERIFY(ok(*dialog)->isEnabled());
        // The uploader's name is shown as text; "url" wins over "solder".
        QVERIFY(description->toHtml().contains("&lt;i&gt;Zipper&lt;/i&gt;"));
        // The middle word is looked up in the interface language, so the test holds for a
        // translated run. The tags around the name remain visible, and the description's break has
        // become a new line.
        QCOMPARE(description->toPlainText(),
                 "Zip Pack\n" + QCoreApplication::translate("TechnicPage", " by ").trimmed() + " <i>Zipper</i>\n\nOne zip\nfor all");
        QCOMPARE(m_server->requests("GET", "/api/modpack/zippack").size(), qsizetype(0));

        // Another pack withdraws the offer before its details are in.
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Solder Pack")));
        QVERIFY(!ok(*dialog)->isEnabled());
        // The builds were served from 1.0 to 1.2 and are listed newest first. The preselected 1.1
        // is both the version in the metadata and the Solder's recommended build.
        QTRY_COMPARE_WITH_TIMEOUT(items(versions), QStringList({"1.2", "1.1", "1.0"}), 10000);
        QCOMPARE(versions->currentText(), QStringLiteral("1.1"));
        QVERIFY(ok(*dialog)->isEnabled());

        // Once its logo is in, choosing the pack again suggests the logo too.
        QTRY_COMPARE_WITH_TIMEOUT(
            packView->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(32).toImage().pixelColor(16, 16),
            QColor(40, 120, 200), 10000);
        // The choice is made again because the first one came before the logo was known to be
        // loaded. The install below expects the logo's key.
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Zip Pack")));
        QTRY_COMPARE_WITH_TIMEOUT(items(versions), QStringList{"1.0"}, 10000);
        QTRY_VERIFY(ok(*dialog)->isEnabled());
        UiShots::save(dialog.get(), QStringLiteral("newinstance"), QStringLiteral("TechnicPage"));
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        // The suggested name is the pack's name with its version, and the icon's key is "technic_"
        // with the slug.
        const QString root = install(*dialog, QStringLiteral("Zip Pack 1.0"), QStringLiteral("technic_zippack"));
        QVERIFY(!root.isEmpty());
        QVERIFY(QFile::exists(QDir(m_library->iconsDir()).filePath(QStringLiteral("technic_zippack.png"))));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/mods/a.jar")), QByteArray("mod a"));
        // The game version comes from the metadata, as the zip holds just a config file and a mod.
        QCOMPARE(PackInstallChecks::components(root), QStringList{"*net.minecraft=1.12.2"});
    }

    // Goes from a typed slug to an installed build with the keyboard, apart from the click on OK,
    // and covers the delay between typing and searching.
    void installsASolderBuildFoundBySlug()
    {
        auto dialog = openOnTechnic();
        QVERIFY(dialog);
        auto *packView = onPage<QListView>(*dialog, "packView");
        auto *searchEdit = onPage<QLineEdit>(*dialog, "searchEdit");
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList({"Zip Pack", "Solder Pack"}), 10000);
        // Uses a JSON null for "url" where init used an empty text, so between them the two tests
        // cover both ways of naming no file. It is in place before the pack is chosen.
        m_technic->serveMetadata("solderpack", {{"url", QJsonValue::Null},
                                                {"solder", m_server->baseUrl() + "/api//"},
                                                {"minecraft", "1.7.10"},
                                                {"version", "1.1"}});

        // Typing searches once it pauses; the keypad's Enter is only one more key.
        m_technic->serveSearch({TechnicFixture::entry("Zip Pack", "zippack")});
        searchEdit->setFocus();
        QTest::keyClicks(searchEdit, "zip");
        QTest::keyClick(searchEdit, Qt::Key_Enter, Qt::KeypadModifier);
        // Checked right after the last key, while the pause that starts the search has not yet
        // passed.
        QCOMPARE(m_server->requests("GET", "/technic/search").size(), qsizetype(0));
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList{"Zip Pack"}, 10000);
        // Three letters and the keypad's Enter lead to one request, not one for each key.
        QCOMPARE(m_server->requests("GET", "/technic/search").size(), qsizetype(1));
        QCOMPARE(m_server->requests("GET", "/technic/search").first().query.queryItemValue("q"), QStringLiteral("zip"));

        searchEdit->clear();
        QTest::keyClicks(searchEdit, "#solderpack");
        // Return searches at once and does not reach the field.
        QTest::keyClick(searchEdit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList{"Solder Pack"}, 10000);
        // The typing and the Return have together caused a single request by the time the row
        // appears.
        QCOMPARE(m_server->requests("GET", "/modpack/solderpack").size(), qsizetype(1));
        QCOMPARE(m_server->requests("GET", "/modpack/solderpack").first().query.queryItemValue("build"), QStringLiteral("ostrevo"));

        packView->setFocus();
        // Selecting by key has to load the details just as a click does.
        QTest::keyClick(packView, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(items(versions), QStringList({"1.2", "1.1", "1.0"}), 10000);
        QCOMPARE(versions->currentText(), QStringLiteral("1.1"));
        versions->setFocus();
        // With the newest build on top, Up goes from 1.1 to 1.2. The test then steps back, because
        // the fake has files for 1.1 alone.
        QTest::keyClick(versions, Qt::Key_Up);
        QCOMPARE(versions->currentText(), QStringLiteral("1.2"));
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QStringLiteral("1.1"));
        QVERIFY(ok(*dialog)->isEnabled());
        UiShots::save(dialog.get(), QStringLiteral("newinstance"), QStringLiteral("TechnicPage-solder"));
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);

        // No logo: the dialog's own icon stays.
        const QString root = install(*dialog, QStringLiteral("Solder Pack 1.1"), QStringLiteral("default"));
        QVERIFY(!root.isEmpty());
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/mods/solder.jar")), QByteArray("from solder"));
        QCOMPARE(PackInstallChecks::components(root), QStringList{"*net.minecraft=1.7.10"});
    }

    // Each row names the metadata field to overwrite and an address that the page must refuse.
    void refusesAddressesInTheClear_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        QTest::newRow("single zip over http elsewhere") << "url" << "http://example.invalid/pack.zip";
        QTest::newRow("a file") << "url" << "file:///etc/passwd";
        QTest::newRow("solder over http elsewhere") << "solder" << "http://solder.example.invalid/api/";
    }
    void refusesAddressesInTheClear()
    {
        QFETCH(QString, key);
        QFETCH(QString, address);
        // "url" starts as null, so in the Solder row no file address takes precedence over the one
        // under test. In the other rows the null is overwritten.
        QJsonObject metadata{{"url", QJsonValue::Null}, {"minecraft", "1.12.2"}, {"version", "1.0"}};
        metadata[key] = address;
        m_technic->serveMetadata("zippack", metadata);
        auto dialog = openOnTechnic();
        QVERIFY(dialog);
        auto *packView = onPage<QListView>(*dialog, "packView");
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList({"Zip Pack", "Solder Pack"}), 10000);
        // Begins once the list is in and before the click, so the message has to come from
        // choosing the pack.
        LogCapture log;
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Zip Pack")));
        // The refusal leaves no new row or version to wait for, so the log is the signal. Without
        // this wait the two checks below would pass before the metadata had been read.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("neither https nor on this machine"), 10000);
        QVERIFY(!ok(*dialog)->isEnabled());
        QCOMPARE(onPage<QComboBox>(*dialog, "versionSelectionBox")->count(), 0);
    }

    // Covers two failures with different results: a bad Solder reply still leaves a version to
    // install, while missing metadata leaves none.
    void failedRepliesKeepWhatWasThere()
    {
        auto dialog = openOnTechnic();
        QVERIFY(dialog);
        auto *packView = onPage<QListView>(*dialog, "packView");
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        QTRY_COMPARE_WITH_TIMEOUT(rows(packView), QStringList({"Zip Pack", "Solder Pack"}), 10000);

        // A Solder reply without "latest" is unreadable: the platform's version stays on offer.
        m_server->route("GET", "/api/modpack/solderpack",
                        FakeReply::json(QByteArray(R"({"recommended": "1.1", "builds": ["1.0", "1.1", "1.2"]})")));
        LogCapture log;
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Solder Pack")));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("Couldn't parse Solder pack metadata:"), 10000);
        // This is the "version" from the platform's metadata. A readable Solder reply would have
        // listed three builds.
        QCOMPARE(items(versions), QStringList{"1.1"});
        QVERIFY(ok(*dialog)->isEnabled());

        // A failed metadata request is shown in an error box; the offer stays withdrawn.
        m_server->route("GET", "/technic/modpack/zippack", FakeReply::statusOnly(404));
        // Created before the click, since an open modal box waits for an answer and would hold up
        // the test.
        ModalAnswerer answerer({QMessageBox::Ok});
        QVERIFY(clickRow(packView, Qt::DisplayRole, QStringLiteral("Zip Pack")));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles, QStringList{QCoreApplication::translate("TechnicPage", "Error")}, 10000);
        QVERIFY(!ok(*dialog)->isEnabled());
        // The 1.1 of the pack chosen before must not stay in the box under the new choice.
        QCOMPARE(versions->count(), 0);
    }
};

QTEST_MAIN(TechnicPageTest)
#include "tst_TechnicPage.moc"
