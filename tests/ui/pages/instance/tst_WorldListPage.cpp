/*
 * Drives the worlds page with real clicks and keys over world folders on disk, then checks the
 * actions, dialogs, files, clipboard and stored settings that follow. A test calls makeInstance()
 * before openPage(), because both saves() and the page need m_instance. Worlds written to the
 * saves folder reach the rows through the list model with a delay, so tests wait for them with the
 * QTRY macros. They then select one with clickWorld() and press the bar's buttons found by
 * button(). Answers to message boxes and input dialogs are armed before the click or key that
 * opens them.
 */
#include <QToolBar>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "JoinRecorder.h"
#include "PageHost.h"
#include "content/DataPackFolderModel.h"
#include "content/PixmapCache.h"
#include "core/INISettingsObject.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "instances/MinecraftTarget.h"
#include "launch/tools/MCEditTool.h"
#include "support/ZipFixture.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceServices.h"
#include "ui/pages/instance/DataPackPage.h"
#include "ui/pages/instance/WorldListPage.h"
#include "ui/widgets/WideBar.h"
#include "worlds/LevelDatFixture.h"
#include "worlds/WorldList.h"

// The worlds page over real world folders with level.dat files built in the test, driven with
// clicks and keys; questions are answered through the real boxes.
namespace {

// First name of this page's pictures. The second name given to UiShots::save tells them apart, so
// the two rows of actionStates() pass different ones.
const QString shotsArea = QStringLiteral("instance-window");
// The written game and the check on traits() must use the same string, so both take it from here.
const QString quickPlay = QStringLiteral("feature:is_quick_play_singleplayer");

// What the interface has of the application: only the world editor.
class EditorServices final : public InterfaceServices {
public:
    // Installs itself as the global services and puts null back on destruction, so an editor set
    // up for one test does not reach the next.
    EditorServices() { InterfaceServices::setInstance(this); }
    ~EditorServices() override { InterfaceServices::setInstance(nullptr); }
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
    MCEditTool *mcedit() const override { return tool.get(); }
    // Owned here and lent out as a raw pointer by mcedit(); null until a test fills it.
    std::unique_ptr<MCEditTool> tool;
};

// Gives the inside of the Data compound, not the whole file: addFromZip() wraps it under "Data"
// itself. The seed is put in after the fixture has filled the rest, and the fixed default of
// lastPlayed keeps runs alike.
nbt::tag_compound level(const std::string &name, long long seed, long long lastPlayed = 1700000000000LL)
{
    nbt::tag_compound data = fixture::levelData(name, 0, lastPlayed);
    data.put("RandomSeed", nbt::tag_long(seed));
    return data;
}

}  // namespace

// One object serves every test row, so what a row changes sits in pointers that init(),
// makeInstance() and openPage() fill and cleanup() empties. The icon theme and the picture cache
// are plain members and last for the whole run.
class WorldListPageTest : public QObject {
    Q_OBJECT

private:
    BuiltInIconTheme m_icons;
    // The program's application object keeps the data packs' pictures in this cache.
    PixmapCache m_pixmaps;
    // The instance and the join recorder are built on this, so it is made before them and released
    // after them.
    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<JoinRecorder> m_launches;
    // Made first and released last, so it covers all the file work of a test. deleteAsksFirst()
    // reads from it what was thrown away.
    std::unique_ptr<fixture::TrashInTempDir> m_trash;
    std::unique_ptr<MinecraftInstance> m_instance;
    // A plain pointer to the page handed to m_host. cleanup() nulls it right after the host goes,
    // so no stale page is left for the next test.
    WorldListPage *m_page = nullptr;
    std::unique_ptr<PageHost> m_host;

    // Needs m_instance, so it can be used only after makeInstance().
    QString saves() const { return m_instance->gameRoot() + "/saves"; }

