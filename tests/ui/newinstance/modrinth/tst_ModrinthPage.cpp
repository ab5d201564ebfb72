#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "modplatform/PackImportFixture.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/NewInstanceDialog.h"
#include "ui/pages/PageContainer.h"

// The Modrinth page inside the new instance dialog, as the program wires it, against fakes of
// Modrinth and of the file host: search, choose a pack and a version, accept, and the instance
// the .mrpack import makes.
class ModrinthPageTest : public QObject {
    Q_OBJECT

    PackImportFixture m_fixture;
    QByteArray m_mrpack;

    QString packUrl() const { return m_fixture.files->baseUrl() + "/data/AAAA/versions/V1/pack.mrpack"; }

    void serve(const QString &digest)
    {
        const QJsonObject hit{{"project_id", "AAAA"}, {"title", "Sky <Pack>"}, {"slug", "sky"}, {"author", "ann"},
                              {"description", "Islands & sky"}, {"icon_url", ""}, {"project_type", "modpack"}};
        m_fixture.modrinth->route("GET", "/v2/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", QJsonArray{hit}}})));
        m_fixture.modrinth->route("GET", "/v2/tag/category", FakeReply::json(QByteArray("[]")));
        const QJsonObject project{{"id", "AAAA"}, {"title", "Sky <Pack>"}, {"slug", "sky"}, {"description", "Islands & sky"},
                                  {"body", "The **long** story"}, {"status", "archived"},
                                  {"discord_url", "https://discord.example/sky"}, {"project_type", "modpack"}};
        m_fixture.modrinth->route("GET", "/v2/project/AAAA", FakeReply::json(QJsonDocument(project)));
        QJsonObject version = PlatformFakes::modrinthVersion("AAAA", "V1", "1.0", {{"pack.mrpack", packUrl(), digest, true}}, {"forge"},
                                                            {"1.20.1"});
        version.insert("name", "Summer");
        m_fixture.modrinth->route("GET", "/v2/project/AAAA/version", FakeReply::json(QJsonDocument(QJsonArray{version})));
        m_fixture.files->route("GET", QUrl(packUrl()).path(), FakeReply::text(m_mrpack, 200, "application/zip"));
    }

