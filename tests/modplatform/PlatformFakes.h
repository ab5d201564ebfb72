#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

#include "core/Config.h"
#include "content/ModFolderModel.h"
#include "content/Resource.h"
#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/ftb/FTBPackManifest.h"
#include "core/Task.h"
#include "modindex/Packwiz.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"

// Fakes of both platform APIs on 127.0.0.1, with the application services the platform
// clients ask for, and builders of the JSON objects the platforms answer with.
namespace PlatformFakes {

inline const QByteArray flameKey = "test-flame-key";

// Both fakes listening, the address overrides pointing at them; everything put back when it goes.
class Services {
public:
    Services()
    {
        curseForge.start();
        modrinth.start();
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (curseForge.baseUrl() + "/v1").toUtf8());
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (modrinth.baseUrl() + "/v2").toUtf8());
        Config::reloadOverrides();
        app.networkManager = &network;
        app.flameKey = QString::fromLatin1(flameKey);
    }
    ~Services()
    {
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        Config::reloadOverrides();
    }
    bool listening() const { return curseForge.port() != 0 && modrinth.port() != 0; }

    FakeWebService curseForge;
    FakeWebService modrinth;
    QNetworkAccessManager network;
    TestApplication app;
};

inline QJsonDocument bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body);
}

// A reply that is no JSON, and what the JSON parser says about it.
inline const QByteArray notJson = "<html>busy</html>";
inline QString parserError(const QByteArray &text = notJson)
{
    QJsonParseError error{};
    QJsonDocument::fromJson(text, &error);
    return error.errorString();
}

// Runs the task to its end; false when it did not end within the ceiling.
inline bool run(Task &task, int ceilingMs = 30000)
{
    QSignalSpy finished(&task, &Task::finished);
    task.start();
    return task.isFinished() || finished.wait(ceilingMs);
}

// A CurseForge file object. `required` lists the project ids the file requires.
inline QJsonObject flameFile(int modId, int fileId, const QString &fileName, const QString &date,
                             const QStringList &gameVersions, const QString &sha1, const QString &downloadUrl,
                             const QList<int> &required = {})
{
    QJsonArray dependencies;
    for (int id : required)
        dependencies.append(QJsonObject{{"modId", id}, {"relationType", 3}});
    QJsonObject file{{"modId", modId},
                     {"id", fileId},
                     {"displayName", fileName},
                     {"fileName", fileName},
                     {"fileDate", date},
                     {"releaseType", 1},
                     {"gameVersions", QJsonArray::fromStringList(gameVersions)},
                     {"hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", sha1}}}},
                     {"dependencies", dependencies}};
    if (!downloadUrl.isEmpty())
        file.insert("downloadUrl", downloadUrl);
    return file;
}

inline QJsonObject flameProject(int id, const QString &name, const QString &slug,
                                const QString &websiteUrl = QStringLiteral("https://www.curseforge.com/minecraft/mc-mods/x"))
{
    return QJsonObject{{"id", id}, {"name", name}, {"slug", slug}, {"links", QJsonObject{{"websiteUrl", websiteUrl}}}};
}

struct ModrinthFile {
    QString name;
    QString url;
    QString sha512;
    bool primary = true;
    QString sha1;  // left out of the record when empty
};

// A Modrinth version object. `required` lists the project ids the version requires.
inline QJsonObject modrinthVersion(const QString &projectId, const QString &versionId, const QString &versionNumber,
                                   const QList<ModrinthFile> &files, const QStringList &loaders,
                                   const QStringList &gameVersions, const QStringList &required = {},
                                   const QString &date = QStringLiteral("2024-01-01T00:00:00Z"))
{
    QJsonArray fileArray;
    for (const ModrinthFile &file : files) {
        QJsonObject hashes{{"sha512", file.sha512}};
        if (!file.sha1.isEmpty())
            hashes.insert("sha1", file.sha1);
        fileArray.append(QJsonObject{{"filename", file.name}, {"url", file.url}, {"primary", file.primary}, {"hashes", hashes}});
    }
    QJsonArray dependencies;
    for (const QString &id : required)
        dependencies.append(QJsonObject{{"project_id", id}, {"dependency_type", "required"}});
    return QJsonObject{{"project_id", projectId},
                       {"id", versionId},
                       {"name", "Version " + versionNumber},
                       {"version_number", versionNumber},
                       {"version_type", "release"},
                       {"date_published", date},
                       {"game_versions", QJsonArray::fromStringList(gameVersions)},
                       {"loaders", QJsonArray::fromStringList(loaders)},
                       {"changelog", "Changes in " + versionNumber},
                       {"dependencies", dependencies},
                       {"files", fileArray}};
}

// The metadata record of an installed file.
inline Packwiz::V1::Mod installedRecord(ModPlatform::ResourceProvider provider, const QString &slug, const QVariant &projectId,
                                        const QVariant &fileId, const QString &hashFormat, const QString &hash,
                                        ModPlatform::ModLoaderTypes loaders, const QString &versionNumber = {})
{
    Packwiz::V1::Mod record;
    record.slug = slug;
    record.name = "Name of " + slug;
    record.filename = slug + ".jar";
    record.provider = provider;
    record.project_id = projectId;
    record.file_id = fileId;
    record.hash_format = hashFormat;
    record.hash = hash;
    record.loaders = loaders;
    record.version_number = versionNumber;
    return record;
}

