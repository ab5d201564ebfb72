/*
 * Checks which projects GetModDependenciesTask adds for a set of chosen mods, using fake
 * CurseForge and Modrinth services. A test builds an instance on disk, describes the available
 * projects in a Catalogue, hands it to serve() and runs the task on choices made by chosen(). It
 * then compares the resolved ids and the requests the fakes recorded, since a project that was
 * looked up and dropped differs from one that was not asked for. The services exist before each
 * test and data row, but makeInstance() must run before anything uses the instance or its mods
 * folder.
 */
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PlatformFakes.h"
#include "content/ModFolderModel.h"
#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/GetModDependenciesTask.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;
using PackDependency = GetModDependenciesTask::PackDependency;


namespace {

// What the fakes know about one project: the file name of its one fitting version (none: no
// version fits) and the projects that version requires.
struct Project {
    // May be empty, which one test uses for a version without a file name.
    QString fileName;
    QStringList needs;
    // When false the project itself is still found, but its list of versions is empty.
    bool fits = true;
    // Spoils only the list of files or versions. The project's own lookup still gives good JSON.
    bool unreadable = false;
};
using Catalogue = QHash<QString, Project>;

// Used by the fakes and by the expected values, so a matching name shows that it came from the
// service's reply.
QString projectName(const QString &id)
{
    return "Project " + id;
}

// CurseForge: "/v1/mods/<id>" is the project, "/v1/mods/<id>/files" its file list.
FakeWebService::Handler flameCatalogue(const Catalogue &catalogue)
{
    // The catalogue is captured by value because the handler is called later, when the argument
    // given to serve() may be gone.
    return [catalogue](const RecordedRequest &request) {
        const QStringList parts = request.path.split('/', Qt::SkipEmptyParts);  // v1 mods <id> [files]
        // value() gives an empty text for a missing part, so a short path ends in the 404 below
        // and not in an index error.
        const QString id = parts.value(2);
        if (!catalogue.contains(id))
            return FakeReply::statusOnly(404);
        const Project &project = catalogue[id];
        if (parts.size() == 3)
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", flameProject(id.toInt(), projectName(id), "slug-" + id)}}));
        // Status 200 makes the request itself succeed, so the failure appears only when the body
        // is parsed.
        if (project.unreadable)
            return FakeReply::text(notJson, 200, "text/html");
        QJsonArray files;
        if (project.fits) {
            QList<int> required;
            for (const QString &dep : project.needs)
                required.append(dep.toInt());
            // Ids must be numeric here, as toInt() turns other texts into 0. The file id is ten
            // times the project id, so 500 gives 5000. The file names each loader the tests use,
            // so the loader does not rule it out.
            files.append(flameFile(id.toInt(), id.toInt() * 10, project.fileName, "2024-01-01T00:00:00Z",
                                   {"1.20.1", "Fabric", "Quilt", "Forge"}, "5ha1" + id, "https://edge.example/" + id, required));
        }
        return FakeReply::json(QJsonDocument(QJsonObject{{"data", files}}));
    };
}

// Modrinth: "/v2/project/<id>" is the project, "/v2/project/<id>/version" its versions and
// "/v2/version/<id>" one version (of the project named after the version without "v-").
FakeWebService::Handler modrinthCatalogue(const Catalogue &catalogue)
{
    return [catalogue](const RecordedRequest &request) {
        const QStringList parts = request.path.split('/', Qt::SkipEmptyParts);
        // Only the second part decides: "/v2/version/v-PRJ" has "version" there, while
        // "/v2/project/PRJ/version" has it at the end and is a list request.
        const bool single = parts.value(1) == QLatin1String("version");
        // mid(2) drops the "v-", so "v-PRJ" leads to the catalogue entry "PRJ".
        const QString id = single ? parts.value(2).mid(2) : parts.value(2);
        if (!catalogue.contains(id))
            return FakeReply::statusOnly(404);
        const Project &project = catalogue[id];
        if (!single && parts.size() == 3)
            return FakeReply::json(QJsonDocument(modrinthProject(id, projectName(id), "slug-" + id)));
        // Made before the branches because the single reply and the list both use it.
        const QJsonObject version = modrinthVersion(id, "v-" + id, "1.0", {{project.fileName, "https://cdn.example/" + id, "5ha" + id}},
                                                    {"fabric", "quilt", "forge"}, {"1.20.1"}, project.needs);
        // Answered before `unreadable` and `fits` are looked at, so these two flags affect only
        // the list.
        if (single)
            return FakeReply::json(QJsonDocument(version));
        if (project.unreadable)
            return FakeReply::text(notJson, 200, "text/html");
        return FakeReply::json(QJsonDocument(project.fits ? QJsonArray{version} : QJsonArray{}));
    };
}

// Makes a choice as the user would have picked it, with each of `needs` as a required dependency.
// The pack's own list of versions stays empty and no loaders are set; a test that depends on
// either fills it in afterwards.
std::shared_ptr<PackDependency> chosen(Provider provider, const QString &id, const QString &name,
                                       const QStringList &needs, const QString &fileName = {})
{
    auto pack = std::make_shared<ModPlatform::IndexedPack>();
    pack->addonId = id;
    pack->provider = provider;
    pack->name = name;
    ModPlatform::IndexedVersion version;
    version.addonId = id;
    // Follows the same "v-" pattern as the fake's versions.
    version.fileId = "v-" + id;
    version.fileName = fileName.isEmpty() ? id + ".jar" : fileName;
    version.mcVersion = {"1.20.1"};
    for (const QString &dep : needs) {
        ModPlatform::Dependency dependency;
        dependency.addonId = dep;
        dependency.type = ModPlatform::DependencyType::REQUIRED;
        version.dependencies.append(dependency);
    }
    return std::make_shared<PackDependency>(pack, version);
}

// Keeps the order of the records, so comparing the result also checks the order in which
// dependencies were resolved.
QStringList idsOf(const QList<std::shared_ptr<PackDependency>> &records)
{
    QStringList ids;
    for (const auto &record : records)
        ids.append(record->pack->addonId.toString());
    return ids;
}

}  // namespace

