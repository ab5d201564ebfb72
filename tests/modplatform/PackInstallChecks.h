#pragma once

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QSignalSpy>
#include <QStringList>

#include <functional>

#include "core/FileSystem.h"
#include "game/ComponentUpdateTask.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "game/ProfileTestSupport.h"
#include "core/Task.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"

// What the tests of the pack installers read back from an instance folder they made.
namespace PackInstallChecks {

// The components of the instance's "kvl-pack.json" as uid=version, important ones with a
// leading "*". Without `shownUid` a jar mod (its uid is random) reads "jarmod"; with it, each uid
// is shown as it answers, and an empty version is left out.
inline QStringList components(const QString &root, const std::function<QString(const QString &)> &shownUid = {})
{
    const auto document = QJsonDocument::fromJson(TestFiles::read(FS::PathCombine(root, "kvl-pack.json")));
    QStringList out;
    for (const auto &value : document.object().value("components").toArray()) {
        const auto c = value.toObject();
        const QString rawUid = c.value("uid").toString();
        const QString version = c.value("version").toString();
        if (!shownUid && rawUid.startsWith("custom.jarmod.")) {
            out << "jarmod";
            continue;
        }
        const QString uid = shownUid ? shownUid(rawUid) : rawUid;
        out << (c.value("important").toBool() ? "*" : "") + uid + (version.isEmpty() && shownUid ? "" : "=" + version);
    }
    return out;
}

// The bytes of every jar in the instance's jarmods folder, sorted.
inline QList<QByteArray> jarMods(const QString &root)
{
    QList<QByteArray> out;
    const QDir dir(FS::PathCombine(root, "jarmods"));
    for (const QString &name : dir.entryList(QDir::Files))
        out << TestFiles::read(dir.filePath(name));
    std::sort(out.begin(), out.end());
    return out;
}

// The patch files of the instance, one for each jar mod.
inline int patchCount(const QString &root)
{
    return int(QDir(FS::PathCombine(root, "patches")).entryList({ "*.json" }, QDir::Files).size());
}

inline QString setting(const QString &root, const QString &key)
{
    return TestInstances::storedValue(FS::PathCombine(root, "instance.cfg"), key).toString();
}

// Files below `folder`, relative, sorted.
inline QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

struct Outcome {
    Task::State state = Task::State::Inactive;
    QString reason;
};

// Runs `task` inside the list's staging wrapper to its end; `whileRunning` gets the wrapper
// once it has started.
inline Outcome runWrapped(const InstanceStagingFixture &staging, InstanceTask *task,
                          const std::function<void(Task &)> &whileRunning = {})
{
    const std::unique_ptr<Task> wrapper = staging.wrap(task);
    InstanceStagingFixture::run(*wrapper, 60000, whileRunning);
    return { wrapper->getState(), wrapper->failReason() };
}

// The committed instance folders, without the staging area.
inline QStringList instanceFolders(const QString &instancesDir)
{
    return QDir(instancesDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The one committed instance; empty when there is none or more than one.
inline QString onlyInstance(const QString &instancesDir)
{
    const QStringList folders = instanceFolders(instancesDir);
    return folders.size() == 1 ? FS::PathCombine(instancesDir, folders.first()) : QString();
}

// Files named "escaped*" below `root` that are not inside the instances folder.
inline QStringList escapedFiles(const QString &root, const QString &instancesDir)
{
    QStringList out;
    QDirIterator it(root, { "escaped*" }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(instancesDir + "/"))
            out << path;
    }
    return out;
}

// Files matching `pattern` anywhere below `folder`, hidden ones included.
inline QStringList filesNamed(const QString &folder, const QString &pattern)
{
    QStringList out;
    QDirIterator it(folder, { pattern }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// The launch profile the instance's components resolve to against the meta-data server; null
// when it cannot be made. `error` receives why the resolution failed, empty when it did not.
inline LaunchProfile::Ptr resolvedProfile(const QString &root, QString &error)
{
    TestListOwner owner(root);
    PackProfile profile(&owner);
    const auto loaded = profile.load();
    if (!loaded.success) {
        error = loaded.error;
        return nullptr;
    }
    profile.resolve(Net::Mode::Online);
    if (auto task = profile.getCurrentTask()) {
        QSignalSpy finished(task.get(), &Task::finished);
        if (!finished.wait(60000)) {
            error = QStringLiteral("the resolution did not end");
            return nullptr;
        }
    }
    error = profile.lastResolveError();
    return profile.getProfile();
}

// The names of the profile's libraries.
inline QStringList libraryNames(const LaunchProfile &profile)
{
    QStringList out;
    for (const auto &library : profile.getLibraries())
        out << library->rawName().toString();
    return out;
}

}  // namespace PackInstallChecks