// A mods folder and resources in it that carry metadata, as the update checks get them.
struct InstalledResources {
    explicit InstalledResources(const QString &folder) : model(QDir(folder), nullptr, true, true) {}

    // The file `record.filename` with `content`, none when `content` is empty.
    template <typename T>
    Resource *add(const Packwiz::V1::Mod &record, const QByteArray &content, ResourceStatus status = ResourceStatus::INSTALLED)
    {
        const QString path = model.dir().filePath(record.filename);
        if (!content.isEmpty())
            TestFiles::write(path, content);
        owned.push_back(std::make_unique<T>(QFileInfo(path)));
        owned.back()->setMetadata(record);
        owned.back()->setStatus(status);
        list.append(owned.back().get());
        return owned.back().get();
    }

    ModFolderModel model;
    std::vector<std::unique_ptr<Resource>> owned;
    QList<Resource *> list;
};

// A game instance of 1.20.1 with Fabric 0.15.0 below `root`, its global settings in
// `globalConfig`, and the model of its mods folder.
struct FabricInstance {
    FabricInstance(const QString &root, const QString &globalConfig)
    {
        QDir().mkpath(root + "/minecraft/mods");
        global = std::make_shared<INISettingsObject>(globalConfig);
        GameInstanceTests::registerGameSettings(*global);
        instance = std::make_unique<MinecraftInstance>(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        const QJsonArray components{
            QJsonObject{{"uid", "net.minecraft"}, {"version", "1.20.1"}, {"cachedVersion", "1.20.1"}, {"important", true}},
            QJsonObject{{"uid", "net.fabricmc.fabric-loader"}, {"version", "0.15.0"}, {"cachedVersion", "0.15.0"}}};
        m_written = TestFiles::write(root + "/kvl-pack.json",
                                     QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", components}}).toJson());
        m_modsFolder = root + "/minecraft/mods";
    }
    ~FabricInstance()
    {
        mods.reset();
        instance.reset();
    }

    // Reads the components and makes the mods model; false when they could not be written or read.
    bool load()
    {
        if (!m_written || !instance->getPackProfile()->load().success)
            return false;
        mods = std::make_unique<ModFolderModel>(QDir(m_modsFolder), instance.get(), true, true);
        return true;
    }

    // Scans the mods folder and waits for every mod's details; false when it did not end in time.
    bool reload()
    {
        // A rescan that is already running (the downloads start one) ends in the one asked for.
        QSignalSpy updated(mods.get(), &ResourceFolderModel::updateFinished);
        mods->update();
        if (!updated.wait(30000))
            return false;
        return QTest::qWaitFor([&] { return !mods->hasPendingParseTasks(); }, 30000);
    }

    std::shared_ptr<INISettingsObject> global;
    std::unique_ptr<MinecraftInstance> instance;
    std::unique_ptr<ModFolderModel> mods;

private:
    bool m_written = false;
    QString m_modsFolder;
};

inline QJsonObject modrinthProject(const QString &id, const QString &title, const QString &slug)
{
    return QJsonObject{{"id", id}, {"title", title}, {"slug", slug}, {"project_type", "mod"}};
}

// A CurseForge mod project (class 6) whose page lies below the mods address by its slug.
inline QJsonObject flameModProject(int id, const QString &slug)
{
    QJsonObject p = flameProject(id, slug, slug, "https://www.curseforge.com/minecraft/mc-mods/" + slug);
    p.insert("classId", 6);
    return p;
}

// The FTB pack 23 "Torvella Base" with its one version 99 "3.1.0", as the install is handed it.
inline FTB::Modpack ftbPack()
{
    FTB::Modpack p;
    p.id = 23;
    p.name = QStringLiteral("Torvella Base");
    FTB::VersionEntry entry;
    entry.id = 99;
    entry.name = QStringLiteral("3.1.0");
    p.versions = { entry };
    return p;
}

// Where the FTB API answers with the manifest of that version.
inline const QString ftbManifestPath = QStringLiteral("/v1/modpacks/public/modpack/23/99");

// A file entry of an FTB manifest; one with a CurseForge project and file has its address
// resolved through CurseForge.
inline QJsonObject ftbFile(const QString &path, const QString &name, const QString &url, const QString &hash, int project = 0,
                           int file = 0)
{
    QJsonObject entry{ { "id", 1 },        { "type", "mod" },        { "path", path },         { "name", name },
                       { "version", "1" }, { "url", url },           { "sha1", hash },         { "size", 1 },
                       { "clientonly", false }, { "serveronly", false }, { "optional", false }, { "updated", 1 } };
    if (project > 0)
        entry.insert("curseforge", QJsonObject{ { "project", project }, { "file", file } });
    return entry;
}

// The manifest of ftbPack()'s version with the files, for the game 1.20.1 and the extra targets.
inline QJsonObject ftbManifest(const QJsonArray &files, const QJsonArray &extraTargets = {})
{
    QJsonArray targets{ QJsonObject{ { "id", 1 }, { "type", "game" }, { "name", "minecraft" }, { "version", "1.20.1" }, { "updated", 1 } } };
    for (const auto &target : extraTargets)
        targets.append(target);
    return { { "id", 99 },      { "parent", 23 },  { "name", "3.1.0" }, { "type", "release" }, { "installs", 1 },
             { "plays", 1 },    { "updated", 1 },  { "specs", QJsonObject{ { "id", 1 }, { "minimum", 1024 }, { "recommended", 4096 } } },
             { "targets", targets }, { "files", files } };
}

}  // namespace PlatformFakes
