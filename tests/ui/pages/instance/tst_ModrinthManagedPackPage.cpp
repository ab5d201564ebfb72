/*
 * Runs the managed pack page for Modrinth against a faked version list and a faked file host, then
 * checks what the player sees and what ends up in the instance folder. Before each test an
 * instance is installed from a first archive and three versions are published; a test then changes
 * a route, a setting or the served bytes. Opening the page sends the list request, so whatever the
 * first answer should contain must be routed before that. Outcomes are read from the page's
 * widgets, the message boxes, the files on disk and the fakes' record of requests.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>

#include "ManagedPackFixture.h"
#include "support/ui/PageIcons.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/WhenModal.h"

#include "instances/InstanceSettingKeys.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pages/instance/ModrinthManagedPackPage.h"
#include "ui/widgets/ProjectDescriptionPage.h"

// The Modrinth page of an instance made from the Modrinth pack "proj1" at "Version 1.0":
// Modrinth lists 1.1, 1.0 and a second upload named 1.0; updates replace the instance in place.
class ModrinthManagedPackPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManagedPackFixture> m_fixture;
    // Comes from the fixture's install() and is never deleted here. The cleanup clears it before
    // the fixture goes, so no test can reach the previous test's instance through it.
    BaseInstance *m_instance = nullptr;
    // The bytes of the second archive. The digest in a list entry is computed from them and the
    // host serves them, so an update succeeds only while both sides come from this same value.
    QByteArray m_second;
    QString m_secondUrl;

    // Builds one entry of the version list, with a single file whose name follows from the number:
    // "1.1" gives "pack-1.1.mrpack". The digest is taken from the bytes passed in, not from what
    // the address serves, which lets a test make the two disagree. The member function of the same
    // name takes a page instead, and the arguments pick between them.
    static QJsonObject listed(const QString &id, const QString &number, const QString &url, const QByteArray &bytes,
                              const QString &changelog)
    {
        QJsonObject version = PlatformFakes::modrinthVersion("proj1", id, number, {{"pack-" + number + ".mrpack", url,
                                                                                   PackImportFixture::sha512(bytes), true}},
                                                             {"fabric"}, {"1.20.1"});
        // The changelog travels inside the list entry, and this is the text the tests look for in
        // the page once the version is chosen.
        version.insert("changelog", changelog);
        return version;
    }

    // Calling this again changes the answer for later requests, which is how a failed list can be
    // followed by a good one in the same test. A delay holds the answer back so that a test can
    // act while the request is still under way.
    void publishVersions(const QJsonArray &versions, int status = 200, int delayMs = 0)
    {
        FakeReply reply = FakeReply::json(QJsonDocument(versions), status);
        reply.delayMs = delayMs;
        m_fixture->pack.modrinth->route("GET", "/v2/project/proj1/version", reply);
    }

    ModrinthManagedPackPage *openPage()
    {
        // The page is made through the factory by the platform's name, so the choice of class is
        // tested as well. Another class would make the cast null, which is why callers check the
        // pointer before using it.
        return dynamic_cast<ModrinthManagedPackPage *>(m_fixture->open([this] { return ManagedPackPage::createPage(m_instance, "modrinth"); }));
    }
    // Once this returns true the tests read the list straight away, even where the answer was
    // delayed by a second.
    bool listed(ManagedPackPage &page) { return ManagedPackFixture::listed(page); }

private slots:
    // Test mode gives QStandardPaths separate locations, so the tests do not read or write the
    // user's own settings and data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_fixture = std::make_unique<ManagedPackFixture>();
        QVERIFY(m_fixture->setUp());
        // The argument ends up as the content of the game's version.txt. Later checks read that
        // file to tell which archive the instance was last filled from.
        m_fixture->writeArchive("v1.mrpack", ManagedPackFixture::modrinthPack("ver1"));
        m_instance = m_fixture->install("v1.mrpack", "proj1", "ver1", "Version 1.0");
        QVERIFY(m_instance);
        // The name has to contain the stored version name "Version 1.0", because that is the part
        // an update exchanges.
        QCOMPARE(m_instance->name(), QStringLiteral("Pack Version 1.0"));
        m_second = m_fixture->writeArchive("v2.mrpack", ManagedPackFixture::modrinthPack("ver2"));
        m_secondUrl = m_fixture->host("v2.mrpack", m_second);
        // The order matters: the page opens on the first entry, so "ver2" is what an update takes
        // unless a test chooses otherwise. The third entry shares only its number with the
        // installed version and points at the second archive, which makes it a test of marking by
        // name.
        publishVersions({listed("ver2", "1.1", m_secondUrl, m_second, "## New\n\n* more ores"),
                         listed("ver1", "1.0", m_fixture->host("v1.mrpack", TestFiles::read(m_fixture->archivePath("v1.mrpack"))),
                                TestFiles::read(m_fixture->archivePath("v1.mrpack")), "First"),
                         listed("ver1b", "1.0", m_secondUrl, m_second, "Uploaded again")});
    }
    void cleanup()
    {
        m_instance = nullptr;
        // tearDown() needs the fixture still alive, so it runs before the reset; init() then
        // builds a new one for the next test.
        m_fixture->tearDown();
        m_fixture.reset();
    }

    // The list marks by exact name, so both uploads named like the installed version carry the
    // mark, and the first entry's changelog shows.
    void listsTheVersionsWithTheInstalledOneMarked()
    {
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QCOMPARE(page->helpPage(), QStringLiteral("modrinth-managed-pack"));
        QCOMPARE(page->displayName(), QStringLiteral("Modrinth"));
        auto *box = ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox");
        // Attached before waiting for the list, so that it already watches when rows are still to
        // come. In this mode an inconsistent model fails the test instead of only printing a
        // warning.
        QAbstractItemModelTester tester(box->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(listed(*page));
        const QStringList texts = ManagedPackFixture::comboTexts(*page);
        QCOMPARE(texts.size(), 3);
        // Filling the placeholder with an empty text leaves just the translated ending, "
        // (Current)". The check then holds in any language and does not depend on how the version
        // itself is written.
        const QString current = QCoreApplication::translate("PlatformManagedPackPage", "%1 (Current)").arg(QString());
        QVERIFY2(!texts[0].endsWith(current) && texts[1].endsWith(current) && texts[2].endsWith(current),
                 qPrintable(texts.join(" | ")));
        // The item data carries the version's id. The visible text could not identify a version,
        // since two of the entries have the same number.
        QCOMPARE(box->itemData(0).toString(), QStringLiteral("ver2"));
        auto *changelog = ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser");
        QVERIFY(changelog->toPlainText().contains("more ores"));
        QCOMPARE(ManagedPackFixture::child<QLabel>(*page, "packName")->text(), QStringLiteral("Pack"));
        QCOMPARE(ManagedPackFixture::child<QLabel>(*page, "packVersion")->text(), QStringLiteral("Version 1.0"));
        QVERIFY(ManagedPackFixture::child<QLabel>(*page, "packOrigin")->text().contains("https://modrinth.com/mod/proj1"));
        QCOMPARE(ManagedPackFixture::child<QPushButton>(*page, "updateButton")->text(), QCoreApplication::translate("ManagedPackPage", "Update Pack"));
        QCOMPARE(pagesWithoutIcon(m_fixture->container.get()), QStringList());
        UiShots::save(m_fixture->container.get(), "instance-window", "ModrinthManagedPackPage");

        // Another choice shows its own changelog; opening the page again fetches nothing.
        box->setCurrentIndex(1);
        QVERIFY(changelog->toPlainText().contains("First"));
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("other")));
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("managed_pack")));
        // One request covers the first opening, the change of version and the return to the page:
        // a list that has arrived is kept.
        QCOMPARE(m_fixture->pack.modrinth->requests("GET", "/v2/project/proj1/version").size(), 1);
    }

    // Update takes the chosen version: the instance is replaced in place, and the old version
    // in its name becomes the new one; a name without it, or an unknown old version, stays.
    void updatesInPlaceFromTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("installedVersion");
        QTest::addColumn<QString>("expectedName");
        // The stored old version "Version 1.0" is found in the name and exchanged for "Version
        // 1.1"; the rest of the name, "Pack ", is untouched.
        QTest::newRow("version in the name") << "Pack Version 1.0" << "Version 1.0" << "Pack Version 1.1";
        QTest::newRow("a name of the player's") << "Our server" << "Version 1.0" << "Our server";
        // An empty text is found in every string, so a plain replacement of it would push the new
        // version into the name. This row holds the rule that an unknown old version leaves the
        // name alone.
        QTest::newRow("no version known") << "Our server" << "" << "Our server";
    }
    void updatesInPlaceFromTheList()
    {
        QFETCH(QString, name);
        QFETCH(QString, installedVersion);
        QFETCH(QString, expectedName);
        // Name and stored version are changed before the page opens, so the page meets them as if
        // the instance had always had them.
        m_instance->setName(name);
        m_instance->settings()->set(InstanceSettingKeys::ManagedPackVersionName, installedVersion);
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        // Kept from before the update, to prove afterwards that the same folder was reused and no
        // second one appeared.
        const QString id = m_instance->id();
        // The instance's window goes once the update succeeded: it showed the old instance.
        QPointer<InstanceWindow> window = new InstanceWindow(m_instance);
        // The page sits in the fixture's container and not in this window, so it has to be told
        // which window belongs to the instance.
        page->setInstanceWindow(window);
        // Made before the click, so that it is already in place when the update asks its question.
        ModalAnswerer answers({QMessageBox::Yes});
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        // Waits for any box and not just the successful one. A failed update then ends the wait at
        // once, and the next check prints the texts of the boxes instead of running into the
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!ManagedPackFixture::shownBoxes().isEmpty(), 30000);
        QVERIFY2(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful")), qPrintable(ManagedPackFixture::shownBoxes().values().join(" | ")));
        // The QPointer becomes null if the window deletes itself on closing. If it was only
        // hidden, the delete below frees it, and deleting a null pointer does nothing, so both
        // ways of closing are accepted.
        QTRY_VERIFY(!window || !window->isVisible());
        delete window;
        QCOMPARE(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful"))->text(),
                 QCoreApplication::translate("ManagedPackPage", "The instance updated to pack version %1 successfully.").arg(QStringLiteral("Version 1.1")));
        UiShots::save(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful")), "instance-window", "ModrinthManagedPackPage-updated");
        QCOMPARE(m_fixture->pack.instanceFolders(), QStringList{id});
        const QString root = m_fixture->pack.instancesDir() + "/" + id;
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionName"), QStringLiteral("Version 1.1"));
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("ver2"));
        QCOMPARE(PackImportFixture::cfg(root, "name"), expectedName);
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("ver2"));
        // Exactly one request shows that the archive was downloaded for this update, and not
        // fetched a second time for checking or importing.
        QCOMPARE(m_fixture->pack.files->requests("GET", "/packs/v2.mrpack").size(), 1);
    }

    // A file that is not the one Modrinth published a digest for is never imported.
    void refusesAFileThatIsNotThePublishedOne()
    {
        // Only the served bytes change. The entry published by init() still holds the digest of
        // the unchanged archive, so the download completes and the comparison is what has to stop
        // the import.
        m_fixture->host("v2.mrpack", m_second + "tampered");
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Failed")), 30000);
        // The reason comes in a box of its own, next to the one that reports the failed update, so
        // both are looked up by title.
        QMessageBox *error = ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Error"));
        QVERIFY(error);
        QVERIFY2(error->text().contains(QCoreApplication::translate("InstanceImportTask", "The downloaded pack file does not match the checksum its platform published, so it was not imported.")),
                 qPrintable(error->text()));
        const QString root = m_fixture->pack.instancesDir() + "/" + m_instance->id();
        // The recorded version and the game's own file are checked separately: the first shows
        // that the bookkeeping was not moved on, the second that no content of the new pack was
        // written.
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("ver1"));
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("ver1"));
    }

    // Abort in the progress window stops the update: the player is told, and the instance
    // stays as it was.
    void abortedUpdateLeavesTheInstance()
    {
        // The body is the correct archive, so nothing but the abort can make this update fail. The
        // three seconds keep the download running long enough for the progress window to appear
        // and its button to be pressed.
        FakeReply slow = FakeReply::text(m_second, 200, "application/zip");
        slow.delayMs = 3000;
        m_fixture->pack.files->route("GET", "/packs/v2.mrpack", slow);
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        QString abortText;
        // Registered before the click that starts the update. The button's text is copied out and
        // compared at the end, because the dialog is only at hand inside the callback.
        whenModal<ProgressDialog>(this, [&](ProgressDialog *progress) {
            auto *abort = progress->findChild<QPushButton *>(QStringLiteral("skipButton"));
            // A hidden or disabled button would not react to the simulated click, so the callback
            // waits until it can be pressed.
            QTRY_VERIFY(abort->isVisible() && abort->isEnabled());
            abortText = abort->text();
            QTest::mouseClick(abort, Qt::LeftButton);
        });
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Failed")), 30000);
        QCOMPARE(abortText, QCoreApplication::translate("ManagedPackPage", "Abort"));
        QVERIFY(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Task aborted")));
        QCOMPARE(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Task aborted"))->text(), QCoreApplication::translate("ManagedPackPage", "The task has been aborted by the user."));
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("ver1"));
        // A folder left over from the unfinished import would raise this count to two.
        QCOMPARE(m_fixture->pack.instanceFolders().size(), 1);
    }

    // A failed list request leaves the fail state with Reload, which asks again.
    void failedListOffersReload()
    {
        // The status is what makes this a failure. The same empty list with status 200 is a
        // different case, covered by emptyListFailsOnce().
        publishVersions({}, 500);
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        auto *reload = ManagedPackFixture::child<QPushButton>(*page, "reloadButton");
        QTRY_VERIFY_WITH_TIMEOUT(reload->isVisible(), 20000);
        // In the fail state the box holds the message as its only entry, so a count of one does
        // not by itself mean that a version was found.
        QCOMPARE(ManagedPackFixture::comboTexts(*page), QStringList{QCoreApplication::translate("ManagedPackPage", "Failed to search for available versions.")});
        QCOMPARE(ManagedPackFixture::child<QPushButton>(*page, "updateButton")->text(), QCoreApplication::translate("ManagedPackPage", "Cannot update!"));
        QVERIFY(!ManagedPackFixture::child<QPushButton>(*page, "updateButton")->isEnabled());
        QCOMPARE(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText(),
                 QCoreApplication::translate("ManagedPackPage", "Failed to request changelog data for this modpack."));
        UiShots::save(m_fixture->container.get(), "instance-window", "ModrinthManagedPackPage-failed");

        // The good answer must be in place before Reload is clicked, because the click is what
        // sends the next request.
        publishVersions({listed("ver2", "1.1", m_secondUrl, m_second, "Again")});
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(listed(*page));
        QVERIFY(!reload->isVisible());
        QCOMPARE(ManagedPackFixture::comboTexts(*page).size(), 1);
    }

    // Leaving the page and coming back before the list arrives aborts the first request: the
    // fail state shows until the second answer is in.
    void reopeningBeforeTheAnswerAsksAgain()
    {
        // The second of delay leaves time to leave the page and come back while the first request
        // is still unanswered.
        publishVersions({listed("ver2", "1.1", m_secondUrl, m_second, "Later")}, 200, 1000);
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QCOMPARE(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText(),
                 QCoreApplication::translate("ModrinthManagedPackPage", "Fetching changelogs..."));
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("other")));
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("managed_pack")));
        // Read at once and without waiting, since this state lasts only until the delayed second
        // answer arrives.
        QVERIFY(ManagedPackFixture::child<QPushButton>(*page, "reloadButton")->isVisible());
        QVERIFY(listed(*page));
        QCOMPARE(ManagedPackFixture::comboTexts(*page).size(), 1);
        QVERIFY(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText().contains("Later"));
        // A change of language puts the button's first text back until the next suggestion.
        page->retranslate();
        QCOMPARE(ManagedPackFixture::child<QPushButton>(*page, "updateButton")->text(), QCoreApplication::translate("ManagedPackPage", "Fetching versions..."));
    }

    // An empty list ends in the fail state, but counts as loaded: no new request on reopening.
    void emptyListFailsOnce()
    {
        publishVersions({});
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(ManagedPackFixture::child<QPushButton>(*page, "reloadButton")->isVisible(), 20000);
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("other")));
        QVERIFY(m_fixture->container->selectPage(QStringLiteral("managed_pack")));
        // Compare reopeningBeforeTheAnswerAsksAgain(): there no answer had arrived yet, so coming
        // back asked again. Here the empty answer did arrive, and the count stays at one.
        QCOMPARE(m_fixture->pack.modrinth->requests("GET", "/v2/project/proj1/version").size(), 1);
    }

    // Each new changelog is flushed, so that an image the old one was still fetching is fetched
    // again for the new one instead of never arriving.
    void newChangelogFetchesItsImagesAgain()
    {
        // The image takes 1.5 seconds, so the first changelog is still waiting for it when the
        // other version is chosen.
        FakeReply slow = FakeReply::text(ZipFixture::png(8, 8), 200, "image/png");
        slow.delayMs = 1500;
        m_fixture->pack.files->route("GET", "/banner.png", slow);
        // Both changelogs name the same address. With different ones a second request would come
        // anyway and prove nothing about the flush.
        const QString banner = QStringLiteral("![banner](%1/banner.png)\n\n").arg(m_fixture->pack.files->baseUrl());
        publishVersions({listed("ver2", "1.1", m_secondUrl, m_second, banner + "Second"),
                         listed("ver1", "1.0", m_secondUrl, m_second, banner + "First")});
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        // The first request has to be seen before the version changes; otherwise the two
        // changelogs' requests could not be told apart by the count.
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->pack.files->requests("GET", "/banner.png").size(), 1, 20000);
        ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox")->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->pack.files->requests("GET", "/banner.png").size(), 2, 20000);
    }

    // Update From File imports the chosen local pack over the instance; a cancelled dialog
    // changes nothing.
    void updatesFromAFile()
    {
        ModrinthManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        {
            // An empty path stands for the cancelled dialog. The inner braces remove this answerer
            // before the next one is made. The braces around QString() matter too: with round ones
            // the line would declare a function.
            FileDialogAnswerer cancel{QString()};
            QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateFromFileButton"), Qt::LeftButton);
            QVERIFY(cancel.answered);
            QCOMPARE(cancel.caption, QCoreApplication::translate("PlatformManagedPackPage", "Choose update file"));
            QCOMPARE(cancel.nameFilters.value(0), QCoreApplication::translate("ModrinthManagedPackPage", "Modrinth pack") + QStringLiteral(" (*.mrpack *.zip)"));
        }
        QVERIFY(ManagedPackFixture::shownBoxes().isEmpty());
        ModalAnswerer answers({QMessageBox::Yes});
        // The archive was written to disk by init(), so this update reads the local file. Both
        // answerers exist before the click, as the file dialog and the question follow from it.
        FileDialogAnswerer choose(m_fixture->archivePath("v2.mrpack"));
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateFromFileButton"), Qt::LeftButton);
        QVERIFY(choose.answered);
        QTRY_VERIFY_WITH_TIMEOUT(!ManagedPackFixture::shownBoxes().isEmpty(), 30000);
        QVERIFY2(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful")), qPrintable(ManagedPackFixture::shownBoxes().keys().join(", ")));
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("ver2"));
        QCOMPARE(m_fixture->pack.instanceFolders().size(), 1);
    }
};

// The class is defined in a .cpp file, so the generated moc code has to be included below for its
// slots to be found and linked.
QTEST_MAIN(ModrinthManagedPackPageTest)
#include "tst_ModrinthManagedPackPage.moc"
