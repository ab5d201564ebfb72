#pragma once

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/FileSystem.h"
#include "core/Task.h"
#include "instances/InstanceTask.h"
#include "instances/TestInstanceFixtures.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"

// What the tests of the pack installers read back from an instance folder they made.
namespace PackInstallChecks {

// The components of the instance's "kvl-pack.json" as uid=version, important ones with a
// leading "*"; a jar mod (its uid is random) reads "jarmod".
inline QStringList components(const QString &root)
{
    const auto document = QJsonDocument::fromJson(TestFiles::read(FS::PathCombine(root, "kvl-pack.json")));
    QStringList out;
    for (const auto &value : document.object().value("components").toArray()) {
        const auto c = value.toObject();
        const QString uid = c.value("uid").toString();
        if (uid.startsWith("custom.jarmod.")) {
            out << "jarmod";
            continue;
        }
        out << (c.value("important").toBool() ? "*" : "") + uid + "=" + c.value("version").toString();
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

}  // namespace PackInstallChecks
