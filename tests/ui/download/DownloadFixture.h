/*
 * Builds the surroundings a download dialog needs without leaving the machine: fake platform and
 * meta-data servers, settings, a cache in a temporary folder and a game instance. Constructing
 * Fixture starts the meta-data server and installs the global services. A test then makes
 * releases, which also store the file bytes to be served, and hands projects and version lists to
 * serveModrinth() or serveFlame(). makeInstance() is called separately when an instance is needed.
 * The destructor takes the global pointers back, so only one Fixture should live at a time.
 */
#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "net/HttpMetaCache.h"
#include "support/FakeMetaServer.h"
#include "versions/meta/Index.h"
#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/PlatformFakes.h"
#include "support/TestFiles.h"
#include "ui/InterfaceServices.h"

// Both platforms faked on 127.0.0.1 with a small catalogue each, the application services the
// download dialogs ask for, and a 1.20.1 game instance with one mod loader.
namespace DownloadFixture {

using namespace PlatformFakes;

// Gives lower-case hex. Modrinth releases use it with SHA-512, CurseForge ones with SHA-1.
inline QString hexDigest(const QByteArray &bytes, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, algorithm).toHex());
}

// The game's versions on a fake meta-data server, for the texture-pack pages.
class MetaServices final : public GameServices {
public:
    // The index is made on the first request and the same object is returned afterwards; this
    // class owns it, so the pointer is valid only as long as the services object lives.
    Meta::Index *metadataIndex() override
    {
        if (!index)
            index = std::make_unique<Meta::Index>();
        return index.get();
    }
    std::unique_ptr<Meta::Index> index;
};

// The launcher's side of the interface, as far as the result lists ask for it: its presence
// is what makes them show icons, as they do in the program.
class LauncherInterface final : public InterfaceServices {
public:
    // Registers itself as the one instance and unregisters on destruction. The destructor sets
    // null and does not restore a previous instance, so two of these must not overlap.
    LauncherInterface() { InterfaceServices::setInstance(this); }
    ~LauncherInterface() override { InterfaceServices::setInstance(nullptr); }
    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return nullptr; }
    QIcon logo() const override { return {}; }
};

// One file a platform publishes: its bytes are served under "/files/<name>".
struct Published {
    // Also the key in Fixture::files: publishing a second file of the same name replaces the bytes
    // of the first.
    QString name;
    QByteArray bytes;
};

class Fixture {
public:
    Fixture()
    {
        namespace Key = GlobalSettingKeys;
        services.app.settings()->registerSettings(Key::ModMetadataDisabled, Key::ModDependenciesDisabled, Key::ModDownloadGeometry,
                                                  Key::RPDownloadGeometry, Key::TPDownloadGeometry, Key::ShaderDownloadGeometry,
                                                  Key::DataPackDownloadGeometry);
        // Started before baseUrl() is read, so that the override setting holds the address of the
        // running server.
        metaWeb.start();
        services.app.settings()->registerSetting(Key::MetaURLOverride);
        services.app.settings()->set(Key::MetaURLOverride, metaWeb.baseUrl() + "/v1/");
        // The cache index and its folders lie in the temporary folder, so one test finds nothing
        // another has downloaded.
        cache = std::make_unique<HttpMetaCache>(tmp.filePath("metacache/index.json"));
        cache->addBase("meta", tmp.filePath("meta"));
        cache->addBase("ModrinthPacks", tmp.filePath("cache/ModrinthPacks"));
        cache->addBase("FlameMods", tmp.filePath("cache/FlameMods"));
        cache->Load();
        // Only a raw pointer is handed over; the fixture keeps ownership and clears it in the
        // destructor.
        services.app.cache = cache.get();
        GameServices::setInstance(&game);
        // The bytes are looked up when the request comes, so releases made after construction are
        // served too. The last path section is the key: "/files/a.jar" gives "a.jar", and an
        // unknown name gets a 404.
        services.modrinth.route("GET", "/files/*", [this](const RecordedRequest &request) {
            const QString name = request.path.section('/', -1);
            return files.contains(name) ? FakeReply::text(files.value(name), 200, "application/java-archive") : FakeReply::statusOnly(404);
        });
    }

    ~Fixture()
    {
        // The destructor body runs before the members are destroyed, so the global pointers are
        // cleared while `game` and `cache` still exist.
        GameServices::setInstance(nullptr);
        services.app.cache = nullptr;
    }

    // The game versions the meta-data server lists, newest first as released.
    void publishGameVersions(const QStringList &oldestFirst)
    {
        // Raised before use, so each version is a day younger than the one before: the first is
        // released on 2 January 2012, the second on 3 January. The order of the argument therefore
        // decides which version is newest.
        int day = 0;
        for (const QString &version : oldestFirst) {
            meta.addVersion("net.minecraft", QJsonObject{{"version", version}, {"name", "Minecraft"}, {"type", "release"},
                                                         {"releaseTime", QDateTime(QDate(2012, 1, 1), QTime(12, 0), Qt::UTC).addDays(++day).toString(Qt::ISODate)}});
        }
        meta.publish();
    }