// Holds the services, settings, instance and mods folder of one test at a time. init() and
// cleanup() bracket each test and data row, so nothing but the temporary folder and the case
// number carries over.
class GetModDependenciesTaskTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Numbers the instance folders, so files left by one case are not found by the next.
    int m_case = 0;
    std::unique_ptr<Services> m_services;
    std::shared_ptr<INISettingsObject> m_global;
    std::unique_ptr<MinecraftInstance> m_instance;
    std::unique_ptr<ModFolderModel> m_mods;

    // A 1.20.1 instance with the loader component `loaderUid` (none when empty) and its mods folder.
    bool makeInstance(const QString &loaderUid)
    {
        // The counter goes up here and is only read for global.cfg below, so both paths share one
        // numbered folder: the first case uses "1/instance" and "1/global.cfg".
        const QString root = m_tmp.filePath(QString::number(++m_case) + "/instance");
        // mkpath() also creates the instance folder above it, into which the component file is
        // written later.
        QDir().mkpath(root + "/minecraft/mods");
        m_global = std::make_shared<INISettingsObject>(m_tmp.filePath(QString::number(m_case) + "/global.cfg"));
        // The game settings are registered before the instance is built on top of this object.
        GameInstanceTests::registerGameSettings(*m_global);
        m_instance = std::make_unique<MinecraftInstance>(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        QJsonArray components{
            QJsonObject{{"uid", "net.minecraft"}, {"version", "1.20.1"}, {"cachedVersion", "1.20.1"}, {"important", true}}};
        if (!loaderUid.isEmpty())
            components.append(QJsonObject{{"uid", loaderUid}, {"version", "1.0"}, {"cachedVersion", "1.0"}});
        // Written before the profile is loaded below. Failures are returned as false because
        // QVERIFY would leave only this method; the test wraps the call in its own QVERIFY.
        if (!TestFiles::write(root + "/kvl-pack.json",
                              QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson()))
            return false;
        if (!m_instance->getPackProfile()->load().success)
            return false;
        m_mods = std::make_unique<ModFolderModel>(QDir(root + "/minecraft/mods"), nullptr, true, true);
        return true;
    }

    QDir modsDir() const { return m_mods->dir(); }

    bool loadMods()
    {
        // The spy is connected before the update starts, so the signal cannot be missed.
        QSignalSpy updated(m_mods.get(), &ResourceFolderModel::updateFinished);
        // Waits only if the update started, and for at most 30 seconds. While waiting the event
        // loop runs and can deliver the signal.
        return m_mods->update() && updated.wait(30000);
    }

    // Both services get the same projects. A lookup sent to the wrong provider is therefore
    // answered and counted, and does not just vanish in an error.
    void serve(const Catalogue &catalogue)
    {
        // One pattern covers a project and its file list; the handler tells them apart by the
        // number of path parts.
        m_services->curseForge.route("GET", "/v1/mods/*", flameCatalogue(catalogue));
        m_services->modrinth.route("GET", "/v2/project/*", modrinthCatalogue(catalogue));
        m_services->modrinth.route("GET", "/v2/version/*", modrinthCatalogue(catalogue));
    }

    // Adds up the version list lookups at both services, so 0 means that neither was asked about
    // this project.
    int filesRequests(const QString &id) const
    {
        return int(m_services->curseForge.requests("GET", "/v1/mods/" + id + "/files").size()
                   + m_services->modrinth.requests("GET", "/v2/project/" + id + "/version").size());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // New services for each test and row start with no recorded requests, which the exact
        // counts below rely on.
        m_services = std::make_unique<Services>();
        QVERIFY(m_services->listening());
    }
    void cleanup()
    {
        // Taken down in the reverse order of creation. Qt Test calls this after a failed test too,
        // and a pointer that was not yet set is simply reset again.
        m_mods.reset();
        m_instance.reset();
        m_global.reset();
        m_services.reset();
    }

    // `required` is the id the chosen mod asks for and `resolved` the one the task should end up
    // with. They differ where the instance's loader has its own counterpart of the library.
    void librariesFollowTheInstancesLoader_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("required");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("Quilt, CurseForge API") << "org.quiltmc.quilt-loader" << Provider::FLAME << "306612" << "634179";
        QTest::newRow("Quilt, CurseForge Kotlin") << "org.quiltmc.quilt-loader" << Provider::FLAME << "308769" << "720410";
        QTest::newRow("Fabric, Modrinth API") << "net.fabricmc.fabric-loader" << Provider::MODRINTH << "qvIfYCYJ" << "P7dR8mSH";
        // The reverse of the first row: the same two ids, but on Fabric the Quilt one is replaced.
        QTest::newRow("Fabric, CurseForge Quilt API") << "net.fabricmc.fabric-loader" << Provider::FLAME << "634179" << "306612";
        QTest::newRow("Quilt, Modrinth Kotlin") << "org.quiltmc.quilt-loader" << Provider::MODRINTH << "Ha28R6CL" << "lwVhp9o5";
        QTest::newRow("Forge, nothing rewritten") << "net.minecraftforge" << Provider::FLAME << "306612" << "306612";
        // 634179 is rewritten for CurseForge two rows earlier. With Modrinth as the provider it
        // stays as it is, so the id alone does not decide.
        QTest::newRow("Fabric, other provider's row") << "net.fabricmc.fabric-loader" << Provider::MODRINTH << "634179" << "634179";
    }
    void librariesFollowTheInstancesLoader()
    {
        QFETCH(QString, loader);
        QFETCH(Provider, provider);
        QFETCH(QString, required);
        QFETCH(QString, resolved);
        QVERIFY(makeInstance(loader));
        // Both ids are on offer, so a task that failed to rewrite would still find a version and
        // be caught by the id comparison.
        serve({{required, {required + ".jar"}}, {resolved, {resolved + ".jar"}}});

        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {chosen(provider, "1", "Chooser", {required})});
        QVERIFY(run(task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{resolved});
        QCOMPARE(filesRequests(resolved), 1);
        if (provider == Provider::FLAME) {
            const RecordedRequest files = m_services->curseForge.requests("GET", "/v1/mods/" + resolved + "/files").first();
            // CurseForge takes the bare game version, while Modrinth below expects a JSON array in
            // text form.
            QCOMPARE(files.query.queryItemValue("gameVersion"), QStringLiteral("1.20.1"));
        } else {
            const RecordedRequest versions = m_services->modrinth.requests("GET", "/v2/project/" + resolved + "/version").first();
            QCOMPARE(versions.query.queryItemValue("game_versions"), QStringLiteral("[\"1.20.1\"]"));
        }
        // The replaced id must not even be looked up. In rows without a replacement this check
        // would contradict the count of 1 above.
        if (resolved != required)
            QCOMPARE(filesRequests(required), 0);
        const auto record = task.resolvedDependencies().first();
        QCOMPARE(record->pack->name, projectName(resolved));
        QVERIFY(record->version.is_currently_selected);
        QCOMPARE(record->pack->versions.size(), 1);
        // The chooser's version names the library it asked for, not the one that replaced it.
        QCOMPARE(task.getExtraInfo().value(resolved).requiredBy, resolved == required ? QStringList{"Chooser"} : QStringList{});
    }

    // On Quilt the required 306612 is first turned into 634179. That project exists but has no
    // fitting version, so the task returns to 306612, and the result holds only that.
    void aQuiltLibraryWithoutAFittingVersionFallsBackToItsFabricSide()
    {
        QVERIFY(makeInstance("org.quiltmc.quilt-loader"));
        Project quiltSide{"qsl.jar"};
        quiltSide.fits = false;
        serve({{"634179", quiltSide}, {"306612", {"fabric-api.jar"}}});
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {chosen(Provider::FLAME, "1", "Chooser", {"306612"})});
        QVERIFY(run(task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(filesRequests("634179"), 1);
        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{"306612"});
    }

    void resolutionStopsTwentyOneLevelsDown_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::newRow("CurseForge") << Provider::FLAME;
        QTest::newRow("Modrinth") << Provider::MODRINTH;
    }
    void resolutionStopsTwentyOneLevelsDown()
    {
        QFETCH(Provider, provider);
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        Catalogue chain;
        // Level 1 is project 101, which needs 102, and so on to 130. That one needs 131, which is
        // not in the catalogue, but the limit ends the walk long before.
        for (int level = 1; level <= 30; ++level)
            chain.insert(QString::number(100 + level), {QStringLiteral("lib%1.jar").arg(level), {QString::number(101 + level)}});
        serve(chain);
        // Set up before the run, because the message is logged while the task resolves.
        LogCapture log;
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {chosen(provider, "1", "Top", {"101"})});
        QVERIFY(run(task, 120000));
        QVERIFY(task.wasSuccessful());
        // The result holds levels 1 to 20, projects 101 to 120. Level 21 is still requested, as
        // the count for 121 shows, but it is not kept, and its own dependency 122 is not asked
        // for.
        QStringList expected;
        for (int level = 1; level <= 20; ++level)
            expected.append(QString::number(100 + level));
        QCOMPARE(idsOf(task.resolvedDependencies()), expected);
        QVERIFY(log.contains("Dependency cycle exceeded"));
        QCOMPARE(filesRequests("121"), 1);
        QCOMPARE(filesRequests("122"), 0);
    }

    // Covers the reasons for leaving a dependency out: already chosen, already in the folder by
    // its metadata, or in the folder by its file name. Only 700 survives, although both choices
    // ask for it.
    void whatIsChosenFoundOrInstalledIsLeftOut()
    {
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        QVERIFY(TestFiles::write(modsDir().filePath("Lib-Mod_1.2.jar"), "lib"));
        QVERIFY(TestFiles::write(modsDir().filePath("other_lib-3.0.jar"), "other"));
        QVERIFY(TestFiles::write(modsDir().filePath("shared-1.0.jar"), "shared"));
        // Ties the file on disk to CurseForge project 500, so the task can recognise it by id
        // without asking the service.
        Packwiz::V1::Mod installed;
        installed.slug = "lib-mod";
        installed.name = "Lib Mod";
        installed.filename = "Lib-Mod_1.2.jar";
        installed.provider = Provider::FLAME;
        installed.project_id = 500;
        installed.file_id = 5000;
        installed.mode = "metadata:curseforge";
        // The index entry and the jars must exist before loadMods(), so that the model picks them
        // up.
        QVERIFY(Packwiz::V1::updateModIndex(m_mods->indexDir(), installed));
        QVERIFY(loadMods());

        serve({{"500", {"Lib-Mod_1.2.jar"}},
               {"600", {"Other-Lib+3.0.JAR"}},   // the folder's file apart from case and separators
               {"700", {"shared-2.0.jar"}},      // differs from a folder file in its digits only
               {"800", {""}},                    // no file name: taken as installed
               {"200", {"beta.jar", {"700"}}}});
        // Alpha needs each of the five projects, including 200, which is Beta itself. Since 200 is
        // already a choice, its catalogue entry is not requested.
        auto alpha = chosen(Provider::FLAME, "100", "Alpha", {"500", "600", "700", "800", "200"});
        auto beta = chosen(Provider::FLAME, "200", "Beta", {"700"});
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {alpha, beta});
        QVERIFY(run(task));
        QVERIFY(task.wasSuccessful());

        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{"700"});
        QCOMPARE(m_services->curseForge.requests("GET", "/v1/mods/500").size(), 0);
        QCOMPARE(filesRequests("500"), 0);
        QCOMPARE(filesRequests("200"), 0);
        // Required by Alpha and by Beta, yet looked up once.
        QCOMPARE(filesRequests("700"), 1);
        // This project has no metadata in the folder. Its file name is known only from the reply,
        // so it is asked for first and dropped afterwards.
        QCOMPARE(filesRequests("600"), 1);
        const auto info = task.getExtraInfo();
        // "shared-2.0.jar" resembles the installed "shared-1.0.jar" but for a digit. That is not
        // enough to leave it out, so it is kept and marked as possibly installed.
        QVERIFY(info.value("700").maybeInstalled);
        QCOMPARE(info.value("700").requiredBy, (QStringList{"Alpha", "Beta"}));
        QCOMPARE(info.value("100").requiredBy, QStringList{});
        // Beta was chosen by the user, but the extra information still names Alpha as needing it.
        QCOMPARE(info.value("200").requiredBy, QStringList{"Alpha"});
    }

    void onlyRequiredDependenciesAreResolvedAndOnlyForFittingChoices()
    {
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        serve({{"300", {"x.jar"}}, {"350", {"z.jar"}}, {"400", {"y.jar"}}});
        auto optional = chosen(Provider::FLAME, "1", "Optional", {});
        // Project 350 is added once for each of these three types. It is in the catalogue, so only
        // the type can keep it out of the result.
        for (const auto type : {ModPlatform::DependencyType::OPTIONAL, ModPlatform::DependencyType::EMBEDDED,
                                ModPlatform::DependencyType::INCOMPATIBLE}) {
            ModPlatform::Dependency dependency;
            dependency.addonId = "350";
            dependency.type = type;
            optional->version.dependencies.append(dependency);
        }
        // Listed versions and a chosen version for another game version: skipped.
        auto otherGame = chosen(Provider::FLAME, "2", "Other game", {"400"});
        otherGame->version.mcVersion = {"1.19.2"};
        // The list of versions is what makes the task test the game version; the next choice has
        // the same 1.19.2 without a list and is accepted.
        otherGame->pack->versions = {otherGame->version};
        // The same without listed versions is not tested on its game version.
        auto unlisted = chosen(Provider::FLAME, "3", "Unlisted", {"300"});
        unlisted->version.mcVersion = {"1.19.2"};
        // A Forge-only choice on a Fabric instance: skipped.
        auto forge = chosen(Provider::FLAME, "4", "Forge only", {"400"});
        // The game version stays 1.20.1, so the loader alone excludes this choice.
        forge->version.loaders = ModPlatform::Forge;
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {optional, otherGame, unlisted, forge});
        QVERIFY(run(task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{"300"});
        QCOMPARE(filesRequests("350"), 0);
        // Two skipped choices need 400, so a single request would show that one of them was not
        // skipped.
        QCOMPARE(filesRequests("400"), 0);
    }

    // The dependency has no project id. The task asks for version "v-PRJ", learns the project
    // "PRJ" from it and then fetches that project for its name. "TOP" is not in the catalogue, as
    // a choice already carries its data.
    void aVersionOnlyDependencyGetsItsProjectFromTheVersion()
    {
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        serve({{"PRJ", {"prj.jar"}}});
        auto top = chosen(Provider::MODRINTH, "TOP", "Top", {});
        ModPlatform::Dependency byVersion;
        byVersion.type = ModPlatform::DependencyType::REQUIRED;
        byVersion.version = "v-PRJ";
        top->version.dependencies = {byVersion};
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {top});
        QVERIFY(run(task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(m_services->modrinth.requests("GET", "/v2/version/v-PRJ").size(), 1);
        QCOMPARE(m_services->modrinth.requests("GET", "/v2/project/PRJ").size(), 1);
        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{"PRJ"});
        QCOMPARE(task.resolvedDependencies().first()->pack->name, projectName("PRJ"));
        // The chooser is found as the requirer even though its dependency named only a version.
        QCOMPARE(task.getExtraInfo().value("PRJ").requiredBy, QStringList{"Top"});
    }

    void aDependencyWhoseLookupIsUnreadableIsDropped_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::newRow("CurseForge") << Provider::FLAME;
        QTest::newRow("Modrinth") << Provider::MODRINTH;
    }
    // A reply that arrives but cannot be parsed costs only the dependency concerned: 900 is asked
    // for once and dropped, while 901 is still resolved and the task succeeds.
    void aDependencyWhoseLookupIsUnreadableIsDropped()
    {
        QFETCH(Provider, provider);
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        Project broken{"broken.jar"};
        broken.unreadable = true;
        serve({{"900", broken}, {"901", {"fine.jar"}}});
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {chosen(provider, "1", "Chooser", {"900", "901"})});
        QVERIFY(run(task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(filesRequests("900"), 1);
        QCOMPARE(idsOf(task.resolvedDependencies()), QStringList{"901"});
    }

    // In contrast to an unreadable reply, a server error ends the whole task as failed.
    void aFailedLookupFailsTheTask()
    {
        QVERIFY(makeInstance("net.fabricmc.fabric-loader"));
        m_services->curseForge.route("GET", "/v1/mods/*", FakeReply::statusOnly(500));
        GetModDependenciesTask task(m_instance.get(), m_mods.get(), {chosen(Provider::FLAME, "1", "Chooser", {"900"})});
        // run() reports that the task came to an end, not that it succeeded, so the state is
        // checked separately.
        QVERIFY(run(task, 120000));
        QCOMPARE(task.getState(), Task::State::Failed);
    }
};

QTEST_GUILESS_MAIN(GetModDependenciesTaskTest)
#include "tst_GetModDependenciesTask.moc"
