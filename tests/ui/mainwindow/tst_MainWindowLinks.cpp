/*
 * Hands URLs to MainWindow::processURLs() and checks what comes of them: a new instance, content
 * in the target instance, an error box, a recorded sign-in reply, or nothing at all. init() starts
 * two fake web services, points the configuration at one of them and builds the cache, host and
 * window on top; cleanup() takes these down in reverse order. Meanwhile a repeating timer calls
 * answerModals(), which answers dialogs while the tested call is still waiting in them and records
 * them in m_modals. The replaced import page reports what it was given through g_seen. A table of
 * rows drives linkForms(), and the other tests cover an empty instance list, two files at once and
 * the preset group.
 */
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/GlobalSettingsRegistry.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"
#include "game/MinecraftInstance.h"
#include "instances/InstanceImportTask.h"
#include "launch/LogModel.h"
#include "net/HttpMetaCache.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/ZipFixture.h"
#include "worlds/LevelDatFixture.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ImportResourceDialog.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/instanceview/InstanceGridFixture.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowFixture.h"
#include "ui/newinstance/ImportPage.h"

namespace {

// Gives lower-case hex digits, the form the file record carries in its hash entry.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// What the new-instance dialog handed its import page.
struct ImportSeen {
    // Addresses or paths from the calls that came without extra data; calls with extra data go to
    // the next list instead.
    QStringList urls;
    QList<QMap<QString, QString>> extras;
    // Filled by answerModals() from the dialog's group box, not by the page's callback.
    QStringList groups;
};
// The page callback captures nothing, so it reaches the test object's record through this pointer.
// It is set in initTestCase() and null again after cleanupTestCase(), which also removes the page
// maker that uses it.
ImportSeen *g_seen = nullptr;

// The world's level file: a compound named "Data" in binary NBT, compressed with gzip.
QByteArray levelDat()
{
    return fixture::gzipped(fixture::nbtBytes(nbt::tag_compound{{"Data", fixture::levelData("MyWorld")}}));
}

// Writes the archive to disk and also returns its bytes, so the dropped file, the served reply and
// the hash in the record all come from the same data. Returns an empty array if writing or
// reopening fails.
QByteArray zipOf(const ZipFixture::Entries &entries, const QString &path)
{
    if (!ZipFixture::write(path, entries))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Links and files handed to the main window: each form against a CurseForge fake and a file
// host fake, each ending in a new instance, in content of the instance picked, or refused.
class MainWindowLinksTest : public QObject, MainWindowFixture {
    Q_OBJECT
    std::unique_ptr<FakeWebService> m_curseForge;
    std::unique_ptr<FakeWebService> m_files;
    // m_app keeps a plain pointer to this manager, so it is created before m_app and destroyed
    // after it.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<TestApplication> m_app;
    // The host holds only a plain pointer to the cache, so cleanup() tears down the window before
    // releasing it.
    std::unique_ptr<HttpMetaCache> m_cache;
    ImportSeen m_seen;
    QTimer m_answerer;
    // The last window dealt with, so that later ticks leave it alone while it closes. A QPointer
    // turns null when the window is deleted, so a new window at the same address is not taken for
    // the old one.
    QPointer<QWidget> m_answered;
    QStringList m_modals;  // the class or title of every modal window, in order
    // Both the instance ID and the name of its folder below instDir().
    QString m_target = QStringLiteral("target");

    QString files() const { return m_files->baseUrl(); }
    // For example, gameDir("mods") is the folder target/minecraft/mods below instDir().
    QString gameDir(const QString &sub) const { return QDir(instDir()).filePath(m_target + "/minecraft/" + sub); }

    // Answers every modal window as the player would: yes to the import question, the target
    // instance in the import dialog, OK in the new-instance dialog; progress runs on.
    void answerModals()
    {
        // Runs from the timer, usually inside the event loop of the very dialog it answers, and
        // handles at most one window per tick. A window that is modal but not yet visible is left
        // for a later tick.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered || !modal->isVisible())
            return;
        // Remembered before the click, because the click can run a nested event loop in which this
        // timer ticks again.
        m_answered = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The error boxes are shown without waiting: they stay for the test to read.
            if (!box->button(QMessageBox::Yes))
                return;
            // Only a question with a Yes button is recorded. An error box has already returned
            // above, which is why the error rows expect an empty list of modal windows.
            m_modals << box->windowTitle();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        } else if (auto *dialog = qobject_cast<NewInstanceDialog *>(modal)) {
            // The two dialogs are recorded by class name, so the expected lists do not depend on a
            // translated title.
            m_modals << QStringLiteral("NewInstanceDialog");
            m_seen.groups << dialog->findChild<QComboBox *>(QStringLiteral("groupBox"))->currentText();
            UiShots::save(dialog, QStringLiteral("mainwindow"), QStringLiteral("new-instance-from-link"));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        } else if (auto *dialog = qobject_cast<ImportResourceDialog *>(modal)) {
            m_modals << QStringLiteral("ImportResourceDialog");
            auto *list = dialog->findChild<QListView *>(QStringLiteral("instanceView"));
            // Picks the row by instance ID and not by position, so the order of the list does not
            // matter. A second instance, "other", is present so that picking the wrong one would
            // show.
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                if (index.data(InstanceList::InstanceIDRole).toString() == m_target)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            }
            UiShots::save(dialog, QStringLiteral("mainwindow"), QStringLiteral("import-resource-from-link"));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        } else {
            // Forgotten at once, so the window counts as unanswered and the next tick looks at
            // whatever is modal by then.
            m_answered = nullptr;  // a progress dialog: it ends with its task
        }
    }

