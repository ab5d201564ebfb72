#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "core/GlobalSettingKeys.h"
#include "game/InstanceTestSupport.h"
#include "instances/InstanceList.h"
#include "net/NetTestSupport.h"
#include "support/InstanceStagingFixture.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/VersionListFixture.h"
#include "ui/newinstance/ModpackProviderBasePage.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/widgets/VersionSelectWidget.h"

using namespace NewInstanceDialogDriver;

// The pages of the new instance dialog as the program registers them: the table they follow,
// the search term the dialog carries between the pack pages, and a fresh offer each time a page
// opens.
namespace {

struct PageRow {
    QString id;
    // The name as the page's own translation context writes it; the platforms' names stay as
    // they are in every language.
    const char *context;
    const char *name;
    QString icon;
    QString help;
};

// The pages in the order the dialog lists them.
const QList<PageRow> pageTable{
    {"vanilla", "CustomPage", "Custom", "minecraft", "Vanilla-platform"},
    {"import", "ImportPage", "Import", "viewfolder", "Zip-import"},
    {"atl", "", "ATLauncher", "atlauncher", "ATL-platform"},
    {"flame", "", "CurseForge", "flame", "Flame-platform"},
    {"ftb", "", "FTB", "ftb_logo", "FTB-platform"},
    {"legacy_ftb", "", "FTB Legacy", "ftb_logo", "FTB-legacy"},
    {"import_ftb", "FTBImportAPP::ImportFTBPage", "FTB App Import", "ftb_logo", "FTB-import"},
    {"modrinth", "ModrinthPage", "Modrinth", "modrinth", "Modrinth-platform"},
    {"technic", "", "Technic", "technic", "Technic-platform"},
};

// Pages whose makers the program may not register yet: they are built beside this page frame.
// One of them that is registered is checked like the rest; one that is missing from the dialog
// and not on this list fails the test.
const QStringList notRegisteredYet{"atl", "", "flame", "ftb", "legacy_ftb", "import_ftb", "modrinth", "technic"};

// A pack page that notes what the dialog and the container do to it, in order.
class RecordingPackPage final : public QLabel, public ModpackProviderBasePage {
public:
    RecordingPackPage(QString id, QString name, QStringList &calls) : QLabel(name), m_id(std::move(id)), m_name(std::move(name)), m_calls(calls)
    {
        search = new QLineEdit(this);
        search->move(0, 30);
    }
    PageInfo info() const override { return {m_id, m_name, QIcon(), QString()}; }
    void setSearchTerm(QString term) override
    {
        m_calls << m_id + ":term=" + term + (isOpened() ? ":open" : "");
        search->setText(term);
    }
    QString getSerachTerm() const override
    {
        m_calls << m_id + ":asked" + (isOpened() ? ":open" : "");
        return search->text();
    }
    QLineEdit *search = nullptr;

protected:
    void openedImpl() override { m_calls << m_id + ":opened"; }
    void closedImpl() override { m_calls << m_id + ":closed"; }

private:
    QString m_id;
    QString m_name;
    QStringList &m_calls;
};

InterfaceSeams::Shell testShell()
{
    return {.restoreMainWindow = [] {}};
}

}  // namespace

class NewInstancePagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        InterfaceSeams::remove();
        // The recording pages stand in for the program's own.
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Atl, {});
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Modrinth, {});
    }

    void thePagesFollowTheTable_data()
    {
        QTest::addColumn<QString>("flameKey");
        QTest::newRow("with a CurseForge key") << "key";
        QTest::newRow("without one") << "";
    }
    void thePagesFollowTheTable()
    {
        QFETCH(QString, flameKey);
        TestApplication application;
        application.flameKey = flameKey;
        application.settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
        IconLibraryFixture icons;
        QTemporaryDir folder;
        InstanceStagingFixture staging(folder.filePath("instances"), application.settings());
        InterfaceSeams::install(testShell());
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &staging.list(), icons.icons.get());

        const QStringList listed = pageIds(dialog);
        QStringList expected;
        for (const PageRow &row : pageTable) {
            if (row.id == QLatin1String("flame") && flameKey.isEmpty())
                continue;
            if (!notRegisteredYet.contains(row.id) || listed.contains(row.id))
                expected << row.id;
        }
        // In the table's order, and CurseForge only with a key.
        QCOMPARE(listed, expected);
        for (BasePage *page : dialog.container()->getPages()) {
            const auto row = std::find_if(pageTable.begin(), pageTable.end(), [page](const PageRow &r) { return r.id == page->id(); });
            QVERIFY2(row != pageTable.end(), qPrintable(page->id()));
            QCOMPARE(page->displayName(), QCoreApplication::translate(row->context, row->name));
            QCOMPARE(page->icon().name(), row->icon);
            QCOMPARE(page->helpPage(), row->help);
            QVERIFY(page->shouldDisplay());
            QVERIFY(page->apply());
            QVERIFY(dynamic_cast<QWidget *>(page));
            // Only the two general pages take no search term.
            const bool general = page->id() == QLatin1String("vanilla") || page->id() == QLatin1String("import");
            QCOMPARE(dynamic_cast<ModpackProviderBasePage *>(page) == nullptr, general);
        }
        QCOMPARE(dialog.container()->selectedPage()->id(), QStringLiteral("vanilla"));
    }

    // The term typed on one pack page is in the next one's field before that page opens; the
    // two general pages in between neither take nor lose it.
    void theSearchTermTravelsBeforeThePageOpens()
    {
        TestApplication application;
        application.settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
        IconLibraryFixture icons;
        QTemporaryDir folder;
        InstanceStagingFixture staging(folder.filePath("instances"), application.settings());
        InterfaceSeams::install(testShell());
        QStringList calls;
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Atl, [&calls](NewInstanceDialog *) -> BasePage * {
            return new RecordingPackPage("atl", "ATLauncher", calls);
        });
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Modrinth, [&calls](NewInstanceDialog *) -> BasePage * {
            return new RecordingPackPage("modrinth", "Modrinth", calls);
        });
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &staging.list(), icons.icons.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QVERIFY(clickPage(dialog, QStringLiteral("atl")));
        auto *atl = dynamic_cast<RecordingPackPage *>(dialog.container()->selectedPage());
        QVERIFY(atl);
        QTest::keyClicks(atl->search, QStringLiteral("sky"));
        calls.clear();
        QVERIFY(clickPage(dialog, QStringLiteral("vanilla")));
        QVERIFY(clickPage(dialog, QStringLiteral("import")));
        QVERIFY(clickPage(dialog, QStringLiteral("modrinth")));
        QCOMPARE(calls, (QStringList{"atl:asked:open", "atl:closed", "modrinth:term=sky", "modrinth:opened"}));
        auto *modrinth = dynamic_cast<RecordingPackPage *>(dialog.container()->selectedPage());
        QCOMPARE(modrinth->search->text(), QStringLiteral("sky"));
        QVERIFY2(calls.indexOf("modrinth:term=sky") < calls.indexOf("modrinth:opened"), qPrintable(calls.join(", ")));
    }

    // Each page offers its own choice again whenever it opens: leaving a page with a choice for
    // one without withdraws the offer, and coming back brings it back. The pages are the
    // program's own, reached by their ids.
    void eachOpeningRenewsTheOffer()
    {
        VersionListFixture meta;
        QVERIFY(meta.started);
        GameInstanceTests::registerGameSettings(*meta.env.settings());
        meta.env.settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::InstRenamingMode);
        meta.env.set("ResourceURLOverride", meta.server.baseUrl() + "/objects/");
        meta.meta.addGameWithFiles("1.20.1");
        meta.publish();
        IconLibraryFixture icons;
        InstanceStagingFixture staging(meta.env.path("instances"), meta.env.settings());
        InterfaceSeams::install(testShell());
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &staging.list(), icons.icons.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QVERIFY(dialog.container()->selectPage(QStringLiteral("vanilla")));
        auto *versions = dialog.findChild<VersionSelectWidget *>(QStringLiteral("versionList"));
        QTRY_VERIFY_WITH_TIMEOUT(versions->hasVersions(), 20000);
        QTRY_VERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("1.20.1"));

        QVERIFY(dialog.container()->selectPage(QStringLiteral("import")));
        QVERIFY(!ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QString());
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("modpackEdit"));
        field->setText(QStringLiteral("https://packs.example/files/Sky%20Pack.zip"));
        QVERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("Sky Pack"));

        QVERIFY(clickPage(dialog, QStringLiteral("vanilla")));
        QVERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("1.20.1"));
        QVERIFY(clickPage(dialog, QStringLiteral("import")));
        QVERIFY(ok(dialog)->isEnabled());
        QCOMPARE(dialog.instName(), QStringLiteral("Sky Pack"));
        // The player's name wins over the offers of both.
        QTest::keyClicks(nameField(dialog), QStringLiteral("Mine"));
        QVERIFY(clickPage(dialog, QStringLiteral("vanilla")));
        QCOMPARE(dialog.instName(), QStringLiteral("Mine"));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("NewInstanceDialog-program-pages")));

        QTest::mouseClick(ok(dialog), Qt::LeftButton);
        const std::unique_ptr<Task> wrapper = staging.wrap(dialog.extractTask());
        QVERIFY(InstanceStagingFixture::run(*wrapper, 30000));
        QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
        const QStringList folders = QDir(meta.env.path("instances")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        QCOMPARE(staging.list().getInstanceById(folders.first())->name(), QStringLiteral("Mine"));
    }
};

QTEST_MAIN(NewInstancePagesTest)
#include "tst_NewInstancePages.moc"
