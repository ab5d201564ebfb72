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

#include <functional>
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
    // The component list of an instance with these (uid, version) pairs.
    static QByteArray componentsFile(const QList<QPair<QString, QString>> &components)
    {
        QJsonArray list;
        for (const auto &[uid, version] : components)
            list.append(QJsonObject{{"uid", uid}, {"version", version}, {"cachedVersion", version}, {"important", uid == "net.minecraft"}});
        return QJsonDocument(QJsonObject{{"formatVersion", 1}, {"components", list}}).toJson();
    }

    // `components` are (uid, version) pairs; false when the instance could not be made.
    bool create(const QString &root, const QList<QPair<QString, QString>> &components)
    {
        return createUnread(root, componentsFile(components)) && instance->getPackProfile()->load().success;
    }

    // As the instance list makes it: nothing reads the component list (these bytes, none when
    // null) until someone asks for it.
    bool createUnread(const QString &root, const QByteArray &components)
    {
        QDir().mkpath(root + "/minecraft/mods");
        m_global = std::make_shared<INISettingsObject>(root + "/global.cfg");
        GameInstanceTests::registerGameSettings(*m_global);
        // The exports read the platform metadata that the mods folder keeps.
        m_global->set("ModMetadataDisabled", false);
        if (!components.isNull() && !TestFiles::write(root + "/kvl-pack.json", components))
            return false;
        instance = std::make_unique<MinecraftInstance>(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        return true;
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

// Component lists an export must read itself, and those that name no game version: `failure` is
// how the export's reason begins, empty where the export succeeds with Minecraft 1.20.1 and
// Forge 47.2.0. A list that cannot be read fails with the reason that names its file.
inline void addGameVersionRows()
{
    QTest::addColumn<QByteArray>("components");
    QTest::addColumn<QString>("failure");
    const QString unreadable = "The pack cannot be exported because the component list of the instance could not be read: ";
    const QString noVersion = "The pack cannot be exported because the instance names no Minecraft version, and a pack without one "
                              "cannot be installed.";
    QTest::newRow("list not read before")
        << PackExportInstance::componentsFile({{"net.minecraft", "1.20.1"}, {"net.minecraftforge", "47.2.0"}}) << QString();
    QTest::newRow("no game component") << PackExportInstance::componentsFile({{"net.minecraftforge", "47.2.0"}}) << noVersion;
    QTest::newRow("game without version")
        << PackExportInstance::componentsFile({{"net.minecraft", ""}, {"net.minecraftforge", "47.2.0"}}) << noVersion;
    QTest::newRow("empty list") << PackExportInstance::componentsFile({}) << noVersion;
    QTest::newRow("list not JSON") << QByteArray("{\"formatVersion\": 1,") << unreadable + "Couldn't parse ";
    QTest::newRow("list missing") << QByteArray() << unreadable + "Components file ";
}

// An export that `makeTask` builds over an instance whose component list (a row of
// addGameVersionRows) nothing read before: where it succeeds, `checkWritten` reads what it wrote
// to `output`; where it fails, nothing was asked or written.
inline void checkGameVersionRow(PackExportSetup &setup, const std::function<std::unique_ptr<Task>(MinecraftInstance *)> &makeTask,
                                const QString &output, const std::function<void()> &checkWritten)
{
    QFETCH(QByteArray, components);
    QFETCH(QString, failure);
    PackExportInstance unread;
    QVERIFY(unread.createUnread(setup.tmp->filePath("unread"), components));
    QVERIFY(unread.write("mods/local.jar", "local-jar"));
    QVERIFY(!unread.instance->getPackProfile()->isLoaded());

    const std::unique_ptr<Task> task = makeTask(unread.instance.get());
    QVERIFY(PlatformFakes::run(*task));
    if (failure.isEmpty()) {
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));
        checkWritten();
        return;
    }
    QCOMPARE(task->getState(), Task::State::Failed);
    QVERIFY2(task->failReason().startsWith(failure), qPrintable(task->failReason()));
    if (failure.contains("could not be read"))
        QVERIFY2(task->failReason().contains(setup.tmp->filePath("unread/kvl-pack.json")), qPrintable(task->failReason()));
    QCOMPARE(setup.services->modrinth.requests().size() + setup.services->curseForge.requests().size(), 0);
    QVERIFY(!QFile::exists(output));
}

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
