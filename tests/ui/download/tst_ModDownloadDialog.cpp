/*
 * Takes the mod download dialog through whole sessions against the fake platforms of a Fixture:
 * picking, reviewing, downloading, and reading back the files. A new Fixture is made before each
 * test and serveCatalogue() fills it, after which a test either opens the dialog itself, starts
 * from dialogWithSodium(), or goes through the handlers that InterfaceSeams installs. The review
 * is a modal box opened by the dialog's OK button, so its handler is registered with whenModal()
 * before that button is clicked. What the tests compare is the list of tasks left afterwards and,
 * where these are run, the contents of the mods folder.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "DownloadFixture.h"
#include "content/ModFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "core/ConcurrentTask.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/download/ModDownloadDialog.h"
#include "ui/download/ResourcePage.h"
#include "ui/download/ReviewMessageBox.h"
#include "ui/InterfaceSeams.h"
#include "ui/pages/instance/ResourceDownloadSeams.h"

using namespace DownloadFixture;
using ResourceDownload::ModDownloadDialog;
using ResourceDownload::ResourcePage;

namespace {

// The contents differ from file to file, so a download stored under the wrong name shows up when
// the bytes are compared.
const Published sodiumJar{"sodium.jar", "sodium bytes"};
const Published lithiumJar{"lithium.jar", "lithium bytes"};
const Published fabricApiJar{"fabric-api.jar", "fabric api bytes"};
const Published clothJar{"cloth.jar", "cloth bytes"};

QListView *packView(QWidget *page)
{
    return page->findChild<QListView *>("packView");
}

// The point is in viewport coordinates, which is where the clicks are sent. The row must exist;
// callers wait for the rows to arrive first.
QPoint rowCentre(QListView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Reads the name from the first custom role after Qt::UserRole. Looking a row up by name keeps the
// tests free of the order in which the search lists the projects; -1 means there is no such row.
int rowOf(QListView *view, const QString &name)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data(Qt::UserRole + 1).toString() == name)
            return row;
    }
    return -1;
}

// The list of pages beside the pages, as the player clicks in it.
QListView *pageList(QWidget *dialog)
{
    // The result lists of the pages are QListViews as well, so the class name decides.
    for (auto *view : dialog->findChildren<QListView *>()) {
        if (QLatin1String(view->metaObject()->className()) == QLatin1String("PageView"))
            return view;
    }
    return nullptr;
}

// The dialog's OK button does not finish it directly: it opens the review, and the dialog is
// accepted once the review is.
QPushButton *reviewButton(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Names the resources alone; the child rows, such as the "Required by" line, are details of a
// resource and are left out.
QStringList topLevelNames(QTreeWidget *tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// The return value tells whether the job came to an end in time, and *succeeded whether it went
// well, so a caller checks both. A job that ends with a failed download returns true with
// *succeeded false.
bool runAll(const QList<ResourceDownload::DownloadTaskPtr> &tasks, bool *succeeded)
{
    ConcurrentTask job(QStringLiteral("downloads"));
    for (const auto &task : tasks)
        job.addTask(task);
    const bool ended = run(job);
    *succeeded = job.wasSuccessful();
    return ended;
}

}  // namespace

// The tests share the parent window, icons and launcher interface, while the Fixture with its
// services and instance is replaced for each test. Dialogs take their mod folder from that
// instance, so they must be gone before cleanup() resets it; as locals of the tests they are.
class ModDownloadDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_fixture;
    QWidget m_parent;
    BuiltInIconTheme m_icons;
    // Drawn as the launcher shows them, with the placeholder icons.
    LauncherInterface m_launcher;

    // Sodium needs Fabric API; Lithium needs nothing; on CurseForge, Cloth Config.
    void serveCatalogue()
    {
        // Needs the Fixture that init() makes. The tests call it after makeInstance() and before a
        // dialog opens, so that the first search already finds the projects.
        Fixture &f = *m_fixture;
        QJsonObject sodium = modrinthProject("AANobbMI", "Sodium", "sodium");
        sodium.insert("description", "A rendering engine");
        QJsonObject lithium = modrinthProject("gvQqBUqZ", "Lithium", "lithium");
        QJsonObject fabricApi = modrinthProject("P7dR8mSH", "Fabric API", "fabric-api");
        // The map leads from project id to releases. Sodium's release names P7dR8mSH as its
        // dependency, which is the id of Fabric API, so the dependency check can find a release
        // for it. Three projects are listed, and the waits for three rows below depend on that
        // number.
        f.serveModrinth("/v2/search", {sodium, lithium, fabricApi},
                        {{"AANobbMI", QJsonArray{f.modrinthRelease("AANobbMI", sodiumJar, {"P7dR8mSH"})}},
                         {"gvQqBUqZ", QJsonArray{f.modrinthRelease("gvQqBUqZ", lithiumJar)}},
                         {"P7dR8mSH", QJsonArray{f.modrinthRelease("P7dR8mSH", fabricApiJar)}}});
        QJsonObject cloth = flameModProject(348521, "cloth-config");
        // The review and the tasks show this name and not the slug, so the expected lists below
        // say Cloth Config.
        cloth.insert("name", "Cloth Config");
        f.serveFlame({cloth}, {{348521, QJsonArray{f.flameRelease(348521, 4000001, clothJar)}}});
    }

    // A dialog with Sodium picked on the Modrinth page.
    std::unique_ptr<ModDownloadDialog> dialogWithSodium()
    {
        // Gives back null when the window, the search results or the pick do not arrive in time.
        // QVERIFY cannot be used here because it returns without a value, so the callers verify
        // the pointer instead.
        auto dialog = std::make_unique<ModDownloadDialog>(&m_parent, m_fixture->instance->loaderModList(), m_fixture->instance.get());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return {};
        QListView *view = packView(dialog->selectedPage());
        if (!QTest::qWaitFor([view] { return view->model()->rowCount() == 3; }, 20000))
            return {};
        view->setFocus();
        view->setCurrentIndex(view->model()->index(rowOf(view, "Sodium"), 0));
        QTest::keyClick(view, Qt::Key_Return);
        // A pick counts once its task exists, which can be later than the key press, since the
        // versions of the project have to be loaded first.
        if (!QTest::qWaitFor([&dialog] { return dialog->getTasks().size() == 1; }, 20000))
            return {};
        return dialog;
    }

    static QStringList pickNames(const ModDownloadDialog &dialog)
    {
        QStringList names;
        for (const auto &task : dialog.getTasks())
            names << task->getName();
        // Sorted, so that comparisons do not depend on the order in which the picks were made.
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The size of the dialog checked in picksReviewedAndDownloaded() goes with this size.
        m_parent.resize(1800, 1000);
    }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->services.listening());
    }
    void cleanup()
    {
        // Runs after every test, including one that stopped at a failed check or never installed
        // the handlers. They are removed before the Fixture goes, so that none is left in place
        // for the next test.
        InterfaceSeams::remove();
        m_fixture.reset();
    }

    // Picks on both platforms, one dependency added by the check, one pick unticked in the
    // review: exactly the ticked files land in the mods folder, checked, with their metadata.
    void picksReviewedAndDownloaded()
    {
        Fixture &f = *m_fixture;
        QVERIFY(f.makeInstance("net.fabricmc.fabric-loader"));
        serveCatalogue();
        ModFolderModel *mods = f.instance->loaderModList();

        ModDownloadDialog dialog(&m_parent, mods, f.instance.get());
        // Against the parent of 1800 by 1000 this is half the width and three quarters of the
        // height.
        QCOMPARE(dialog.size(), QSize(900, 750));
        QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("ResourceDownload::ResourceDownloadDialog", "Download %1").arg(QCoreApplication::translate("ResourceDownload::ModDownloadDialog", "mods")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // With nothing picked there is nothing to review, so the button starts disabled and is
        // expected enabled after the first pick.
        QVERIFY(!reviewButton(&dialog)->isEnabled());

        ResourcePage *modrinth = dialog.selectedPage();
        QCOMPARE(modrinth->id(), QString("modrinth"));
        // Watches the model for as long as the test runs, and reports an inconsistent change, such
        // as rows inserted without notice, as a test failure.
        QAbstractItemModelTester tester(modrinth->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QListView *view = packView(modrinth);
        QTRY_COMPARE(view->model()->rowCount(), 3);

        // Sodium by a middle click, which leaves it not current: its versions arrive, then the
        // toggle picks the first.
        QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, rowCentre(view, rowOf(view, "Sodium")));
        // Tells this path apart from the keyboard one, where the row is made current before it is
        // toggled.
        QVERIFY(!view->currentIndex().isValid());
        QTRY_COMPARE(view->model()->index(rowOf(view, "Sodium"), 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(reviewButton(&dialog)->isEnabled());

        // Lithium through the version box and the select button.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, rowOf(view, "Lithium")));
        auto *select = modrinth->findChild<QPushButton *>("resourceSelectionButton");
        auto *versions = modrinth->findChild<QComboBox *>("versionSelectionBox");
        // The button stays disabled until the project's versions have arrived, so the version box
        // is read only after this wait.
        QTRY_VERIFY(select->isEnabled());
        QCOMPARE(versions->itemText(0), QString("Version 1.0 [release]"));
        QCOMPARE(select->text(), QCoreApplication::translate("ResourceDownload::ResourcePage", "Select %1 for download").arg(QCoreApplication::translate("ResourceDownload::ModPage", "mod")));
        QTest::mouseClick(select, Qt::LeftButton);
        // Compared without waiting: the versions are there already, so the click picks at once and
        // the button turns into its opposite.
        QCOMPARE(select->text(), QCoreApplication::translate("ResourceDownload::ResourcePage", "Deselect %1 for download").arg(QCoreApplication::translate("ResourceDownload::ModPage", "mod")));
        UiShots::save(&dialog, "download", "ModDownloadDialog-modrinth");

        // The CurseForge page through the page list; the search text comes along.
        auto *search = modrinth->findChild<QLineEdit *>("searchEdit");
        QCOMPARE(search->text(), QString());
        QListView *pages = pageList(&dialog);
        QVERIFY(pages);
        // Row 1 is the CurseForge page. The Modrinth picks made so far have to survive the change
        // of page, as the review below shows.
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, rowCentre(pages, 1));
        ResourcePage *curseForge = dialog.selectedPage();
        QCOMPARE(curseForge->id(), QString("curseforge"));
        QListView *flameView = packView(curseForge);
        QTRY_COMPARE(flameView->model()->rowCount(), 1);
        flameView->setFocus();
        flameView->setCurrentIndex(flameView->model()->index(0, 0));
        QTest::keyClick(flameView, Qt::Key_Return);
        QTRY_COMPARE(flameView->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        UiShots::save(&dialog, "download", "ModDownloadDialog-curseforge");

        QStringList reviewed;
        QStringList tickedAtFirst;
        // Runs while the click further down is still in progress, so the locals it captures by
        // reference are alive. It notes the rows and their ticks before changing anything, and
        // ends by accepting the review.
        whenModal<ReviewMessageBox>(this, [&](ReviewMessageBox *box) {
            auto *tree = box->findChild<QTreeWidget *>("modTreeWidget");
            reviewed = topLevelNames(tree);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (tree->topLevelItem(i)->checkState(0) == Qt::Checked)
                    tickedAtFirst << tree->topLevelItem(i)->text(0);
            }
            tree->setFocus();
            // Space toggles the tick of the current row, so Lithium is made current first. first()
            // needs a match, which the three picks guarantee.
            tree->setCurrentItem(tree->findItems("Lithium", Qt::MatchExactly).first(), 0);
            QTest::keyClick(tree, Qt::Key_Space);
            UiShots::save(box, "download", "ModDownloadDialog-review");
            QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(reviewButton(&dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Three picks and one dependency make four rows: Fabric API was never picked, but Sodium's
        // release requires it.
        QCOMPARE(reviewed, (QStringList{"Cloth Config", "Fabric API", "Lithium", "Sodium"}));
        // An added dependency starts ticked like a pick, as long as nothing in the folder looks
        // like it.
        QCOMPARE(tickedAtFirst, reviewed);

        const auto tasks = dialog.getTasks();
        QStringList picked;
        for (const auto &task : tasks)
            picked << task->getName();
        picked.sort();
        // Of the four rows Lithium was unticked, which leaves three tasks.
        QCOMPARE(picked, (QStringList{"Cloth Config", "Fabric API", "Sodium"}));

        bool succeeded = false;
        QVERIFY(runAll(tasks, &succeeded));
        QVERIFY(succeeded);
        const QDir folder = mods->dir();
        // The whole list of files is compared, so a lithium.jar left behind would fail here.
        // QDir::Files keeps subfolders out of it.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), (QStringList{"cloth.jar", "fabric-api.jar", "sodium.jar"}));
        for (const Published &file : {sodiumJar, fabricApiJar, clothJar})
            QCOMPARE(TestFiles::read(folder.filePath(file.name)), file.bytes);
        const QStringList metadata = QDir(mods->indexDir()).entryList({"*.pw.toml"}, QDir::Files, QDir::Name);
        QCOMPARE(metadata.size(), 3);
        const QString sodiumToml = QString::fromUtf8(TestFiles::read(QDir(mods->indexDir()).filePath("sodium.pw.toml")));
        // The metadata has to carry the SHA-512 of the downloaded bytes in hexadecimal.
        QVERIFY2(sodiumToml.contains(hexDigest(sodiumJar.bytes, QCryptographicHash::Sha512)), qPrintable(sodiumToml));
    }

    // A dependency whose file may be in the folder already starts unticked, and accepting
    // leaves it out; going back from the review takes the added dependencies out again.
    void dependenciesInTheReview()
    {
        QVERIFY(m_fixture->makeInstance("net.fabricmc.fabric-loader"));
        serveCatalogue();
        // The name resembles the published fabric-api.jar without being equal to it, and the file
        // has no metadata, so the dialog can at most suspect that the dependency is present.
        TestFiles::write(m_fixture->instance->loaderModList()->dir().filePath("fabric-api-7.jar"), "an older copy");
        // The spy is connected before update() starts, so the signal cannot be missed. The folder
        // has to be read again before the dialog opens, or the model would not know the new file.
        QSignalSpy updated(m_fixture->instance->loaderModList(), &ResourceFolderModel::updateFinished);
        QVERIFY(m_fixture->instance->loaderModList()->update());
        QVERIFY(updated.wait(20000));
        auto dialog = dialogWithSodium();
        QVERIFY(dialog);

        QMap<QString, Qt::CheckState> states;
        QStringList requiredBy;
        whenModal<ReviewMessageBox>(this, [&](ReviewMessageBox *box) {
            auto *tree = box->findChild<QTreeWidget *>("modTreeWidget");
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = tree->topLevelItem(i);
                states.insert(row->text(0), row->checkState(0));
                for (int c = 0; c < row->childCount(); ++c) {
                    // The text before the placeholder, "Required by: " in English, serves as the
                    // prefix. Cutting it from the translated string lets the test pass in other
                    // languages too.
                    if (row->child(c)->text(0).startsWith(QCoreApplication::translate("ReviewMessageBox", "Required by: %1").section("%1", 0, 0)))
                        requiredBy << row->text(0) + ": " + row->child(c)->text(0);
                }
            }
            QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(reviewButton(dialog.get()), Qt::LeftButton);
        // The pick is ticked and the suspected duplicate is not, so accepting the review as it
        // stands downloads Sodium alone.
        QCOMPARE(states, (QMap<QString, Qt::CheckState>{{"Fabric API", Qt::Unchecked}, {"Sodium", Qt::Checked}}));
        QCOMPARE(requiredBy, QStringList{"Fabric API: " + QCoreApplication::translate("ReviewMessageBox", "Required by: %1").arg("Sodium")});
        // Cancelling the review leads back to the dialog, which stays open with the player's own
        // pick.
        QVERIFY(dialog->isVisible());
        QCOMPARE(pickNames(*dialog), QStringList{"Sodium"});

        // The second review is accepted untouched. Fabric API is unticked again by default, so the
        // result is once more Sodium alone.
        whenModal<ReviewMessageBox>(this, [](ReviewMessageBox *box) {
            QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(reviewButton(dialog.get()), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(pickNames(*dialog), QStringList{"Sodium"});
    }

    // With the dependency check switched off no check runs and the review holds the picks
    // alone; with every row unticked the dialog closes accepted with nothing to download.
    void dependencyCheckSwitchedOff()
    {
        QVERIFY(m_fixture->makeInstance("net.fabricmc.fabric-loader"));
        serveCatalogue();
        // Set before the dialog is opened and the review requested, so that the check is already
        // off by then.
        m_fixture->services.app.settings()->set(GlobalSettingKeys::ModDependenciesDisabled, true);
        auto dialog = dialogWithSodium();
        QVERIFY(dialog);
        QStringList rows;
        whenModal<ReviewMessageBox>(this, [&rows](ReviewMessageBox *box) {
            auto *tree = box->findChild<QTreeWidget *>("modTreeWidget");
            rows = topLevelNames(tree);
            QVERIFY(box->deselectedResources().isEmpty());
            tree->setFocus();
            tree->setCurrentItem(tree->topLevelItem(0), 0);
            // Sodium is the single row, so unticking it leaves nothing to download.
            QTest::keyClick(tree, Qt::Key_Space);
            QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(reviewButton(dialog.get()), Qt::LeftButton);
        QCOMPARE(rows, QStringList{"Sodium"});
        // Shows that the check did not run at all: had it run and merely been hidden, Fabric API's
        // versions would have been requested.
        QCOMPARE(m_fixture->services.modrinth.requests("GET", "/v2/project/P7dR8mSH/version").size(), 0);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(dialog->getTasks().isEmpty());
    }

    // The handlers the program installs open this dialog for the mods page: what the player
    // picks and reviews comes back as the tasks the page runs; Escape gives nothing; a file
    // without platform metadata has no versions to change to, so no dialog opens.
    void throughTheProgramsSeams()
    {
        QVERIFY(m_fixture->makeInstance("net.fabricmc.fabric-loader"));
        serveCatalogue();
        // The handlers have to be installed before downloader() is asked for one. Bringing the
        // main window back does nothing here, as the test has no such window.
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        ModFolderModel *mods = m_fixture->instance->loaderModList();
        const auto download = ResourceDownloadSeams::downloader();
        QVERIFY(download);

        QString title;
        // download() does not return until the dialog has closed, so the player's whole session
        // has to happen inside this handler. The handler for the review is nested and registered
        // just before the click that opens it.
        whenModal<ModDownloadDialog>(this, [&](ModDownloadDialog *dialog) {
            title = dialog->windowTitle();
            QListView *view = packView(dialog->selectedPage());
            QVERIFY(QTest::qWaitFor([view] { return view->model()->rowCount() == 3; }, 20000));
            view->setFocus();
            view->setCurrentIndex(view->model()->index(rowOf(view, "Lithium"), 0));
            QTest::keyClick(view, Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([dialog] { return dialog->getTasks().size() == 1; }, 20000));
            whenModal<ReviewMessageBox>(this, [](ReviewMessageBox *box) {
                QTest::mouseClick(box->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(reviewButton(dialog), Qt::LeftButton);
        });
        const ResourceDownloadSeams::Tasks tasks = download(&m_parent, ResourceDownloadSeams::Kind::Mods, mods, m_fixture->instance.get());
        QCOMPARE(title, QCoreApplication::translate("ResourceDownload::ResourceDownloadDialog", "Download %1").arg(QCoreApplication::translate("ResourceDownload::ModDownloadDialog", "mods")));
        // The result is tested before it is used: it is false when the player backs out, as the
        // Escape case below expects, and otherwise gives access to the tasks.
        QVERIFY(tasks);
        QCOMPARE(tasks->size(), 1);
        ConcurrentTask job(QStringLiteral("downloads"));
        for (const Task::Ptr &task : *tasks)
            job.addTask(task);
        QVERIFY(run(job));
        QVERIFY(job.wasSuccessful());
        // The tasks handed back still work although the dialog that made them has closed.
        QCOMPARE(TestFiles::read(mods->dir().filePath(lithiumJar.name)), lithiumJar.bytes);

        whenModal<ModDownloadDialog>(this, [](ModDownloadDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QVERIFY(!download(&m_parent, ResourceDownloadSeams::Kind::Mods, mods, m_fixture->instance.get()));

        QSignalSpy updated(mods, &ResourceFolderModel::updateFinished);
        const Resource *plain = nullptr;
        TestFiles::write(mods->dir().filePath("plain.jar"), "no metadata");
        // The model has to read the folder again to hold an entry for plain.jar, which was written
        // behind its back.
        QVERIFY(mods->update());
        QVERIFY(updated.wait(20000));
        for (const Resource *resource : mods->allResources()) {
            // lithium.jar from the download above is in the same folder, so the entry is chosen by
            // file name and not by position.
            if (resource->fileInfo().fileName() == QLatin1String("plain.jar"))
                plain = resource;
        }
        QVERIFY(plain);
        QVERIFY(!ResourceDownloadSeams::versionChanger()(&m_parent, ResourceDownloadSeams::Kind::Mods, mods, m_fixture->instance.get(), *plain));
        // No modal handler is registered for this call, so a dialog opened by mistake would have
        // no one to close it; this confirms that none is left showing.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(ModDownloadDialogTest)
#include "tst_ModDownloadDialog.moc"
