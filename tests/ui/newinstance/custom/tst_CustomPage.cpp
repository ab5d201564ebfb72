/*
 * Drives a new instance dialog with mouse and key events and checks what its custom page lists,
 * suggests and finally creates. Before each test the fixtures start a local metadata server,
 * publish a small set of versions and prepare an instances folder; the dialog is opened only after
 * that. Tests then pick a game version and a loader, wait for the lists to load, and compare the
 * rows, the empty-list text and the OK button. Two tests go on to run the extracted task and read
 * the resulting instance. The last tests call the page's rule functions directly, without a
 * dialog.
 */
#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "core/GlobalSettingKeys.h"
#include "game/Component.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "support/InstanceStagingFixture.h"
#include "support/ui/UiShots.h"
#include "ui/VersionListFixture.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/custom/CustomPage.h"
#include "ui/newinstance/custom/CustomPageRules.h"
#include "ui/widgets/VersionSelectWidget.h"

using namespace NewInstanceDialogDriver;

// The custom version page inside the new instance dialog, against the meta-data server on
// 127.0.0.1: the game versions by type, the loaders that fit them, and the instance made.
namespace {

// These uids both publish the packages and serve as the expected component or loader id, so the
// two sides cannot drift apart.
const QString forge = QStringLiteral("net.minecraftforge");
const QString fabric = QStringLiteral("net.fabricmc.fabric-loader");

// A version file of a package, released `day` days after 2010-01-01 (later is newer).
QJsonObject versionFile(const QString &version, int day, const QString &type = QStringLiteral("release"),
                        const QString &gameVersion = QString())
{
    // The date decides the order in the lists, which show the newest first. Day 3400, used for
    // 1.14, becomes 2019-04-24 at noon UTC, so it sorts above 1.13.2 at day 3300. The days need
    // only be in the right relative order.
    QJsonObject file{{"version", version},
                     {"name", version},
                     {"type", type},
                     {"releaseTime", QDateTime(QDate(2010, 1, 1), QTime(12, 0), Qt::UTC).addDays(day).toString(Qt::ISODate)}};
    // Without a game version the file has no "requires" entry. Fabric and Quilt are published like
    // that, so nothing in their metadata ties them to a game version and the page's own rule has
    // to do it.
    if (!gameVersion.isEmpty())
        file.insert("requires", QJsonArray{QJsonObject{{"uid", "net.minecraft"}, {"equals", gameVersion}}});
    return file;
}

// Waits up to 20 seconds, with events still processed, until the widget has versions and its
// progress bar is gone. A widget without such a bar counts as finished loading. Use it only where
// versions are expected: for a list that stays empty it runs into the timeout and returns false.
bool waitForVersions(VersionSelectWidget *widget)
{
    auto *bar = widget->findChild<QProgressBar *>(QStringLiteral("sneakyProgressBar"));
    return QTest::qWaitFor([&] { return widget->hasVersions() && (!bar || !bar->isVisible()); }, 20000);
}

QStringList shown(VersionSelectWidget *widget)
{
    return VersionListFixture::shown(widget->view());
}

// No selection gives an empty string, so tests can compare with "" instead of handling a null
// version.
QString current(VersionSelectWidget *widget)
{
    const BaseVersion::Ptr version = widget->selectedVersion();
    return version ? version->descriptor() : QString();
}

}  // namespace

class CustomPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<VersionListFixture> m_meta;
    // The staging fixture is given the settings owned by the environment inside m_meta, so m_meta
    // has to be created first and destroyed last. The declaration order gives the same result if
    // the members are destroyed without cleanup().
    std::unique_ptr<IconLibraryFixture> m_icons;
    std::unique_ptr<InstanceStagingFixture> m_staging;

    // The dialog gets plain pointers to the instance list and the icons, so it must be gone before
    // cleanup() resets the fixtures. Tests ensure this by holding it in a local variable. Returns
    // null when the window is not exposed in time.
    std::unique_ptr<NewInstanceDialog> openDialog()
    {
        auto dialog = std::make_unique<NewInstanceDialog>(QString(), QString(), QMap<QString, QString>{}, nullptr,
                                                          &m_staging->list(), m_icons->icons.get());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        return dialog;
    }
    // An open dialog with its two version lists. The widget pointers belong to the dialog and are
    // valid only as long as it lives. Tests unpack the struct by position, so the order of the
    // fields matters.
    struct Shown {
        std::unique_ptr<NewInstanceDialog> dialog;
        VersionSelectWidget *versions = nullptr;
        VersionSelectWidget *loaders = nullptr;
    };
    // The dialog on the page once the game versions are listed; no dialog when they never are.
    Shown openWithVersions()
    {
        Shown shown{openDialog()};
        if (!shown.dialog)
            return {};
        shown.versions = part<VersionSelectWidget>(*shown.dialog, "versionList");
        shown.loaders = part<VersionSelectWidget>(*shown.dialog, "loaderVersionList");
        // On a timeout the local struct closes the dialog it holds, and the caller gets one with a
        // null dialog. That is why tests verify the dialog before they touch the two widgets.
        if (!waitForVersions(shown.versions))
            return {};
        return shown;
    }
    // Searches all descendants for one with both this type and this object name, and gives null
    // when there is none. The names used in the tests must therefore match those set on the
    // widgets.
    template <typename T> static T *part(NewInstanceDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    static CustomPage *page(NewInstanceDialog &dialog) { return dialog.findChild<CustomPage *>(); }
    // The one instance in the instances folder; null when there is none or more.
    MinecraftInstance *onlyInstance() const
    {
        const QStringList folders = QDir(m_staging->list().instanceDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return folders.size() == 1 ? dynamic_cast<MinecraftInstance *>(m_staging->list().getInstanceById(folders.first())) : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Test mode moves the standard paths to separate test locations, so that a run does not
        // touch the user's own files. It has to be on before anything asks for a path.
        QStandardPaths::setTestModeEnabled(true);
        MinecraftInstance::registerWithInstanceList();
    }

    void init()
    {
        // The maker is static state of the dialog class and is used for dialogs opened later, so
        // it is set before each test and cleared again in cleanup().
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Custom,
                                        [](NewInstanceDialog *dialog) -> BasePage * { return new CustomPage(dialog); });
        // The order matters from here on: the settings, the server address and the instances path
        // all come from this fixture, and the settings must be registered before a dialog or an
        // instance reads them.
        m_meta = std::make_unique<VersionListFixture>();
        QVERIFY(m_meta->started);
        GameTestEnvironment &env = m_meta->env;
        GameInstanceTests::registerGameSettings(*env.settings());
        env.settings()->registerSettings(GlobalSettingKeys::InstRenamingMode, GlobalSettingKeys::NewInstanceGeometry);
        env.set("ResourceURLOverride", m_meta->server.baseUrl() + "/objects/");
        m_icons = std::make_unique<IconLibraryFixture>();
        m_staging = std::make_unique<InstanceStagingFixture>(env.path("instances"), env.settings());

        FakeMetaServer &meta = m_meta->meta;
        meta.addGameWithFiles("1.20.1");
        // One version or more for each type box. The two oddly named ones have dates between or
        // above the releases: 20w14infinite at day 3700 falls between 1.14 and 1.20.1, which shows
        // that hidden rows do not count when the keys move the selection.
        meta.addVersion("net.minecraft", versionFile("23w31a", 5000, "snapshot"));
        meta.addVersion("net.minecraft", versionFile("20w14infinite", 3700, "experiment"));
        meta.addVersion("net.minecraft", versionFile("1.14", 3400));
        meta.addVersion("net.minecraft", versionFile("1.13.2", 3300));
        meta.addVersion("net.minecraft", versionFile("1.12.2", 2900));
        meta.addVersion("net.minecraft", versionFile("b1.7.3", 500, "old_beta"));
        meta.addVersion("net.minecraft", versionFile("a1.2.6", 100, "old_alpha"));
        // The last argument marks this build as recommended; it is also the newest of the two for
        // 1.20.1. The third Forge build is for 1.12.2, so a missing filter would show up as an
        // extra row.
        meta.addVersion(forge, versionFile("47.1.0", 4900, "release", "1.20.1"), true);
        meta.addVersion(forge, versionFile("47.0.0", 4850, "release", "1.20.1"));
        meta.addVersion(forge, versionFile("14.23.5.2859", 3000, "release", "1.12.2"));
        meta.addVersion("net.neoforged", versionFile("47.1.79", 4950, "release", "1.20.1"));
        meta.addVersion(fabric, versionFile("0.14.21", 4900));
        meta.addVersion("org.quiltmc.quilt-loader", versionFile("0.19.2", 4900));
        meta.addVersion("com.mumfrey.liteloader", versionFile("1.12.2-SNAPSHOT", 3000, "release", "1.12.2"));
        meta.publish();
    }

    void cleanup()
    {
        // Released in the reverse order of creation, because the staging fixture still refers to
        // the settings inside m_meta.
        m_staging.reset();
        m_icons.reset();
        m_meta.reset();
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Custom, {});
    }

    void typeFilter_data()
    {
        QTest::addColumn<QStringList>("checked");  // object names of the boxes checked, all others off
        QTest::addColumn<QStringList>("listed");
        const QStringList releases{"1.20.1", "1.14", "1.13.2", "1.12.2"};
        QTest::newRow("releases, as the page starts") << QStringList{"releaseFilter"} << releases;
        // With all boxes off the type pattern is empty, and an empty pattern filters nothing out,
        // so this row also records the full order by date.
        QTest::newRow("nothing checked lists everything")
            << QStringList{} << QStringList{"23w31a", "1.20.1", "20w14infinite", "1.14", "1.13.2", "1.12.2", "b1.7.3", "a1.2.6"};
        QTest::newRow("betas: any type that contains beta") << QStringList{"betaFilter"} << QStringList{"b1.7.3"};
        QTest::newRow("alphas and snapshots") << QStringList{"alphaFilter", "snapshotFilter"} << QStringList{"23w31a", "a1.2.6"};
        QTest::newRow("experiments") << QStringList{"experimentsFilter"} << QStringList{"20w14infinite"};
    }
    void typeFilter()
    {
        QFETCH(QStringList, checked);
        QFETCH(QStringList, listed);
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        // Clicks only the boxes whose state differs from the wanted one. For "alphas and
        // snapshots" that is three clicks: release off, snapshot on, alpha on. For the first row
        // there are none, which tests the state the page starts in.
        for (const char *name : {"releaseFilter", "snapshotFilter", "betaFilter", "alphaFilter", "experimentsFilter"}) {
            auto *box = part<QCheckBox>(*dialog, name);
            // A check box reacts only to clicks on its indicator and label. In a box stretched by
            // the layout the centre may lie beyond both, so the click goes near the left edge.
            if (box->isChecked() != checked.contains(QLatin1String(name)))
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
        QTRY_COMPARE(shown(versions), listed);
    }

    void loaderVersions_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("loader");  // object name of the radio button
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("emptyText");
        // Looked up with the same context and source text as in the application, so the comparison
        // also holds with a translation loaded. The %1 is still in the text and is filled in for
        // each row. Rows with builds expect this text as well, since it is set whether or not the
        // list is empty.
        const QString noneFor = QCoreApplication::translate("InstallLoaderPage", "No versions are currently available for Minecraft %1");
        QTest::newRow("Forge: only the builds for that game version, the recommended one chosen")
            << "1.20.1" << "forgeFilter" << QStringList{"47.1.0", "47.0.0"} << "47.1.0" << noneFor.arg("1.20.1");
        QTest::newRow("Forge on an older game") << "1.12.2" << "forgeFilter" << QStringList{"14.23.5.2859"} << "14.23.5.2859"
                                               << noneFor.arg("1.12.2");
        QTest::newRow("NeoForge") << "1.20.1" << "neoForgeFilter" << QStringList{"47.1.79"} << "47.1.79" << noneFor.arg("1.20.1");
        QTest::newRow("LiteLoader") << "1.12.2" << "liteLoaderFilter" << QStringList{"1.12.2-SNAPSHOT"} << "1.12.2-SNAPSHOT"
                                    << noneFor.arg("1.12.2");
        QTest::newRow("Fabric from 1.14 on") << "1.14" << "fabricFilter" << QStringList{"0.14.21"} << "0.14.21" << noneFor.arg("1.14");
        // The same Fabric build is published as in the row above. Only the page's rule for games
        // before 1.14 makes the list empty.
        QTest::newRow("Fabric before 1.14") << "1.12.2" << "fabricFilter" << QStringList{} << "" << noneFor.arg("1.12.2");
        QTest::newRow("Quilt just before 1.14") << "1.13.2" << "quiltFilter" << QStringList{} << "" << noneFor.arg("1.13.2");
        QTest::newRow("Quilt on a new game") << "1.20.1" << "quiltFilter" << QStringList{"0.19.2"} << "0.19.2" << noneFor.arg("1.20.1");
        QTest::newRow("none") << "1.20.1" << "noneFilter" << QStringList{} << "" << QCoreApplication::translate("CustomPage", "No mod loader is selected.");
    }
    void loaderVersions()
    {
        QFETCH(QString, game);
        QFETCH(QString, loader);
        QFETCH(QStringList, listed);
        QFETCH(QString, chosen);
        QFETCH(QString, emptyText);
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, game));
        QTest::mouseClick(part<QRadioButton>(*dialog, qPrintable(loader)), Qt::LeftButton, {}, QPoint(8, 8));
        // An expected empty list needs its own wait. The widget is also empty before the loader's
        // versions arrive, so comparing at once could pass without the filter having been tried.
        // The wait ends when there is no list, when the list is loaded, or at once for "None".
        if (!listed.isEmpty())
            QVERIFY(waitForVersions(loaders));
        else
            QTRY_VERIFY(loaders->versionList() == nullptr || loaders->versionList()->isLoaded() || loader == "noneFilter");
        QTRY_COMPARE(shown(loaders), listed);
        QCOMPARE(current(loaders), chosen);
        QCOMPARE(loaders->view()->currentEmptyString(), emptyText);

        // The suggestion: the game version's name, and the loader only when one is current.
        QVERIFY(ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), game);
        QCOMPARE(page(*dialog)->selectedVersion()->descriptor(), game);
        // The task is handed over to the caller, who has to delete it; here it is not run. It must
        // exist even when the chosen loader has no fitting version, as with Fabric on 1.12.2.
        InstanceTask *task = dialog->extractTask();
        QVERIFY(task);
        delete task;
        if (loader == QLatin1String("forgeFilter"))
            QCOMPARE(page(*dialog)->selectedLoader(), forge);
        // The game version is copied because replace() changes the string in place. Forge on
        // 1.20.1 is saved as "CustomPage-forgeFilter-1_20_1".
        QVERIFY(UiShots::save(dialog.get(), QStringLiteral("newinstance"),
                              QStringLiteral("CustomPage-%1-%2").arg(loader, QString(game).replace('.', '_'))));
    }

    // Back to "None": the list empties and the next instance has no loader, although the page
    // still remembers the loader last chosen.
    void backToNoLoaderMakesAPlainInstance()
    {
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, QStringLiteral("1.20.1")));
        QTest::mouseClick(part<QRadioButton>(*dialog, "forgeFilter"), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(waitForVersions(loaders));
        QCOMPARE(current(loaders), QStringLiteral("47.1.0"));
        QTest::mouseClick(part<QRadioButton>(*dialog, "noneFilter"), Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE(shown(loaders), QStringList{});
        QCOMPARE(loaders->view()->currentEmptyString(), QCoreApplication::translate("CustomPage", "No mod loader is selected."));
        // The remembered loader alone must not reach the task. The component count at the end
        // proves that it does not.
        QCOMPARE(page(*dialog)->selectedLoader(), forge);

        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const std::unique_ptr<Task> wrapper = m_staging->wrap(dialog->extractTask());
        QVERIFY(InstanceStagingFixture::run(*wrapper, 30000));
        QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
        auto *instance = onlyInstance();
        QVERIFY(instance);
        PackProfile *components = instance->getPackProfile();
        QVERIFY(components->load().success);
        // One component means the game alone; a loader would be a second one.
        QCOMPARE(components->size(), 1);
        QCOMPARE(components->getComponent(0)->getID(), QStringLiteral("net.minecraft"));
    }

    // Another game version filters the loader versions again: one that does not fit goes.
    void aNewGameVersionDropsALoaderThatNoLongerFits()
    {
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        // No game version is clicked first: the page starts with 1.20.1 selected, which Fabric
        // accepts.
        QTest::mouseClick(part<QRadioButton>(*dialog, "fabricFilter"), Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(waitForVersions(loaders));
        QTRY_COMPARE(current(loaders), QStringLiteral("0.14.21"));
        QCOMPARE(page(*dialog)->selectedLoaderVersion()->descriptor(), QStringLiteral("0.14.21"));
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, QStringLiteral("1.12.2")));
        QTRY_COMPARE(shown(loaders), QStringList{});
        QVERIFY(!page(*dialog)->selectedLoaderVersion());
        QCOMPARE(loaders->view()->currentEmptyString(), QCoreApplication::translate("InstallLoaderPage", "No versions are currently available for Minecraft %1").arg("1.12.2"));
        // A loader without a fitting version does not block OK, because an instance can be made
        // from the game version alone.
        QVERIFY(ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), QStringLiteral("1.12.2"));
        // And back: the loader fits again and is chosen again.
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, QStringLiteral("1.20.1")));
        QTRY_COMPARE(current(loaders), QStringLiteral("0.14.21"));
    }

    // The whole way: a game version and a loader chosen with mouse and keys, OK, and the
    // instance the task makes.
    void makesTheChosenInstance_data()
    {
        QTest::addColumn<bool>("withLoader");
        QTest::addColumn<QString>("typedName");
        // An empty typedName means that nothing is typed, so the instance takes the suggested
        // name.
        QTest::newRow("game only, the suggested name") << false << "";
        QTest::newRow("with Forge, a name of the player's") << true << "My World";
    }
    void makesTheChosenInstance()
    {
        QFETCH(bool, withLoader);
        QFETCH(QString, typedName);
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        // The newest release is chosen for the player at first; the keys move from there.
        QCOMPARE(current(versions), QStringLiteral("1.20.1"));
        QVERIFY(clickRow(versions->view(), BaseVersionList::VersionRole, QStringLiteral("1.14")));
        // Only releases are listed, newest first, so the row above 1.14 is 1.20.1. The Up key must
        // change the selected version, not just the focus.
        QTest::keyClick(versions->view(), Qt::Key_Up);
        QCOMPARE(current(versions), QStringLiteral("1.20.1"));
        if (withLoader) {
            auto *button = part<QRadioButton>(*dialog, "forgeFilter");
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QVERIFY(waitForVersions(loaders));
            QVERIFY(clickRow(loaders->view(), BaseVersionList::VersionRole, QStringLiteral("47.0.0")));
            QTest::keyClick(loaders->view(), Qt::Key_Up);
            QCOMPARE(current(loaders), QStringLiteral("47.1.0"));
        }
        QVERIFY(ok(*dialog)->isEnabled());
        // The suggestion is a placeholder and stays the bare game version even with Forge chosen.
        // Typed text takes precedence over it, as the instance name below shows.
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("1.20.1"));
        if (!typedName.isEmpty())
            QTest::keyClicks(nameField(*dialog), typedName);
        QCOMPARE(dialog->iconKey(), QStringLiteral("default"));
        QVERIFY(UiShots::save(dialog.get(), QStringLiteral("newinstance"),
                              withLoader ? QStringLiteral("CustomPage-forge") : QStringLiteral("CustomPage")));
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        const std::unique_ptr<Task> wrapper = m_staging->wrap(dialog->extractTask());
        QVERIFY(InstanceStagingFixture::run(*wrapper, 30000));
        QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
        auto *instance = onlyInstance();
        QVERIFY(instance);
        QCOMPARE(instance->name(), typedName.isEmpty() ? QStringLiteral("1.20.1") : typedName);
        QCOMPARE(instance->iconKey(), QStringLiteral("default"));
        PackProfile *components = instance->getPackProfile();
        QVERIFY(components->load().success);
        // The game is component 0 and the loader, if any, follows as component 1. The profile has
        // to be loaded before its size means anything.
        QCOMPARE(components->size(), withLoader ? 2 : 1);
        QCOMPARE(components->getComponent(0)->getID(), QStringLiteral("net.minecraft"));
        QCOMPARE(components->getComponent(0)->getVersion(), QStringLiteral("1.20.1"));
        if (withLoader) {
            QCOMPARE(components->getComponent(1)->getID(), forge);
            QCOMPARE(components->getComponent(1)->getVersion(), QStringLiteral("47.1.0"));
        }
    }

    // Before any game version is there, a loader alone suggests nothing.
    void aLoaderWithoutAGameVersion()
    {
        // Both are cleared before the new server fixture is built. Assigning the new one directly
        // would construct it while the old one still existed, and the staging fixture would be
        // left with settings that are gone.
        m_staging = nullptr;
        m_meta = nullptr;
        m_meta = std::make_unique<VersionListFixture>();
        GameTestEnvironment &env = m_meta->env;
        env.settings()->registerSettings(GlobalSettingKeys::InstRenamingMode, GlobalSettingKeys::NewInstanceGeometry);
        m_staging = std::make_unique<InstanceStagingFixture>(env.path("instances"), env.settings());
        m_meta->addEmptyPackage(QStringLiteral("net.minecraft"));
        m_meta->publish();
        // openWithVersions() cannot be used here, as it waits for game versions that this empty
        // package does not deliver.
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto *loaders = part<VersionSelectWidget>(*dialog, "loaderVersionList");
        QTRY_COMPARE(m_meta->listRequests(QStringLiteral("net.minecraft")), 1);
        QTest::mouseClick(part<QRadioButton>(*dialog, "fabricFilter"), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(loaders->view()->currentEmptyString(), QCoreApplication::translate("CustomPage", "No Minecraft version is selected."));
        QCOMPARE(shown(loaders), QStringList{});
        QVERIFY(!ok(*dialog)->isEnabled());
        QVERIFY(!page(*dialog)->selectedVersion());
    }

    void refreshAsksTheServerAgain()
    {
        auto [dialog, versions, loaders] = openWithVersions();
        QVERIFY(dialog);
        // Game list requests are compared with a count taken now, because opening the dialog has
        // already caused some. The Forge counts below can be absolute, since each test has a fresh
        // server and Forge is first asked for when its button is clicked.
        const int before = m_meta->listRequests(QStringLiteral("net.minecraft"));
        QTest::mouseClick(part<QPushButton>(*dialog, "refreshBtn"), Qt::LeftButton);
        QTRY_COMPARE(m_meta->listRequests(QStringLiteral("net.minecraft")), before + 1);
        // The loader refresh does nothing while no loader is chosen.
        QTest::mouseClick(part<QPushButton>(*dialog, "loaderRefreshBtn"), Qt::LeftButton);
        QTest::mouseClick(part<QRadioButton>(*dialog, "forgeFilter"), Qt::LeftButton, {}, QPoint(8, 8));
        QTRY_COMPARE(m_meta->listRequests(forge), 1);
        QVERIFY(waitForVersions(loaders));
        QTest::mouseClick(part<QPushButton>(*dialog, "loaderRefreshBtn"), Qt::LeftButton);
        QTRY_COMPARE(m_meta->listRequests(forge), 2);
        QVERIFY(waitForVersions(versions));
    }

    void theTypeBoxesAreReachedInOrder()
    {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QWidget *widget = part<QCheckBox>(*dialog, "releaseFilter");
        QStringList order;
        // Records six Tab stops, starting at the release box. Widgets whose focus policy lacks
        // Tab, such as labels and containers, are passed over. The chain is circular, so the inner
        // loop ends at the latest when it is back at a box that accepts Tab.
        for (int step = 0; step < 6; ++step) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus))
                widget = widget->nextInFocusChain();
        }
        QCOMPARE(order, (QStringList{"releaseFilter", "snapshotFilter", "betaFilter", "alphaFilter", "experimentsFilter", "refreshBtn"}));
    }

    void rules_data()
    {
        // The enum travels as an int, which test columns support without a metatype declaration,
        // and is cast back in rules().
        QTest::addColumn<int>("loader");
        QTest::addColumn<QString>("game");
        // Three kinds of result: the game version itself for loaders built for one version, an
        // empty string for no restriction, and "AAA", which no build requires, so that the list
        // comes out empty.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("uid");
        using CustomPageRules::Loader;
        QTest::newRow("forge") << int(Loader::Forge) << "1.20.1" << "1.20.1" << "net.minecraftforge";
        QTest::newRow("neoforge") << int(Loader::NeoForge) << "1.20.1" << "1.20.1" << "net.neoforged";
        QTest::newRow("liteloader") << int(Loader::LiteLoader) << "1.7.10" << "1.7.10" << "com.mumfrey.liteloader";
        QTest::newRow("fabric at 1.14") << int(Loader::Fabric) << "1.14" << "" << "net.fabricmc.fabric-loader";
        QTest::newRow("fabric on 1.14 pre-releases") << int(Loader::Fabric) << "1.14-pre1" << "AAA" << "net.fabricmc.fabric-loader";
        QTest::newRow("fabric at 1.13.2") << int(Loader::Fabric) << "1.13.2" << "AAA" << "net.fabricmc.fabric-loader";
        QTest::newRow("quilt at 1.20") << int(Loader::Quilt) << "1.20" << "" << "org.quiltmc.quilt-loader";
        // Version parts compare as numbers: 9 is below 14, so 1.9 is before 1.14 although it sorts
        // after it as text.
        QTest::newRow("quilt at 1.9") << int(Loader::Quilt) << "1.9" << "AAA" << "org.quiltmc.quilt-loader";
        QTest::newRow("none") << int(Loader::None) << "1.20.1" << "AAA" << "";
    }
    void rules()
    {
        QFETCH(int, loader);
        QFETCH(QString, game);
        QFETCH(QString, parent);
        QFETCH(QString, uid);
        QCOMPARE(CustomPageRules::parentGameVersionFilter(CustomPageRules::Loader(loader), game), parent);
        QCOMPARE(CustomPageRules::loaderUid(CustomPageRules::Loader(loader)), uid);
    }

    void typePatterns()
    {
        // The default has just the releases on, which differs from all flags off, where the
        // pattern is empty. The alternatives have a fixed order that is not the order of the boxes
        // on the page.
        QCOMPARE(CustomPageRules::typePattern({}), QStringLiteral("(release)"));
        QCOMPARE(CustomPageRules::typePattern({false, false, false, false, false}), QString());
        QCOMPARE(CustomPageRules::typePattern({true, true, true, true, true}),
                 QStringLiteral("(alpha)|(beta)|(snapshot)|(release)|(experiment)"));
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The class
// is declared in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(CustomPageTest)
#include "tst_CustomPage.moc"