    // Builds an instance with an empty saves folder and, when asked, a game carrying the
    // quick-play trait. The game is written and resolved here, before the page opens, so the page
    // finds the trait from the start.
    void makeInstance(bool quickPlayTrait)
    {
        const QString root = m_env->path("instances/inst");
        // addFromZip() counts on saves being the only entry under the game root before anything is
        // added.
        QDir().mkpath(root + "/minecraft/saves");
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        if (quickPlayTrait) {
            GameInstanceTests::writeLocalGame(*m_instance, {{"+traits", QJsonArray{quickPlay}}});
            QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
            // Confirms the set-up itself, so that a missing Join button later points at the page
            // and not at the game data.
            QVERIFY(m_instance->traits().contains(quickPlay));
        }
    }
    // Waits until the window is exposed, because the clicks, visualRect() and the visibility test
    // in button() all need a window that is laid out and shown.
    void openPage()
    {
        m_page = new WorldListPage(m_instance.get(), m_instance->worldList());
        m_host = std::make_unique<PageHost>(m_page);
        m_host->container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_host->container));
    }
    // These lookups go by object name, so the names in the page and here must change together.
    QTreeView *view() const { return m_page->findChild<QTreeView *>("worldTreeView"); }
    WideBar *bar() const { return m_page->findChild<WideBar *>("toolBar"); }
    QAction *action(const char *name) const { return m_page->findChild<QAction *>(QString::fromLatin1(name)); }
    // The bar's shown button of the action; null when the action is not on the bar.
    QToolButton *button(const char *name) const
    {
        for (auto *each : bar()->findChildren<QToolButton *>()) {
            // The bar's buttons are matched to the action by caption. Hidden buttons are passed
            // over, which is what lets onBar() use the same search.
            if (each->isVisible() && each->text() == action(name)->text())
                return each;
        }
        return nullptr;
    }
    bool onBar(const char *name) const { return button(name) != nullptr; }
    // Rows are those of the view's own model, so they match what is on screen under the current
    // sorting.
    int rows() const { return view()->model()->rowCount(); }
    // The shown row of the world with this level name; -1 while it is not listed.
    int rowOf(const QString &name) const
    {
        for (int i = 0; i < rows(); ++i) {
            // Column 0 shows the level name, not the folder: the world in "plain" is found as
            // "Plain". With two worlds of one name the upper row is returned.
            if (view()->model()->index(i, 0).data().toString() == name)
                return i;
        }
        return -1;
    }
    // Waits for the world to be listed, clicks it and checks that its row became the current one,
    // since the actions work on the selected world.
    void clickWorld(const QString &name)
    {
        QTRY_VERIFY(rowOf(name) >= 0);
        const QModelIndex index = view()->model()->index(rowOf(name), 0);
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view around it.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(index).center());
        QCOMPARE(view()->currentIndex().row(), index.row());
    }
    // Types the answer into the next input dialog and accepts it, or cancels it.
    void answerInput(const QString &answer, QString *shownDefault, bool accept = true)
    {
        // Captures by value because the callback runs after this function has returned.
        // shownDefault is only a pointer, so the caller's string must outlive the dialog.
        whenModal<QInputDialog>(this, [=](QInputDialog *dialog) {
            auto *line = dialog->findChild<QLineEdit *>();
            *shownDefault = line->text();
            // With everything selected, the typed text replaces the default instead of being added
            // to it.
            line->selectAll();
            QTest::keyClicks(line, answer);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    }

private slots:
    void init()
    {
        m_trash = std::make_unique<fixture::TrashInTempDir>();
        m_env = std::make_unique<GameTestEnvironment>();
        // Registered before any instance is built on these settings.
        GameInstanceTests::registerGameSettings(*m_env->settings());
        m_launches = std::make_unique<JoinRecorder>(m_env.get());
    }
    // Goes from the outside in: the window uses the instance, and the instance uses the
    // environment's settings. It also runs after a row that failed early, when some pointers are
    // still empty; reset() then does nothing.
    void cleanup()
    {
        m_host.reset();
        m_page = nullptr;
        m_instance.reset();
        m_launches.reset();
        m_env.reset();
        m_trash.reset();
        // The factory is static and would outlast the page. Clearing it keeps a lambda that refers
        // to a test's local list from being called later, and gives dataPacksOfTheProgram() the
        // default page.
        WorldListPage::setDataPackPageFactory({});
    }

    // Join is on the bar only with the game's quick-play trait, and then only for a world.
    void actionStates_data()
    {
        QTest::addColumn<bool>("trait");
        QTest::newRow("without quick play") << false;
        QTest::newRow("with quick play") << true;
    }
    // Takes the actions through three states: no world, a world without an icon and a world with
    // one. Then it uses Reset Icon and, with the trait, Join.
    void actionStates()
    {
        QFETCH(bool, trait);
        makeInstance(trait);
        openPage();
        // Stays attached to the model for the whole test, so the rows added later are checked for
        // consistent model signals as well.
        QAbstractItemModelTester tester(view()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // With no world listed nothing can be selected, so whatever acts on a world is off, while
        // the actions on the whole list below stay on.
        for (const char *name : {"actionCopy_Seed", "actionMCEdit", "actionRemove", "actionCopy", "actionRename", "actionData_Packs",
                                 "actionReset_Icon", "actionJoin"})
            QVERIFY2(!action(name)->isEnabled(), name);
        for (const char *name : {"actionAdd", "actionRefresh", "actionView_Folder"})
            QVERIFY2(action(name)->isEnabled(), name);
        QCOMPARE(onBar("actionJoin"), trait);

        // These worlds appear while the page is already open, so the list has to notice them
        // without a refresh.
        QVERIFY(fixture::makeWorld(saves() + "/plain", level("Plain", 7)));
        QVERIFY(fixture::makeWorld(saves() + "/iconic", level("Iconic", 8)));
        QImage icon(64, 64, QImage::Format_RGB32);
        icon.fill(Qt::darkGreen);
        QVERIFY(icon.save(saves() + "/iconic/icon.png"));
        QTRY_COMPARE(rows(), 2);
        clickWorld("Plain");
        for (const char *name : {"actionCopy_Seed", "actionMCEdit", "actionRemove", "actionCopy", "actionRename", "actionData_Packs"})
            QVERIFY2(action(name)->isEnabled(), name);
        QVERIFY2(!action("actionReset_Icon")->isEnabled(), "a world without an icon offered Reset Icon");
        QCOMPARE(action("actionJoin")->isEnabled(), trait);
        QCOMPARE(onBar("actionJoin"), trait);

        // Moving the selection alone must switch Reset Icon on; nothing else changes between the
        // two clicks.
        clickWorld("Iconic");
        QVERIFY(action("actionReset_Icon")->isEnabled());
        // Drawn once the sizes, measured on a worker, are in, as the player sees the page a moment on.
        for (int row = 0; row < rows(); ++row)
            QTRY_VERIFY(!view()->model()->index(row, WorldList::SizeColumn).data().toString().isEmpty());
        QVERIFY(UiShots::save(&m_host->container, shotsArea, trait ? "worlds-quick-play" : "worlds"));
        // The file is gone and the action off by the time the click returns, so the next two
        // checks do not wait.
        QTest::mouseClick(button("actionReset_Icon"), Qt::LeftButton);
        QVERIFY(!QFile::exists(saves() + "/iconic/icon.png"));
        QVERIFY(!action("actionReset_Icon")->isEnabled());
        // Without the trait button("actionJoin") is null, so there is nothing to click.
        if (!trait)
            return;
        QTest::mouseClick(button("actionJoin"), Qt::LeftButton);
        QCOMPARE(m_launches->joined.size(), 1);
        QCOMPARE(m_launches->joined.first().first, m_instance.get());
        // The target carries the folder name "iconic", not the level name "Iconic", and no server
        // address.
        QCOMPARE(m_launches->joined.first().second.world, QStringLiteral("iconic"));
        QVERIFY(m_launches->joined.first().second.address.isEmpty());
    }

    void copySeedKeepsItsSign_data()
    {
        QTest::addColumn<qlonglong>("seed");
        QTest::addColumn<QString>("copied");
        // Read as unsigned, this seed would be copied as 13835058055282163712, so a lost sign
        // shows at once.
        QTest::newRow("negative") << qlonglong(-4611686018427387904LL) << "-4611686018427387904";
        QTest::newRow("positive") << qlonglong(42) << "42";
        // The lowest 64-bit value has no positive counterpart in 64 bits, so code that strips the
        // sign and adds it back would fail on this row.
        QTest::newRow("lowest") << qlonglong(std::numeric_limits<qint64>::min()) << "-9223372036854775808";
    }
    void copySeedKeepsItsSign()
    {
        QFETCH(qlonglong, seed);
        QFETCH(QString, copied);
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/w", level("Seeded", seed)));
        openPage();
        clickWorld("Seeded");
        // Emptied first, so the text found afterwards can only come from this click.
        QApplication::clipboard()->clear();
        QTest::mouseClick(button("actionCopy_Seed"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    void deleteAsksFirst()
    {
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/doomed", level("Doomed", 1)));
        openPage();
        clickWorld("Doomed");
        {
            // The block ends this answerer before the next one is made, so each press of Delete
            // meets only its own answer.
            ModalAnswerer answerer({QMessageBox::No});
            QTest::keyClick(view(), Qt::Key_Delete);
            QCOMPARE(answerer.titles, QStringList{QCoreApplication::translate("WorldListPage", "Confirm Deletion")});
            // The question names the world by its level name "Doomed", while the trash below
            // reports the folder "doomed".
            QCOMPARE(answerer.texts.value(0), QCoreApplication::translate("WorldListPage", "You are about to delete \"%1\".\nThe world may be gone forever (A LONG TIME).\n\nAre you sure?").arg(QStringLiteral("Doomed")));
        }
        QVERIFY(QFile::exists(saves() + "/doomed/level.dat"));
        {
            ModalAnswerer answerer({QMessageBox::Yes});
            // The refusal left the world selected, so no new click on the row is needed.
            QTest::keyClick(view(), Qt::Key_Delete);
        }
        // The folder has left by the time the key press returns; only the row, which goes when the
        // list notices, has to be waited for.
        QVERIFY(!QFile::exists(saves() + "/doomed"));
        QCOMPARE(m_trash->trashed(), QStringList{"doomed"});
        QTRY_COMPARE(rows(), 0);
    }

    // While the game runs, Rename asks first; No changes nothing, Yes goes on to the name.
    void renameWhileRunning_data()
    {
        QTest::addColumn<bool>("proceed");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void renameWhileRunning()
    {
        QFETCH(bool, proceed);
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/home", level("Home", 1)));
        openPage();
        clickWorld("Home");
        // Only marks the instance as running; no game is started.
        m_instance->setRunning(true);
        QString shownDefault;
        // Armed only for Yes, since No never gets as far as the name dialog.
        if (proceed)
            answerInput("New Home", &shownDefault);
        ModalAnswerer answerer({proceed ? QMessageBox::Yes : QMessageBox::No});
        QTest::mouseClick(button("actionRename"), Qt::LeftButton);
        // Cleared before the checks, because a failed check leaves the test at once and would keep
        // the instance marked as running.
        m_instance->setRunning(false);
        QCOMPARE(answerer.titles.value(0), QCoreApplication::translate("WorldListPage", "Rename World"));
        QCOMPARE(answerer.texts.value(0), QCoreApplication::translate("WorldListPage", "Changing a world while Minecraft is running is potentially unsafe.\nDo you wish to proceed?"));
        if (!proceed) {
            QVERIFY(rowOf("Home") >= 0);
            return;
        }
        QCOMPARE(shownDefault, QStringLiteral("Home"));
        QTRY_VERIFY(rowOf("New Home") >= 0);
    }

    // A copy keeping the world's own name goes into a new folder beside it; an empty name or
    // a cancelled dialog copies nothing.
    void copy_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accept");
        // Counts the folders in saves afterwards, the original included: 2 after a copy, 1 when
        // nothing was copied.
        QTest::addColumn<int>("folders");
        QTest::newRow("same name") << "" << true << 2;
        QTest::newRow("new name") << "Second" << true << 2;
        // "Other" is typed before Cancel, so a page that used the text all the same would show a
        // second folder.
        QTest::newRow("cancelled") << "Other" << false << 1;
    }
    void copy()
    {
        QFETCH(QString, answer);
        QFETCH(bool, accept);
        QFETCH(int, folders);
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/base", level("Base", 3)));
        openPage();
        clickWorld("Base");
        // Filled inside the callback, which captures the locals by reference. That works because
        // the dialog opens and closes during the click further down.
        QString shownDefault;
        // An empty answer keeps the default text: the field is not cleared before typing.
        whenModal<QInputDialog>(this, [&](QInputDialog *dialog) {
            auto *line = dialog->findChild<QLineEdit *>();
            shownDefault = line->text();
            if (!answer.isEmpty()) {
                line->selectAll();
                QTest::keyClicks(line, answer);
            }
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        QTest::mouseClick(button("actionCopy"), Qt::LeftButton);
        QCOMPARE(shownDefault, QStringLiteral("Base"));
        // The copy is complete on disk when the click returns, whereas the rows follow later and
        // are waited for.
        QCOMPARE(QDir(saves()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), folders);
        QTRY_COMPARE(rows(), folders);
        // For a copy that keeps the name "Base" this would find the original too, so the two
        // counts above are what prove that copy.
        if (folders == 2)
            QTRY_VERIFY(rowOf(answer.isEmpty() ? "Base" : answer) >= 0);
    }

    // Add installs the world of the chosen zip into a new folder of the saves folder; entries
    // that name places outside the world's folder in the zip still land inside the new folder.
    void addFromZip_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a world folder") << "Zipped/level.dat";
        QTest::newRow("level.dat at the top") << "level.dat";
        QTest::newRow("parent folder") << "../escaped/level.dat";
        // "saves-x" begins with the same letters as "saves", so a check that only compares the
        // start of the path would take it for a place inside the folder.
        QTest::newRow("sibling sharing the prefix") << "../saves-x/level.dat";
        QTest::newRow("absolute name") << "/tmp/th-absolute-world/level.dat";
        // The same climb as in the parent row with the other separator, which a check for forward
        // slashes alone would overlook.
        QTest::newRow("backslashes") << "..\\escaped\\level.dat";
    }
    void addFromZip()
    {
        QFETCH(QString, entry);
        makeInstance(false);
        // The whole file is built here because it goes into a zip and not into a world folder: the
        // level under "Data", turned into bytes and gzipped.
        const QByteArray levelDat = fixture::gzipped(fixture::nbtBytes(nbt::tag_compound{{"Data", level("Zipped", 5)}}));
        const QString zip = m_env->path("download/world.zip");
        // The second entry lies beside level.dat: "Zipped/level.dat" gives
        // "Zipped/region/r.0.0.mca". The zip itself is kept away from the instances folder, so it
        // does not show in the listings below.
        QVERIFY(ZipFixture::write(zip, {{entry, levelDat}, {QString(entry).replace("level.dat", "region/r.0.0.mca"), "region"}}));
        openPage();
        {
            // Must exist before the click; it hands over the zip's path and keeps the caption and
            // filters the page asked with.
            FileDialogAnswerer chooser(zip);
            QTest::mouseClick(button("actionAdd"), Qt::LeftButton);
            QVERIFY(chooser.answered);
            QCOMPARE(chooser.caption, QCoreApplication::translate("WorldListPage", "Select a Minecraft world zip"));
            QCOMPARE(chooser.nameFilters, QStringList{QCoreApplication::translate("WorldListPage", "Minecraft World Zip File") + QStringLiteral(" (*.zip)")});
        }
        const QString gameRoot = m_instance->gameRoot();
        // Compares whole listings, so a folder that climbed out through "../" shows up here,
        // whatever its name: the game root may hold only saves, and the folder above only the
        // instance.
        QCOMPARE(QDir(gameRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"saves"});
        QCOMPARE(QDir(m_env->path("instances")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inst"});
        QVERIFY(!QFile::exists("/tmp/th-absolute-world"));
        QTRY_VERIFY(rowOf("Zipped") >= 0);
        const QStringList folders = QDir(saves()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        // The new folder's name is read from the listing and not assumed. level.dat must lie
        // directly in it, so any leading folders from the zip are dropped.
        QVERIFY(QFile::exists(saves() + "/" + folders.first() + "/level.dat"));
    }

    void mcedit_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("box");
        QTest::newRow("not set up") << false << "No MCEdit found or set up!";
        QTest::newRow("fails to start") << true << "MCEdit failed to start!";
    }
    void mcedit()
    {
        QFETCH(bool, configured);
        QFETCH(QString, box);
        // Has to be in place before the click, when the page asks for the editor.
        EditorServices services;
        services.tool = std::make_unique<MCEditTool>(m_env->settings());
        // A folder where a program should be: the start fails.
        if (configured)
            services.tool->setPath(m_env->path());
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/w", level("Edited", 1)));
        openPage();
        clickWorld("Edited");
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(button("actionMCEdit"), Qt::LeftButton);
        // Waits, because a failed start may be reported only after the click has returned.
        QTRY_COMPARE(answerer.titles, QStringList{QCoreApplication::translate("WorldListPage", qPrintable(box))});
    }

    // The program's own data pack page, over the world's data pack folder.
    void dataPacksOfTheProgram()
    {
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/w", level("Packed", 1)));
        openPage();
        clickWorld("Packed");
        QTest::mouseClick(button("actionData_Packs"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The click returns with the dialog still open, so the test waits until a visible modal
        // dialog is there and then works on it directly.
        QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QCoreApplication::translate("WorldListPage", "Data packs for %1").arg(QStringLiteral("Packed")));
        auto *page = dialog->findChild<DataPackPage *>();
        QVERIFY(page && page->isVisible());
        // Turns null when the dialog is deleted, so the wait below is for its destruction and not
        // merely for it to be hidden.
        QPointer<QDialog> open = dialog;
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!open);
    }

    // Each opening gets a fresh model over the world's own data-pack folder; the last one
    // goes once its dialog is gone, and the dialog's geometry is kept.
    void dataPacksDialog()
    {
        // Guarded pointers, so the list both counts the models made and shows when each of them is
        // deleted.
        QList<QPointer<DataPackFolderModel>> models;
        // The page the program shows, over the model the world list made for this opening.
        WorldListPage::setDataPackPageFactory([&models](MinecraftInstance *instance, DataPackFolderModel *model, QWidget *parent) {
            models << model;
            return new DataPackPage(instance, model, parent);
        });
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/packed", level("Packed", 1)));
        // A data pack of the world's own, with its picture.
        const QJsonObject meta{{"pack", QJsonObject{{"pack_format", 15}, {"description", "Rules"}}}};
        QVERIFY(ZipFixture::write(saves() + "/packed/datapacks/rules.zip",
                                  {{"pack.mcmeta", QJsonDocument(meta).toJson()}, {"pack.png", ZipFixture::png(64, 64, Qt::darkCyan)}}));
        openPage();
        clickWorld("Packed");
        for (int opening = 0; opening < 2; ++opening) {
            QTest::mouseClick(button("actionData_Packs"), Qt::LeftButton);
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) && dialog->isVisible());
            QCOMPARE(dialog->windowTitle(), QCoreApplication::translate("WorldListPage", "Data packs for %1").arg(QStringLiteral("Packed")));
            auto *page = dialog->findChild<DataPackPage *>();
            QVERIFY(page && page->isVisible());
            // The whole page: its list and its actions, not a line in an empty window.
            QVERIFY(page->findChild<QTreeView *>() && page->findChild<QTreeView *>()->isVisible());
            QVERIFY(page->findChild<QToolBar *>() && page->findChild<QToolBar *>()->isVisible());
            // One model after the first opening, two after the second: each opening makes exactly
            // one.
            QCOMPARE(models.size(), opening + 1);
            QVERIFY(models.last());
            QCOMPARE(QDir(models.last()->dir()).absolutePath(), QDir(saves() + "/packed/datapacks").absolutePath());
            QVERIFY(QFileInfo(saves() + "/packed/datapacks").isDir());
            QVERIFY(dialog->width() >= 400 && dialog->height() >= 400);
            if (opening == 0) {
                // Drawn once the pack is read, its picture in its row, and the columns have
                // caught up with what they show.
                auto *tree = page->findChild<QTreeView *>();
                // QTreeView makes sizeHintForColumn() protected, while the base class has it
                // public, hence the pointer to the base.
                const QAbstractItemView *measured = tree;
                QTRY_COMPARE(tree->model()->rowCount(), 1);
                QTRY_VERIFY(!tree->model()->index(0, 1).data(Qt::DecorationRole).value<QPixmap>().isNull());
                for (int column = 0; column < tree->header()->count(); ++column) {
                    // Stretched columns take whatever room is left and may be narrower than their
                    // content, so only the interactive ones are measured.
                    if (tree->header()->sectionResizeMode(column) == QHeaderView::Interactive)
                        QTRY_VERIFY(tree->header()->sectionSize(column) >= measured->sizeHintForColumn(column));
                }
                QVERIFY(UiShots::save(dialog, shotsArea, "worlds-datapacks"));
            }
            QPointer<QDialog> open = dialog;
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close), Qt::LeftButton);
            QTRY_VERIFY(!open);
        }
        QCOMPARE(models.size(), 2);
        QVERIFY2(!models.first(), "the first dialog's model outlived the second opening");
        // The last model is still there after its dialog has gone; it goes with the page, when
        // m_host is reset below.
        QVERIFY(models.last());
        QVERIFY(!m_env->settings()->get(GlobalSettingKeys::DataPackDownloadGeometry).isEmpty());
        // After this m_page points at nothing usable, so none of the helpers that look inside the
        // page may follow.
        m_host.reset();
        QVERIFY(!models.last());
    }

    // The size column sorts by bytes, not by the formatted text ("900 B" after "10.00 KiB").
    void sizeSortsByBytes()
    {
        makeInstance(false);
        QVERIFY(fixture::makeWorld(saves() + "/small", level("Small", 1)));
        QVERIFY(fixture::makeWorld(saves() + "/large", level("Large", 1)));
        // The extra 10 * 1024 bytes bring this world to at least 10 KiB, while the small one holds
        // little more than its level.dat.
        QVERIFY(fixture::writeFile(saves() + "/large/region/r.0.0.mca", QByteArray(10 * 1024, 'x')));
        openPage();
        QTRY_COMPARE(rows(), 2);
        // Sizes come in late, and without them there would be nothing to sort by.
        QTRY_VERIFY(view()->model()->index(rowOf("Large"), 3).data().toString().contains("KiB"));
        QTest::mouseClick(view()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(view()->header()->sectionViewportPosition(3) + 5, view()->header()->height() / 2));
        const Qt::SortOrder order = view()->header()->sortIndicatorOrder();
        QCOMPARE(view()->header()->sortIndicatorSection(), 3);
        // Does not assume which way the first click sorts: Small must be above Large when
        // ascending and below it when descending.
        QCOMPARE(rowOf("Small") < rowOf("Large"), order == Qt::AscendingOrder);
    }

    void toolBarStateIsKeptInTheSetting()
    {
        makeInstance(false);
        openPage();
        // Leaving the page is what writes the bar's state, so the setting is read only after this.
        m_host->leave();
        const QString stored = m_env->settings()->get(GlobalSettingKeys::WideBarVisibility("worlds"));
        QVERIFY(!stored.isEmpty());
        // The state is raw bytes and the setting is text, so it is stored as base64 and decoded
        // for the comparison.
        QCOMPARE(QByteArray::fromBase64(stored.toUtf8()), bar()->getVisibilityState());
    }
};

// Creates the application object before the test object, whose icon and picture members need it.
QTEST_MAIN(WorldListPageTest)
#include "tst_WorldListPage.moc"
