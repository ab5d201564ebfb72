#pragma once

#include "Agent.h"
#include "Library.h"
#include "MojangAssetIndexInfo.h"
#include "ProblemProvider.h"
#include "RuntimeContext.h"
#include "UpdateProfile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// The merged result of all enabled components of an instance, built once by the component list
// and then only read. Later components override or extend earlier ones.
class LaunchProfile : public ProblemProvider {
public:
    using Ptr = std::shared_ptr<LaunchProfile>;

    ~LaunchProfile() override = default;

    void applyMinecraftVersion(const QString &id);
    void applyMinecraftVersionType(const QString &type);
    void applyMinecraftAssets(const MojangAssetIndexInfo::Ptr &assets);
    void applyMinecraftArguments(const QString &arguments);
    void applyAddnJvmArguments(const QStringList &arguments);
    void applyTweakers(const QStringList &tweakers);
    void applyMainClass(const QString &mainClass);
    void applyAppletClass(const QString &appletClass);
    void applyTraits(const QSet<QString> &traits);
    void applyJarMods(const QList<LibraryPtr> &jarMods);
    void applyMods(const QList<LibraryPtr> &mods);
    void applyLibrary(const LibraryPtr &library, const RuntimeContext &context);
    void applyMavenFile(const LibraryPtr &library, const RuntimeContext &context);
    void applyAgent(const Agent &agent, const RuntimeContext &context);
    void applyMainJar(const LibraryPtr &jar);
    void applyCompatibleJavaMajors(const QList<int> &majors);
    void applyCompatibleJavaName(const QString &name);
    void applyProblemSeverity(ProblemSeverity severity);
    void clear();

    QString getMinecraftVersion() const { return m_minecraftVersion; }
    QString getMinecraftVersionType() const { return m_minecraftVersionType; }
    // Never null: without an index of its own the profile names the "legacy" index.
    MojangAssetIndexInfo::Ptr getMinecraftAssets() const;
    QString getMinecraftArguments() const { return m_minecraftArguments; }
    const QStringList &getAddnJvmArguments() const { return m_addnJvmArguments; }
    const QStringList &getTweakers() const { return m_tweakers; }
    QString getMainClass() const { return m_mainClass; }
    QString getAppletClass() const { return m_appletClass; }
    const QSet<QString> &getTraits() const { return m_traits; }
    const QList<LibraryPtr> &getJarMods() const { return m_jarMods; }
    const QList<LibraryPtr> &getLibraries() const { return m_libraries; }
    const QList<LibraryPtr> &getNativeLibraries() const { return m_nativeLibraries; }
    const QList<LibraryPtr> &getMavenFiles() const { return m_mavenFiles; }
    const QList<LibraryPtr> &getMods() const { return m_mods; }
    const QList<Agent> &getAgents() const { return m_agents; }
    const QList<int> &getCompatibleJavaMajors() const { return m_compatibleJavaMajors; }
    QString getCompatibleJavaName() const { return m_compatibleJavaName; }
    // May be null.
    LibraryPtr getMainJar() const { return m_mainJar; }
    bool hasTrait(const QString &trait) const { return m_traits.contains(trait); }

    // The profile records only the worst severity of what it was built from.
    QList<ProblemEntry> getProblems() const override { return {}; }
    ProblemSeverity getProblemSeverity() const override { return m_problemSeverity; }

    // The class path (jars) and the native archives for `context`. With `useBuiltJar` and jar
    // mods present, the jar built in `buildFolder` stands for the main jar.
    void getLibraryFiles(const RuntimeContext &context, QStringList &jars, QStringList &nativeJars,
                         const QString &overridePath, const QString &buildFolder, bool useBuiltJar = true) const;

    // What the game-file update tasks need to know of this profile.
    std::shared_ptr<const UpdateProfile> toUpdateProfile() const;

private:
    QString m_minecraftVersion;
    QString m_minecraftVersionType;
    MojangAssetIndexInfo::Ptr m_minecraftAssets;
    QString m_minecraftArguments;
    QStringList m_addnJvmArguments;
    QStringList m_tweakers;
    QString m_mainClass;
    QString m_appletClass;
    QList<LibraryPtr> m_libraries;
    QList<LibraryPtr> m_mavenFiles;
    QList<Agent> m_agents;
    LibraryPtr m_mainJar;
    QList<LibraryPtr> m_nativeLibraries;
    QSet<QString> m_traits;
    QList<LibraryPtr> m_jarMods;
    QList<LibraryPtr> m_mods;
    QList<int> m_compatibleJavaMajors;
    QString m_compatibleJavaName;
    ProblemSeverity m_problemSeverity = ProblemSeverity::None;
};
