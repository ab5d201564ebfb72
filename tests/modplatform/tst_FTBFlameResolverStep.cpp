/*
 * Runs whole FTB pack installs against local fake web servers, to check how files without an
 * address are looked up on CurseForge and, if withheld there too, asked of the player. A test sets
 * up its routes, optionally a prompt answer, and calls install(). It then looks at the final
 * state, the requests the fakes received, the recorded prompts and the folders on disk. The prompt
 * handlers, the step factory and the environment override are process-wide, so init and cleanup
 * set and undo them around each test.
 */
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/PackInstallChecks.h"
#include "modplatform/PlatformFakes.h"
#include "support/InstanceStagingFixture.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceList.h"
#include "modplatform/ftb/FTBFlameResolverStep.h"
#include "modplatform/ftb/FTBPackInstallTask.h"
#include "modplatform/modpack/PackFilePrompts.h"

using namespace PlatformFakes;

namespace {

// Gives lowercase hex, the form in which the served manifests and the expected prompt entries
// carry their hashes.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

}  // namespace

class FTBFlameResolverStepTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Services> services;
    std::unique_ptr<FakeWebService> ftb;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<InstanceStagingFixture> staging;
    // Holds the status texts of the latest install() only, since that clears the list before it
    // runs.
    QStringList statuses;
    // What the blocked-files prompt was shown.
    struct Asked {
        QString title;
        QString text;
        QString algorithm;
        QStringList files;  // name|website|hash|target
    };
    // Gains one entry per prompt shown, whether it is accepted or cancelled, so its size tells how
    // often the player was asked.
    QList<Asked> asked;

    // Depends on dir, so it can be used only between init and cleanup.
    QString instancesDir() const { return dir->filePath("instances"); }

    // Adds a route on the fake FTB server and returns its full address, ready to be put into a
    // manifest. The server must be running already, because the address is built from its base
    // URL.
    QString serve(const QString &path, const QByteArray &content)
    {
        ftb->route("GET", path, FakeReply::text(content));
        return ftb->baseUrl() + path;
    }

    // Runs one install to its end and returns the final state. The fail reason is written whatever
    // the outcome; a successful install is expected to leave it empty.
    Task::State install(QString *reason = nullptr)
    {
        auto *task = new FTB::PackInstallTask(ftbPack(), "3.1.0", nullptr, FTB::PackInstallTask::Interactive, &services->network);
        task->setName(InstanceName("Torvella Base", "3.1.0"));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        statuses.clear();
        // Connected before the run starts, so that the earliest status texts are recorded too.
        connect(wrapper.get(), &Task::status, this, [this](const QString &s) { statuses << s; });
        InstanceStagingFixture::run(*wrapper, 60000);
        if (reason)
            *reason = wrapper->failReason();
        return wrapper->getState();
    }

    // The prompt answers as a player would: supplies `supplied` (name -> local file) and
    // accepts, or cancels.
    void answerPrompt(const QMap<QString, QString> &supplied, bool accept)
    {
        PackFilePrompts::Handlers handlers;
        // The values are captured by copy because the handler is called during install(), long
        // after answerPrompt has returned.
        handlers.supplyBlockedFiles = [this, supplied, accept](QObject *, const QString &title, const QString &text,
                                                               QList<BlockedMod> &files, const QString &algorithm) {
            Asked a{ title, text, algorithm, {} };
            for (BlockedMod &file : files) {
                a.files << QStringList{ file.name, file.websiteUrl, file.hash, file.targetFolder }.join('|');
                if (supplied.contains(file.name)) {
                    // The file list is passed by reference, so marking an entry and setting its
                    // path is how the answer gets back to the install. Files not named in
                    // `supplied` stay unmatched even when the prompt is accepted.
                    file.matched = true;
                    file.localPath = supplied.value(file.name);
                }
            }
            asked << a;
            return accept;
        };
        PackFilePrompts::setHandlers(handlers);
    }

    // One free FTB file, one CurseForge file with an address listed twice, two withheld ones.
    void servePack()
    {
        // The hosted file appears twice in the manifest, in different folders but with the same
        // project and file ids. It has no address there and gets one from CurseForge's answer. The
        // files with ids 200 and 300 have no address in either place, which is what makes them
        // withheld.
        const QByteArray free = "free bytes";
        const QByteArray hosted = "hosted bytes";
        const QString hostedUrl = serve("/cdn/hosted.jar", hosted);
        ftb->route("GET", ftbManifestPath,
                   FakeReply::json(QJsonDocument(ftbManifest({ ftbFile("mods", "free.jar", serve("/files/free.jar", free), sha1(free)),
                                                               ftbFile("mods/cf", "hosted.jar", "", sha1(hosted), 10, 100),
                                                               ftbFile("mods/again", "hosted-copy.jar", "", sha1(hosted), 10, 100),
                                                               ftbFile("mods", "withheld-b.jar", "", "", 20, 200),
                                                               ftbFile("mods", "withheld-c.jar", "", "", 30, 300) }))));
        // The hash for withheld-b is that of the bytes the player supplies later; the manifest
        // itself gives no hash for the withheld files.
        services->curseForge.route("POST", "/v1/mods/files",
                                   FakeReply::json(QJsonDocument(QJsonObject{ { "data", QJsonArray{
            flameFile(10, 100, "hosted.jar", "2024-01-01T00:00:00Z", { "1.20.1" }, sha1(hosted), hostedUrl),
            flameFile(20, 200, "withheld-b.jar", "2024-01-01T00:00:00Z", { "1.20.1" }, sha1("b by hand"), {}),
            flameFile(30, 300, "withheld-c.jar", "2024-01-01T00:00:00Z", { "1.20.1" }, sha1("c"), {}) } } })));
        // The project slugs end up in the website links of the prompt: project 20 with slug "bee"
        // gives .../mc-mods/bee/download/200.
        services->curseForge.route("POST", "/v1/mods",
                                   FakeReply::json(QJsonDocument(QJsonObject{ { "data", QJsonArray{
            flameModProject(10, "hosted"), flameModProject(20, "bee"), flameModProject(30, "sea") } } })));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The order matters: the fake FTB server must be started before its address goes into the
    // environment, the overrides are reloaded after that, and the staging fixture needs the
    // temporary folder.
    void init()
    {
        services = std::make_unique<Services>();
        QVERIFY(services->listening());
        services->app.settings()->registerSetting(GlobalSettingKeys::FallbackMRBlockedMods, false);
        ftb = std::make_unique<FakeWebService>();
        QVERIFY(ftb->start());
        qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (ftb->baseUrl() + "/v1/modpacks/public").toUtf8());
        Config::reloadOverrides();
        dir = std::make_unique<QTemporaryDir>();
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), TestInstances::makeGlobalSettings(dir->filePath("global.cfg")));
        // Plugs the resolver under test into the install task, which gets a new step from this
        // factory.
        FTB::PackInstallTask::setCurseForgeStepFactory([] { return std::make_unique<FTB::FlameResolverStep>(); });
        asked.clear();
    }
    void cleanup()
    {
        FTB::PackInstallTask::setCurseForgeStepFactory({});
        PackFilePrompts::setHandlers({});
        // Objects waiting for deleteLater are destroyed here, while the services, the staging
        // fixture and the folder they may still refer to exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        dir.reset();
        // The variable has to be removed before the reload, or the override would keep pointing at
        // a server that is about to stop.
        qunsetenv("TORVELLAHOLD_FTB_API_BASE_URL");
        Config::reloadOverrides();
        ftb.reset();
        services.reset();
    }

    // CurseForge's addresses land in the FTB paths; of two withheld files the player supplies
    // one, which is copied (the player's download stays) into the mods folder.
    void withheldFilesComeFromThePlayer()
    {
        servePack();
        const QString downloads = dir->filePath("Downloads/withheld-b.jar");
        QVERIFY(TestFiles::write(downloads, "b by hand"));
        answerPrompt({ { "withheld-b.jar", downloads } }, true);

        QString reason;
        QCOMPARE(install(&reason), Task::State::Succeeded);
        QCOMPARE(reason, QString());

        const auto fileRequests = services->curseForge.requests("POST", "/v1/mods/files");
        // One batched request covers the three distinct files. The hosted file is listed twice in
        // the manifest, but its id 100 is sent only once.
        QCOMPARE(fileRequests.size(), 1);
        QStringList ids;
        for (const auto &id : bodyOf(fileRequests.first()).object().value("fileIds").toArray())
            ids << id.toVariant().toString();
        QCOMPARE(ids, QStringList({ "100", "200", "300" }));

        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QString("Blocked files found"));
        QCOMPARE(asked.first().text, QString("The following files are not available for download in third party launchers.<br/>"
                                             "You will need to manually download them and add them to the instance."));
        QCOMPARE(asked.first().algorithm, QString("sha1"));
        // Only the two withheld files are shown, each with its download page, the hash to
        // recognise it by and its target folder.
        QCOMPARE(asked.first().files,
                 QStringList({ "withheld-b.jar|https://www.curseforge.com/minecraft/mc-mods/bee/download/200|" + sha1("b by hand") + "|mods",
                               "withheld-c.jar|https://www.curseforge.com/minecraft/mc-mods/sea/download/300|" + sha1("c") + "|mods" }));

        const auto folders = QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        const QString game = FS::PathCombine(instancesDir(), folders.first(), ".minecraft");
        // The file that was not supplied is simply missing: an accepted prompt lets the install go
        // on without it.
        QCOMPARE(PackInstallChecks::filesBelow(game),
                 QStringList({ "mods/again/hosted-copy.jar", "mods/cf/hosted.jar", "mods/free.jar", "mods/withheld-b.jar" }));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/cf/hosted.jar")), QByteArray("hosted bytes"));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/withheld-b.jar")), QByteArray("b by hand"));
        QCOMPARE(TestFiles::read(downloads), QByteArray("b by hand"));
        // The ids are merged for the lookup but not for the download: there are two target paths,
        // so the file is fetched twice.
        QCOMPARE(ftb->requests("GET", "/cdn/hosted.jar").size(), 2);
        QVERIFY(statuses.contains("Copying Blocked Mods..."));
        // Two files were blocked and one was supplied, so the count ends at 1 out of 2.
        QCOMPARE(statuses.last(), QString("Copying Blocked Mods (1 out of 2 are done)"));
    }

    void cancelledPromptAborts()
    {
        servePack();
        answerPrompt({}, false);
        QCOMPARE(install(), Task::State::AbortedByUser);
        QCOMPARE(asked.size(), 1);
        // The prompt comes before the downloads, so cancelling it means that even the freely
        // available file is never requested.
        QCOMPARE(ftb->requests("GET", "/files/free.jar").size(), 0);
        QCOMPARE(QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        // Cancelling must leave nothing in the staging area either, not just no finished instance.
        QCOMPARE(staging->staged(), QStringList());
    }

    // Nobody to ask: the install fails naming what would have to be fetched by hand.
    void withoutPromptWithheldFilesFailByName()
    {
        servePack();
        QString reason;
        // No handlers are set in this test, and cleanup has cleared those of earlier ones. The
        // result is a failure with a reason, unlike the cancelled prompt, which counts as aborted
        // by the user.
        QCOMPARE(install(&reason), Task::State::Failed);
        QCOMPARE(reason, QString("These files are not available for download in third party launchers, and there is no way "
                                 "to add them by hand here: withheld-b.jar, withheld-c.jar"));
        QCOMPARE(QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // Every file has its address: the resolver asks nothing and the install goes on.
    void nothingToResolve()
    {
        ftb->route("GET", ftbManifestPath,
                   FakeReply::json(QJsonDocument(ftbManifest({ ftbFile("mods", "free.jar", serve("/files/free.jar", "f"), sha1("f")) }))));
        QCOMPARE(install(), Task::State::Succeeded);
        // The resolver step is installed by init here too, so a count of zero shows that it makes
        // no request when there is nothing to look up.
        QCOMPARE(services->curseForge.requestCount(), 0);
        QCOMPARE(asked.size(), 0);
    }

    void resolverFailureIsTheReason()
    {
        // The single file has no address, which forces the lookup that the next line makes fail
        // with a server error.
        ftb->route("GET", ftbManifestPath, FakeReply::json(QJsonDocument(ftbManifest({ ftbFile("mods", "x.jar", "", "", 10, 100) }))));
        services->curseForge.route("POST", "/v1/mods/files", FakeReply::statusOnly(500));
        QString reason;
        QCOMPARE(install(&reason), Task::State::Failed);
        // Only the presence of a reason is checked, so the wording of the network error may change
        // freely.
        QVERIFY(!reason.isEmpty());
        QCOMPARE(QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
};

// No GUI is needed, since the prompt is replaced by a handler. The moc file below is required for
// the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(FTBFlameResolverStepTest)
#include "tst_FTBFlameResolverStep.moc"
