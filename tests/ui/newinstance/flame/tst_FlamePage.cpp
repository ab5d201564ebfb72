/*
 * Drives the pack page of a real NewInstanceDialog with keys, clicks and selection, and checks
 * what it shows, whether OK is offered and what an accepted pack installs. init() builds a new
 * world and a pack archive; serve() then registers the replies and has to run before a dialog is
 * opened, because the page searches on opening without being asked. Some tests replace single
 * routes after serve() to get an empty list, another address or a slow reply. The requests
 * recorded by the fakes count as much as the widgets: they tell whether something was asked once
 * or again.
 */
#include <QComboBox>
#include <QImage>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "modplatform/PackImportFixture.h"
#include "support/ui/LinkTextTranslation.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/PackPageView.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/newinstance/PlatformPackPage.h"
#include "ui/pageframework/PageContainer.h"

// The CurseForge page inside the new instance dialog, as the program wires it, against fakes of
// CurseForge and of the file host: search, choose a pack and a file, accept, and the instance
// the import makes.
class FlamePageTest : public QObject {
    Q_OBJECT

    PackImportFixture m_fixture;
    // The library of instance icons, drawn by the icon theme the program ships.
    IconLibraryFixture m_icons;
    // Bytes of the archive that init() writes, handed out unchanged by the file host in serve().
    QByteArray m_zip;
    // SHA-1 of m_zip as text. Tests put it into the file record as it is, or with its last digit
    // changed.
    QString m_digest;

    // Built on the running fake host's base address, so it can be asked for only after init(). The
    // path has to stay the one that serve() routes, or the download finds no archive.
    QString packUrl() const { return m_fixture.files->baseUrl() + "/packs/Big-1.0.zip"; }

    // Registers one project, 4242, with one file, 77. Only the digest varies: it goes into the
    // file record while the bytes served stay m_zip, so a changed digest makes record and download
    // disagree. A later route for the same path takes the place of the one made here, and several
    // tests rely on that.
    void serve(const QString &digest)
    {
        // The name, the summary and an author carry markup or an ampersand, and the links mix web
        // addresses with a javascript one, so a missing escape or an unfiltered link shows up in
        // the description's HTML. Bob's empty address covers an author without a link.
        const QJsonObject project{{"id", 4242},
                                  {"name", "Big <i>Pack</i>"},
                                  {"slug", "big"},
                                  {"summary", "Everything & more"},
                                  {"links", QJsonObject{{"websiteUrl", "https://www.curseforge.com/minecraft/modpacks/big"},
                                                        {"issuesUrl", "javascript:alert(1)"},
                                                        {"sourceUrl", "https://example.org/src"}}},
                                  {"authors", QJsonArray{QJsonObject{{"name", "Ann <b>"}, {"url", "https://example.org/ann"}},
                                                         QJsonObject{{"name", "Bob"}, {"url", ""}}}},
                                  {"logo", QJsonObject{{"title", "big.png"}, {"thumbnailUrl", m_fixture.files->baseUrl() + "/logos/big.png"}}}};
        // The reply is the same whatever the query says, so a test of the search term or the sort
        // has to look at the recorded request, not at the rows.
        m_fixture.curseForge->route("GET", "/v1/mods/search", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{project}}})));
        m_fixture.curseForge->route("GET", "/v1/categories", FakeReply::json(QByteArray(R"({"data":[]})")));
        m_fixture.curseForge->route("GET", "/v1/mods/4242/description",
                                    FakeReply::json(QByteArray(R"({"data":"<p>The <b>long</b> story</p>"})")));
        // The ids 4242 and 77 come back at the end of an install as ManagedPackID and
        // ManagedPackVersionID.
        const QJsonObject file = PlatformFakes::flameFile(4242, 77, "Big-1.0.zip", "2024-05-01T00:00:00Z", {"1.20.1"}, digest, packUrl());
        m_fixture.curseForge->route("GET", "/v1/mods/4242/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{file}}})));
        m_fixture.files->route("GET", "/packs/Big-1.0.zip", FakeReply::text(m_zip, 200, "application/zip"));
        // The test recognises this picture in the icon button by its dark red pixels.
        m_fixture.files->route("GET", "/logos/big.png", FakeReply::text(PackPageDriving::logoPng(Qt::darkRed), 200, "image/png"));
    }