    QStringList shownErrors() const
    {
        // The test has no pointer to the boxes the window opens, so they are found among the
        // top-level widgets, by visibility and translated title. Boxes with other titles, such as
        // "No instance!", are not counted.
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible() && box->windowTitle() == QCoreApplication::translate("MainWindow", "Error"))
                texts << box->text();
        }
        return texts;
    }

    void serveFile(const QString &path, const QByteArray &data) { m_files->route("GET", path, FakeReply::text(data, 200, "application/zip")); }
    // The IDs in the record and in the route match the addonId=12 and fileId=34 of the links. The
    // hash entry holds a SHA-1 value, and an empty downloadUrl makes the record of a blocked file.
    void serveCurseForgeFile(const QString &fileName, const QString &downloadUrl, const QString &hash)
    {
        QJsonObject file{{"id", 34}, {"modId", 12}, {"gameVersions", QJsonArray{"1.20.1"}}, {"fileDate", "2024-01-01T00:00:00Z"}, {"displayName", fileName},
                         {"fileName", fileName}, {"releaseType", 1}, {"downloadUrl", downloadUrl},
                         {"hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", hash}}}}};
        m_curseForge->route("GET", "/v1/mods/12/files/34", FakeReply::json(QJsonDocument(QJsonObject{{"data", file}})));
    }

