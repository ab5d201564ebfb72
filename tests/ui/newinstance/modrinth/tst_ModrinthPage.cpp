/*
 * Runs the page through three tests, each in a world that init builds and cleanup tears down. init
 * writes a small pack and keeps its bytes in m_mrpack; serve then publishes those bytes with the
 * JSON describing them. serve has to come before the dialog is opened, because opening the page
 * already starts a search. Replies arrive through the event loop, so the QTRY_ macros wait for
 * them, while plain checks cover what must already hold.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "modplatform/PackImportFixture.h"
#include "support/ui/LinkTextTranslation.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/PackPageView.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/pageframework/PageContainer.h"

// The Modrinth page inside the new instance dialog, as the program wires it, against fakes of
// Modrinth and of the file host: search, choose a pack and a version, accept, and the instance
// the .mrpack import makes.
class ModrinthPageTest : public QObject {
    Q_OBJECT

    PackImportFixture m_fixture;
    // The library of instance icons, drawn by the icon theme the program ships.
    IconLibraryFixture m_icons;
    // The finished archive, read again for each test. serve hosts it and the tests hash it, so the
    // declared digest and the download describe the same bytes.
    QByteArray m_mrpack;

    // Both the version's JSON and the file host's route are built from this, so the address the
    // page is given is the one that answers.
    QString packUrl() const { return m_fixture.files->baseUrl() + "/data/AAAA/versions/V1/pack.mrpack"; }

    // The digest is declared as passed and never checked against m_mrpack here, which lets a
    // caller announce a wrong one for unchanged bytes.
    void serve(const QString &digest)
    {
        const QJsonObject hit{{"project_id", "AAAA"}, {"title", "Sky <Pack>"}, {"slug", "sky"}, {"author", "ann"},
                              {"description", "Islands & sky"}, {"icon_url", ""}, {"project_type", "modpack"}};
        m_fixture.modrinth->route("GET", "/v2/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", QJsonArray{hit}}})));
        m_fixture.modrinth->route("GET", "/v2/tag/category", FakeReply::json(QByteArray("[]")));
        // The status brings up the archive notice and discord_url the link line; tests wait for
        // both in the description.
        const QJsonObject project{{"id", "AAAA"}, {"title", "Sky <Pack>"}, {"slug", "sky"}, {"description", "Islands & sky"},
                                  {"body", "The **long** story"}, {"status", "archived"},
                                  {"discord_url", "https://discord.example/sky"}, {"project_type", "modpack"}};
        m_fixture.modrinth->route("GET", "/v2/project/AAAA", FakeReply::json(QJsonDocument(project)));
        QJsonObject version = PlatformFakes::modrinthVersion("AAAA", "V1", "1.0", {{"pack.mrpack", packUrl(), digest, true}}, {"forge"},
                                                            {"1.20.1"});
        // The name is kept apart from the number "1.0": the version box joins them as "Summer -
        // 1.0", while the instance name takes only "Summer".
        version.insert("name", "Summer");
        m_fixture.modrinth->route("GET", "/v2/project/AAAA/version", FakeReply::json(QJsonDocument(QJsonArray{version})));
        // Routes are matched by path, so the fake's scheme, host and port are cut off the address
        // first.
        m_fixture.files->route("GET", QUrl(packUrl()).path(), FakeReply::text(m_mrpack, 200, "application/zip"));
    }

private slots:
    void init()
    {
        RussianTexts::allowNames({"Sky <Pack>", "Sky"});
        QVERIFY(setUpPackPageWorld(m_fixture));
        // With an empty files list the import has no further downloads to make; the override below
        // is the only content to install.
        const QJsonObject index{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "1.0"}, {"name", "Sky Pack"},
                                {"files", QJsonArray{}}, {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}};
        const QString path = m_fixture.env->path("packs/pack.mrpack");
        QVERIFY(ZipFixture::write(path, {{"modrinth.index.json", QJsonDocument(index).toJson()},
                                         {"overrides/config/sky.cfg", "sky=1"}}));
        m_mrpack = TestFiles::read(path);
    }
    void cleanup() { tearDownPackPageWorld(m_fixture); }

    void choosesAndInstallsAPack_data()
    {
        // The rows must fill a bool column called digestMatches, which QFETCH looks up by that
        // name and type.
        addDigestRows();
    }
    void choosesAndInstallsAPack()
    {
        QFETCH(bool, digestMatches);
        const QString digest = PackImportFixture::sha512(m_mrpack);
        serve(digestMatches ? digest : lastDigitChanged(digest));

        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("modrinth"), QStringLiteral("ModrinthPage"));
        QVERIFY(ui.complete());

        ui.sort->setFocus();
        // Two steps down from the initial entry must land on the follows order; a change in the
        // box's order shows up in the next check.
        QTest::keyClick(ui.sort, Qt::Key_Down);
        QTest::keyClick(ui.sort, Qt::Key_Down);
        QCOMPARE(ui.sort->currentText(), QCoreApplication::translate("ModrinthPage", "Sort by Follows"));
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        // Forgets the searches made by opening the page and changing the order, so the counts
        // below start from zero.
        m_fixture.modrinth->clearRequests();
        // Typing waits for a pause before it searches: four letters make one search.
        QTest::keyClicks(ui.search, QStringLiteral("skyy"));
        QTRY_COMPARE(m_fixture.modrinth->requests("GET", "/v2/search").size(), 1);
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        // Counted again after the list has filled: the wait above ends as soon as the count
        // reaches 1, so a second search sent later would only be noticed here.
        const auto searches = m_fixture.modrinth->requests("GET", "/v2/search");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().query.queryItemValue("query"), QStringLiteral("skyy"));
        QCOMPARE(searches.first().query.queryItemValue("index"), QStringLiteral("follows"));

        ui.click(0);
        QTRY_COMPARE(ui.versions->count(), 1);
        // The expected text is looked up with its <b> tags, since they belong to the translation
        // key, and loses them afterwards because toPlainText returns none.
        QTRY_VERIFY(ui.description->toPlainText().contains(QCoreApplication::translate("PlatformPackPage", "<b>This project has been archived. It will not receive any further updates unless "
                                                                                         "the author decides to unarchive the project.</b>").remove("<b>").remove("</b>")));
        QTRY_VERIFY(ui.ok->isEnabled());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("instNameTextBox"))->placeholderText(), QStringLiteral("Sky <Pack>"));
        // The title must reach the document as text. If "Sky <Pack>" were inserted unescaped,
        // <Pack> would be parsed as a tag and "Sky &lt;Pack&gt;" would be absent here.
        const QString html = ui.description->toHtml();
        QVERIFY(html.contains(QStringLiteral("Sky &lt;Pack&gt;")));
        QVERIFY(html.contains(QStringLiteral("href=\"https://discord.example/sky\"")));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("modrinth-page")));

        const std::unique_ptr<Task> wrapper = NewInstanceDialogDriver::acceptAndRun(dialog, *m_fixture.staging);
        QVERIFY(wrapper);
        // With a wrong digest the import has to fail for that reason, and there is no instance to
        // inspect.
        if (!digestMatches) {
            QVERIFY2(refusedForItsDigest(*wrapper, m_fixture), qPrintable(wrapper->failReason()));
            return;
        }
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        const QString root = m_fixture.onlyInstance();
        QVERIFY(!root.isEmpty());
        // Pack title plus version name: neither "Sky Pack" from the archive's index nor the number
        // "1.0" is used.
        QCOMPARE(PackImportFixture::cfg(root, "name"), QStringLiteral("Sky <Pack> Summer"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackID"), QStringLiteral("AAAA"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("V1"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackType"), QStringLiteral("modrinth"));
        // The overrides/ prefix is replaced by the game folder: overrides/config/sky.cfg becomes
        // minecraft/config/sky.cfg.
        QCOMPARE(TestFiles::read(root + "/minecraft/config/sky.cfg"), QByteArray("sky=1"));
    }

    // The Discord line is one of the page's own translatable link texts; the versions are asked
    // for under the page's own debug line.
    void descriptionLinksAndVersionsLine()
    {
        serve(PackImportFixture::sha512(m_mrpack));
        // Declared before the dialog, so it is in place when the description is built and is
        // destroyed after the dialog.
        LinkTextTranslation russian("PlatformPackPage");
        const PackPageDriving::PackPageDebugLines debugLines;
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("modrinth"), QStringLiteral("ModrinthPage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        // Has to be registered before the click that causes the line; QTest fails the test if the
        // expected message never comes.
        QTest::ignoreMessage(QtDebugMsg, "Loading modrinth modpack versions");
        ui.click(0);
        QTRY_COMPARE(ui.versions->count(), 1);
        QTRY_VERIFY(ui.description->toHtml().contains(QStringLiteral("Дискорд")));
        QVERIFY(ui.description->toHtml().contains(QStringLiteral("Дискорд: <a href=\"https://discord.example/sky\">")));
    }

    // A second choice of the same pack lists its kept versions without asking again.
    void keptVersionsNeedNoRequest()
    {
        serve(PackImportFixture::sha512(m_mrpack));
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("modrinth"), QStringLiteral("ModrinthPage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        QTRY_COMPARE(ui.versions->count(), 1);
        QTRY_COMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA").size(), 1);
        // Dropping the choice empties the version box and disables OK at once, so the versions
        // seen later can only come from the second choice.
        ui.view->selectionModel()->clearCurrentIndex();
        QCOMPARE(ui.versions->count(), 0);
        QVERIFY(!ui.ok->isEnabled());
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        // No waiting here: the kept versions must be listed before setCurrentIndex returns.
        QCOMPARE(ui.versions->count(), 1);
        QCOMPARE(ui.versions->itemText(0), QStringLiteral("Summer - 1.0"));
        // Requests are not cleared in this test, so a total of 1 covers both choices.
        QCOMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA/version").size(), 1);
        QCOMPARE(m_fixture.modrinth->requests("GET", "/v2/project/AAAA").size(), 1);
        QVERIFY(ui.ok->isEnabled());
    }
};

QTEST_MAIN(ModrinthPageTest)
#include "tst_ModrinthPage.moc"