private slots:
    void init()
    {
        RussianTexts::allowNames({"Big Pack"});
        QVERIFY(setUpPackPageWorld(m_fixture));
        // Has to be set before a dialog is built, because it decides whether the dialog has this
        // page at all; noKeyNoPage() clears it to show that.
        m_fixture.env->capabilityFlags = ApplicationServices::SupportsFlame;
        m_fixture.env->metacache()->addBase("FlamePacks", m_fixture.env->path("cache/FlamePacks"));
        // The two extra entries serve different checks: the config file proves that the archive
        // was unpacked into the instance, and the jar gives the question about files a pack brings
        // along something to name.
        const QString zip = m_fixture.writePack(PackImportFixture::manifest({}, {"forge-recommended"}, "Big Pack", "1.0"),
                                                {{"config/big.cfg", "big=1"}, {"mods/extra.jar", "jar"}});
        // Read back from disk so that the digest on the next line covers exactly the bytes serve()
        // hands out.
        m_zip = TestFiles::read(zip);
        m_digest = PackImportFixture::sha1(m_zip);
    }
    // Qt Test runs init() and cleanup() around every data row too, so a row does not see the
    // requests or instances of the row before it.
    void cleanup() { tearDownPackPageWorld(m_fixture); }

    // The file's digest reaches the import, which checks it before unpacking: a digest that
    // differs in its last digit makes no instance.
    void choosesAndInstallsAPack_data()
    {
        // Supplies the rows and the bool column digestMatches that the test fetches.
        addDigestRows();
    }
    void choosesAndInstallsAPack()
    {
        // Both rows take the same way through search, choice, icon and OK, and part only after the
        // import has run, because the digest can be compared only with bytes already downloaded.
        QFETCH(bool, digestMatches);
        serve(digestMatches ? m_digest : lastDigitChanged(m_digest));

        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        // The view holds pointers to the page's widgets, so this check has to come before the
        // first use of one of them.
        QVERIFY(ui.complete());

        // Sort by name: CurseForge's sort field is the entry's index plus one.
        ui.sort->setFocus();
        // Three steps down from entry 0 reach index 3, which gives 3 + 1 = 4, the sortField
        // compared below.
        QTest::keyClick(ui.sort, Qt::Key_Down);
        QTest::keyClick(ui.sort, Qt::Key_Down);
        QTest::keyClick(ui.sort, Qt::Key_Down);
        QCOMPARE(ui.sort->currentText(), QCoreApplication::translate("FlamePage", "Sort by Name"));
        // Opening the page and changing the sort may have searched already. With the record
        // cleared here, the count of 1 below stands for the typed search alone.
        m_fixture.curseForge->clearRequests();
        QTest::keyClicks(ui.search, QStringLiteral("big"));
        QTest::keyClick(ui.search, Qt::Key_Return);
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        const auto searches = m_fixture.curseForge->requests("GET", "/v1/mods/search");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().query.queryItemValue("searchFilter"), QStringLiteral("big"));
        QCOMPARE(searches.first().query.queryItemValue("sortField"), QStringLiteral("4"));
        QCOMPARE(searches.first().query.queryItemValue("classId"), QStringLiteral("4471"));

        ui.click(0);
        // Versions, description and OK button are awaited one by one: files and description come
        // from separate requests, which may finish in either order.
        QTRY_COMPARE(ui.versions->count(), 1);
        QTRY_VERIFY(ui.description->toHtml().contains(QStringLiteral("long")));
        QTRY_VERIFY(ui.ok->isEnabled());
        // A line edit shows plain text, so the name keeps its angle brackets here, while the
        // description, being HTML, has to escape them.
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("instNameTextBox"))->placeholderText(), QStringLiteral("Big <i>Pack</i>"));

        // Server texts are text, and only web addresses become links.
        const QString html = ui.description->toHtml();
        // Unescaped, the author's "<b>" would be read as a tag and vanish from the text; escaped,
        // it survives as "&lt;b&gt;".
        QVERIFY(html.contains(QStringLiteral("Ann &lt;b&gt;")));
        QVERIFY(html.contains(QStringLiteral("href=\"https://example.org/src\"")));
        QVERIFY(!html.contains(QStringLiteral("href=\"javascript")));
        QVERIFY(html.contains(QStringLiteral("Everything &amp; more")));
        QVERIFY(UiShots::save(&dialog, QStringLiteral("newinstance"), QStringLiteral("flame-page")));

        // The logo is offered as the icon once it is in the cache.
        auto *iconButton = dialog.findChild<QToolButton *>(QStringLiteral("iconButton"));
        QVERIFY(iconButton);
        // Polled because the logo comes by a request of its own. In an 8 by 8 picture the pixel
        // (4, 4) lies near the middle, away from edges that scaling could blend.
        QTRY_COMPARE(iconButton->icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::darkRed));
        // Offering the logo as the icon must not download it a second time.
        QCOMPARE(m_fixture.files->requests("GET", "/logos/big.png").size(), 1);
        // Presses OK and runs the task the dialog hands over. The result is null when there was no
        // task or it did not end, so it is checked before use.
        const std::unique_ptr<Task> wrapper = NewInstanceDialogDriver::acceptAndRun(dialog, *m_fixture.staging);
        QVERIFY(wrapper);
        QCOMPARE(dialog.iconKey(), QStringLiteral("curseforge_big"));
        // Holds for both rows: the refused pack was downloaded as well, so it failed at the check
        // of its bytes and not earlier.
        QCOMPARE(m_fixture.files->requests("GET", "/packs/Big-1.0.zip").size(), 1);
        // A failure for another cause must not pass as a refusal, hence the helper instead of a
        // plain test for failure. If it disagrees, the task's own reason is printed.
        if (!digestMatches) {
            QVERIFY2(refusedForItsDigest(*wrapper, m_fixture), qPrintable(wrapper->failReason()));
            return;
        }
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        const QString root = m_fixture.onlyInstance();
        // The paths below are built on this folder, so an empty result has to stop the test here.
        QVERIFY(!root.isEmpty());
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackID"), QStringLiteral("4242"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("77"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackType"), QStringLiteral("flame"));
        QCOMPARE(TestFiles::read(root + "/minecraft/config/big.cfg"), QByteArray("big=1"));
        // Plain http from this machine is not the platform: the pack's own mod file was asked about.
        QCOMPARE(m_fixture.untrustedShown.size(), 1);
        QVERIFY(m_fixture.untrustedShown.first().join(u' ').contains(QStringLiteral("extra.jar")));
    }

    // The description's link lines are CurseForge's three, in the page's own translatable texts,
    // a link only for a web address; the versions are asked for under the page's own debug line.
    void descriptionLinksAndVersionsLine()
    {
        serve(m_digest);
        // Installed before the dialog is built, so that the link lines come out with the Russian
        // labels expected below, "Исходники" and "Ошибки".
        LinkTextTranslation russian("PlatformPackPage");
        const PackPageDriving::PackPageDebugLines debugLines;
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        // Whatever else the record carries, the CurseForge page shows only its three links.
        const auto pack = ui.view->model()->index(0, 0).data(Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
        // The model hands out a pointer to its own record, so the fields set below reach the pack
        // that the page renders and not a copy.
        QVERIFY(pack);
        // The flag goes with the fields that follow: the extra data counts as present, and a page
        // that showed all of it would print the status, the Discord link and the donation link.
        pack->extraDataLoaded = true;
        pack->extraData.status = QStringLiteral("archived");
        pack->extraData.discordUrl = QStringLiteral("https://discord.example/big");
        pack->extraData.donationLinks = {{QStringLiteral("kofi"), QStringLiteral("Ko-fi"), QStringLiteral("https://ko-fi.example/big")}};
        // ignoreMessage() is an expectation too: the test fails if this exact text is not logged.
        // It has to stand before the click that sets off the loading.
        QTest::ignoreMessage(QtDebugMsg, "Loading flame modpack versions");
        ui.click(0);
        QTRY_VERIFY(ui.description->toHtml().contains(QStringLiteral("long")));
        const QString html = ui.description->toHtml();
        for (const char *modrinthOnly : {"archived", "Donate", "Ko-fi", "Дискорд", "discord.example"})
            QVERIFY2(!html.contains(QLatin1String(modrinthOnly)), modrinthOnly);
        // A web address follows its label as an anchor. The next check finds the javascript
        // address after its label as bare text, so such a line is kept and merely loses its link.
        QVERIFY2(html.contains(QStringLiteral("Исходники: <a href=\"https://example.org/src\">")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("Ошибки: javascript:alert(1)")));
        QVERIFY(!html.contains(QStringLiteral("href=\"javascript")));
        QTRY_COMPARE(ui.versions->count(), 1);
    }

    // A pack without a file to offer shows the placeholder, and choosing it suggests nothing.
    void packWithoutFilesOffersNothing()
    {
        serve(m_digest);
        // Replaces the route from serve() by a valid reply with an empty list, which is a
        // different case from a request that fails.
        m_fixture.curseForge->route("GET", "/v1/mods/4242/files", FakeReply::json(QByteArray(R"({"data":[]})")));
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        QTRY_COMPARE(ui.versions->count(), 1);
        // One real file would give a count of 1 as well, so only the text and the data tell the
        // placeholder from a version.
        QCOMPARE(ui.versions->itemText(0), QCoreApplication::translate("PlatformPackPage", "No version is available!"));
        // A real entry carries its download address as data; -1 keeps the placeholder from being
        // taken for one.
        QCOMPARE(ui.versions->itemData(0), QVariant(-1));
        QVERIFY(!ui.ok->isEnabled());
    }

    // A file the platform names by an address that is no web address is never imported: a
    // "file:" one would import whatever lies on this machine.
    void fileAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/passwd.zip";
        // The host is the one trustedSources() accepts, so a right host does not make up for a
        // wrong scheme.
        QTest::newRow("other scheme") << "ftp://edge.forgecdn.net/p.zip";
        // The fake file host speaks plain http too and its pack installs, so what this row refuses
        // is plain http to a host other than this machine.
        QTest::newRow("plain http elsewhere") << "http://example.org/p.zip";
    }
    void fileAddressesAreRefused()
    {
        QFETCH(QString, address);
        serve(m_digest);
        // Differs from the record in serve() by the address alone. The digest is right, so a
        // refusal cannot be put down to it.
        const QJsonObject file = PlatformFakes::flameFile(4242, 77, "Big-1.0.zip", "2024-05-01T00:00:00Z", {"1.20.1"}, m_digest, address);
        m_fixture.curseForge->route("GET", "/v1/mods/4242/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{file}}})));
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        ui.click(0);
        QTRY_COMPARE(ui.versions->count(), 1);
        // The file is still listed with its address. The refusal shows only in what is offered: OK
        // stays disabled and the dialog holds no task.
        QCOMPARE(ui.versions->itemData(0).toString(), address);
        QVERIFY(!ui.ok->isEnabled());
        QVERIFY(!dialog.extractTask());
    }

    // A new choice withdraws the old suggestion at once, and the files of a pack the player
    // has left again are dropped when they come late.
    void lateFilesOfAnotherPackAreDropped()
    {
        serve(m_digest);
        const QJsonObject other{{"id", 4343}, {"name", "Slow"}, {"slug", "slow"}, {"summary", "s"}, {"links", QJsonObject{}}};
        // The handler captures the record by copy because it is called later, when the page asks,
        // and the fixture that keeps it outlives this function's locals.
        m_fixture.curseForge->route("GET", "/v1/mods/search", [other](const RecordedRequest &) {
            return FakeReply::json(QJsonDocument(QJsonObject{
                {"data", QJsonArray{PlatformFakes::flameProject(4242, "Big", "big"), other}}}));
        });
        FakeReply slowFiles = FakeReply::json(QJsonDocument(QJsonObject{
            {"data", QJsonArray{PlatformFakes::flameFile(4343, 88, "Slow.zip", "2024-05-01T00:00:00Z", {"1.20.1"}, m_digest,
                                                         m_fixture.files->baseUrl() + "/packs/Slow.zip")}}}));
        // The delay has to outlast the change to the slow pack and back, so that its reply is
        // still on the way when the first pack is chosen again.
        slowFiles.delayMs = 1500;
        m_fixture.curseForge->route("GET", "/v1/mods/4343/files", slowFiles);

        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 2);
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        // The first pack is loaded to the end before it is left; only then can its file be back at
        // once further down.
        QTRY_VERIFY(ui.ok->isEnabled());

        // Collects the paths of replies finished from here on. Without it the test could not tell
        // when the late reply had come, and checking the widgets too early would prove nothing.
        QStringList answered;
        connect(m_fixture.env->network(), &QNetworkAccessManager::finished, &dialog,
                [&answered](QNetworkReply *reply) { answered << reply->url().path(); });
        ui.view->setCurrentIndex(ui.view->model()->index(1, 0));
        // Checked without waiting: OK has to go off within the change of choice itself, or the old
        // pack could still be accepted while the new one loads.
        QVERIFY(!ui.ok->isEnabled());
        // The request must be out before the choice changes again, otherwise there would be no
        // late reply to drop.
        QTRY_COMPARE(m_fixture.curseForge->requests("GET", "/v1/mods/4343/files").size(), 1);
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        // No wait here either: the files kept from the first visit fill the box directly.
        QCOMPARE(ui.versions->count(), 1);
        QVERIFY(ui.ok->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(answered.contains(QStringLiteral("/v1/mods/4343/files")), 20000);
        // The collector above may run before the page has dealt with the same reply, so queued
        // work gets one more turn before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(ui.versions->count(), 1);
        // The late list has one entry too, so the count could not reveal a mix-up; the address
        // does, being Big-1.0.zip and not Slow.zip.
        QCOMPARE(ui.versions->itemData(0).toString(), packUrl());
        QVERIFY(ui.ok->isEnabled());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("instNameTextBox"))->placeholderText(), QStringLiteral("Big"));
        // The late files were not kept for the pack either.
        QVERIFY(!ui.view->model()->index(1, 0).data(Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>()->versionsLoaded);
    }

    // A term typed on the CurseForge page is in the Modrinth page's field when that opens.
    void searchTermTravels()
    {
        serve(m_digest);
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        // Return is not pressed, so what travels is the text in the field and not a search already
        // made.
        QTest::keyClicks(ui.search, QStringLiteral("skyblock"));
        const PackPageView modrinth = openPackPage(dialog, QStringLiteral("modrinth"), QStringLiteral("ModrinthPage"));
        QVERIFY(modrinth.complete());
        QCOMPARE(modrinth.search->text(), QStringLiteral("skyblock"));
    }

    // Coming back to the page keeps the results of the unchanged search but starts from no
    // choice: no selection, no description, no version, nothing offered.
    void reopeningKeepsTheListOnly()
    {
        serve(m_digest);
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        const PackPageView ui = openPackPage(dialog, QStringLiteral("flame"), QStringLiteral("FlamePage"));
        QVERIFY(ui.complete());
        QTRY_COMPARE(ui.view->model()->rowCount(), 1);
        ui.view->setCurrentIndex(ui.view->model()->index(0, 0));
        QTRY_VERIFY(ui.ok->isEnabled());

        QVERIFY(dialog.container()->selectPage(QStringLiteral("modrinth")));
        QVERIFY(dialog.container()->selectPage(QStringLiteral("flame")));
        // Read without waiting: the row is there as soon as the page is back, and the single
        // search request covers both the first opening and the return.
        QCOMPARE(ui.view->model()->rowCount(), 1);
        QCOMPARE(m_fixture.curseForge->requests("GET", "/v1/mods/search").size(), 1);
        QVERIFY(!ui.view->currentIndex().isValid());
        // Zero entries, not even the "No version is available!" placeholder, which belongs to a
        // chosen pack without files.
        QCOMPARE(ui.versions->count(), 0);
        QVERIFY(ui.description->toPlainText().isEmpty());
        QVERIFY(!ui.ok->isEnabled());
    }

    // Only https from the platform's own download host skips the question about the files a
    // pack brings along.
    void trustedSources_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("https platform host") << "https://edge.forgecdn.net/files/1/2/p.zip" << true;
        // QUrl lower-cases the host while parsing, so this address compares like the row above it.
        QTest::newRow("upper-case host") << "https://EDGE.forgecdn.net/files/p.zip" << true;
        QTest::newRow("plain http") << "http://edge.forgecdn.net/files/p.zip" << false;
        // Starts with the right host name, so a comparison by prefix would let it through; the
        // next row does the same for a comparison by ending.
        QTest::newRow("longer host") << "https://edge.forgecdn.net.example.org/p.zip" << false;
        QTest::newRow("sub-domain") << "https://x.edge.forgecdn.net/p.zip" << false;
        QTest::newRow("other host") << "https://example.org/p.zip" << false;
        // With three slashes the host is empty and the expected name is merely the first part of
        // the path.
        QTest::newRow("local file") << "file:///edge.forgecdn.net/p.zip" << false;
    }
    void trustedSources()
    {
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        QCOMPARE(PlatformPackPage::isTrustedSource(QUrl(url), QStringLiteral("edge.forgecdn.net")), trusted);
    }

    // Without a CurseForge key the dialog has no CurseForge page.
    void noKeyNoPage()
    {
        // Cleared before the dialog is built, since the pages are chosen then. init() sets the
        // flag again for the next test.
        m_fixture.env->capabilityFlags = 0;
        NewInstanceDialog dialog(QString(), QString(), {}, nullptr, &m_fixture.staging->list(), m_icons.icons.get());
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("FlamePage")));
        // Shows that the dialog did build its other pages, so the missing one is not explained by
        // an empty dialog.
        QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("ModrinthPage")));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below it for
// Q_OBJECT to link.
QTEST_MAIN(FlamePageTest)
#include "tst_FlamePage.moc"
