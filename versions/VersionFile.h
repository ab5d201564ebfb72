#pragma once

#include "Agent.h"
#include "Library.h"
#include "MojangAssetIndexInfo.h"
#include "MojangDownloadInfo.h"
#include "ProblemContainer.h"
#include "versions/meta/Require.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class LaunchProfile;
struct RuntimeContext;
class VersionFile;
using VersionFilePtr = std::shared_ptr<VersionFile>;

// One component's version file, read from the meta-data server or from an instance's patches.
// Built in one call of a reader, then only read (its problem list may still grow).
class VersionFile : public ProblemContainer {
public:
    // Merges this file into the profile, field by field, in a fixed order.
    void applyTo(LaunchProfile *profile, const RuntimeContext &runtimeContext);

    int order = 0;
    QString name;
    QString uid;
    QString version;
    int minimumLauncherVersion = -1;
    QString versionId;
    QString mainClass;
    QString appletClass;
    QString minecraftArguments;
    QStringList addnJvmArguments;
    QList<int> compatibleJavaMajors;
    QString compatibleJavaName;
    QString type;
    QDateTime releaseTime;
    QDateTime time;
    QString assets;
    QStringList addTweakers;
    QList<LibraryPtr> libraries;
    QList<LibraryPtr> mavenFiles;
    QList<Agent> agents;
    LibraryPtr mainJar;  // may be null
    QSet<QString> traits;
    QList<LibraryPtr> jarMods;
    QList<LibraryPtr> mods;
    Meta::RequireSet requirements;  // "requires" (a C++20 keyword)
    Meta::RequireSet conflicts;
    bool isVolatile = false;
    // The managed Java runtimes this version lists, as the server sent them; the Java
    // runtime list reads them.
    QList<QJsonObject> runtimes;
    QMap<QString, MojangDownloadInfo::Ptr> downloads;
    MojangAssetIndexInfo::Ptr assetIndex;  // may be null
};