    // The instance with the component `loaderUid` (none when empty); false when it could not be made.
    bool makeInstance(const QString &loaderUid, const QString &gameVersion = QStringLiteral("1.20.1"))
    {
        const QString root = tmp.filePath("instance");
        QDir().mkpath(root + "/minecraft/mods");
        global = std::make_shared<INISettingsObject>(tmp.filePath("global.cfg"));
        global->registerSetting(GlobalSettingKeys::ModMetadataDisabled, false);
        GameInstanceTests::registerGameSettings(*global);
        instance = std::make_unique<MinecraftInstance>(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        // The game itself is always the first component; a loader, when asked for, follows it with
        // the fixed version 1.0.
        QJsonArray components{
            QJsonObject{{"uid", "net.minecraft"}, {"version", gameVersion}, {"cachedVersion", gameVersion}, {"important", true}}};
        if (!loaderUid.isEmpty())
            components.append(QJsonObject{{"uid", loaderUid}, {"version", "1.0"}, {"cachedVersion", "1.0"}});
        // The component file must be on disk before load() below reads the pack profile.
        if (!TestFiles::write(root + "/kvl-pack.json", QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson()))
            return false;
        return instance->getPackProfile()->load().success;
    }

    QString fileUrl(const QString &name) const { return services.modrinth.baseUrl() + "/files/" + name; }

    // A Modrinth version of `projectId` for Fabric 1.20.1 with one published file.
    QJsonObject modrinthRelease(const QString &projectId, const Published &file, const QStringList &needs = {},
                                const QStringList &loaders = {"fabric"})
    {
        // The digest below is taken from the same bytes that are stored here, so a download
        // matches what the release announces.
        files.insert(file.name, file.bytes);
        // The version id is derived from the project: "abc" gives "v-abc". Two releases of one
        // project would share that id.
        return modrinthVersion(projectId, "v-" + projectId, "1.0", {{file.name, fileUrl(file.name), hexDigest(file.bytes, QCryptographicHash::Sha512)}},
                               loaders, {"1.20.1"}, needs);
    }

    QJsonObject flameRelease(int projectId, int fileId, const Published &file, const QStringList &gameVersions = {"1.20.1", "Fabric"})
    {
        // As for Modrinth, but with a SHA-1 digest. The default list of game versions also carries
        // the loader's name, "Fabric".
        files.insert(file.name, file.bytes);
        return flameFile(projectId, fileId, file.name, "2024-01-01T00:00:00Z", gameVersions, hexDigest(file.bytes, QCryptographicHash::Sha1),
                         fileUrl(file.name));
    }

    // Serves Modrinth projects: their search hits, objects and version lists.
    void serveModrinth(const QString &searchPath, const QList<QJsonObject> &projects, const QHash<QString, QJsonArray> &versions)
    {
        QJsonArray hits;
        for (const QJsonObject &project : projects) {
            QJsonObject hit = project;
            // A search hit names its project in "project_id", a project object in "id"; the hit is
            // a copy of the project with both.
            hit.insert("project_id", project.value("id"));
            hits.append(hit);
        }
        // The reply is fixed: whatever is searched for, all the projects come back.
        services.modrinth.route("GET", searchPath, FakeReply::json(QJsonDocument(QJsonObject{{"hits", hits}})));
        // Projects and versions are captured by copy, because the handler is called long after the
        // arguments have gone.
        services.modrinth.route("GET", "/v2/project/*", [projects, versions](const RecordedRequest &request) {
            const QStringList parts = request.path.split('/', Qt::SkipEmptyParts);  // v2 project <id> [version]
            const QString id = parts.value(2);
            for (const QJsonObject &project : projects) {
                // A project answers to its id and to its slug. Its versions are looked up by id in
                // either case, so `versions` must be keyed by id.
                if (project.value("id").toString() != id && project.value("slug").toString() != id)
                    continue;
                if (parts.size() == 3)
                    return FakeReply::json(QJsonDocument(project));
                // Reached with more than three parts, as in "/v2/project/abc/version". A project
                // without an entry gets an empty list, not an error.
                return FakeReply::json(QJsonDocument(versions.value(project.value("id").toString())));
            }
            return FakeReply::statusOnly(404);
        });
    }

    // Serves CurseForge projects: the search, the objects, descriptions and file lists.
    void serveFlame(const QList<QJsonObject> &projects, const QHash<int, QJsonArray> &versions)
    {
        QJsonArray data;
        for (const QJsonObject &project : projects)
            data.append(project);
        services.curseForge.route("GET", "/v1/mods/search", FakeReply::json(QJsonDocument(QJsonObject{{"data", data}})));
        services.curseForge.route("GET", "/v1/mods/*", [projects, versions](const RecordedRequest &request) {
            const QStringList parts = request.path.split('/', Qt::SkipEmptyParts);  // v1 mods <id> [files|description]
            // Text that is no number becomes 0, so projects should have ids other than 0.
            const int id = parts.value(2).toInt();
            for (const QJsonObject &project : projects) {
                if (project.value("id").toInt() != id)
                    continue;
                if (parts.size() == 3)
                    return FakeReply::json(QJsonDocument(QJsonObject{{"data", project}}));
                if (parts.value(3) == "description")
                    return FakeReply::json(QJsonDocument(QJsonObject{{"data", "<p>About " + project.value("name").toString() + "</p>"}}));
                // Any longer path except the description gets the file list, so
                // "/v1/mods/12/files" answers with the entry for 12, or with an empty list.
                return FakeReply::json(QJsonDocument(QJsonObject{{"data", versions.value(id)}}));
            }
            return FakeReply::statusOnly(404);
        });
    }

    // Members are destroyed in reverse order: the temporary folder comes first here so that it
    // outlives the cache and the instance whose files lie in it, and `meta` follows the server it
    // refers to.
    QTemporaryDir tmp;
    Services services;
    FakeWebService metaWeb;
    FakeMetaServer meta{metaWeb};
    std::unique_ptr<HttpMetaCache> cache;
    MetaServices game;
    std::shared_ptr<INISettingsObject> global;
    std::unique_ptr<MinecraftInstance> instance;
    QHash<QString, QByteArray> files;
};

}  // namespace DownloadFixture
