/*
 * Drives the new instance dialog through real widgets: each page test publishes fake replies,
 * opens a dialog, picks something, and hands it to accept(), which runs the resulting task into
 * one shared instance list. The serve functions put routes on fake web services, and the tests
 * then look for the names, versions and logo colours those routes promised. Qt Test runs the slots
 * in the order they are declared, and nineInstances() relies on that: it installs nothing itself
 * and checks what the nine tests before it left in the list. initTestCase() builds the shared
 * world once and cleanupTestCase() takes it down.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTreeView>

#include "core/FileSystem.h"
#include "instances/InstanceList.h"
#include "modplatform/ATLFakes.h"
#include "modplatform/LegacyFTBFakes.h"
#include "modplatform/PackImportFixture.h"
#include "modplatform/PackInstallChecks.h"
#include "modplatform/TechnicFakes.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/PackPageView.h"
#include "ui/newinstance/atlauncher/AtlOptionalModDialog.h"
#include "ui/newinstance/ftb/FtbCatalogue.h"
#include "ui/newinstance/ftb/FtbPagesFixture.h"
#include "ui/newinstance/technic/TechnicFixture.h"
#include "ui/widgets/VersionSelectWidget.h"
#include "versions/BaseVersionList.h"

using namespace NewInstanceDialogDriver;
using namespace PackPageDriving;

// The new instance dialog on each of its nine pages as the program wires them, against fakes on
// this machine: a choice made on every page by mouse and keyboard, accepted, and its task run in
// the instance list's staging wrapper. The pages share one world, so that the last test finds
// the nine instances side by side in one list.
class NewInstanceEveryPageTest : public QObject {
    Q_OBJECT

    PackImportFixture m_world;
    std::unique_ptr<IconLibraryFixture> m_icons;
    // Points every other platform at the file host as well.
    std::unique_ptr<TechnicFixture> m_technic;
    // Null until serveAtl() makes it, so only the atlauncher test may count on it; resetting it in
    // the cleanup is harmless if that test never ran.
    std::unique_ptr<FakeAtlServer> m_atl;
    // Stands in as HOME for the whole run. ftbApp() writes the FTB app's settings and instances
    // beneath it.
    QTemporaryDir m_home;
    // What HOME held after m_world.setUp(), not what the process started with, so that the fixture
    // gets back the value it left there.
    QByteArray m_previousHome;

    // One host serves the pack archives, the logos and several platforms' APIs, and its routes
    // stay from one test to the next. New routes need paths of their own, as with /atl, /FTB2,
    // /packs and /logos.
    FakeWebService &host() const { return *m_world.files; }

    // Gives null when the window never shows or the page cannot be clicked, so callers must check
    // the dialog before using it. The caller owns the dialog, and as each test holds it in a local
    // it is gone before the fixtures it points into are reset.
    std::unique_ptr<NewInstanceDialog> openOn(const QString &title)
    {
        auto dialog = std::make_unique<NewInstanceDialog>(QString(), QString(), QMap<QString, QString>{}, nullptr,
                                                          &m_world.staging->list(), m_icons->icons.get());
        dialog->resize(1000, 700);
        dialog->show();
        // The click comes second because simulated mouse input needs a window that is really on
        // screen.
        if (!QTest::qWaitForWindowExposed(dialog.get()) || !clickPage(*dialog, title))
            return {};
        return dialog;
    }

    // The folder of the one instance of that name in the list; empty when there is none or more.
    QString rootOf(const QString &name) const
    {
        // Two instances of one name count as none. A test that installed twice therefore fails on
        // an empty path instead of quietly checking whichever folder came first.
        QStringList roots;
        for (const QString &id : m_world.instanceFolders()) {
            const BaseInstance *instance = m_world.staging->list().getInstanceById(id);
            if (instance && instance->name() == name)
                roots << instance->instanceRoot();
        }
        return roots.size() == 1 ? roots.first() : QString();
    }

    // Whether the dialog's icon button shows the pack logo of that colour.
    static bool showsLogo(NewInstanceDialog &dialog, const QColor &colour)
    {
        // Compares the centre pixel of a 32 pixel rendering, which is enough because each logo is
        // told apart by its colour. Without an icon the image is null and its pixel colour
        // invalid, so the answer is false. Logos arrive over HTTP, hence the callers poll this
        // with a timeout.
        auto *button = child<QToolButton>(dialog, "iconButton");
        return button && button->icon().pixmap(32).toImage().pixelColor(16, 16) == colour;
    }

    // Draws the page, presses OK and runs the dialog's task in the list's staging wrapper; why
    // that failed, or nothing.
    QString accept(NewInstanceDialog &dialog, const QString &shot)
    {
        // The checks run in the order things can go wrong and the first failure is returned as
        // text. Tests compare the result with QString(), so a failing one prints the reason.
        if (!ok(dialog)->isEnabled())
            return QStringLiteral("OK is not enabled");
        // The picture has to be taken before OK is pressed, as the accepted dialog closes.
        if (!UiShots::save(&dialog, QStringLiteral("newinstance"), shot))
            return QStringLiteral("no picture of the page");
        const std::unique_ptr<Task> wrapper = acceptAndRun(dialog, *m_world.staging);
        // Looked at before the wrapper, so that a dialog that refused OK is reported as that and
        // not as a missing task.
        if (dialog.result() != QDialog::Accepted)
            return QStringLiteral("the dialog was not accepted");
        if (!wrapper)
            return QStringLiteral("the dialog handed no task over, or the install did not end");
        return wrapper->wasSuccessful() ? QString() : wrapper->failReason();
    }

    // Publishes one project, 4242, with one file, 77. The ids must agree across the search,
    // description and files routes, and nineInstances() expects the same two in the instance's
    // settings.
    void serveFlame(const QByteArray &zip)
    {
        QJsonObject project = PlatformFakes::flameProject(4242, "Big Pack", "big", "https://www.curseforge.com/minecraft/modpacks/big");
        project.insert("summary", "Everything");
        project.insert("logo", QJsonObject{{"title", "big.png"}, {"thumbnailUrl", host().baseUrl() + "/logos/big.png"}});
        m_world.curseForge->route("GET", "/v1/mods/search", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{project}}})));
        m_world.curseForge->route("GET", "/v1/categories", FakeReply::json(QByteArray(R"({"data":[]})")));
        m_world.curseForge->route("GET", "/v1/mods/4242/description", FakeReply::json(QByteArray(R"({"data":"<p>Big</p>"})")));
        const QString url = host().baseUrl() + "/packs/Big-1.0.zip";
        // The checksum is taken from the very bytes the host serves below. A different zip on
        // either side would leave the announced hash and the download at odds.
        const QJsonObject file =
            PlatformFakes::flameFile(4242, 77, "Big-1.0.zip", "2024-05-01T00:00:00Z", {"1.20.1"}, PackImportFixture::sha1(zip), url);
        m_world.curseForge->route("GET", "/v1/mods/4242/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{file}}})));
        host().route("GET", "/packs/Big-1.0.zip", FakeReply::text(zip, 200, "application/zip"));
        host().route("GET", "/logos/big.png", FakeReply::text(logoPng(Qt::darkRed), 200, "image/png"));
    }

    // Publishes project AAAA with the single version V1, whose file entry carries the SHA-512 of
    // the archive passed in.
    void serveModrinth(const QByteArray &mrpack)
    {
        const QJsonObject hit{{"project_id", "AAAA"}, {"title", "Sky Pack"}, {"slug", "sky"},          {"author", "ann"},
                              {"description", "Islands"}, {"icon_url", ""}, {"project_type", "modpack"}};
        m_world.modrinth->route("GET", "/v2/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", QJsonArray{hit}}})));
        m_world.modrinth->route("GET", "/v2/tag/category", FakeReply::json(QByteArray("[]")));
        m_world.modrinth->route("GET", "/v2/project/AAAA",
                                FakeReply::json(QJsonDocument(QJsonObject{{"id", "AAAA"}, {"title", "Sky Pack"}, {"slug", "sky"},
                                                                          {"description", "Islands"}, {"body", "Islands in the sky"},
                                                                          {"project_type", "modpack"}})));
        const QString url = host().baseUrl() + "/data/AAAA/versions/V1/pack.mrpack";
        QJsonObject version = PlatformFakes::modrinthVersion("AAAA", "V1", "1.0", {{"pack.mrpack", url, PackImportFixture::sha512(mrpack), true}},
                                                            {"fabric"}, {"1.20.1"});
        // The version's name differs from its number 1.0 on purpose for the check: the instance is
        // expected as "Sky Pack Summer", so a name built from the number would not be found.
        version.insert("name", "Summer");
        m_world.modrinth->route("GET", "/v2/project/AAAA/version", FakeReply::json(QJsonDocument(QJsonArray{version})));
        // The route is cut out of the announced URL, giving /data/AAAA/versions/V1/pack.mrpack, so
        // the two cannot drift apart.
        host().route("GET", QUrl(url).path(), FakeReply::text(mrpack, 200, "application/zip"));
    }

    void serveAtl()
    {
        m_atl = std::make_unique<FakeAtlServer>(host());
        // Tech World is served first while the test expects Sky Lab on top, so the order seen in
        // the view has to come from the page and not from the reply.
        host().route("GET", "/atl/launcher/json/packsnew.json",
                     FakeReply::json(QJsonDocument(QJsonArray{FakeAtlServer::listEntry(7, 2, "Tech World", {"5.1"}, "1.16.5", "Machines"),
                                                              FakeAtlServer::listEntry(42, 1, "Sky Lab", {"2.0", "1.0"}, "1.20.1", "Lab")})));
        // One mod for each case: Core is required, Extra is optional and not selected, Minimap is
        // optional and selected. With the choice left as offered, core.jar and minimap.jar are
        // installed and extra.jar is not.
        const QJsonArray mods{m_atl->serverMod("Core", "core.jar", "mods", "core bytes"),
                              m_atl->serverMod("Extra", "extra.jar", "mods", "extra bytes", {{"optional", true}}),
                              m_atl->serverMod("Minimap", "minimap.jar", "mods", "minimap bytes", {{"optional", true}, {"selected", true}})};
        // Only 1.0 is published, although the list also offers 2.0. The pack goes by "SkyLab"
        // here, without the space of its display name, and that form is what the managed pack id
        // must be.
        m_atl->publish("SkyLab", "1.0", {{"version", "1.0"}, {"minecraft", "1.20.1"}, {"noConfigs", true}, {"mods", mods}});
        const QByteArray png = logoPng(Qt::darkGreen);
        m_atl->serve("launcher/images/skylab.png", png, FakeReply::text(png, 200, "image/png"));
    }

    // The catalogue is answered in steps: the ids, then a reply for each pack, then the manifest
    // of a chosen version.
    void serveFtb()
    {
        const QString api = QStringLiteral("/v1/modpacks/public");
        host().route("GET", api + "/modpack/all", FakeReply::json(FtbCatalogue::ids({1, 2})));
        const QJsonObject packs[] = {FtbCatalogue::pack(1, "Alpha Tech", {"1.0"}, 50, 900),
                                     FtbCatalogue::pack(2, "Stoneblock", {"1.0", "1.1"}, 300, 100, host().baseUrl() + "/art/stone.png")};
        for (const QJsonObject &pack : packs)
            host().route("GET", api + QStringLiteral("/modpack/%1").arg(pack.value("id").toInt()), FakeReply::json(QJsonDocument(pack)));
        // Only Stoneblock's version 100, named 1.0, has a manifest. The page offers 1.1 first, so
        // the install depends on the test's choice of 1.0 reaching the task.
        host().route("GET", api + "/modpack/2/100", FakeReply::json(QJsonDocument(FtbCatalogue::manifest(100, "1.0", "1.20.1"))));
        host().route("GET", "/art/stone.png", FakeReply::text(FtbPagesFixture::png(Qt::darkCyan), 200, "image/png"));
    }

    // Lists one pack with three versions but gives an archive to 1.5 alone, the one the test steps
    // to. An install that ignored the choice and took 2.0 would find no route.
    void serveLegacyFtb()
    {
        host().route("GET", "/FTB2/static/modpacks.xml",
                     FakeReply::text(LegacyFTBFakes::list(LegacyFTBFakes::element("Direwolf Pack", "sample.png", "1.6.4", "2.0;1.5;1.0", "2.0")),
                                     200, "text/xml"));
        host().route("GET", "/FTB2/static/thirdparty.xml", FakeReply::text(LegacyFTBFakes::list(""), 200, "text/xml"));
        host().route("GET", "/FTB2/static/sample.png", FakeReply::text(FtbPagesFixture::png(Qt::darkMagenta), 200, "image/png"));
        // Only the fields set here feed the archive's path; the pack the page works with is parsed
        // from the XML above.
        LegacyFTB::Modpack direwolf;
        direwolf.dir = "DirewolfPack";
        direwolf.file = "DirewolfPack.zip";
        host().route("GET", "/FTB2" + LegacyFTBFakes::zipPath(direwolf, "1.5"),
                     FakeReply::text(TechnicFakes::zipBytes({{"minecraft/config/a.cfg", "a"},
                                                             {"minecraft/pack.json", LegacyFTBFakes::forgePackJson()}}),
                                     200, "application/zip"));
    }

    // Needs m_technic, which initTestCase() makes. The trending reply also holds a "Vanilla" entry
    // without metadata, and the test expects the page to leave it out and list Zip Pack alone.
    void serveTechnic()
    {
        const QString base = host().baseUrl();
        host().route("GET", "/logos/zip.png", FakeReply::text(logoPng(QColor(40, 120, 200)), 200, "image/png"));
        m_technic->serveTrending({TechnicFixture::entry("Zip Pack", "zippack", base + "/logos/zip.png"), TechnicFixture::entry("Vanilla", "vanilla")});
        m_technic->serveMetadata("zippack", {{"url", base + "/packs/zippack.zip"}, {"minecraft", "1.20.1"}, {"version", "1.0"},
                                             {"user", "Zipper"}, {"description", "One zip"}});
        host().route("GET", "/packs/zippack.zip",
                     FakeReply::text(TechnicFakes::zipBytes({{"mods/a.jar", "mod a"}}), 200, "application/zip"));
    }

private slots:
    void initTestCase()
    {
        // Comes first so that every standard location asked for later lies in Qt's test folders
        // and not in the user's own.
        QStandardPaths::setTestModeEnabled(true);
        RussianTexts::allowNames({"Big Pack", "Sky Pack", "Sky Lab", "Tech World", "Direwolf Pack", "Zip Pack"});
        // The program's own wiring, page makers included; the fixture's importers and answers then
        // stand in for the program's, which would commit into the application's instance list.
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        QVERIFY(m_world.setUp());
        GameTestEnvironment &env = *m_world.env;
        env.settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::InstRenamingMode,
                                         GlobalSettingKeys::TechnicClientID, GlobalSettingKeys::FTBAppInstancesPath);
        env.capabilityFlags = ApplicationServices::SupportsFlame;
        // Gives each cache base a folder of its own name, so "FlamePacks" is kept under
        // cache/FlamePacks in the test environment.
        for (const char *base : {"general", "FlamePacks", "TechnicPacks", "ATLauncherPacks", "FTBPacks"})
            env.metacache()->addBase(QString::fromLatin1(base), env.path(QStringLiteral("cache/") + base));
        m_icons = std::make_unique<IconLibraryFixture>();
        // Can only be made after m_world.setUp(), since host() dereferences the fixture's file
        // service.
        m_technic = std::make_unique<TechnicFixture>(host());
        // After the fixture, whose desktop trash sets a home of its own: the FTB app's files.
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
    }

    void cleanupTestCase()
    {
        // HOME goes back before m_world.tearDown(), so the fixture finds the environment it set up
        // itself.
        qputenv("HOME", m_previousHome);
        // No event loop will run after this, so objects waiting on deleteLater() are destroyed
        // now, while the fixtures they may refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The fakes built on host() go before the world that owns it, and the seams go last, the
        // reverse of how initTestCase() put them up.
        m_atl.reset();
        m_technic.reset();
        m_icons.reset();
        m_world.tearDown();
        InterfaceSeams::remove();
    }

    void custom()
    {
        auto dialog = openOn(QStringLiteral("vanilla"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("vanilla"));
        auto *versions = dialog->findChild<VersionSelectWidget *>(QStringLiteral("versionList"));
        QVERIFY(versions);
        // The version list fills asynchronously; clicking earlier would find no row.
        QTRY_VERIFY_WITH_TIMEOUT(versions->hasVersions(), 20000);
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, QStringLiteral("1.20.1")));
        // nineInstances() finds this instance by the name typed here.
        QTest::keyClicks(nameField(*dialog), QStringLiteral("Plain"));
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-custom")), QString());
    }

    void import()
    {
        // The manifest asks for "forge-recommended" instead of a number; nineInstances() expects
        // that to end up as Forge 47.2.0.
        const QString zip = m_world.writePack(PackImportFixture::manifest({}, {"forge-recommended"}, QStringLiteral("Forge Pack"), QStringLiteral("2.0")),
                                              {{"config/a.txt", "a"}}, QStringLiteral("cfpack.zip"));
        auto dialog = openOn(QStringLiteral("import"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("import"));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("modpackEdit"));
        field->setFocus();
        QTest::keyClicks(field, zip);
        // The suggested name is the archive's base name. The manifest says "Forge Pack", and the
        // instance is still looked up later as "cfpack".
        QCOMPARE(dialog->instName(), QStringLiteral("cfpack"));
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-import")), QString());
    }

    void atlauncher()
    {
        serveAtl();
        auto dialog = openOn(QStringLiteral("atl"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("atl"));
        auto *view = onPage<QTreeView>(*dialog, "packView");
        QTRY_COMPARE_WITH_TIMEOUT(rows(view), QStringList({"Sky Lab", "Tech World"}), 20000);
        QTest::keyClicks(onPage<QLineEdit>(*dialog, "searchEdit"), QStringLiteral("sky"));
        // Compared without waiting: the filter works on rows already loaded, so typing takes
        // effect at once.
        QCOMPARE(rows(view), QStringList{"Sky Lab"});
        QVERIFY(clickRow(view, Qt::DisplayRole, QStringLiteral("Sky Lab")));
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        versions->setFocus();
        // One step down moves from 2.0 to 1.0, the only version with a published manifest.
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QStringLiteral("1.0"));
        // Waiting for the logo before accepting matters for the last test, which wants the icon
        // atl_skylab and its file in the library.
        QTRY_VERIFY_WITH_TIMEOUT(showsLogo(*dialog, Qt::darkGreen), 20000);
        // The optional mods are chosen in their own dialog: the one the pack selects is ticked.
        QStringList chosen;
        // Must be set up before accept(), because the modal dialog opens while OK is being handled
        // and blocks until something closes it. The result is read before Install is clicked, so
        // it shows the default ticks.
        whenModal<AtlOptionalModDialog>(this, [&](AtlOptionalModDialog *mods) {
            chosen = mods->getResult();
            UiShots::save(mods, QStringLiteral("newinstance"), QStringLiteral("every-page-atl-optional-mods"));
            QTest::mouseClick(child<QPushButton>(*mods, "installButton"), Qt::LeftButton);
        });
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-atl")), QString());
        QCOMPARE(chosen, QStringList{"Minimap"});
        // The instance is named after pack and version. entryList() sorts by name, so the expected
        // list has a fixed order.
        QCOMPARE(QDir(rootOf("Sky Lab 1.0") + "/minecraft/mods").entryList(QDir::Files), QStringList({"core.jar", "minimap.jar"}));
    }

    void curseForge()
    {
        // The pack is written first, as serveFlame() needs its finished bytes for the checksum.
        const QString zip = m_world.writePack(PackImportFixture::manifest({}, {"forge-recommended"}, QStringLiteral("Big Pack"), QStringLiteral("1.0")),
                                              {{"config/big.cfg", "big=1"}});
        serveFlame(TestFiles::read(zip));
        auto dialog = openOn(QStringLiteral("flame"));
        QVERIFY(dialog);
        const PackPageView ui = openPackPage(*dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTest::keyClicks(ui.search, QStringLiteral("big"));
        // This search is sent with Return, unlike the ATLauncher and FTB filters, where typing
        // alone narrows the rows.
        QTest::keyClick(ui.search, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(ui.view->model()->rowCount(), 1, 20000);
        ui.click(0);
        QTRY_COMPARE_WITH_TIMEOUT(ui.versions->count(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(showsLogo(*dialog, Qt::darkRed), 20000);
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-flame")), QString());
    }

    void ftb()
    {
        serveFtb();
        auto dialog = openOn(QStringLiteral("ftb"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("ftb"));
        auto *view = onPage<QTreeView>(*dialog, "packView");
        // Both packs must have arrived before filtering, or a single remaining row would prove
        // nothing about the filter.
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 2, 20000);
        QTest::keyClicks(onPage<QLineEdit>(*dialog, "searchEdit"), QStringLiteral("stone"));
        QCOMPARE(rows(view), QStringList{"Stoneblock"});
        QVERIFY(clickRow(view, Qt::DisplayRole, QStringLiteral("Stoneblock")));
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        // The catalogue lists 1.0 before 1.1 and the box shows them the other way round, so one
        // step down lands on 1.0.
        QCOMPARE(items(versions), QStringList({"1.1", "1.0"}));
        versions->setFocus();
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QStringLiteral("1.0"));
        QTRY_VERIFY_WITH_TIMEOUT(showsLogo(*dialog, Qt::darkCyan), 20000);
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-ftb")), QString());
    }

    void legacyFtb()
    {
        serveLegacyFtb();
        auto dialog = openOn(QStringLiteral("legacy_ftb"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("legacy_ftb"));
        auto *list = onPage<QTreeView>(*dialog, "publicPackList");
        QTRY_COMPARE_WITH_TIMEOUT(rows(list), QStringList{"Direwolf Pack"}, 20000);
        QVERIFY(clickRow(list, Qt::DisplayRole, QStringLiteral("Direwolf Pack")));
        auto *versions = onPage<QComboBox>(*dialog, "versionSelectionBox");
        // Same order as the "2.0;1.5;1.0" in the served list, so one step down picks 1.5.
        QCOMPARE(items(versions), QStringList({"2.0", "1.5", "1.0"}));
        versions->setFocus();
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QStringLiteral("1.5"));
        QTRY_VERIFY_WITH_TIMEOUT(showsLogo(*dialog, Qt::darkMagenta), 20000);
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-legacy-ftb")), QString());
    }

    void ftbApp()
    {
        // The settings file points to this folder, and both have to be on disk before the dialog
        // opens.
        const QString instances = m_home.filePath("FTB/instances");
        QVERIFY(TestFiles::write(m_home.filePath("Library/Application Support/.ftba/storage/settings.json"),
                                 QJsonDocument(QJsonObject{{"instanceLocation", instances}}).toJson()));
        FtbPagesFixture::writeAppInstance(FS::PathCombine(instances, "skies"), "Skies", 96, "1.20.1");
        // A second instance that the text "ski" must filter out.
        FtbPagesFixture::writeAppInstance(FS::PathCombine(instances, "tech"), "Tech", 7, "1.19.2");
        auto dialog = openOn(QStringLiteral("import_ftb"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("import_ftb"));
        auto *view = onPage<QTreeView>(*dialog, "modpackList");
        QTest::keyClicks(onPage<QLineEdit>(*dialog, "searchEdit"), QStringLiteral("ski"));
        QCOMPARE(rows(view), QStringList{"Skies"});
        QVERIFY(clickRow(view, Qt::DisplayRole, QStringLiteral("Skies")));
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-ftb-app")), QString());
    }

    void modrinth()
    {
        // The file list is empty, so nothing beyond the archive is named for download. The
        // dependencies become the components expected later, Minecraft 1.20.1 and Fabric loader
        // 0.15.0.
        const QJsonObject index{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "1.0"}, {"name", "Sky Pack"}, {"files", QJsonArray{}},
                                {"dependencies", QJsonObject{{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.0"}}}};
        const QString path = m_world.env->path("packs/sky.mrpack");
        QVERIFY(ZipFixture::write(path, {{"modrinth.index.json", QJsonDocument(index).toJson()}, {"overrides/config/sky.cfg", "sky=1"}}));
        serveModrinth(TestFiles::read(path));
        auto dialog = openOn(QStringLiteral("modrinth"));
        QVERIFY(dialog);
        const PackPageView ui = openPackPage(*dialog, QStringLiteral("modrinth"), QStringLiteral("ModrinthPage"));
        QVERIFY(ui.complete());
        // No search is typed here; the page fills itself once it is open.
        QTRY_COMPARE_WITH_TIMEOUT(ui.view->model()->rowCount(), 1, 20000);
        // The focus makes the first row current, the space bar selects it.
        ui.view->setFocus();
        QTest::keyClick(ui.view, Qt::Key_Space);
        QCOMPARE(ui.view->selectionModel()->selectedIndexes(), QModelIndexList{ui.view->model()->index(0, 0)});
        QTRY_COMPARE_WITH_TIMEOUT(ui.versions->count(), 1, 20000);
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-modrinth")), QString());
    }

    void technic()
    {
        serveTechnic();
        auto dialog = openOn(QStringLiteral("technic"));
        QVERIFY(dialog);
        QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("technic"));
        auto *view = onPage<QListView>(*dialog, "packView");
        QTRY_COMPARE_WITH_TIMEOUT(rows(view), QStringList{"Zip Pack"}, 20000);
        // Exactly one request is wanted: a logo asked for twice would fail here too.
        QTRY_COMPARE_WITH_TIMEOUT(host().requests("GET", "/logos/zip.png").size(), 1, 20000);
        // The row shows the logo itself, not the placeholder it shows while the logo loads: the
        // page suggests a logo only when it is there as the row is chosen.
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(32).toImage().pixelColor(16, 16),
                                  QColor(40, 120, 200), 20000);
        QVERIFY(clickRow(view, Qt::DisplayRole, QStringLiteral("Zip Pack")));
        QTRY_COMPARE_WITH_TIMEOUT(items(onPage<QComboBox>(*dialog, "versionSelectionBox")), QStringList{"1.0"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(showsLogo(*dialog, QColor(40, 120, 200)), 20000);
        QCOMPARE(accept(*dialog, QStringLiteral("every-page-technic")), QString());
    }

    // The nine instances, side by side in the one list.
    void nineInstances_data()
    {
        // Each row names the instance one page test left behind; a changed pack name, version or
        // id in a serve function has to be changed here as well.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QStringList>("managed");  // type, pack id, version id
        const QStringList forge{"*net.minecraft=1.20.1", "net.minecraftforge=47.2.0"};
        QTest::newRow("vanilla") << "Plain" << "default" << QStringList{"*net.minecraft=1.20.1"} << QStringList{"", "", ""};
        QTest::newRow("import") << "cfpack" << "flame" << forge << QStringList{"flame", "", ""};
        QTest::newRow("atl") << "Sky Lab 1.0" << "atl_skylab" << QStringList{"*net.minecraft=1.20.1"}
                             << QStringList{"atlauncher", "SkyLab", "1.0"};
        QTest::newRow("flame") << "Big Pack" << "curseforge_big" << forge << QStringList{"flame", "4242", "77"};
        QTest::newRow("ftb") << "Stoneblock 1.0" << "ftb_stoneblock" << QStringList{"*net.minecraft=1.20.1"} << QStringList{"ftb", "2", "100"};
        QTest::newRow("legacy_ftb") << "Direwolf Pack 1.5" << "ftb_sample"
                                    << QStringList{"*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965"} << QStringList{"", "", ""};
        QTest::newRow("import_ftb") << "Skies" << "ftb_Skies_96" << QStringList{"*net.minecraft=1.20.1", "*net.minecraftforge=47.2.0"}
                                    << QStringList{"", "", ""};
        QTest::newRow("modrinth") << "Sky Pack Summer" << "modrinth"
                                  << QStringList{"*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0"}
                                  << QStringList{"modrinth", "AAAA", "V1"};
        QTest::newRow("technic") << "Zip Pack 1.0" << "technic_zippack" << QStringList{"*net.minecraft=1.20.1"} << QStringList{"", "", ""};
    }
    // Runs once per row and needs all nine page tests to have installed their instance. Run alone,
    // or after a failed install, it stops at the count.
    void nineInstances()
    {
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QFETCH(QStringList, components);
        QFETCH(QStringList, managed);
        QCOMPARE(m_world.staging->list().rowCount(), 9);
        const QString root = rootOf(name);
        QVERIFY2(!root.isEmpty(), qPrintable(name));
        // The instance's folder name serves as its id in the list.
        QCOMPARE(m_world.staging->list().getInstanceById(QFileInfo(root).fileName())->iconKey(), icon);
        QCOMPARE(PackInstallChecks::components(root), components);
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackType"), managed.at(0));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackID"), managed.at(1));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackVersionID"), managed.at(2));
        // A pack's logo became an icon file of the library; the platforms' own icons are built in.
        if (icon.contains(u'_'))
            QVERIFY(!QDir(m_icons->iconsDir()).entryList({icon + ".*"}, QDir::Files).isEmpty());
    }
};

// The class is declared in this source file, so its moc output has to be included below for
// Q_OBJECT to link.
QTEST_MAIN(NewInstanceEveryPageTest)
#include "tst_NewInstanceEveryPage.moc"
