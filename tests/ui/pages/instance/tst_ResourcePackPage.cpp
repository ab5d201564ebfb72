/*
 * Opens the pack pages on real zip files and checks three places after each action: the list, the
 * texts of the questions and the files on disk. Before each test a new environment and instance
 * are made, two resource packs are written and the folder model is settled, since the tests read
 * rows right after opening a page. StandInDownloads answers downloads and records what the page
 * asked for, and ModalAnswerer answers message boxes, so both are created before the click that
 * needs them. Tests that need another game or pack metadata replace the shared m_instance before
 * they build a page.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "ContentPageFixture.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/ResourcePackPage.h"
#include "ui/pages/instance/ShaderPackPage.h"
#include "ui/pages/instance/TexturePackPage.h"

using namespace ContentPageTests;

// The resource, texture and shader pack pages over real folders of a game instance without
// any mod loader (packs need none).
class ResourcePackPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Environment> m_env;
        // Comes from m_env->makeInstance() and is not deleted here. It must not be used after
        // cleanup() has called dropInstance().
        MinecraftInstance *m_instance = nullptr;
    // The resourcepacks folder of the instance made in init(). It does not follow m_instance, so a
    // test that swaps the instance and still needs this folder has to set it again.
    QString m_packs;

private slots:
    void initTestCase()
    {
        // Test mode moves Qt's standard locations to separate test directories, so the user's own
        // settings and data stay untouched.
        QStandardPaths::setTestModeEnabled(true);
        // The packs' own descriptions, which the pages show as they are.
        RussianTexts::allowNames({QStringLiteral("The first"), QStringLiteral("The second"), QStringLiteral("An old pack")});
    }
    void init()
    {
        m_env = std::make_unique<Environment>();
        QVERIFY(m_env->webStarted);
        // The false leaves the game's profile unresolved, the same argument listedPages() passes
        // as "resolve". Its last data row shows that such an instance still lists the resource
        // pack page.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.20.1", {}}}, false);
        QVERIFY(m_instance);
        m_packs = m_instance->gameRoot() + "/resourcepacks";
        QVERIFY(QDir().mkpath(m_packs));
        QVERIFY(writeResourcePack(m_packs + "/first.zip", "The first"));
        QVERIFY(writeResourcePack(m_packs + "/second.zip", "The second"));
        // The model has to know both files before a page is opened: resourcePackPageAsBuilt()
        // compares the row count with 2 at once, without waiting.
        QVERIFY(settle(*m_instance->resourcePackList()));
    }
    void cleanup()
    {
        // The instance goes first, while the environment that made it still exists.
        m_env->dropInstance();
        m_env.reset();
    }

    void resourcePackPageAsBuilt()
    {
        auto *page = new ResourcePackPage(m_instance, m_instance->resourcePackList());
        auto container = showInContainer(page);
        // The testers check the model's consistency whenever it signals a change and report a
        // broken rule as a test failure. One watches the folder model, the other the model the
        // list view really shows.
        QAbstractItemModelTester modelTester(m_instance->resourcePackList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(listOf(page)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Compares the whole bar in order, so an action that is added, removed or moved on the
        // page has to be changed here too.
        QCOMPARE(barLayout(page->findChild<WideBar *>()),
                 (QStringList{"actionDownloadItem", "actionUpdateItem", "actionChangeVersion", "actionAddItem", "|",
                              "actionRemoveItem", "actionEnableItem", "actionDisableItem", "|", "actionViewHomepage", "<->",
                              "actionViewFolder"}));
        QCOMPARE(barButton(page, "actionDownloadItem")->text(), QCoreApplication::translate("ResourcePackPage", "Download Packs"));
        QCOMPARE(listOf(page)->model()->rowCount(), 2);
        selectByName(listOf(page), {"first"});
        QVERIFY(UiShots::save(container.get(), "instance-window", "resource-packs-page"));
        // No platform metadata: no version change.
        QVERIFY(!barButton(page, "actionChangeVersion")->isEnabled());
    }

    // The task names, singular after the download dialog, and the texts of a clean check.
    void downloadsAndUpdates()
    {
        auto *page = new ResourcePackPage(m_instance, m_instance->resourcePackList());
        auto container = showInContainer(page);
        // Must be in place before the first click, because it supplies the files offered below and
        // keeps the record that the later comparisons read.
        StandInDownloads downloads(m_env->web);
        downloads.offer({"third.zip"});
        // The file is looked for on the next line without a wait, so this relies on the download
        // being finished when taskNameAfter() returns.
        QCOMPARE(taskNameAfter(page, "actionDownloadItem"), QCoreApplication::translate("ResourcePackPage", "Download Resource Pack"));
        QVERIFY(QFileInfo::exists(m_packs + "/third.zip"));
        downloads.offer({"fourth.zip"});
        QCOMPARE(taskNameAfter(page, "actionUpdateItem"), QCoreApplication::translate("ResourcePackPage", "Download Resource Packs"));
        QVERIFY(QFileInfo::exists(m_packs + "/fourth.zip"));
        // Two downloads ran, but only one kind is recorded: the update action fetched its file
        // without asking for a kind of content to browse.
        QCOMPARE(downloads.kinds, QList{ResourceDownloadSeams::Kind::ResourcePacks});
        // Packs need no loader, and none is handed over.
        QCOMPARE(downloads.checkedLoaders, QList<QList<ModPlatform::ModLoaderType>>{{}});
        QCOMPARE(downloads.verified, QList{false});

        // Two packs from init() plus third.zip and fourth.zip make 4. The list must hold them all
        // before the next check, which is expected to cover 4 packs.
        QTRY_COMPARE(m_instance->resourcePackList()->size(), 4);
        // From here the same update action finds nothing new, so it ends in a message box instead
        // of a download task.
        downloads.update.noUpdateFound = true;
        ModalAnswerer answerer({QMessageBox::Ok});
        QVERIFY(clickAction(page, "actionUpdateItem"));
        QCOMPARE(answerer.texts, QStringList{QCoreApplication::translate("ResourcePackPage", "All resource packs are up-to-date! :)")});
        // The test selected no pack, and the last check still went over all four.
        QCOMPARE(downloads.checked.constLast().size(), 4);
    }

    // Removal while the game runs asks once, with the base page's text; metadata removal of two
    // packs asks with the count.
    void questions()
    {
        // The metadata is read with the files: a fresh instance over the same kind of folder.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.20.1", {}}}, false);
        QVERIFY(m_instance);
        // init() pointed this at the folder of the earlier instance, so it is set again for the
        // new one.
        m_packs = m_instance->gameRoot() + "/resourcepacks";
        QVERIFY(writeResourcePack(m_packs + "/first.zip", "The first"));
        QVERIFY(writeResourcePack(m_packs + "/second.zip", "The second"));
        const QDir index(m_packs + "/.index");
        QVERIFY(index.mkpath("."));
        // Ties the index entry to its zip file. With an entry the list shows the metadata's name,
        // which is why the pack is selected as "first name" here and as "first" in
        // resourcePackPageAsBuilt().
        content_fixture::writeMetadata(index, "first", "first.zip");
        content_fixture::writeMetadata(index, "second", "second.zip");
        QVERIFY(settle(*m_instance->resourcePackList()));
        auto *page = new ResourcePackPage(m_instance, m_instance->resourcePackList());
        auto container = showInContainer(page);
        selectByName(listOf(page), {"first name"});
        {
            // The version change opens on the selected pack and downloads what was chosen.
            StandInDownloads downloads(m_env->web);
            downloads.offer({"first-2.zip"});
            QCOMPARE(taskNameAfter(page, "actionChangeVersion"), QCoreApplication::translate("ResourcePackPage", "Download Resource Pack"));
            QCOMPARE(downloads.changed, QStringList{"first name"});
            QVERIFY(QFileInfo::exists(m_packs + "/first-2.zip"));
            // The download put another file into the folder, so the model is settled again before
            // rows are picked by name.
            QVERIFY(settle(*m_instance->resourcePackList()));
        }
        // One selected pack with metadata allows the version change; two selected packs do not,
        // even though both have metadata.
        selectByName(listOf(page), {"first name"});
        QVERIFY(barButton(page, "actionChangeVersion")->isEnabled());
        selectByName(listOf(page), {"first name", "second name"});
        QVERIFY(!barButton(page, "actionChangeVersion")->isEnabled());
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            // Triggered directly, because this action has no button on the bar that
            // resourcePackPageAsBuilt() lists.
            page->findChild<QAction *>(QStringLiteral("actionResetItemMetadata"))->trigger();
            QCOMPARE(answerer.texts, QStringList{ResourcePackPage::tr("You are about to remove the metadata for %1 resource packs.\nAre you sure?").arg(2)});
            // The index files may vanish a moment after the question is answered, so their removal
            // is waited for.
            QTRY_VERIFY(!index.exists("first.pw.toml") && !index.exists("second.pw.toml"));
        }

        m_instance->setRunning(true);
        selectByName(listOf(page), {"first name"});
        ModalAnswerer answerer({QMessageBox::No});
        QTest::keyClick(listOf(page), Qt::Key_Delete);
        QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("ExternalResourcesPage", "Confirm Delete")});
        QCOMPARE(answerer.texts, QStringList{QCoreApplication::translate("ExternalResourcesPage", "If you remove this resource while the game is running it may crash your game.\n"
                                             "Are you sure you want to do this?")});
        // The answer was No, so the pack must still be on disk.
        QVERIFY(QFileInfo::exists(m_packs + "/first.zip"));
        m_instance->setRunning(false);
    }

    // Which of the pack pages an instance lists, from its game's traits.
    void listedPages_data()
    {
        // "traits" becomes the "+traits" entry of the game's component and "resolve" is handed to
        // makeInstance(). The last two columns are the expected shouldDisplay() answers.
        QTest::addColumn<QJsonArray>("traits");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<bool>("resourcePacks");
        QTest::addColumn<bool>("texturePacks");
        QTest::newRow("texturepacks") << QJsonArray{"texturepacks"} << true << false << true;
        // This trait contains the word "texturepacks" but is a different one: the game lists
        // neither page, so traits have to be compared whole.
        QTest::newRow("no-texturepacks") << QJsonArray{"no-texturepacks"} << true << false << false;
        QTest::newRow("no trait") << QJsonArray{} << true << true << false;
        // The component carries the trait, but without a resolved profile it has no effect and the
        // instance is treated like one without traits.
        QTest::newRow("unresolved profile") << QJsonArray{"texturepacks"} << false << true << false;
    }
    void listedPages()
    {
        QFETCH(QJsonArray, traits);
        QFETCH(bool, resolve);
        QFETCH(bool, resourcePacks);
        QFETCH(bool, texturePacks);
        m_instance = m_env->makeInstance({{"net.minecraft", "1.5.2", {{"+traits", traits}}}}, resolve);
        QVERIFY(m_instance);
        // No container is needed to ask shouldDisplay(). As locals the pages are gone before
        // cleanup() drops the instance they point to.
        ResourcePackPage resource(m_instance, m_instance->resourcePackList());
        TexturePackPage texture(m_instance, m_instance->texturePackList());
        ShaderPackPage shader(m_instance, m_instance->shaderPackList());
        QCOMPARE(resource.shouldDisplay(), resourcePacks);
        QCOMPARE(texture.shouldDisplay(), texturePacks);
        // The shader pack page is listed in every row, whatever the traits say.
        QVERIFY(shader.shouldDisplay());
    }

    void texturePackPage()
    {
        // An old game, whose packs are texture packs: the container lists the page.
        m_instance = m_env->makeInstance({{"net.minecraft", "1.5.2", {{"+traits", QJsonArray{"texturepacks"}}}}}, true);
        QVERIFY(m_instance);
        const QString folder = m_instance->gameRoot() + "/texturepacks";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(ZipFixture::write(folder + "/old.zip", {{"pack.txt", "An old pack"}}));
        QVERIFY(settle(*m_instance->texturePackList()));
        auto *page = new TexturePackPage(m_instance, m_instance->texturePackList());
        auto container = showInContainer(page);
        QAbstractItemModelTester modelTester(m_instance->texturePackList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(page->findChild<QAction *>(QStringLiteral("actionViewHomepage"))->toolTip(),
                 QCoreApplication::translate("TexturePackPage", "View the homepages of all selected texture packs."));
        StandInDownloads downloads(m_env->web);
        downloads.offer({"new.zip"});
        QCOMPARE(taskNameAfter(page, "actionDownloadItem"), QCoreApplication::translate("TexturePackPage", "Download Texture Packs"));
        QVERIFY(QFileInfo::exists(folder + "/new.zip"));
        // The row is named after the file old.zip, not after the description in pack.txt.
        selectByName(listOf(page), {"old"});
        QVERIFY(UiShots::save(container.get(), "instance-window", "texture-packs-page"));
        QCOMPARE(downloads.kinds, QList{ResourceDownloadSeams::Kind::TexturePacks});
    }

    void shaderPackPage()
    {
        const QString folder = m_instance->gameRoot() + "/shaderpacks";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(ZipFixture::write(folder + "/bright.zip", {{"shaders/final.fsh", "void main() {}"}}));
        QVERIFY(settle(*m_instance->shaderPackList()));
        auto *page = new ShaderPackPage(m_instance, m_instance->shaderPackList());
        auto container = showInContainer(page);
        QAbstractItemModelTester modelTester(m_instance->shaderPackList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(listOf(page)->model()->rowCount(), 1);
        selectByName(listOf(page), {"bright"});
        QVERIFY(clickAction(page, "actionDisableItem"));
        // Disabling a pack renames its file with ".disabled" at the end, so the result is read
        // from the disk.
        QTRY_VERIFY(QFileInfo::exists(folder + "/bright.zip.disabled"));
        QVERIFY(UiShots::save(container.get(), "instance-window", "shader-packs-page"));
        StandInDownloads downloads(m_env->web);
        downloads.update.noUpdateFound = true;
        ModalAnswerer answerer({QMessageBox::Ok});
        QVERIFY(clickAction(page, "actionUpdateItem"));
        QCOMPARE(answerer.texts.size(), 1);
        // With a single pack the text names it, unlike the message for all packs in
        // downloadsAndUpdates(). The file is now bright.zip.disabled, yet the name shown is still
        // "bright".
        QCOMPARE(answerer.texts.first(), QCoreApplication::translate("ExternalResourcesPage", "'%1' is up-to-date! :)").arg(QStringLiteral("bright")));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ResourcePackPageTest)
#include "tst_ResourcePackPage.moc"
