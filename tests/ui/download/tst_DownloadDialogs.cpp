/*
 * Runs the download dialogs of five resource kinds against the fake Modrinth and CurseForge
 * services of a Fixture. make() pairs a folder model with the dialog of its kind, and pickFirst()
 * ticks a search result from the keyboard. The longest test follows a pick on either page through
 * the review to the files and metadata on disk, and looks back at the recorded requests to check
 * the search arguments. Two shorter tests cover the platform icons and what Return in the search
 * box does to the current row. Fixtures are declared before the dialogs that use their instance,
 * so they are destroyed after them.
 */
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <functional>

#include "DownloadFixture.h"
#include "content/DataPackFolderModel.h"
#include "content/ModFolderModel.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "core/ConcurrentTask.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/download/DataPackDownloadDialog.h"
#include "ui/download/ModDownloadDialog.h"
#include "ui/download/ResourcePackDownloadDialog.h"
#include "ui/download/ResourcePage.h"
#include "ui/download/ReviewMessageBox.h"
#include "ui/download/ShaderPackDownloadDialog.h"
#include "ui/download/TexturePackDownloadDialog.h"

using namespace DownloadFixture;
using namespace ResourceDownload;

namespace {

enum class Kind { Mods, ResourcePacks, TexturePacks, ShaderPacks, DataPacks };

// The order of the members matters: they are destroyed in reverse, so the dialog goes before the
// folder model it was given as a raw pointer.
struct Made {
    std::unique_ptr<ResourceFolderModel> folder;
    std::unique_ptr<ResourceDownloadDialog> dialog;
};

// Builds the folder model for the kind, hands its ownership to made.folder, and passes the still
// typed pointer on to the matching dialog. The result must stay alive as long as the dialog is
// used.
Made make(Kind kind, QWidget *parent, MinecraftInstance *instance, const QString &root)
{
    Made made;
    // There is no default branch: a kind added to the enum without a case here would come back
    // with both pointers null.
    switch (kind) {
        case Kind::Mods: {
            auto *folder = new ModFolderModel(QDir(root), instance, true, true);
            made.folder.reset(folder);
            made.dialog = std::make_unique<ModDownloadDialog>(parent, folder, instance);
            break;
        }
        case Kind::ResourcePacks: {
            auto *folder = new ResourcePackFolderModel(QDir(root), instance, true, true);
            made.folder.reset(folder);
            made.dialog = std::make_unique<ResourcePackDownloadDialog>(parent, folder, instance);
            break;
        }
        case Kind::TexturePacks: {
            auto *folder = new TexturePackFolderModel(QDir(root), instance, true, true);
            made.folder.reset(folder);
            made.dialog = std::make_unique<TexturePackDownloadDialog>(parent, folder, instance);
            break;
        }
        case Kind::ShaderPacks: {
            auto *folder = new ShaderPackFolderModel(QDir(root), instance, true, true);
            made.folder.reset(folder);
            made.dialog = std::make_unique<ShaderPackDownloadDialog>(parent, folder, instance);
            break;
        }
        case Kind::DataPacks: {
            auto *folder = new DataPackFolderModel(root, instance, true, true);
            made.folder.reset(folder);
            made.dialog = std::make_unique<DataPackDownloadDialog>(parent, folder, instance);
            break;
        }
    }
    return made;
}

// Searches below one page and not the whole dialog, because the Modrinth and the CurseForge page
// both have a list named packView.
QListView *viewOf(ResourcePage *page)
{
    return page->findChild<QListView *>("packView");
}

QListView *pageList(QWidget *dialog)
{
    // The result lists are QListViews too, so the class name tells the page list apart from them.
    // Null when the dialog has none.
    for (auto *view : dialog->findChildren<QListView *>()) {
        if (QLatin1String(view->metaObject()->className()) == QLatin1String("PageView"))
            return view;
    }
    return nullptr;
}

// Makes the first result current with the keyboard and toggles it with Return, as a player
// does; true once it is ticked.
bool pickFirst(ResourcePage *page)
{
    QListView *view = viewOf(page);
    // The search answers asynchronously, so the list can still be empty here. After 20000 ms
    // without a row the pick counts as failed.
    if (!QTest::qWaitFor([view] { return view->model()->rowCount() > 0; }, 20000))
        return false;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // The tick may come well after the key press, so it is waited for. The comparison is with
    // Qt::Checked, which is 2; a missing value reads as 0 and a partial check as 1, and neither
    // passes.
    return QTest::qWaitFor([view] { return view->model()->index(0, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; }, 20000);
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class DownloadDialogsTest : public QObject {
    Q_OBJECT

    QWidget m_parent;
    BuiltInIconTheme m_icons;
    // Drawn as the launcher shows them, with the placeholder icons.
    LauncherInterface m_launcher;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Large enough to let the dialogs open at a usable size, and the same as in the mod
        // dialog's own test.
        m_parent.resize(1800, 1000);
    }

    // The pages name their platform's icon, which every shipped icon theme draws.
    void providerIconsInEveryTheme()
    {
        const QStringList themes = QDir(":/icons").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Without this the loop below would pass on an empty list, for instance if the icon
        // resources were not linked in.
        QVERIFY(themes.size() > 5);
        for (const QString &theme : themes) {
            // One theme keeps these icons in a fixed-size folder, so the path is
            // :/icons/ostrevo/48x48/flame.png there and :/icons/<theme>/scalable/flame.png
            // elsewhere.
            const QString folder = theme == "ostrevo" ? "/48x48/" : "/scalable/";
            for (const char *name : {"flame", "modrinth"})
                QVERIFY2(QFile::exists(":/icons/" + theme + folder + name + ".png"), qPrintable(theme + " " + name));
        }
        Fixture f;
        QVERIFY(f.makeInstance("net.fabricmc.fabric-loader"));
        ModDownloadDialog dialog(&m_parent, f.instance->loaderModList(), f.instance.get(), true);
        QListView *pages = pageList(&dialog);
        // One row for each platform. An icon name the theme cannot resolve would leave a null
        // decoration in its row.
        QCOMPARE(pages->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(!pages->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }

    // Return with an unchanged term starts nothing new and leaves no row current, but on the
    // data-pack page, which keeps its current row.
    void searchKeepsTheCurrentRowOnDataPacksOnly_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("resource packs") << Kind::ResourcePacks << false;
        QTest::newRow("shader packs") << Kind::ShaderPacks << false;
        QTest::newRow("data packs") << Kind::DataPacks << true;
    }

    void searchKeepsTheCurrentRowOnDataPacksOnly()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, kept);
        Fixture f;
        QVERIFY(f.makeInstance(QString()));
        // Two projects, so that a row other than the first can be made current. No versions are
        // served, as nothing is picked here.
        f.serveModrinth("/v2/search", {modrinthProject("a", "Alpha", "alpha"), modrinthProject("b", "beta", "beta")}, {});
        Made made = make(kind, &m_parent, f.instance.get(), f.tmp.filePath("folder"));
        made.dialog->show();
        QListView *view = viewOf(made.dialog->selectedPage());
        QTRY_COMPARE(view->model()->rowCount(), 2);
        // Item views take mouse events on their viewport, and visualRect() gives its coordinates
        // relative to it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QVERIFY(view->currentIndex().isValid());
        auto *search = made.dialog->selectedPage()->findChild<QLineEdit *>("searchEdit");
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(view->currentIndex().isValid(), kept);
        // The one request is the search that filled the list on opening; Return must not have
        // added a second.
        QCOMPARE(f.services.modrinth.requests("GET", "/v2/search").size(), 1);
    }

    // Each kind's dialog against both fakes: a pick on either page, the review accepted, the
    // tasks run; both files land with the published bytes and their metadata, and the
    // searches carried the kind's arguments.
    void everyKindDownloadsItsPicks_data()
    {
        // The name also serves as the source text for the translated title, so it has to match the
        // wording in the dialog class.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");          // shots and titles
        QTest::addColumn<QString>("gameVersion");
        QTest::addColumn<QStringList>("loaders");   // of the Modrinth version
        QTest::addColumn<QString>("modrinthFacet"); // in the Modrinth search
        QTest::addColumn<QString>("flameClass");
        QTest::addColumn<QString>("geometryKey");
        QTest::newRow("mods") << Kind::Mods << "mods" << "1.20.1" << QStringList{"fabric"} << "project_type:mod" << "6"
                              << "ModDownloadGeometry";
        QTest::newRow("resource packs") << Kind::ResourcePacks << "resource packs" << "1.20.1" << QStringList{"minecraft"}
                                        << "project_type:resourcepack" << "12" << "RPDownloadGeometry";
        // An older game version than in the other rows, since this kind's search is bounded by
        // version. The facet looked for is a version and not a project type.
        QTest::newRow("texture packs") << Kind::TexturePacks << "texture packs" << "1.5.2" << QStringList{"minecraft"}
                                       << "versions:1.6" << "12" << "TPDownloadGeometry";
        QTest::newRow("shader packs") << Kind::ShaderPacks << "shader packs" << "1.20.1" << QStringList{"iris"}
                                      << "project_type:shader" << "6552" << "ShaderDownloadGeometry";
        QTest::newRow("data packs") << Kind::DataPacks << "data packs" << "1.20.1" << QStringList{"datapack"}
                                    << "categories:datapack" << "6945" << "DataPackDownloadGeometry";
    }

    void everyKindDownloadsItsPicks()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, gameVersion);
        QFETCH(QStringList, loaders);
        QFETCH(QString, modrinthFacet);
        QFETCH(QString, flameClass);
        QFETCH(QString, geometryKey);