private slots:
    void init()
    {
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        QVERIFY(m_fixture.setUp());
        m_fixture.env->settings()->registerSetting(GlobalSettingKeys::NewInstanceGeometry);
        m_fixture.env->metacache()->addBase("general", m_fixture.env->path("cache"));
        const QJsonObject index{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "1.0"}, {"name", "Sky Pack"},
                                {"files", QJsonArray{}}, {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}};
        const QString path = m_fixture.env->path("packs/pack.mrpack");
        QVERIFY(ZipFixture::write(path, {{"modrinth.index.json", QJsonDocument(index).toJson()},
                                         {"overrides/config/sky.cfg", "sky=1"}}));
        m_mrpack = TestFiles::read(path);
    }
    void cleanup()
    {
        m_fixture.tearDown();
        InterfaceSeams::remove();
    }

    void choosesAndInstallsAPack_data()
    {
        QTest::addColumn<bool>("digestMatches");
        QTest::newRow("digest matches") << true;
        QTest::newRow("last digit differs") << false;
    }
    void choosesAndInstallsAPack()
    {
        QFETCH(bool, digestMatches);
        QString digest = PackImportFixture::sha512(m_mrpack);
        if (!digestMatches)
            digest.back() = digest.back() == u'0' ? u'1' : u'0';
        serve(digest);

        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.container()->selectPage(QStringLiteral("modrinth")));
        auto *page = dialog.findChild<QWidget *>(QStringLiteral("ModrinthPage"));
        QVERIFY(page);
        auto *search = page->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
        auto *view = page->findChild<QListView *>(QStringLiteral("packView"));
        auto *sort = page->findChild<QComboBox *>(QStringLiteral("sortByBox"));
        auto *versions = page->findChild<QComboBox *>(QStringLiteral("versionSelectionBox"));
        auto *description = page->findChild<QTextBrowser *>(QStringLiteral("packDescription"));
        QVERIFY(search && view && sort && versions && description);

        sort->setFocus();
        QTest::keyClick(sort, Qt::Key_Down);
        QTest::keyClick(sort, Qt::Key_Down);
        QCOMPARE(sort->currentText(), QStringLiteral("Sort by Follows"));
        QTRY_COMPARE(view->model()->rowCount(), 1);
        m_fixture.modrinth->clearRequests();
        // Typing waits for a pause before it searches: four letters make one search.
        QTest::keyClicks(search, QStringLiteral("skyy"));
        QTRY_COMPARE(m_fixture.modrinth->requests("GET", "/v2/search").size(), 1);
        QTRY_COMPARE(view->model()->rowCount(), 1);
        const auto searches = m_fixture.modrinth->requests("GET", "/v2/search");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().query.queryItemValue("query"), QStringLiteral("skyy"));
        QCOMPARE(searches.first().query.queryItemValue("index"), QStringLiteral("follows"));

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QTRY_COMPARE(versions->count(), 1);
        QTRY_VERIFY(description->toHtml().contains(QStringLiteral("archived")));
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTRY_VERIFY(ok->isEnabled());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("instNameTextBox"))->placeholderText(), QStringLiteral("Sky <Pack>"));
        const QString html = description->toHtml();
        QVERIFY(html.contains(QStringLiteral("Sky &lt;Pack&gt;")));
        QVERIFY(html.contains(QStringLiteral("href=\"https://discord.example/sky\"")));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("modrinth-page")));

        QTest::mouseClick(ok, Qt::LeftButton);
        InstanceTask *task = dialog.extractTask();
        QVERIFY(task);
        const std::unique_ptr<Task> wrapper = m_fixture.staging->wrap(task);
        QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        if (!digestMatches) {
            QCOMPARE(wrapper->getState(), Task::State::Failed);
            QVERIFY(wrapper->failReason().contains(QStringLiteral("checksum")));
            QCOMPARE(m_fixture.instanceFolders(), QStringList());
            return;
        }
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        const QString root = m_fixture.onlyInstance();
        QVERIFY(!root.isEmpty());
        QCOMPARE(PackImportFixture::cfg(root, "name"), QStringLiteral("Sky <Pack> Summer"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackID"), QStringLiteral("AAAA"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("V1"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackType"), QStringLiteral("modrinth"));
        QCOMPARE(TestFiles::read(root + "/minecraft/config/sky.cfg"), QByteArray("sky=1"));
    }

    // A second choice of the same pack lists its kept versions without asking again.
    void keptVersionsNeedNoRequest()
    {
        serve(PackImportFixture::sha512(m_mrpack));
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list());
        dialog.show();
        QVERIFY(dialog.container()->selectPage(QStringLiteral("modrinth")));
        auto *page = dialog.findChild<QWidget *>(QStringLiteral("ModrinthPage"));
        auto *view = page->findChild<QListView *>(QStringLiteral("packView"));
        auto *versions = page->findChild<QComboBox *>(QStringLiteral("versionSelectionBox"));
        QTRY_COMPARE(view->model()->rowCount(), 1);
        view->setCurrentIndex(view->model()->index(0, 0));
        QTRY_COMPARE(versions->count(), 1);
        QTRY_COMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA").size(), 1);
        view->selectionModel()->clearCurrentIndex();
        QCOMPARE(versions->count(), 0);
        QVERIFY(!dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
        view->setCurrentIndex(view->model()->index(0, 0));
        QCOMPARE(versions->count(), 1);
        QCOMPARE(versions->itemText(0), QStringLiteral("Summer - 1.0"));
        QCOMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA/version").size(), 1);
        QCOMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA").size(), 1);
        QVERIFY(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    }
};

QTEST_MAIN(ModrinthPageTest)
#include "tst_ModrinthPage.moc"
