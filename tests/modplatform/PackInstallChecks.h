#pragma once

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QSignalSpy>

#include <functional>

#include "core/FileSystem.h"
#include "game/ComponentUpdateTask.h"
#include "game/LaunchProfile.h"
#include "game/PackProfile.h"
#include "game/ProfileTestSupport.h"
#include "support/TestFiles.h"

// What a pack install left in the instances folder, read the way the install tests compare it.
namespace PackInstallChecks {

// The instance folders, without the staging area.
inline QStringList instanceFolders(const QString &instancesDir)
{
    return QDir(instancesDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The one committed instance; empty when there is none or more than one.
inline QString onlyInstance(const QString &instancesDir)
{
    const auto folders = instanceFolders(instancesDir);
    return folders.size() == 1 ? FS::PathCombine(instancesDir, folders.first()) : QString();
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

// uid=version of each component in the instance's "kvl-pack.json"; a leading "*" marks an
// important one. `shownUid` may replace uids that differ on every install.
inline QStringList components(const QString &root, const std::function<QString(const QString &)> &shownUid = {})
{
    const auto document = QJsonDocument::fromJson(TestFiles::read(FS::PathCombine(root, "kvl-pack.json")));
    QStringList out;
    for (const auto &value : document.object().value("components").toArray()) {
        const auto c = value.toObject();
        const QString uid = shownUid ? shownUid(c.value("uid").toString()) : c.value("uid").toString();
        const QString version = c.value("version").toString();
        out << (c.value("important").toBool() ? "*" : "") + uid + (version.isEmpty() && shownUid ? "" : "=" + version);
    }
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