        Fixture f;
        QVERIFY(f.services.listening());
        // 1.6.1 and 1.20.1 are published so that the texture pack search has versions to leave
        // out.
        f.publishGameVersions({"1.5.2", "1.6", "1.6.1", "1.20.1"});
        QVERIFY(f.makeInstance(kind == Kind::Mods ? "net.fabricmc.fabric-loader" : QString(), gameVersion));

        // The bytes differ between the two platforms, so files that were swapped on the way would
        // fail the comparison at the end.
        const Published modrinthFile{"from-modrinth.zip", "modrinth " + name.toUtf8()};
        const Published flameFile{"from-curseforge.zip", "curseforge " + name.toUtf8()};
        f.serveModrinth("/v2/search", {modrinthProject("mr1", "Modrinth " + name, "modrinth-pick")},
                        {{"mr1", QJsonArray{f.modrinthRelease("mr1", modrinthFile, {}, loaders)}}});
        QJsonObject flame = flameProject(101, "CurseForge " + name, "curseforge-pick");
        f.serveFlame({flame}, {{101, QJsonArray{f.flameRelease(101, 1001, flameFile, {gameVersion, "Fabric"})}}});

        Made made = make(kind, &m_parent, f.instance.get(), f.tmp.filePath("folder"));
        ResourceDownloadDialog &dialog = *made.dialog;
        // The kind as the dialog's own class words it in the interface language.
        QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("ResourceDownload::ResourceDownloadDialog", "Download %1")
                                           .arg(QCoreApplication::translate(dialog.metaObject()->className(), name.toUtf8())));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QVERIFY(pickFirst(dialog.selectedPage()));
        // Row 1 of the page list is CurseForge; the id check on the next line confirms that the
        // page really changed.
        QTest::mouseClick(pageList(&dialog)->viewport(), Qt::LeftButton, {}, pageList(&dialog)->visualRect(pageList(&dialog)->model()->index(1, 0)).center());
        QCOMPARE(dialog.selectedPage()->id(), QString("curseforge"));
        QVERIFY(pickFirst(dialog.selectedPage()));
        // replace() changes name itself, so "resource packs" reads "resource-packs" from here on.
        // The title, project names and file bytes above were made from the form with the space.
        UiShots::save(&dialog, "download", "DownloadDialog-" + name.replace(' ', '-'));

        QStringList reviewed;
        // Has to be set up before the click on OK: that click opens the review and comes back only
        // after the review has closed, as the result check right after it relies on.
        whenModal<ReviewMessageBox>(this, [&reviewed](ReviewMessageBox *box) {
            reviewed = box->deselectedResources();
            QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(reviewed.isEmpty());
        // Accepting the dialog must have stored its window geometry under the key of its own kind.
        QVERIFY(!f.services.app.settings()->get(geometryKey).toString().isEmpty());

        // The searches: the Modrinth facets and CurseForge's class of the kind.
        const auto modrinthSearches = f.services.modrinth.requests("GET", "/v2/search");
        QVERIFY(!modrinthSearches.isEmpty());
        // The facets arrive percent-encoded in the query, so they are decoded fully before the
        // text is searched for.
        QVERIFY2(modrinthSearches.first().query.queryItemValue("facets", QUrl::FullyDecoded).contains(modrinthFacet),
                 qPrintable(modrinthSearches.first().query.toString()));
        const auto flameSearches = f.services.curseForge.requests("GET", "/v1/mods/search");
        QVERIFY(!flameSearches.isEmpty());
        QCOMPARE(flameSearches.first().query.queryItemValue("classId"), flameClass);
        if (kind == Kind::TexturePacks) {
            QCOMPARE(flameSearches.first().query.queryItemValue("gameVersion"), QString("1.5.2"));
            const QString facets = modrinthSearches.first().query.queryItemValue("facets", QUrl::FullyDecoded);
            // The row's own facet, versions:1.6, would also be found inside versions:1.6.1, so the
            // absence of 1.6.1 is checked separately. With 1.5.2 and 1.6 in and 1.6.1 and 1.20.1
            // out, the search ends at 1.6.
            QVERIFY2(facets.contains("versions:1.5.2") && !facets.contains("1.6.1") && !facets.contains("1.20.1"), qPrintable(facets));
        }

        ConcurrentTask job(QStringLiteral("downloads"));
        for (const auto &task : dialog.getTasks())
            job.addTask(task);
        // Whether the job ended and whether it succeeded are separate questions; the second check
        // prints the reason for a failure.
        QVERIFY(run(job));
        QVERIFY2(job.wasSuccessful(), qPrintable(job.failReason()));
        const QDir folder = made.folder->dir();
        // Sorted by name, from-curseforge.zip comes before from-modrinth.zip, whatever order the
        // downloads finished in.
        QCOMPARE(folder.entryList({"*.zip"}, QDir::Files, QDir::Name), (QStringList{flameFile.name, modrinthFile.name}));
        QCOMPARE(TestFiles::read(folder.filePath(modrinthFile.name)), modrinthFile.bytes);
        QCOMPARE(TestFiles::read(folder.filePath(flameFile.name)), flameFile.bytes);
        // One metadata file for each of the two picks.
        QCOMPARE(QDir(made.folder->indexDir()).entryList({"*.pw.toml"}, QDir::Files).size(), 2);
    }
};

QTEST_MAIN(DownloadDialogsTest)
#include "tst_DownloadDialogs.moc"
