/*
 * Checks the pages that createPage returns for managed packs against packs that are really
 * imported. A fresh fixture is built before each test and torn down after it. The tests start from
 * localPack, and those that need another pack type overwrite the managed pack data of that
 * instance before a page is made. Pages whose behaviour matters are shown through openPage, while
 * the tests of page choice and box style build pages directly and own them. Widgets are found by
 * object name.
 */
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include "ManagedPackFixture.h"
#include "support/ui/ModalAnswerer.h"

#include "instances/InstanceSettingKeys.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/GenericManagedPackPage.h"
#include "ui/pages/instance/ModrinthManagedPackPage.h"
#include "ui/pages/instance/NoBigComboBoxStyle.h"
#include "ui/widgets/ProjectDescriptionPage.h"

// What every managed pack page shares: the page for each pack type, the local-pack mode that
// updates from a URL, and the style of the version box.
class ManagedPackPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManagedPackFixture> m_fixture;

    // The type is taken from the instance, so a test that wants another one has to call
    // setManagedPack before this. Callers verify the result before they use it.
    ManagedPackPage *openPage(BaseInstance *instance)
    {
        return m_fixture->open([instance] { return ManagedPackPage::createPage(instance, instance->getManagedPackType()); });
    }

    // A Modrinth pack installed from a file: a managed pack without a pack id.
    BaseInstance *localPack()
    {
        m_fixture->writeArchive("v1.mrpack", ManagedPackFixture::modrinthPack("ver1"));
        const auto outcome = m_fixture->pack.import(m_fixture->archivePath("v1.mrpack"), {}, QStringLiteral("Local"), QString());
        // QVERIFY expands to a plain return and does not fit a function that returns a pointer, so
        // a failed import is reported as null and each caller stops at its own QVERIFY.
        if (outcome.state != Task::State::Succeeded)
            return nullptr;
        // The list is loaded again to pick up the folder the import created. With no folder,
        // value(0) yields an empty id where at(0) would assert.
        m_fixture->list().loadList();
        return m_fixture->list().getInstanceById(m_fixture->pack.instanceFolders().value(0));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_fixture = std::make_unique<ManagedPackFixture>();
        QVERIFY(m_fixture->setUp());
    }
    void cleanup()
    {
        // tearDown is called through the pointer, so it has to come before the reset that destroys
        // the fixture.
        m_fixture->tearDown();
        m_fixture.reset();
    }

    // Only "modrinth" exactly gets the Modrinth page, and "flame" the CurseForge page when the
    // launcher has CurseForge support; every other type gets the generic page, never listed.
    void pageForEachType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("curseForge");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("modrinth") << "modrinth" << false << "ModrinthManagedPackPage" << "Modrinth";
        QTest::newRow("Modrinth") << "Modrinth" << false << "GenericManagedPackPage" << "Modrinth";
        QTest::newRow("flame") << "flame" << true << "FlameManagedPackPage" << "CurseForge";
        // Page and name are separate columns because they do not go together: this row expects the
        // generic page yet still the name CurseForge, while "Flame" with support keeps its own
        // spelling.
        QTest::newRow("flame without CurseForge") << "flame" << false << "GenericManagedPackPage" << "CurseForge";
        QTest::newRow("Flame") << "Flame" << true << "GenericManagedPackPage" << "Flame";
        QTest::newRow("technic") << "technic" << true << "GenericManagedPackPage" << "Technic";
    }
    void pageForEachType()
    {
        QFETCH(QString, type);
        QFETCH(bool, curseForge);
        QFETCH(QString, page);
        QFETCH(QString, name);
        BaseInstance *instance = localPack();
        QVERIFY(instance);
        instance->setManagedPack(type, "321", "Pack", "1001", "1.0");
        // The flags are replaced as a whole, and before createPage, because the page choice under
        // test depends on them.
        m_fixture->pack.env->capabilityFlags = curseForge ? ApplicationServices::SupportsFlame : 0;
        std::unique_ptr<ManagedPackPage> made(ManagedPackPage::createPage(instance, type));
        // The pointer has the base type, so the class name from the meta object tells which page
        // was really made.
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), page);
        QCOMPARE(made->shouldDisplay(), page != QLatin1String("GenericManagedPackPage"));
        QCOMPARE(made->id(), QStringLiteral("managed_pack"));
        QCOMPARE(made->displayName(), name);
    }

    // A pack from a file updates from the address the player gives, which the instance keeps.
    void localPackUpdatesFromAUrl()
    {
        BaseInstance *instance = localPack();
        QVERIFY(instance);
        QVERIFY(instance->getManagedPackID().isEmpty());
        // The hosted archive differs from the imported one by "ver2", the text that version.txt
        // must hold after the update.
        const QString url = m_fixture->host("v2.mrpack", m_fixture->writeArchive("v2.mrpack", ManagedPackFixture::modrinthPack("ver2")));
        ManagedPackPage *page = openPage(instance);
        QVERIFY(page);
        auto *line = ManagedPackFixture::child<QLineEdit>(*page, "urlLine");
        QVERIFY(line->isVisible());
        QVERIFY(!ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox")->isVisible());
        QCOMPARE(ManagedPackFixture::child<QLabel>(*page, "updateToVersionLabel")->text(), QCoreApplication::translate("ManagedPackPage", "URL:"));
        QCOMPARE(ManagedPackFixture::child<QLabel>(*page, "packName")->text(), instance->name());
        // The full text has a %1 that the page fills in. Only the first line, "This is a local
        // modpack.", has no placeholder, so section cuts the expected text down to it.
        QVERIFY(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText().startsWith(
            QCoreApplication::translate("ManagedPackPage",
                                        "This is a local modpack.\nThis can be updated either using a file in %1 format or an URL.\nDo not "
                                        "use a different format than the one mentioned as it may break the instance.\nMake sure you also "
                                        "trust the URL.\n")
                .section(u'\n', 0, 0)));
        // Blanks are typed around the address, and the setting must hold it without them. Nothing
        // is clicked in between, so typing alone has to store it.
        QTest::keyClicks(line, "  " + url + " ");
        QCOMPARE(instance->settings()->get(InstanceSettingKeys::ManagedPackURL), url);
        UiShots::save(m_fixture->container.get(), "instance-window", "ManagedPackPage-local");

        const QString id = instance->id();
        ModalAnswerer answers({QMessageBox::Yes});
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        // Waiting for whichever box comes first ends the wait early when the update fails; the
        // next check then prints the boxes that were shown.
        QTRY_VERIFY_WITH_TIMEOUT(!ManagedPackFixture::shownBoxes().isEmpty(), 30000);
        QVERIFY2(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful")), qPrintable(ManagedPackFixture::shownBoxes().values().join(" | ")));
        // The id was taken before the update: finding just that folder shows that the instance was
        // updated in place and no second one was left behind.
        QCOMPARE(m_fixture->pack.instanceFolders(), QStringList{id});
        QCOMPARE(ManagedPackFixture::gameFile(instance, "version.txt"), QStringLiteral("ver2"));
    }

    // Without an address there is nothing to update from: the page says so.
    void localPackWithoutAUrlFails()
    {
        BaseInstance *instance = localPack();
        QVERIFY(instance);
        ManagedPackPage *page = openPage(instance);
        QVERIFY(page);
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        // There is no wait here, so the refusal must be on the button by the time the click
        // returns.
        QCOMPARE(ManagedPackFixture::child<QPushButton>(*page, "updateButton")->text(), QCoreApplication::translate("ManagedPackPage", "Cannot update!"));
        QVERIFY(ManagedPackFixture::child<QPushButton>(*page, "reloadButton")->isVisible());
        QVERIFY(ManagedPackFixture::shownBoxes().isEmpty());
    }

    // A pack id that is no platform id is never put into a request address.
    void oddPackIdsAreNotRequested()
    {
        BaseInstance *instance = localPack();
        QVERIFY(instance);
        // Placed in a request path, the "../" parts would climb out of the intended endpoint.
        instance->setManagedPack("modrinth", "../../user", "Pack", "ver1", "1.0");
        ManagedPackPage *page = openPage(instance);
        QVERIFY(page);
        QVERIFY(ManagedPackFixture::child<QPushButton>(*page, "reloadButton")->isVisible());
        QVERIFY(m_fixture->pack.modrinth->requests().isEmpty());
    }

    // The version boxes of two pages share one proxy style, which opens a plain list.
    void versionBoxesShareTheirStyle()
    {
        BaseInstance *instance = localPack();
        QVERIFY(instance);
        std::unique_ptr<ManagedPackPage> first(ManagedPackPage::createPage(instance, "modrinth"));
        // Both pages are alive at once, so equal style pointers mean one shared object and not a
        // reused address.
        std::unique_ptr<ManagedPackPage> second(ManagedPackPage::createPage(instance, "modrinth"));
        QStyle *style = ManagedPackFixture::child<QComboBox>(*first, "versionsComboBox")->style();
        QVERIFY(qobject_cast<NoBigComboBoxStyle *>(style));
        QCOMPARE(ManagedPackFixture::child<QComboBox>(*second, "versionsComboBox")->style(), style);
        // A hint of 0 makes Qt open the box as a drop-down list; non-zero asks for a menu-like
        // popup.
        QCOMPARE(style->styleHint(QStyle::SH_ComboBox_Popup), 0);
    }
};

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it.
QTEST_MAIN(ManagedPackPageTest)
#include "tst_ManagedPackPage.moc"
