/*
 * Drives the CurseForge managed pack page against fake platform and file servers, from listing
 * versions to a finished or refused update. Before each test a first version is imported as a real
 * instance, then a list with a newer file and both changelogs are published. A test changes those
 * routes or the instance's settings first, opens the page, waits until the list has arrived, and
 * only then reads widgets or clicks. Results are checked in the page, in message boxes and in the
 * instance's files on disk.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTest>

#include "ManagedPackFixture.h"
#include "support/ui/PageIcons.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"

#include "ui/pageframework/PageContainer.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/pages/instance/FlameManagedPackPage.h"
#include "ui/widgets/ProjectDescriptionPage.h"

// The CurseForge page of an instance made from the CurseForge pack 321 at its file 1001
// ("1.0"); CurseForge lists the files 1002 and 1001, with the changelog of each asked for when
// it is chosen.
class FlameManagedPackPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ManagedPackFixture> m_fixture;
    // Comes from the fixture's instance list, so it is usable only while the fixture is set up.
    BaseInstance *m_instance = nullptr;
    // The bytes of v2.zip, kept so that tests can host them, hash them or serve an altered copy.
    QByteArray m_second;

    // Each tuple is file id, download address and published SHA-1, in the order the server lists
    // them. The day is the id modulo 9, so 1002 is dated 2024-01-03 and 1001 is dated 2024-01-02,
    // which makes the first one newer.
    void publishFiles(const QList<std::tuple<int, QString, QString>> &files)
    {
        QJsonArray data;
        for (const auto &[id, url, sha1] : files)
            data.append(PlatformFakes::flameFile(321, id, QStringLiteral("Pack-%1.zip").arg(id), "2024-01-0" + QString::number(id % 9) + "T00:00:00Z",
                                                 {"1.20.1"}, sha1, url));
        m_fixture->pack.curseForge->route("GET", "/v1/mods/321/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", data}})));
    }
    void publishChangelog(int fileId, const QString &html)
    {
        m_fixture->pack.curseForge->route("GET", QStringLiteral("/v1/mods/321/files/%1/changelog").arg(fileId),
                                          FakeReply::json(QJsonDocument(QJsonObject{{"data", html}})));
    }

    // Null when the container did not show or the page is of another type, so callers verify it
    // before use. The page reads the instance and the routes as they are by then, so changes to
    // either belong before this call.
    FlameManagedPackPage *openPage()
    {
        return dynamic_cast<FlameManagedPackPage *>(m_fixture->open([this] { return new FlameManagedPackPage(m_instance, nullptr); }));
    }
    bool listed(ManagedPackPage &page) { return ManagedPackFixture::listed(page); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_fixture = std::make_unique<ManagedPackFixture>();
        QVERIFY(m_fixture->setUp());
        m_fixture->writeArchive("v1.zip", ManagedPackFixture::flamePack("1.0"));
        // The ids given here tie the instance to pack 321 at file 1001; the archive itself carries
        // only the version text 1.0.
        m_instance = m_fixture->install("v1.zip", "321", "1001", "1.0");
        QVERIFY(m_instance);
        m_second = m_fixture->writeArchive("v2.zip", ManagedPackFixture::flamePack("1.1"));
        // Each SHA-1 is taken from the same bytes that are hosted, so an update passes the
        // checksum test unless a test changes one side.
        publishFiles({{1002, m_fixture->host("v2.zip", m_second), PackImportFixture::sha1(m_second)},
                      {1001, m_fixture->host("v1.zip", TestFiles::read(m_fixture->archivePath("v1.zip"))),
                       PackImportFixture::sha1(TestFiles::read(m_fixture->archivePath("v1.zip")))}});
        publishChangelog(1002, "<p>More ores</p>");
        publishChangelog(1001, "<p>First release</p>");
    }
    void cleanup()
    {
        // Cleared first, because the teardown that follows takes down the list the instance came
        // from.
        m_instance = nullptr;
        m_fixture->tearDown();
        m_fixture.reset();
    }

    // The installed file is found by its id read as a whole number: text that is no number
    // is 0, and then only a file with the id 0 carries the mark.
    void marksTheInstalledFileById_data()
    {
        QTest::addColumn<QString>("installedId");
        // Positions in the version box, not file ids: 1002 is at 0, 1001 at 1 and the file with id
        // 0 at 2. So "1001abc", read as 0, marks position 2.
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("the installed file") << "1001" << QList<int>{1};
        QTest::newRow("no file of the list") << "999" << QList<int>{};
        QTest::newRow("not a number") << "1001abc" << QList<int>{2};
        QTest::newRow("empty") << "" << QList<int>{2};
    }
    void marksTheInstalledFileById()
    {
        QFETCH(QString, installedId);
        QFETCH(QList<int>, marked);
        // Set before the page is made, so that the page finds this id as the installed one.
        m_instance->settings()->set(InstanceSettingKeys::ManagedPackVersionID, installedId);
        // All three entries share one archive, since this test looks only at the list and
        // downloads nothing.
        publishFiles({{1002, m_fixture->host("v2.zip", m_second), PackImportFixture::sha1(m_second)},
                      {1001, m_fixture->host("v2.zip", m_second), PackImportFixture::sha1(m_second)},
                      {0, m_fixture->host("v2.zip", m_second), PackImportFixture::sha1(m_second)}});
        publishChangelog(0, "<p>Zero</p>");
        FlameManagedPackPage *page = openPage();
        QVERIFY(page);
        // Checks the model's consistency at once and again on each change it signals, so it is
        // attached before the wait for the list.
        QAbstractItemModelTester tester(ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(listed(*page));
        const QStringList texts = ManagedPackFixture::comboTexts(*page);
        QCOMPARE(texts.size(), 3);
        QList<int> found;
        for (int i = 0; i < texts.size(); ++i) {
            // With an empty %1 the translated pattern shrinks to its suffix, " (Current)" in
            // English, so the check holds in any language that puts the mark last.
            if (texts[i].endsWith(QCoreApplication::translate("PlatformManagedPackPage", "%1 (Current)").arg(QString())))
                found << i;
        }
        QCOMPARE(found, marked);
        // The first entry is chosen whichever one is marked, and its changelog is the one shown.
        QCOMPARE(ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox")->currentIndex(), 0);
        QVERIFY(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText().contains("More ores"));
    }

    // The page shows its origin and the chosen file's changelog, fetched for each choice.
    void showsTheChosenFilesChangelog()
    {
        FlameManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        QCOMPARE(page->helpPage(), QStringLiteral("curseforge-managed-pack"));
        QCOMPARE(page->displayName(), QStringLiteral("CurseForge"));
        QVERIFY(ManagedPackFixture::child<QLabel>(*page, "packOrigin")->text().contains("https://www.curseforge.com/projects/321"));
        // Only the last part of the translated line is compared: with %4 filled in, the piece
        // after the final bar trims to "Version ID: 1001" in English.
        QVERIFY(ManagedPackFixture::child<QLabel>(*page, "packOrigin")->text().contains(
            QCoreApplication::translate("ManagedPackPage", "Website: <a href=%1>%2</a>    |    Pack ID: %3    |    Version ID: %4")
                .arg(QString(), QString(), QString(), QStringLiteral("1001"))
                .section(u'|', -1)
                .trimmed()));
        QCOMPARE(pagesWithoutIcon(m_fixture->container.get()), QStringList());
        UiShots::save(m_fixture->container.get(), "instance-window", "FlameManagedPackPage");
        // The text is checked right after this call with no wait, so the changelog has to be
        // fetched and shown before setCurrentIndex returns.
        ManagedPackFixture::child<QComboBox>(*page, "versionsComboBox")->setCurrentIndex(1);
        QVERIFY(ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser")->toPlainText().contains("First release"));
        QCOMPARE(m_fixture->pack.curseForge->requests("GET", "/v1/mods/321/files/1001/changelog").size(), 1);
    }

    // Links of a changelog open only as web addresses, whether written as they are or wrapped as
    // the relative link of an image.
    void changelogLinksOpenOnlyWebAddresses()
    {
        publishChangelog(1002, "<p><a href=\"javascript:alert(1)\">script</a> <a href=\"file:///etc/passwd\">local</a> "
                               "<a href=\"https://example.invalid/notes\">notes</a> "
                               "<a href=\"img?remoteUrl=https%253A%252F%252Fexample.invalid%252Fbig.png\">image</a> "
                               "<a href=\"img?remoteUrl=file%253A%252F%252F%252Fetc%252Fpasswd\">hidden</a></p>");
        LinkRecorder links;
        FlameManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        auto *changelog = ManagedPackFixture::child<ProjectDescriptionPage>(*page, "changelogTextBrowser");
        // Every link is clicked, and the recorder must hold just the two web addresses, in click
        // order and with the image's already unwrapped.
        for (const QString &text : {"script", "local", "notes", "image", "hidden"})
            ManagedPackFixture::clickText(changelog, text);
        QCOMPARE(links.opened, (QList<QUrl>{QUrl("https://example.invalid/notes"), QUrl("https://example.invalid/big.png")}));
    }

    // An update keeps the instance's name: CurseForge's file names are no version names.
    void updateKeepsTheName()
    {
        FlameManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        const QString name = m_instance->name();
        // The instance's folder is named by its id, which is used below to read the saved
        // configuration from disk.
        const QString id = m_instance->id();
        // Has to exist before the click, so that a modal question raised during the update is
        // answered with Yes.
        ModalAnswerer answers({QMessageBox::Yes});
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        // Waits for a box of any title, so a failed update ends the wait early and the next check
        // prints what the boxes say.
        QTRY_VERIFY_WITH_TIMEOUT(!ManagedPackFixture::shownBoxes().isEmpty(), 30000);
        QVERIFY2(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Successful")), qPrintable(ManagedPackFixture::shownBoxes().values().join(" | ")));
        const QString root = m_fixture->pack.instancesDir() + "/" + id;
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackVersionID"), QStringLiteral("1002"));
        QCOMPARE(PackImportFixture::cfg(root, "name"), name);
        // The overrides of v2.zip carry this file, so 1.1 shows that the game folder was updated
        // and not just the recorded version id.
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("1.1"));
    }

    // The listed file must have the SHA-1 CurseForge published for it.
    void refusesAFileThatIsNotThePublishedOne()
    {
        // Serves longer bytes under the same address while the list still gives the SHA-1 of the
        // unaltered archive.
        m_fixture->host("v2.zip", m_second + "tampered");
        FlameManagedPackPage *page = openPage();
        QVERIFY(page);
        QVERIFY(listed(*page));
        QTest::mouseClick(ManagedPackFixture::child<QPushButton>(*page, "updateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Update Failed")), 30000);
        // Both boxes must be open together: one says that the update failed, the other gives the
        // reason.
        QVERIFY(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Error")));
        QVERIFY(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Error"))->text().contains(
            QCoreApplication::translate("InstanceImportTask", "The downloaded pack file does not match the checksum its platform published, so it was not imported.")));
        UiShots::save(ManagedPackFixture::shownBox(QCoreApplication::translate("ManagedPackPage", "Error")), "instance-window", "FlameManagedPackPage-refused");
        // The refusal has to come before the game folder is touched, so the first version's file
        // is still there.
        QCOMPARE(ManagedPackFixture::gameFile(m_instance, "version.txt"), QStringLiteral("1.0"));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(FlameManagedPackPageTest)
#include "tst_FlameManagedPackPage.moc"
