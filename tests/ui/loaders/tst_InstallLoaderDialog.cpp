/*
 * Tests the dialog that installs a mod loader into an instance's component list, against version
 * lists published by a fixture server. init publishes the same versions for each test; makeProfile
 * then writes an instance to disk and loads its profile, and the dialog is opened on that profile.
 * The tests wait for the shown page's list, choose through real clicks and keys, and check the
 * profile, the patch files and the number of list requests. The profile hangs on the owner and the
 * owner on the fixture, so they are made in that order and released in reverse.
 */
#include "game/InstanceTestSupport.h"
#include "game/ProfileTestSupport.h"
#include "game/VersionProxyModel.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/VersionListFixture.h"

#include "game/ComponentUpdateTask.h"
#include "game/PackProfile.h"
#include "ui/loaders/InstallLoaderDialog.h"
#include "ui/loaders/InstallLoaderPage.h"
#include "ui/pageframework/PageContainer.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// These uids serve as page ids, as component uids in the profile and as names of the patch files,
// so the same constants can be compared in all three places.
const QString neoforge = QStringLiteral("net.neoforged");
const QString forge = QStringLiteral("net.minecraftforge");
const QString fabric = QStringLiteral("net.fabricmc.fabric-loader");
const QString quilt = QStringLiteral("org.quiltmc.quilt-loader");
const QString liteloader = QStringLiteral("com.mumfrey.liteloader");

InstallLoaderPage *shownPage(InstallLoaderDialog &dialog)
{
    return dynamic_cast<InstallLoaderPage *>(dialog.pageContainer()->selectedPage());
}

bool waitForList(InstallLoaderPage *page)
{
    // A loaded list alone is not enough: while the progress bar shows, the page has not finished,
    // and its rows and selection may not be final.
    auto *bar = page->findChild<QProgressBar *>("sneakyProgressBar");
    return page && QTest::qWaitFor([&] { return page->versionList() && page->versionList()->isLoaded() && !bar->isVisible(); },
                                   20000);
}

QPushButton *okButton(InstallLoaderDialog &dialog)
{
    return dialog.buttons()->button(QDialogButtonBox::Ok);
}

// An empty string stands for no selection, so a test can compare the result without checking a
// pointer first.
QString selected(InstallLoaderPage *page)
{
    return page->selectedVersion() ? page->selectedVersion()->descriptor() : QString();
}

// visualRect gives the cell in the viewport's coordinates, so the click is sent to the viewport
// and not to the view. The row has to be laid out, which means the dialog must be shown first.
void clickRow(InstallLoaderPage *page, int row)
{
    QAbstractItemView *view = page->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// The cell of `row` that holds a date, as the view's model gives it.
QModelIndex releasedCell(QAbstractItemView *view, int row)
{
    // Finds the column by the type of its data, so the test does not depend on the position of the
    // date among the columns.
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(row, column);
        if (cell.data().userType() == QMetaType::QDate)
            return cell;
    }
    return {};
}

// The text the view's delegate draws for `cell`.
QString shownText(QAbstractItemView *view, const QModelIndex &cell)
{
    // Asks the delegate for the text, as the model holds a plain date and only the delegate turns
    // it into the language's notation.
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForIndex(cell));
    return delegate ? delegate->displayText(cell.data(), view->locale()) : QString();
}

// An immutable file cannot be deleted, not even by root. Setting the flag takes a privilege and a
// file system that knows it; when either is lacking, or chattr cannot be started, the result is
// false.
bool setImmutable(const QString &path, bool on)
{
    return QProcess::execute("chattr", {on ? "+i" : "-i", path}) == 0;
}

}  // namespace

class InstallLoaderDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VersionListFixture> fixture;
    std::unique_ptr<TestListOwner> owner;
    std::unique_ptr<PackProfile> profile;
    // Set only while a test has made a file immutable, so that cleanup knows there is a flag to
    // take off.
    QString immutableFile;

    // A component list of the game `gameVersion` and, when `loaderVersion` is set, Fabric at it
    // as a local patch, disabled when asked.
    void makeProfile(const QString &gameVersion, const QString &loaderVersion = QString(), bool loaderDisabled = false)
    {
        owner = std::make_unique<TestListOwner>(fixture->env.path("instance"));
        // The game itself is marked important, unlike the loader components; the double-click test
        // checks that an added loader can be removed again.
        QJsonArray components{QJsonObject{{"uid", "net.minecraft"}, {"version", gameVersion},
                                          {"cachedVersion", gameVersion}, {"important", true}}};
        if (!loaderVersion.isEmpty()) {
            components.append(QJsonObject{{"uid", fabric}, {"version", loaderVersion},
                                          {"cachedVersion", loaderVersion}, {"disabled", loaderDisabled}});
            const QJsonObject patch{{"formatVersion", 1}, {"uid", fabric}, {"name", "Fabric Loader"},
                                    {"version", loaderVersion}};
            // A patch file named after the component's uid is what makes that component a local
            // one. It has to be there before the resolution below reads it.
            GameInstanceTests::writeText(owner->instanceRoot() + "/patches/" + fabric + ".json",
                                         QJsonDocument(patch).toJson());
        }
        GameInstanceTests::writeText(owner->instanceRoot() + "/kvl-pack.json",
                                     QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson());
        // The profile keeps to the owner it is given, and load() reads the file just written, so
        // both have to be in place first.
        profile = std::make_unique<PackProfile>(owner.get());
        QVERIFY(profile->load().success);
        QCOMPARE(profile->getComponentVersion("net.minecraft"), gameVersion);
        if (!loaderVersion.isEmpty()) {
            // A resolution reads the local patch; the game comes as one too, so none is downloaded.
            const QJsonObject game{{"formatVersion", 1}, {"uid", "net.minecraft"}, {"name", "Minecraft"},
                                   {"version", gameVersion}, {"mainClass", "net.minecraft.client.main.Main"}};
            GameInstanceTests::writeText(owner->instanceRoot() + "/patches/net.minecraft.json",
                                         QJsonDocument(game).toJson());
            // Resolves without the network and waits for the task to end. A task still running
            // would spoil the later checks on whether the dialog started one.
            profile->resolve(Net::Mode::Offline);
            QTRY_VERIFY_WITH_TIMEOUT(!profile->getCurrentTask(), 20000);
            QVERIFY(profile->getComponent(fabric)->isCustom());
        }
    }