private slots:
    void initTestCase()
    {
        setUpOnce();
        // Real game instances, so that content lands in their folders; no version check runs.
        InstanceList::setGameInstanceFactory([](SettingsObjectPtr global, std::unique_ptr<SettingsObject> settings, const QString &root) {
            return std::unique_ptr<BaseInstance>(new MinecraftInstance(std::move(global), std::move(settings), root));
        });
        g_seen = &m_seen;
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Import, [](NewInstanceDialog *dialog) -> BasePage * {
            // One call fills one list: extras if extra data came along, otherwise urls. The
            // CurseForge pack row expects an entry in both lists, so it needs at least two calls.
            return new PackImportPage(dialog, QStringLiteral("Imported"), [](const QString &url, const QMap<QString, QString> *extra) {
                if (extra)
                    g_seen->extras << *extra;
                else
                    g_seen->urls << url;
            });
        });
        connect(&m_answerer, &QTimer::timeout, this, &MainWindowLinksTest::answerModals);
        // Only the interval is set here. init() starts the timer once the window stands, and
        // cleanup() stops it before anything is torn down.
        m_answerer.setInterval(20);
    }
    void cleanupTestCase()
    {
        NewInstanceDialog::setPageMaker(NewInstanceDialog::Page::Import, {});
        InstanceList::setGameInstanceFactory({});
        g_seen = nullptr;
    }

    void init()
    {
        // The fakes come first because their addresses go into the settings and links that follow.
        m_curseForge = std::make_unique<FakeWebService>();
        m_files = std::make_unique<FakeWebService>();
        QVERIFY(m_curseForge->start());
        QVERIFY(m_files->start());
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (m_curseForge->baseUrl() + "/v1").toUtf8());
        // Config must read the environment again after the variable changes; cleanup() does the
        // same after unsetting it, so the fake's address does not reach beyond the test.
        Config::reloadOverrides();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app = std::make_unique<TestApplication>();
        m_app->networkManager = m_network.get();
        m_app->flameKey = QStringLiteral("cf-key");
        // The new-instance dialog keeps its size among the application's settings.
        m_app->settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::InstSortMode);

        setUp();
        setUpSettings();
        // Two instances, so that "into the one picked" can be told from "into any". Both must be
        // on disk before loadInstances() runs.
        QVERIFY(TestInstances::writeInstance(instDir(), m_target, "InstanceType=OneSix\nname=Target\n"));
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("other"), "InstanceType=OneSix\nname=Other\n"));
        loadInstances();
        m_cache = std::make_unique<HttpMetaCache>();
        // The cache lies in the test's own directory, so downloads are kept there.
        m_cache->addBase(QStringLiteral("general"), m_dir->filePath(QStringLiteral("cache")));
        makeHost();
        // Set before the window is constructed, so the window finds the cache in its host from the
        // start.
        m_host->cache = m_cache.get();
        m_window = std::make_unique<MainWindow>(m_host.get());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The records are emptied just before the timer starts, so they hold only what this test
        // brings about.
        m_seen = {};
        m_modals.clear();
        m_answered = nullptr;
        m_answerer.start();
    }

    void cleanup()
    {
        // Stopped first, so no tick meets a window that is half torn down.
        m_answerer.stop();
        // Error boxes are shown without waiting and outlive the call that opened them. Left alone,
        // they would turn up in shownErrors() of the next row. topLevelWidgets() returns a list of
        // its own, so deleting a box does not disturb the loop.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        }
        tearDownWindow();
        m_cache.reset();
        m_app.reset();
        m_network.reset();
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        Config::reloadOverrides();
        m_files.reset();
        m_curseForge.reset();
    }

    void linkForms_data()
    {
        QTest::addColumn<QString>("link");      // with the file host's address and the test's folder put in
        QTest::addColumn<QString>("served");    // what the file host holds at /f/<name>: pack, mod, world, resources, datapack
        QTest::addColumn<QString>("record");    // the CurseForge file record: "" none, "ok", "bad hash", "not json", "blocked"
        // The exact content of m_modals when processURLs() returns; an empty list means no
        // question and no dialog.
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<QString>("outcome");   // "instance", a folder of the target with its new entry, "error:<text>", "signin", ""

        const QStringList newInstance{"NewInstanceDialog"};
        const QStringList importInto{"ImportResourceDialog"};
        // %DIR%/f/ is the folder where linkForms() writes the archive, so the link names a real
        // local file.
        QTest::newRow("dropped pack archive") << "file://%DIR%/f/pack.zip" << "pack" << "" << newInstance << "instance";
        QTest::newRow("curseforge pack link") << "curseforge://install?addonId=12&fileId=34" << "pack" << "ok" << newInstance
                                              << "instance";
        QTest::newRow("launcher install link") << "quarnlauncher://install?platform=CurseForge&addonId=12&fileId=34" << "mod" << "ok"
                                               << importInto << "mods/mod.jar";
        // The whole host address is percent-encoded, a colon as %3A and a slash as %2F, so that it
        // travels as one query value. The question comes first, then the new-instance dialog.
        QTest::newRow("import link, asked first") << "quarnlauncher://import?url=%FILES_ENCODED%%2Ff%2Fpack.zip" << "pack" << "" 
                                                  << QStringList{QCoreApplication::translate("MainWindow", "Install modpack"), "NewInstanceDialog"}
                                                  << "instance";
        // A world ends up under the name of the folder inside its archive, MyWorld, and not as
        // world.zip. The resource pack in the next row stays a zip file.
        QTest::newRow("world from the file host") << "%FILES%/f/world.zip" << "world" << "" << importInto << "saves/MyWorld";
        QTest::newRow("dropped resource pack") << "file://%DIR%/f/resources.zip" << "resources" << "" << importInto
                                               << "resourcepacks/resources.zip";
        // With no text after "error:", any box titled as an error passes, whatever it says.
        QTest::newRow("download not matching its record") << "curseforge://install?addonId=12&fileId=34" << "mod" << "bad hash"
                                                          << QStringList{} << "error:";
        // section("%1", 0, 0) keeps the fixed words before the placeholder, since the detail
        // filled in there is not known to the test.
        QTest::newRow("curseforge reply not json") << "curseforge://install?addonId=12&fileId=34" << "mod" << "not json"
                                                   << QStringList{}
                                                   << "error:" + QCoreApplication::translate("MainWindow", "CurseForge sent a reply that cannot be read: %1").section("%1", 0, 0);
        QTest::newRow("file blocked for third parties") << "curseforge://install?addonId=12&fileId=34" << "mod" << "blocked"
                                                        << QStringList{}
                                                        << "error:" + QCoreApplication::translate("MainWindow", "The modpack, mod, or resource %1 is blocked for third-parties! Please download it manually.").arg("mod.jar");
        // Refused with the record, before any request for the file. The plain http address is no
        // loopback address, yet one a request would not leave the machine for.
        QTest::newRow("pack record with a plain http address") << "curseforge://install?addonId=12&fileId=34" << "pack"
                                                               << "address:http://0.0.0.0:1/f/pack.zip" << QStringList{}
                                                               << "error:" + QCoreApplication::translate("MainWindow", "Only secure (https) addresses can be downloaded: %1").section("%1", 0, 0);
        // The same refusal for another scheme: the address is judged by not being https, not by
        // being http.
        QTest::newRow("pack record with an ftp address") << "curseforge://install?addonId=12&fileId=34" << "pack"
                                                         << "address:ftp://127.0.0.1:1/f/pack.zip" << QStringList{}
                                                         << "error:" + QCoreApplication::translate("MainWindow", "Only secure (https) addresses can be downloaded: %1").section("%1", 0, 0);
        // "12x" must not be read as 12. The record for 12 is in place, so a lenient parse would
        // send a request, and the empty outcome demands that neither fake gets one.
        QTest::newRow("addonId not a number") << "curseforge://install?addonId=12x&fileId=34" << "mod" << "ok" << QStringList{} << "";
        // No modal window is expected although import links normally ask first, so the address has
        // to be refused before the question.
        QTest::newRow("import of ftp") << "quarnlauncher://import?url=ftp%3A%2F%2Fhost%2Fp.zip" << "" << "" << QStringList{}
                                       << "error:" + QCoreApplication::translate("PackLink", "Invalid import link: URL must be http(s).");
        QTest::newRow("sign-in reply") << "quarnlauncher://oauth?code=abc&state=s1" << "" << "" << QStringList{} << "signin";
    }
    void linkForms()
    {
        QFETCH(QString, link);
        QFETCH(QString, served);
        QFETCH(QString, record);
        QFETCH(QStringList, modals);
        QFETCH(QString, outcome);

        // "mod" gives mod.jar, and the other kinds are named after themselves, such as world.zip.
        // With nothing served the name goes unused, as no file is written and no route is set.
        const QString fileName = served == "mod" ? "mod.jar" : served + ".zip";
        const QByteArray meta = "{\"pack\": {\"pack_format\": 15, \"description\": \"d\"}}";
        QByteArray data;
        const QString local = m_dir->filePath("f/" + fileName);
        if (served == "pack")
            data = zipOf({{"instance.cfg", "InstanceType=OneSix\nname=Packed\n"}}, local);
        else if (served == "mod")
            data = zipOf({{"fabric.mod.json", "{\"id\": \"m\"}"}}, local);
        else if (served == "world")
            data = zipOf({{"MyWorld/level.dat", levelDat()}}, local);
        else if (served == "resources")
            data = zipOf({{"pack.mcmeta", meta}, {"assets/x/a.txt", "x"}}, local);
        if (!served.isEmpty())
            serveFile("/f/" + fileName, data);
        const QString hosted = files() + "/f/" + fileName;
        // For "bad hash" the file is served whole but the record holds the hash of the data plus
        // one extra byte. For "address:..." the first 8 characters are the prefix, and mid(8)
        // leaves the bare address.
        if (record == "ok")
            serveCurseForgeFile(fileName, hosted, sha1(data));
        else if (record == "bad hash")
            serveCurseForgeFile(fileName, hosted, sha1(data + "x"));
        else if (record.startsWith("address:"))
            serveCurseForgeFile(fileName, record.mid(8), sha1(data));
        else if (record == "blocked")
            serveCurseForgeFile(fileName, QString(), sha1(data));
        else if (record == "not json")
            m_curseForge->route("GET", "/v1/mods/12/files/34", FakeReply::text("<html>busy</html>", 200, "text/html"));

        // replace() edits in place, so it works on a copy: the untouched link is needed further
        // down to tell file links from the rest.
        const QUrl handed(QString(link)
                              .replace("%FILES_ENCODED%", QString::fromLatin1(QUrl::toPercentEncoding(files())))
                              .replace("%FILES%", files())
                              .replace("%DIR%", m_dir->path()));
        const int before = m_instances->rowCount();
        LogCapture log;
        m_window->processURLs({handed});
        // The log names the link without its query, where a sign-in code travels.
        QVERIFY(log.contains(QStringLiteral("Processing")));
        // Checked for every row, though only the sign-in link contains this code.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("code=abc")), qPrintable(line));

        // Compared without waiting, so the dialogs must have been opened and answered before
        // processURLs() returned.
        QCOMPARE(m_modals, modals);
        if (outcome == "instance") {
            QTRY_COMPARE(m_instances->rowCount(), before + 1);
            // The extras below are read with value(0), which gives an empty map if nothing was
            // recorded. "No extra data" therefore passes both when no call carried any and when an
            // empty map came.
            QCOMPARE(m_seen.urls.size(), 1);
            // A pack from CurseForge names its project and file to the import.
            if (record == "ok")
                QCOMPARE(m_seen.extras.value(0), (QMap<QString, QString>{{"pack_id", "12"}, {"pack_version_id", "34"}}));
            else
                QVERIFY(m_seen.extras.value(0).isEmpty());
            // Downloads are kept under one safe name per address.
            if (!link.startsWith("file:"))
                QVERIFY(QFileInfo(m_seen.urls.value(0)).fileName().endsWith(QStringLiteral("-pack.zip")));
            // The new instance must also be the current one. Its name is the one set by the
            // replaced import page, not the "Packed" of the archive's instance.cfg.
            QTRY_COMPARE(m_window->findChild<InstanceView *>()->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("Imported"));
        } else if (outcome.startsWith("error:")) {
            // Waits, because the box may appear after processURLs() has returned. mid(6) then
            // drops the "error:" prefix, and only the start of the text has to match.
            QTRY_VERIFY(!shownErrors().isEmpty());
            QVERIFY2(shownErrors().constFirst().startsWith(outcome.mid(6)), qPrintable(shownErrors().constFirst()));
            // A refusal must leave nothing behind: no new instance and no mod in the target. For
            // the address rows, a request count of zero shows that the record alone was enough to
            // refuse.
            QCOMPARE(m_instances->rowCount(), before);
            QVERIFY(!QDir(gameDir("mods")).exists("mod.jar"));
            if (record.startsWith("address:"))
                QCOMPARE(m_files->requestCount(), 0);
        } else if (outcome == "signin") {
            // Exactly one reply, with the query split into its two values. Neither fake may be
            // contacted for it.
            QCOMPARE(m_host->signInReplies, (QList<QVariantMap>{{{"code", "abc"}, {"state", "s1"}}}));
            QCOMPARE(m_files->requestCount() + m_curseForge->requestCount(), 0);
        } else if (outcome.isEmpty()) {
            QCOMPARE(m_curseForge->requestCount(), 0);
            QCOMPARE(m_files->requestCount(), 0);
        } else {
            // Here the outcome is a path below the target's game folder. The entry must appear
            // there, must not appear in "other", and must not bring a new instance with it.
            QTRY_VERIFY2(QFileInfo::exists(gameDir(outcome)), qPrintable(gameDir(outcome)));
            QVERIFY(!QFileInfo::exists(QDir(instDir()).filePath("other/minecraft/" + outcome)));
            QCOMPARE(m_instances->rowCount(), before);
        }
    }

    void aModWithoutAnInstanceOpensNoDialog()
    {
        // Empties the instance folder and reloads the list the window already shows, so the window
        // really has no instance to offer.
        QVERIFY(QDir(instDir()).removeRecursively());
        QDir().mkpath(instDir());
        m_instances->loadList();
        const QString local = m_dir->filePath("f/mod.jar");
        zipOf({{"fabric.mod.json", "{\"id\": \"m\"}"}}, local);
        m_window->processURLs({QUrl::fromLocalFile(local)});
        QVERIFY(m_modals.isEmpty());
        // The box has no Yes button, so answerModals() leaves it open for reading. The title and
        // the first line of the text are compared in translated form.
        bool shown = false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible() && box->windowTitle() == QCoreApplication::translate("MainWindow", "No instance!"))
                shown = box->text().startsWith(QCoreApplication::translate("MainWindow", "No instance available to add the resource to.\nPlease create a new instance before attempting to "
                                                                                         "install this resource again.")
                                                   .section(u'\n', 0, 0));
        }
        QVERIFY(shown);
    }

    // Two dropped files: the first with all its dialogs before the second.
    void dropsAreHandledOneAfterAnother()
    {
        const QString pack = m_dir->filePath("f/pack.zip");
        const QString world = m_dir->filePath("f/world.zip");
        zipOf({{"instance.cfg", "InstanceType=OneSix\nname=Packed\n"}}, pack);
        zipOf({{"MyWorld/level.dat", levelDat()}}, world);
        // The world is handed over first although the pack was written first, so the expected
        // dialogs follow the order of the list. Both have been answered by the time the call
        // returns.
        m_window->processURLs({QUrl::fromLocalFile(world), QUrl::fromLocalFile(pack)});
        QCOMPARE(m_modals, (QStringList{"ImportResourceDialog", "NewInstanceDialog"}));
        QVERIFY(QFileInfo::exists(gameDir("saves/MyWorld")));
    }

    void addingFromAGroupPresetsItsGroup_data()
    {
        QTest::addColumn<bool>("fromGroupMenu");
        QTest::addColumn<QString>("group");
        QTest::newRow("group's menu") << true << "Mods";
        QTest::newRow("tool bar: the last used") << false << "Last";
    }
    void addingFromAGroupPresetsItsGroup()
    {
        QFETCH(bool, fromGroupMenu);
        QFETCH(QString, group);
        // Gives the group a member, so the grid has a "Mods" header to click. The last used group
        // gets a different name, so the two rows cannot pass for the same reason.
        m_instances->setInstanceGroup(m_target, QStringLiteral("Mods"));
        m_global->set(GlobalSettingKeys::LastUsedGroupForNewInstance, QStringLiteral("Last"));
        // The general answerer would press OK and create an instance. This test only reads the
        // preset group and rejects the dialog, so the answerer must be off before the dialog
        // opens.
        m_answerer.stop();
        QStringList groups;
        // Returns false until the dialog is the active modal window, which keeps the poll going.
        // The group is read before reject(), while the dialog is still open.
        const auto answer = [&groups]() {
            auto *dialog = qobject_cast<NewInstanceDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            groups << dialog->findChild<QComboBox *>(QStringLiteral("groupBox"))->currentText();
            dialog->reject();
            return true;
        };
        // A local timer with references to local variables: both last until the end of the test,
        // and the timer is destroyed with them.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&]() {
            if (answer())
                poll.stop();
        });
        poll.start(20);
        auto *grid = m_window->findChild<InstanceView *>();
        // Waits for the header, as the grid may take in the new group only after events have been
        // processed.
        QTRY_VERIFY(grid->category(QStringLiteral("Mods")));
        if (fromGroupMenu) {
            const QPoint onHeader(300, grid->category(QStringLiteral("Mods"))->verticalPosition() + 4);
            // Finds the entry by its translated text, including the "&" of its shortcut letter,
            // and makes it active so that Return triggers it. It is armed before the event below,
            // which may not return while the menu is open.
            whenPopup(this, [](QMenu *menu) {
                for (QAction *entry : menu->actions()) {
                    if (entry->text() == QCoreApplication::translate("MainWindow", "&Create instance"))
                        menu->setActiveAction(entry);
                }
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, onHeader, grid->viewport()->mapToGlobal(onHeader));
            QApplication::sendEvent(grid->viewport(), &event);
        } else {
            // The shortcut names no group, so the dialog falls back to the last used one.
            QTest::keySequence(m_window.get(), QKeySequence::New);
        }
        // Comparing the whole list also shows that the dialog was answered exactly once.
        QTRY_COMPARE(groups, QStringList{group});
        // Nothing accepted: the last used group stays.
        QCOMPARE(m_global->get(GlobalSettingKeys::LastUsedGroupForNewInstance), QStringLiteral("Last"));
    }
};

QTEST_MAIN(MainWindowLinksTest)
#include "tst_MainWindowLinks.moc"
