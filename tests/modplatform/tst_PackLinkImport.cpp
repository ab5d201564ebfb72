/*
 * Runs PackLinkImport from a link to its visible result, with local fakes in place of CurseForge
 * and the file host. init() builds a temporary directory, the fakes, a cache and an instance list
 * afresh for each row, and cleanup() takes them down. The prompts made by recording() write what
 * the import asks for into shared lists and answer from m_answer and m_pick. A test prepares its
 * routes first, then hands over the link, and last compares the lists, the request counts and the
 * files on disk.
 */
#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "PlatformFakes.h"
#include "instances/InstanceList.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PackLinkImport.h"
#include "support/HeldTask.h"
#include "support/ZipFixture.h"

namespace {

// Lower-case hex, put into the fake CurseForge records as the hash of the served file.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

}  // namespace

// Links and files handed to the import, against a CurseForge fake and a file host fake, with
// the window's side played by recording prompts: each link ends in a new instance, in content
// of the instance picked, in a sign-in reply, or in a notice.
class PackLinkImportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Also owns the network object that the tests pass to the import, so it has to outlive the
    // import.
    std::unique_ptr<PlatformFakes::Services> m_services;
    // Its address is read from baseUrl() at run time, which is why the rows hold placeholders
    // instead of a full link.
    std::unique_ptr<FakeWebService> m_files;
    std::unique_ptr<HttpMetaCache> m_cache;
    std::unique_ptr<InstanceList> m_instances;

    // What the window was asked for, in order.
    QStringList m_said;
    // The reply to a yes-or-no question. Set it before the link is processed, since the prompt
    // reads it at the moment it is called.
    bool m_answer = true;
    // The id of the picked instance, which is the folder name that init() writes and that
    // gameDir() looks into.
    QString m_pick = QStringLiteral("target");
    // The file and the extra information of new instances. Kept apart from m_said, which notes
    // just that one was asked for.
    QList<QPair<QString, QMap<QString, QString>>> m_added;
    QList<QVariantMap> m_signIns;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }
    // For example, "mods/mod.jar" becomes instances/target/minecraft/mods/mod.jar inside the
    // temporary directory.
    QString gameDir(const QString &sub) const { return QDir(instDir()).filePath(QStringLiteral("target/minecraft/") + sub); }

    // The prompts capture this object and append to its lists, so the order of entries in m_said
    // is the order in which the import called them. A row's expected list is therefore a check on
    // the sequence too.
    PackLinkImport::Prompts recording()
    {
        PackLinkImport::Prompts prompts;
        prompts.notify = [this](PackLinkImport::Notice kind, const QString &title, const QString &text) {
            static const QMap<PackLinkImport::Notice, QString> kinds{{PackLinkImport::Notice::Critical, "critical"},
                                                                     {PackLinkImport::Notice::Warning, "warning"},
                                                                     {PackLinkImport::Notice::Information, "information"}};
            m_said << kinds.value(kind) + " " + title + ": " + text;
        };
        // The title is recorded and the question's text dropped, so rows do not depend on its
        // wording.
        prompts.ask = [this](const QString &title, const QString &) {
            m_said << "ask " + title;
            return m_answer;
        };
        // QVERIFY inside a lambda leaves the lambda alone: a failure is reported, but the import
        // carries on. Failed and aborted tasks come through here as well, so the check is not
        // about the task's success.
        prompts.runTask = [this](Task *task) {
            m_said << QStringLiteral("run");
            QVERIFY(PlatformFakes::run(*task));
        };
        prompts.pickInstance = [this](const QString &, ModPlatform::ResourceType) {
            m_said << QStringLiteral("pick");
            return m_pick;
        };
        prompts.addInstance = [this](const QString &fileName, const QMap<QString, QString> &extraInfo) {
            m_said << QStringLiteral("new instance");
            m_added.append({fileName, extraInfo});
        };
        // Nothing goes into m_said here, which is why the sign-in row expects an empty list and
        // looks at m_signIns.
        prompts.deliverSignInReply = [this](const QVariantMap &reply) { m_signIns << reply; };
        return prompts;
    }

    // Writes a small archive to f/ in the temporary directory and offers the same bytes under /f/
    // on the file host, so a row can use it as a dropped file or as a download. "mod" gives
    // mod.jar with a fabric.mod.json; "pack" gives pack.zip with an instance.cfg. The returned
    // bytes are what the caller hashes for the record.
    QByteArray serve(const QString &kind)
    {
        const QString fileName = kind == "mod" ? "mod.jar" : kind + ".zip";
        const QString path = m_dir->filePath("f/" + fileName);
        QDir().mkpath(QFileInfo(path).path());
        // A file that could not be written serves nothing, and the row fails on what it expects.
        const bool written = kind == "pack" ? ZipFixture::write(path, {{"instance.cfg", "InstanceType=OneSix\nname=Packed\n"}})
                                            : ZipFixture::write(path, {{"fabric.mod.json", "{\"id\": \"m\"}"}});
        if (!written)
            return {};
        QFile file(path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        m_files->route("GET", "/f/" + fileName, FakeReply::text(data, 200, "application/zip"));
        return data;
    }
    // Sets the reply for addonId 12 and fileId 34, the ids used in the curseforge links here. A
    // null downloadUrl makes the record of a file blocked for third parties.
    void serveCurseForgeFile(const QString &fileName, const QString &downloadUrl, const QString &hash)
    {
        const QJsonObject file = PlatformFakes::flameFile(12, 34, fileName, "2024-01-01T00:00:00Z", {"1.20.1"}, hash, downloadUrl);
        m_services->curseForge.route("GET", "/v1/mods/12/files/34", FakeReply::json(QJsonDocument(QJsonObject{{"data", file}})));
    }

private slots:
    void initTestCase()
    {
        // Sends Qt's standard locations to test folders, so that a run does not touch the user's
        // own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        // Real game instances, so that content lands in their folders.
        InstanceList::setGameInstanceFactory([](SettingsObjectPtr global, std::unique_ptr<SettingsObject> settings, const QString &root) {
            return std::unique_ptr<BaseInstance>(new MinecraftInstance(std::move(global), std::move(settings), root));
        });
    }
    // The factory is held by the class and not by one list, so it stays set between rows and has
    // to be emptied once at the end.
    void cleanupTestCase() { InstanceList::setGameInstanceFactory({}); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_services = std::make_unique<PlatformFakes::Services>();
        // A failed check in init() makes Qt Test pass over the test function, so no row runs
        // against a fake that is not listening.
        QVERIFY(m_services->listening());
        m_files = std::make_unique<FakeWebService>();
        QVERIFY(m_files->start());
        m_cache = std::make_unique<HttpMetaCache>();
        // Files cached under this base lie in the temporary directory and disappear with it.
        m_cache->addBase(QStringLiteral("general"), m_dir->filePath(QStringLiteral("cache")));
        QDir().mkpath(instDir());
        // The instance has to be on disk before loadList() below, or the list would not know the
        // target.
        QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("target"), "InstanceType=OneSix\nname=Target\n"));
        auto global = TestInstances::makeGlobalSettings(m_dir->filePath("global.cfg"));
        // An instance's mod folder reads whether mod metadata is kept.
        global->registerSetting(GlobalSettingKeys::ModMetadataDisabled);
        m_instances = std::make_unique<InstanceList>(global, instDir());
        m_instances->loadList();
        // Qt Test uses one object for all rows, so the records and the answers of the row before
        // must be put back by hand.
        m_said.clear();
        m_added.clear();
        m_signIns.clear();
        m_answer = true;
        m_pick = QStringLiteral("target");
    }
    // Runs after each row, passed or failed. The order is the reverse of init(): the directory
    // goes last, since the list and the cache work with files inside it.
    void cleanup()
    {
        m_instances.reset();
        m_cache.reset();
        m_files.reset();
        m_services.reset();
        m_dir.reset();
    }

    // In the said column a trailing * accepts any ending. "run" stands for one task given to the
    // window, so the number of runs shows how far a link got before it ended.
    void linkForms_data()
    {
        QTest::addColumn<QString>("link");    // %SCHEME%, %FILES%, %FILES_ENCODED% and %DIR% put in
        QTest::addColumn<QString>("served");  // pack, mod, or nothing
        QTest::addColumn<QString>("record");  // the CurseForge record: "", "ok", "bad hash", "blocked", "not json", "address:<url>"
        QTest::addColumn<bool>("answer");     // to the question before an import link's download
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("outcome");  // "instance", "signin", "", or a folder of the target with its new entry

        const QString newInstance = QStringLiteral("new instance");
        // A local file needs neither lookup nor download, so no run comes before the new instance.
        QTest::newRow("dropped pack archive") << "file://%DIR%/f/pack.zip" << "pack" << "" << true << QStringList{newInstance}
                                              << "instance";
        // The first run is the lookup of the record, the second the download of the file it names.
        QTest::newRow("curseforge pack link") << "curseforge://install?addonId=12&fileId=34" << "pack" << "ok" << true
                                              << QStringList{"run", "run", newInstance} << "instance";
        // The question for an instance comes after both runs, once the file is there.
        QTest::newRow("launcher install link, a mod") << "%SCHEME%://install?platform=CurseForge&addonId=12&fileId=34" << "mod"
                                                      << "ok" << true << QStringList{"run", "run", "pick"} << "mods/mod.jar";
        // The placeholder is followed directly by %2F, an encoded slash; the double %% is the end
        // of one and the start of the other.
        QTest::newRow("import link, asked first") << "%SCHEME%://import?url=%FILES_ENCODED%%2Ff%2Fpack.zip" << "pack" << "" << true
                                                  << QStringList{"ask Install modpack", "run", newInstance} << "instance";
        QTest::newRow("import link, declined") << "%SCHEME%://import?url=%FILES_ENCODED%%2Ff%2Fpack.zip" << "pack" << "" << false
                                               << QStringList{"ask Install modpack"} << "";
        // The record's hash is made from the data with an "x" added. Both runs take place, as the
        // mismatch can show only once the file has arrived.
        QTest::newRow("download not matching its record") << "curseforge://install?addonId=12&fileId=34" << "mod" << "bad hash" << true
                                                          << QStringList{"run", "run", "critical Error: *"} << "";
        QTest::newRow("curseforge reply not json") << "curseforge://install?addonId=12&fileId=34" << "mod" << "not json" << true
                                                   << QStringList{"run", "critical Error: CurseForge sent a reply that cannot be read*"}
                                                   << "";
        // The lookup itself works, so there is one run; without an address in the record there is
        // no second.
        QTest::newRow("file blocked for third parties")
            << "curseforge://install?addonId=12&fileId=34" << "mod" << "blocked" << true
            << QStringList{"run", "critical Error: The modpack, mod, or resource mod.jar is blocked for third-parties! Please download it "
                                  "manually."}
            << "";
        // Refused with the record, before any request for the file.
        QTest::newRow("record with a plain http address")
            << "curseforge://install?addonId=12&fileId=34" << "pack" << "address:http://0.0.0.0:1/f/pack.zip" << true
            << QStringList{"run", "critical Error: Only secure (https) addresses can be downloaded*"} << "";
        // The exception for this machine covers plain http and not other schemes, so ftp is
        // refused even at a local address.
        QTest::newRow("record with an ftp address")
            << "curseforge://install?addonId=12&fileId=34" << "pack" << "address:ftp://127.0.0.1:1/f/pack.zip" << true
            << QStringList{"run", "critical Error: Only secure (https) addresses can be downloaded*"} << "";
        // A link that does not read as ids ends silently: no lookup, no notice.
        QTest::newRow("addonId not a number") << "curseforge://install?addonId=12x&fileId=34" << "mod" << "ok" << true << QStringList{}
                                              << "";
        QTest::newRow("import of ftp") << "%SCHEME%://import?url=ftp%3A%2F%2Fhost%2Fp.zip" << "" << "" << true
                                       << QStringList{"critical Error: Invalid import link: URL must be http(s)."} << "";
        QTest::newRow("sign-in reply") << "%SCHEME%://oauth?code=abc&state=s1" << "" << "" << true << QStringList{} << "signin";
    }
    void linkForms()
    {
        QFETCH(QString, link);
        QFETCH(QString, served);
        QFETCH(QString, record);
        QFETCH(bool, answer);
        QFETCH(QStringList, said);
        QFETCH(QString, outcome);

        // The file is served first, because the record below needs its bytes for the hash.
        const QByteArray data = served.isEmpty() ? QByteArray() : serve(served);
        // Repeats the naming in serve() and has to be kept in step with it. With nothing served
        // the name is meaningless, but then no record uses it.
        const QString fileName = served == "mod" ? "mod.jar" : served + ".zip";
        const QString hosted = m_files->baseUrl() + "/f/" + fileName;
        // An empty record matches no branch, and the CurseForge fake is left without a route. For
        // "address:<url>", mid(8) cuts off the eight characters of the prefix.
        if (record == "ok")
            serveCurseForgeFile(fileName, hosted, sha1(data));
        else if (record == "bad hash")
            serveCurseForgeFile(fileName, hosted, sha1(data + "x"));
        else if (record.startsWith("address:"))
            serveCurseForgeFile(fileName, record.mid(8), sha1(data));
        else if (record == "blocked")
            serveCurseForgeFile(fileName, QString(), sha1(data));
        else if (record == "not json")
            m_services->curseForge.route("GET", "/v1/mods/12/files/34", FakeReply::text(PlatformFakes::notJson, 200, "text/html"));
        m_answer = answer;

        // replace() changes a string in place, so it works on a copy and the link keeps its
        // placeholders for the checks below. The import is a local holding plain pointers to the
        // members; it is gone before cleanup() frees them.
        PackLinkImport import(m_instances.get(), m_cache.get(), &m_services->network, recording());
        import.processURLs({QUrl(QString(link)
                                     .replace("%SCHEME%", BuildConfig.binaryName)
                                     .replace("%FILES_ENCODED%", QString::fromLatin1(QUrl::toPercentEncoding(m_files->baseUrl())))
                                     .replace("%FILES%", m_files->baseUrl())
                                     .replace("%DIR%", m_dir->path()))});

        // Comparing the sizes first keeps at(i) below within both lists.
        QCOMPARE(m_said.size(), said.size());
        for (int i = 0; i < said.size(); ++i) {
            const QString &expected = said.at(i);
            // An expected "critical Error: *" is cut to "critical Error: " and compared as a
            // beginning; without the star the whole text must match. On failure the full record is
            // printed.
            QVERIFY2(expected.endsWith(u'*') ? m_said.at(i).startsWith(expected.chopped(1)) : m_said.at(i) == expected,
                     qPrintable(m_said.join(" | ")));
        }
        if (outcome == "instance") {
            QCOMPARE(m_added.size(), 1);
            // The ids go along for a pack found through CurseForge. An import link or a dropped
            // file has none, and the map must then be empty.
            if (record == "ok")
                QCOMPARE(m_added.constFirst().second, (QMap<QString, QString>{{"pack_id", "12"}, {"pack_version_id", "34"}}));
            else
                QVERIFY(m_added.constFirst().second.isEmpty());
            // A download is handed over as the cache keeps it, one safe name per address.
            if (!link.startsWith("file:"))
                QVERIFY(QFileInfo(m_added.constFirst().first).fileName().endsWith(QStringLiteral("-pack.zip")));
        } else if (outcome == "signin") {
            QCOMPARE(m_signIns, (QList<QVariantMap>{{{"code", "abc"}, {"state", "s1"}}}));
            // Both counts are summed against zero: a sign-in reply is passed on without a request
            // to either fake.
            QCOMPARE(m_files->requestCount() + m_services->curseForge.requestCount(), 0);
        } else if (outcome.isEmpty()) {
            QVERIFY(m_added.isEmpty());
            QVERIFY(!QFileInfo::exists(gameDir("mods/mod.jar")));
            // A mismatched hash needs the download to have happened, so zero requests are demanded
            // only where the player said no or the address was refused.
            if (!answer || record.startsWith("address:"))
                QCOMPARE(m_files->requestCount(), 0);
        } else {
            // The file may reach the instance after processURLs() has returned, so the check keeps
            // the event loop going and looks again for up to 30 seconds.
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(gameDir(outcome)), qPrintable(gameDir(outcome)), 30000);
            QVERIFY(m_added.isEmpty());
        }
    }

    // Content with no instance to go into is refused before the player is asked to pick one.
    void contentWithoutAnInstance()
    {
        // Takes away the instance written by init() and reloads, which leaves the list empty.
        QVERIFY(QDir(instDir()).removeRecursively());
        QDir().mkpath(instDir());
        m_instances->loadList();
        serve("mod");
        PackLinkImport import(m_instances.get(), m_cache.get(), &m_services->network, recording());
        import.processURL(QUrl::fromLocalFile(m_dir->filePath("f/mod.jar")));
        // The whole record is compared, so a "pick" before or after the notice would fail the
        // test.
        QCOMPARE(m_said, QStringList{"critical No instance!: No instance available to add the resource to.\nPlease create a new "
                                     "instance before attempting to install this resource again."});
    }

    // A question the window does not answer takes the safe answer: nothing fetched, nothing
    // installed.
    void unansweredQuestions_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("missing");  // the prompt the window leaves out
        // Leaving out ask has to count as a no, the same end as the declined row in
        // linkForms_data().
        QTest::newRow("no yes before an import link's download") << "%SCHEME%://import?url=%FILES_ENCODED%%2Ff%2Fmod.jar" << "ask";
        // The lookup is itself a task, so without runTask not even the record is requested.
        QTest::newRow("no one to run the lookup") << "curseforge://install?addonId=12&fileId=34" << "runTask";
        QTest::newRow("no instance picked") << "file://%DIR%/f/mod.jar" << "pickInstance";
        QTest::newRow("no window at all") << "%SCHEME%://import?url=%FILES_ENCODED%%2Ff%2Fmod.jar" << "all";
    }
    void unansweredQuestions()
    {
        QFETCH(QString, link);
        QFETCH(QString, missing);
        // The file and its record are both in place, so an import that went ahead wrongly would
        // succeed and be caught by the checks below.
        const QByteArray data = serve("mod");
        serveCurseForgeFile("mod.jar", m_files->baseUrl() + "/f/mod.jar", sha1(data));
        PackLinkImport::Prompts prompts = recording();
        // Assigning nullptr empties one prompt and leaves the others recording; the last branch
        // empties all of them.
        if (missing == "ask")
            prompts.ask = nullptr;
        else if (missing == "runTask")
            prompts.runTask = nullptr;
        else if (missing == "pickInstance")
            prompts.pickInstance = nullptr;
        else
            prompts = {};
        PackLinkImport import(m_instances.get(), m_cache.get(), &m_services->network, prompts);
        import.processURL(QUrl(QString(link)
                                   .replace("%SCHEME%", BuildConfig.binaryName)
                                   .replace("%FILES_ENCODED%", QString::fromLatin1(QUrl::toPercentEncoding(m_files->baseUrl())))
                                   .replace("%DIR%", m_dir->path())));
        // Neither fake may be reached, whichever prompt is absent.
        QCOMPARE(m_files->requestCount() + m_services->curseForge.requestCount(), 0);
        QVERIFY(!QFileInfo::exists(gameDir("mods/mod.jar")));
        QVERIFY(m_added.isEmpty());
    }

    void noCacheIsSaid()
    {
        serve("pack");
        // The null pointer stands in the cache's place. The link is a plain web address, so no
        // question comes first and the notice is the sole entry.
        PackLinkImport import(m_instances.get(), nullptr, &m_services->network, recording());
        import.processURL(QUrl(m_files->baseUrl() + "/f/pack.zip"));
        QCOMPARE(m_said.size(), 1);
        QVERIFY2(m_said.constFirst().startsWith("critical Error: There is no download cache to keep"), qPrintable(m_said.constFirst()));
        // The refusal comes before the download, not after a file has arrived with nowhere to go.
        QCOMPARE(m_files->requestCount(), 0);
    }

    // How a task run for the window ends is told in a box of its kind.
    void modalTaskOutcomes_data()
    {
        QTest::addColumn<QString>("end");  // succeed, warn, fail, abort
        QTest::addColumn<QStringList>("said");
        // A clean success gets no box, so "run" stands alone.
        QTest::newRow("succeeded") << "succeed" << QStringList{"run"};
        // Two warnings are joined by a line break into one box instead of opening two.
        QTest::newRow("succeeded with warnings") << "warn" << QStringList{"run", "warning Warnings: first\nsecond"};
        QTest::newRow("failed") << "fail" << QStringList{"run", "critical Error: The disk is full."};
        QTest::newRow("aborted") << "abort" << QStringList{"run", "information Task aborted: The task has been aborted by the user."};
    }
    void modalTaskOutcomes()
    {
        QFETCH(QString, end);
        QFETCH(QStringList, said);
        HeldTask task;
        // The queued connection ends the task from the event loop, after the code that emitted
        // started has returned, and not in the middle of the start. With the task as context, the
        // call is dropped if the task is gone.
        QObject::connect(&task, &Task::started, &task, [&task, end] {
            // Warnings do not end the task: "warn" logs both and then reaches succeed() through
            // the last branch below.
            if (end == "warn") {
                task.logWarning(QStringLiteral("first"));
                task.logWarning(QStringLiteral("second"));
            }
            if (end == "fail")
                task.fail(QStringLiteral("The disk is full."));
            else if (end == "abort")
                task.abort();
            else
                task.succeed();
        }, Qt::QueuedConnection);
        PackLinkImport import(m_instances.get(), m_cache.get(), &m_services->network, recording());
        import.runModalTask(&task);
        // The "run" entry comes first in all four rows, as the box can be chosen only after the
        // task's end.
        QCOMPARE(m_said, said);
    }
};

// No GUI is needed because the prompts play the window. The QCoreApplication made here supplies
// the event loop for the queued calls and the network.
QTEST_GUILESS_MAIN(PackLinkImportTest)
#include "tst_PackLinkImport.moc"