private slots:
    void init()
    {
        // A new server for each test, so the request counts start from zero.
        fixture = std::make_unique<VersionListFixture>();
        QVERIFY(fixture->started);
        // The number is the release day counted from 1 January 2020: 20.1.9 has 2 and is shown as
        // 3 January. Lists are ordered newest first, so a higher number means a higher row. The
        // last argument ties a version to one game version.
        fixture->addVersion(neoforge, "20.1.5", 1, false, "1.20.1");
        fixture->addVersion(neoforge, "20.1.9", 2, true, "1.20.1");
        fixture->addVersion(forge, "14.23.5.2859", 0, true, "1.12.2");
        fixture->addVersion(forge, "47.2.0", 3, true, "1.20.1");
        // Names no game version, so it appears for each game the tests use. With the highest
        // number of its list it also takes row 0.
        fixture->addVersion(forge, "forge-any", 4, false);
        fixture->addVersion(fabric, "0.14.0", 1);
        fixture->addVersion(fabric, "0.15.0", 2, true);
        fixture->addVersion(quilt, "0.20.0", 1, true);
        fixture->addVersion(liteloader, "1.12.2-SNAPSHOT", 1, true, "1.12.2");
        // Comes after the last addVersion, so that the lists on the server hold all the versions
        // above.
        fixture->publish();
    }
    void cleanup()
    {
        // The flag comes off first, or the fixture's directory could not be removed. cleanup also
        // runs after a failed test, so the file does not stay locked then.
        if (!immutableFile.isEmpty())
            setImmutable(immutableFile, false);
        immutableFile.clear();
        // Reverse order of creation: the profile uses its owner, and the owner's directory lies in
        // the fixture's environment.
        profile.reset();
        owner.reset();
        fixture.reset();
    }

    void opensOnTheFirstLoaderAndLoadsOnlyIt()
    {
        makeProfile("1.20.1");
        InstallLoaderDialog dialog(profile.get());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), InstallLoaderDialog::tr("Install Loader"));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QStringList ids;
        QStringList names;
        for (BasePage *page : dialog.pageContainer()->getPages()) {
            ids << page->id();
            names << page->displayName();
        }
        QCOMPARE(ids, (QStringList{neoforge, forge, fabric, quilt, liteloader}));
        QCOMPARE(names, (QStringList{"NeoForge", "Forge", "Fabric", "Quilt", "LiteLoader"}));
        QCOMPARE(okButton(dialog)->text(), InstallLoaderDialog::tr("OK"));

        InstallLoaderPage *page = shownPage(dialog);
        QVERIFY(page);
        QCOMPARE(page->id(), neoforge);
        QVERIFY(waitForList(page));
        // Two NeoForge versions fit 1.20.1, and the newer one is chosen without a click, which is
        // why OK is already enabled.
        QCOMPARE(selected(page), QStringLiteral("20.1.9"));
        QVERIFY(okButton(dialog)->isEnabled());
        // A page asks for its list when it is first shown, so the four others must not have caused
        // a request.
        for (const QString &uid : {forge, fabric, quilt, liteloader})
            QCOMPARE(fixture->listRequests(uid), 0);
        // The release date reads as the interface language writes dates, in the Russian run too.
        const QModelIndex released = releasedCell(page->view(), 0);
        QVERIFY(released.isValid());
        QCOMPARE(shownText(page->view(), released),
                 RussianTexts::russianInstalled() ? QStringLiteral("03.01.2020") : QLocale().toString(QDate(2020, 1, 3), QLocale::ShortFormat));
        UiShots::save(&dialog, "dialogs", "InstallLoaderDialog");

        // Another page: its list is asked for now, and OK waits for its choice.
        dialog.pageContainer()->selectPage(forge);
        // Checked before any waiting: the new page has no list yet, so the choice made on the
        // earlier page must not keep OK enabled.
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY(waitForList(shownPage(dialog)));
        QCOMPARE(fixture->listRequests(forge), 1);
        QVERIFY(okButton(dialog)->isEnabled());
        // Coming back neither reloads nor changes the earlier page's choice.
        dialog.pageContainer()->selectPage(neoforge);
        // Still one request, and OK is back at once with no wait in between, so the page kept both
        // its list and its selection.
        QCOMPARE(fixture->listRequests(neoforge), 1);
        QVERIFY(okButton(dialog)->isEnabled());
    }

    void gameVersionNarrowsTheLists_data()
    {
        QTest::addColumn<QString>("gameVersion");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("shown");
        // The version without a game comes first because of its date: day 4 against day 0 here,
        // and against day 3 for 47.2.0 in the next row.
        QTest::newRow("forge for 1.12.2") << "1.12.2" << forge << QStringList{"forge-any", "14.23.5.2859"};
        QTest::newRow("forge for 1.20.1") << "1.20.1" << forge << QStringList{"forge-any", "47.2.0"};
        // Fabric's versions name no game version, so the list itself would not rule them out; the
        // lower limit comes from the page. Quilt has the same one.
        QTest::newRow("fabric below 1.14") << "1.12.2" << fabric << QStringList{};
        QTest::newRow("quilt below 1.14") << "1.13.2" << quilt << QStringList{};
        // The limit includes 1.14 itself.
        QTest::newRow("fabric at 1.14") << "1.14" << fabric << QStringList{"0.15.0", "0.14.0"};
        QTest::newRow("fabric for 1.20.1") << "1.20.1" << fabric << QStringList{"0.15.0", "0.14.0"};
        QTest::newRow("liteloader for 1.12.2") << "1.12.2" << liteloader << QStringList{"1.12.2-SNAPSHOT"};
    }
    void gameVersionNarrowsTheLists()
    {
        QFETCH(QString, gameVersion);
        QFETCH(QString, uid);
        QFETCH(QStringList, shown);
        makeProfile(gameVersion);
        // The uid opens the dialog directly on that loader's page, so no other page has to be
        // selected first.
        InstallLoaderDialog dialog(profile.get(), uid);
        dialog.show();
        InstallLoaderPage *page = shownPage(dialog);
        QCOMPARE(page->id(), uid);
        QVERIFY(waitForList(page));
        QCOMPARE(VersionListFixture::shown(page->view()), shown);
        // With rows there is a preselected version and OK is on; with none there is nothing to
        // accept.
        QCOMPARE(okButton(dialog)->isEnabled(), !shown.isEmpty());
        if (shown.isEmpty()) {
            QCOMPARE(page->view()->currentEmptyString(),
                     InstallLoaderPage::tr("No versions are currently available for Minecraft %1").arg(gameVersion));
            // The text set on the view is not proof that it is painted, so the picture of the
            // viewport is examined as well.
            QVERIFY(VersionListFixture::showsLabel(page->view()->viewport()->grab().toImage()));
            if (uid == fabric)
                UiShots::save(&dialog, "dialogs", "InstallLoaderDialog-tooOld");
        }
    }

    // An instance with Fabric (disabled, as a local patch) shows it preselected; another version
    // replaces it, enabled, and the resolution starts.
    void replacesTheInstalledVersion()
    {
        makeProfile("1.20.1", "0.14.0", true);
        const QString patch = owner->instanceRoot() + "/patches/" + fabric + ".json";
        QVERIFY(QFile::exists(patch));
        QVERIFY(!profile->getComponent(fabric)->isEnabled());
        InstallLoaderDialog dialog(profile.get(), fabric);
        dialog.show();
        InstallLoaderPage *page = shownPage(dialog);
        QVERIFY(waitForList(page));
        // The installed version wins over the newer 0.15.0, so that opening the dialog and
        // pressing OK does not change versions unasked.
        QCOMPARE(selected(page), QStringLiteral("0.14.0"));
        // 0.15.0 is newer and takes row 0, which leaves the installed 0.14.0 in row 1.
        QCOMPARE(page->view()->model()->index(1, 0).data().toString(), VersionProxyModel::tr("%1 (installed)").arg("0.14.0"));
        clickRow(page, 0);
        QCOMPARE(selected(page), QStringLiteral("0.15.0"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The local patch describes 0.14.0 and would go on overriding the component, so changing
        // the version has to delete it.
        QVERIFY(!QFile::exists(patch));
        // The component was disabled before; picking a version for it turns it on again.
        QVERIFY(profile->getComponent(fabric)->isEnabled());
        // The resolution fetches the new version's file from the meta-data server.
        QVERIFY(profile->getCurrentTask());
        QTRY_VERIFY_WITH_TIMEOUT(!profile->getCurrentTask(), 20000);
        QCOMPARE(profile->lastResolveError(), QString());
        QCOMPARE(profile->getComponentVersion(fabric), QStringLiteral("0.15.0"));
        // With the patch gone, the component comes from the server's meta-data and no longer
        // counts as local.
        QVERIFY(!profile->getComponent(fabric)->isCustom());
    }

    void addsAMissingLoaderByDoubleClick()
    {
        makeProfile("1.20.1");
        InstallLoaderDialog dialog(profile.get());
        dialog.show();
        dialog.pageContainer()->selectPage(forge);
        InstallLoaderPage *page = shownPage(dialog);
        QVERIFY(waitForList(page));
        // Row 0 is "forge-any", so row 1 is 47.2.0. The double click both selects the row and
        // accepts the dialog.
        VersionListFixture::doubleClickRow(page->view(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(profile->getComponent(forge));
        // Not marked important: the player may remove it again.
        QVERIFY(profile->getComponent(forge)->isRemovable());
        QVERIFY(profile->getComponent(forge)->isEnabled());
        QVERIFY(profile->getCurrentTask());
        // The other loaders stay as they were: not added.
        QVERIFY(!profile->getComponent(neoforge));
    }

    void cancelAndOkWithoutChoiceWriteNothing()
    {
        makeProfile("1.12.2");
        {
            InstallLoaderDialog dialog(profile.get());
            dialog.show();
            QVERIFY(waitForList(shownPage(dialog)));
            // Leaves by the keyboard although a version list is loaded; the profile is checked at
            // the end, once for both ways of leaving.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // NeoForge has nothing for 1.12.2: OK is off, and an acceptance anyway writes nothing.
        InstallLoaderDialog dialog(profile.get());
        dialog.show();
        QVERIFY(waitForList(shownPage(dialog)));
        QVERIFY(!okButton(dialog)->isEnabled());
        // Goes past the disabled button, so the dialog's own handling has to cope with an
        // acceptance that has no version.
        dialog.done(QDialog::Accepted);
        // The single component is the game itself, and no task means that no resolution was
        // started either.
        QCOMPARE(profile->size(), 1);
        QVERIFY(!profile->getCurrentTask());
    }

    void refreshReloadsOnlyTheShownPage()
    {
        makeProfile("1.20.1");
        InstallLoaderDialog dialog(profile.get(), forge);
        dialog.show();
        QVERIFY(waitForList(shownPage(dialog)));
        // Taken as a baseline, so the check below is about what the refresh adds and not about
        // what opening the dialog may have asked for.
        const int neoforgeRequests = fixture->listRequests(neoforge);
        QCOMPARE(fixture->listRequests(forge), 1);
        auto *refresh = dialog.findChild<QPushButton *>();
        // Found by its text, where the "&" marks the keyboard shortcut and is part of the string.
        // The dialog has other push buttons too, OK among them.
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("&Refresh"))
                refresh = button;
        }
        QTest::mouseClick(refresh, Qt::LeftButton);
        // One request came from opening the page and the second from the refresh. It is sent
        // through the event loop, so it is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(fixture->listRequests(forge), 2, 20000);
        QVERIFY(waitForList(shownPage(dialog)));
        QCOMPARE(fixture->listRequests(neoforge), neoforgeRequests);
        // Fabric's page was never shown, and a refresh must not load it.
        QCOMPARE(fixture->listRequests(fabric), 0);
    }

    // The loader's local patch cannot be removed: the player is told, nothing changes and
    // nothing is resolved.
    void refusedVersionChangeIsReported()
    {
        makeProfile("1.20.1", "0.14.0");
        const QString patch = owner->instanceRoot() + "/patches/" + fabric + ".json";
        if (!setImmutable(patch, true))
            QSKIP("this file system cannot make a file immutable");
        // Noted only once the flag is really set, so after a skip cleanup has nothing to undo.
        immutableFile = patch;
        InstallLoaderDialog dialog(profile.get(), fabric);
        dialog.show();
        InstallLoaderPage *page = shownPage(dialog);
        QVERIFY(waitForList(page));
        // Picks 0.15.0, since accepting the installed 0.14.0 would call for no change and the
        // patch would not have to go.
        clickRow(page, 0);
        QCOMPARE(selected(page), QStringLiteral("0.15.0"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QMessageBox *box = VersionListFixture::shownMessageBox();
        QVERIFY(box);
        // The message has to name the loader and the version that was refused, not just say that
        // something failed.
        QVERIFY2(box->text().contains("Fabric 0.15.0"), qPrintable(box->text()));
        UiShots::save(box, "dialogs", "InstallLoaderDialog-refused");
        // The dialog stays open, so the player can choose again or cancel.
        QVERIFY(dialog.isVisible());
        // The version must not move ahead of the patch: 0.14.0 is still recorded, no resolution
        // runs and the file is still there.
        QCOMPARE(profile->getComponentVersion(fabric), QStringLiteral("0.14.0"));
        QVERIFY(!profile->getCurrentTask());
        QVERIFY(QFile::exists(patch));
    }
};

QTEST_MAIN(InstallLoaderDialogTest)
#include "tst_InstallLoaderDialog.moc"
