#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/ModIndex.h"
#include "modindex/Packwiz.h"
#include "PlatformFakes.h"
#include "support/TestFiles.h"

// A game instance made in a temporary folder for the pack exports: its components, files in its
// game folder and the platform metadata of its mods.
class PackExportInstance {
    // Declared first so that it outlives the instance.
    std::shared_ptr<INISettingsObject> m_global;

public:
    // `components` are (uid, version) pairs; false when the instance could not be made.
    bool create(const QString &root, const QList<QPair<QString, QString>> &components)
    {
        QDir().mkpath(root + "/minecraft/mods");
        m_global = std::make_shared<INISettingsObject>(root + "/global.cfg");
        GameInstanceTests::registerGameSettings(*m_global);
        // The exports read the platform metadata that the mods folder keeps.
        m_global->set("ModMetadataDisabled", false);
        QJsonArray list;
        for (const auto &[uid, version] : components)
            list.append(QJsonObject{{"uid", uid}, {"version", version}, {"cachedVersion", version}, {"important", uid == "net.minecraft"}});
        if (!TestFiles::write(root + "/kvl-pack.json", QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", list}}).toJson()))
            return false;
        instance = std::make_unique<MinecraftInstance>(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        return instance->getPackProfile()->load().success;
    }

    QString game(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? instance->gameRoot() : instance->gameRoot() + "/" + relative;
    }

    bool write(const QString &relative, const QByteArray &content) const { return TestFiles::write(game(relative), content); }

    // The metadata record of a file in the mods folder, as a download from the platform leaves it.
    bool describe(const QString &fileName, ModPlatform::ResourceProvider provider, const QVariant &projectId, const QVariant &fileId,
                  const QString &slug, const QString &name, const QString &url = QString(),
                  ModPlatform::Side side = ModPlatform::UniversalSide) const
    {
        ModPlatform::IndexedPack pack;
        pack.provider = provider;
        pack.addonId = projectId;
        pack.name = name;
        pack.slug = slug;
        ModPlatform::IndexedVersion version;
        version.addonId = projectId;
        version.fileId = fileId;
        version.version = "1.0";
        version.fileName = fileName;
        version.downloadUrl = url;
        version.hash_type = "sha1";
        version.hash = "0";
        version.side = side;
        const QDir index(game("mods/.index"));
        return Packwiz::V1::updateModIndex(index, Packwiz::V1::createModFormat(index, pack, version));
    }

    std::unique_ptr<MinecraftInstance> instance;
};

// What every export test starts from: the platform fakes, a temporary folder, and an instance
// with these components whose game folder holds nothing yet.
struct PackExportSetup {
    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<PlatformFakes::Services> services;
    PackExportInstance pack;

    bool start(const QList<QPair<QString, QString>> &components)
    {
        tmp = std::make_unique<QTemporaryDir>();
        services = std::make_unique<PlatformFakes::Services>();
        return tmp->isValid() && services->listening() && pack.create(tmp->filePath("instance"), components) &&
               QDir().mkpath(tmp->filePath("out"));
    }
    void stop()
    {
        pack.instance.reset();
        services.reset();
        tmp.reset();
    }
};

// Abort is refused while the export searches and hashes, and ends it once the request to
// `service` at `path` (which never answers) is under way; nothing is written to `output` then.
inline void checkAbortOnlyDuringRequest(Task &task, const FakeWebService &service, const QString &path, const QString &output)
{
    QSignalSpy finished(&task, &Task::finished);
    task.start();
    QVERIFY(!task.abort());
    QVERIFY(task.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(service.requests("POST", path).size(), 1, 30000);
    QVERIFY(task.abort());
    QVERIFY(task.isFinished() || finished.wait(30000));
    QCOMPARE(task.getState(), Task::State::AbortedByUser);
    QVERIFY(!QFile::exists(output));
}

// A game folder that is gone cannot be searched.
inline void checkMissingGameFolderFails(Task &task, const PackExportInstance &pack)
{
    QVERIFY(QDir(pack.game()).removeRecursively());
    task.start();
    QVERIFY(task.isFinished() || QSignalSpy(&task, &Task::finished).wait(30000));
    QCOMPARE(task.failReason(), QString("Could not search for files"));
}
