/*
 * Finds the mods that the selected mods require but that are neither selected nor installed. The
 * constructor reads the instance and the mod folder, then queues a lookup for each dependency
 * still wanted. Replies go to versionFound, which keeps or drops the record and queues lookups for
 * what the found version requires in turn, so the tree unfolds while the task runs.
 * m_packDependencies is the shared result: a record enters it before its lookup runs, which stops
 * other mods from asking for the same project again, and leaves it when the lookup finds nothing
 * usable.
 */
#include "GetModDependenciesTask.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/Json.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"

namespace {

// The Quilt and the Fabric build of the same library project; a Quilt instance wants the
// first, a Fabric one the second.
struct Override {
    QString quilt;
    QString fabric;
    QString label;
    ModPlatform::ResourceProvider provider;
};

// The rows are read both ways: getOverride swaps either build for the one the loader wants, and
// versionFound goes back from the Quilt id to the Fabric id when no Quilt version is found. An id
// counts only together with its row's provider, so both uses compare that too.
const QList<Override> &dependencyOverrides()
{
    static const QList<Override> table{
        {QStringLiteral("634179"), QStringLiteral("306612"), QStringLiteral("API"), ModPlatform::ResourceProvider::FLAME},
        {QStringLiteral("720410"), QStringLiteral("308769"), QStringLiteral("KotlinLibraries"),
         ModPlatform::ResourceProvider::FLAME},
        {QStringLiteral("qvIfYCYJ"), QStringLiteral("P7dR8mSH"), QStringLiteral("API"), ModPlatform::ResourceProvider::MODRINTH},
        {QStringLiteral("lwVhp9o5"), QStringLiteral("Ha28R6CL"), QStringLiteral("KotlinLibraries"),
         ModPlatform::ResourceProvider::MODRINTH},
    };
    return table;
}

// CurseForge ids come as numbers from the readers and as text from the table and the metadata
// files, so ids are compared by their text.
bool sameId(const QVariant &a, const QVariant &b)
{
    return a.toString() == b.toString();
}

// A Modrinth dependency may name a version and no project; its record has an empty project id
// until versionFound learns it from the reply.
bool isVersionOnly(const ModPlatform::Dependency &dep, ModPlatform::ResourceProvider provider)
{
    return provider == ModPlatform::ResourceProvider::MODRINTH && dep.addonId.toString().isEmpty();
}

// File names compared without case and separators, and optionally without digits, so that
// "Foo-Mod_1.2.jar" meets "foo mod 1.2.jar" and, ignoring digits, "foo-mod-1.3.jar".
bool looseNameEquals(QString a, QString b, bool ignoreDigits)
{
    static const QRegularExpression separators(QStringLiteral("[-+._]"));
    static const QRegularExpression separatorsAndDigits(QStringLiteral("[-+._0-9]"));
    const QRegularExpression &pattern = ignoreDigits ? separatorsAndDigits : separators;
    // simplified() trims the ends and folds runs of spaces into one, so with digits ignored both
    // "foo-mod-1.3.jar" and "Foo_Mod-2.jar" become "foo mod jar".
    a = a.toLower().replace(pattern, QStringLiteral(" ")).simplified();
    b = b.toLower().replace(pattern, QStringLiteral(" ")).simplified();
    return a == b;
}

bool dependsOn(const ModPlatform::IndexedVersion &version, const GetModDependenciesTask::PackDependency &target)
{
    const ModPlatform::ResourceProvider provider = target.pack->provider;
    return std::any_of(version.dependencies.cbegin(), version.dependencies.cend(), [&](const ModPlatform::Dependency &dep) {
        if (dep.type != ModPlatform::DependencyType::REQUIRED)
            return false;
        if (isVersionOnly(dep, provider))
            return QVariant(dep.version) == target.version.fileId;
        return sameId(dep.addonId, target.pack->addonId);
    });
}

}  // namespace

GetModDependenciesTask::GetModDependenciesTask(BaseInstance *instance, ModFolderModel *folder,
                                               QList<std::shared_ptr<PackDependency>> selected)
    : SequentialTask(tr("Get dependencies")), m_selected(std::move(selected))
{
    if (auto *game = dynamic_cast<MinecraftInstance *>(instance)) {
        PackProfile *profile = game->getPackProfile();
        m_version = Version(profile->getComponentVersion(QStringLiteral("net.minecraft")));
        // An empty set, used when no loader is known, switches off the loader test in prepare()
        // and the swaps in getOverride().
        m_loaderType = profile->getSupportedModLoaders().value_or(ModPlatform::ModLoaderTypes());
    }
    if (folder) {
        for (Mod *mod : folder->allMods()) {
            // File names are kept for each mod, metadata only where it exists: a mod without
            // metadata can be recognised by its file name alone.
            m_mods_file_names.append(mod->fileInfo().fileName());
            if (auto meta = mod->metadata())
                m_mods.append(std::make_shared<Packwiz::V1::Mod>(*meta));
        }
    }
    // Has to come last, because choosing what to look up needs the version, loaders and installed
    // mods gathered above.
    prepare();
}

ResourceAPI *GetModDependenciesTask::api(ModPlatform::ResourceProvider providerName)
{
    if (providerName == ModPlatform::ResourceProvider::FLAME)
        return &m_flameAPI;
    return &m_modrinthAPI;
}

void GetModDependenciesTask::queue(const Task::Ptr &task)
{
    if (task)
        addTask(task);
}

void GetModDependenciesTask::prepare()
{
    for (const auto &sel : m_selected) {
        // The game version is tested only when the pack has a version list, and the loaders only
        // when both sides name some, so a version that states no loader still has its dependencies
        // looked up.
        if (!sel->pack->versions.isEmpty() && !sel->version.mcVersion.contains(m_version.toString()))
            continue;
        if (m_loaderType && sel->version.loaders && !(m_loaderType & sel->version.loaders))
            continue;
        // The 20 bounds the depth: a direct dependency has level 20, its own dependencies 19, and
        // a record that reaches level 0 is dropped, so a chain keeps at most 20 links.
        for (const auto &dep : getDependenciesForVersion(sel->version, sel->pack->provider))
            queue(prepareDependencyTask(dep, sel->pack->provider, 20));
    }
}

QList<ModPlatform::Dependency> GetModDependenciesTask::getDependenciesForVersion(const ModPlatform::IndexedVersion &version,
                                                                                 ModPlatform::ResourceProvider providerName)
{
    QList<ModPlatform::Dependency> result;
    for (ModPlatform::Dependency dep : version.dependencies) {
        if (dep.type != ModPlatform::DependencyType::REQUIRED)
            continue;
        // Swapped before the checks below, so that an installed Quilt build satisfies a dependency
        // on the Fabric one.
        dep = getOverride(dep, providerName);
        const bool versionOnly = isVersionOnly(dep, providerName);
        const auto matchesChoice = [&](const std::shared_ptr<PackDependency> &record) {
            if (record->pack->provider != providerName)
                return false;
            if (versionOnly)
                return record->version.version == dep.version;
            return sameId(record->pack->addonId, dep.addonId);
        };

        // The caller adds records only after this method returns, so m_packDependencies cannot
        // show yet that this version lists a project twice, or lists both builds of one library.
        const bool listed = std::any_of(result.cbegin(), result.cend(), [&](const ModPlatform::Dependency &other) {
            return versionOnly ? other.version == dep.version : sameId(other.addonId, dep.addonId);
        });
        if (listed)
            continue;
        if (std::any_of(m_selected.cbegin(), m_selected.cend(), matchesChoice))
            continue;
        const bool installed = std::any_of(m_mods.cbegin(), m_mods.cend(), [&](const std::shared_ptr<Packwiz::V1::Mod> &mod) {
            if (mod->provider != providerName)
                return false;
            if (versionOnly)
                return mod->file_id.toString() == dep.version;
            return sameId(mod->project_id, dep.addonId);
        });
        if (installed)
            continue;
        // When B needs C and C needs B, the record of B stops a second lookup, so such a cycle
        // ends here rather than at the level limit.
        if (std::any_of(m_packDependencies.cbegin(), m_packDependencies.cend(), matchesChoice))
            continue;
        result.append(dep);
    }
    return result;
}

ModPlatform::Dependency GetModDependenciesTask::getOverride(const ModPlatform::Dependency &dep,
                                                            ModPlatform::ResourceProvider providerName)
{
    // Quilt wins when the set holds both loaders.
    const bool quilt = m_loaderType & ModPlatform::Quilt;
    if (!quilt && !(m_loaderType & ModPlatform::Fabric))
        return dep;
    for (const Override &row : dependencyOverrides()) {
        if (row.provider != providerName)
            continue;
        const QString &from = quilt ? row.fabric : row.quilt;
        if (sameId(dep.addonId, from)) {
            // The version is left out on purpose, as it would name a file of the project just
            // swapped away.
            ModPlatform::Dependency rewritten;
            rewritten.addonId = quilt ? row.quilt : row.fabric;
            rewritten.type = dep.type;
            return rewritten;
        }
    }
    return dep;
}

// Puts the project request and then the version lookup into one sequence, which the caller must
// queue; the record is already listed when this returns. A version-only dependency has no project
// to ask for yet, so versionFound queues that request once the id is known.
Task::Ptr GetModDependenciesTask::prepareDependencyTask(const ModPlatform::Dependency &dependency,
                                                        ModPlatform::ResourceProvider providerName, int level)
{
    auto pDep = std::make_shared<PackDependency>();
    pDep->dependency = dependency;
    pDep->pack = std::make_shared<ModPlatform::IndexedPack>();
    pDep->pack->addonId = dependency.addonId;
    pDep->pack->provider = providerName;
    m_packDependencies.append(pDep);

    const QString projectId = dependency.addonId.toString();
    auto tasks = makeShared<SequentialTask>(
        QStringLiteral("DependencyInfo: %1").arg(projectId.isEmpty() ? dependency.version : projectId));
    if (!projectId.isEmpty()) {
        if (auto info = getProjectInfoTask(pDep))
            tasks->addTask(info);
    }

    ResourceAPI::DependencySearchArgs args{dependency, m_version, m_loaderType, true};
    ResourceAPI::Callback<ModPlatform::IndexedVersion> callbacks;
    // A lookup whose reply could not be read leaves the record without a version; it is
    // dropped rather than handed on as a dependency nobody can download. A network failure
    // fails the whole task through the job.
    callbacks.on_fail = [this, pDep](const QString &reason, int) {
        qCritical() << tr("A network error occurred. Could not load project dependencies:%1").arg(reason);
        dropRecord(pDep, pDep->dependency.addonId);
    };
    callbacks.on_succeed = [this, dependency, providerName, pDep, level](const ModPlatform::IndexedVersion &found) {
        versionFound(dependency, providerName, pDep, level, found);
    };
    if (auto lookup = api(providerName)->getDependencyVersion(std::move(args), std::move(callbacks)))
        tasks->addTask(lookup);
    return tasks;
}

void GetModDependenciesTask::versionFound(const ModPlatform::Dependency &dependency,
                                          ModPlatform::ResourceProvider providerName,
                                          const std::shared_ptr<PackDependency> &pDep, int level,
                                          const ModPlatform::IndexedVersion &found)
{
    pDep->version = found;
    // A version without a project id stands for nothing found. On Quilt the Fabric build is then
    // tried: a dependency on "P7dR8mSH" was swapped to "qvIfYCYJ", and is now asked for as
    // "P7dR8mSH" after all.
    if (!pDep->version.addonId.isValid()) {
        if (m_loaderType & ModPlatform::Quilt) {
            const auto &table = dependencyOverrides();
            const auto row = std::find_if(table.cbegin(), table.cend(), [&](const Override &o) {
                return o.provider == providerName && sameId(dependency.addonId, o.quilt);
            });
            if (row != table.cend()) {
                dropRecord(pDep, dependency.addonId);
                ModPlatform::Dependency fabric;
                fabric.addonId = row->fabric;
                fabric.type = dependency.type;
                // Built directly, because getDependenciesForVersion would swap the id back to the
                // Quilt one. No Fabric id stands in the Quilt column, so a second miss ends in the
                // plain drop below.
                queue(prepareDependencyTask(fabric, providerName, level));
                return;
            }
        }
        dropRecord(pDep, dependency.addonId);
        return;
    }
    pDep->version.is_currently_selected = true;
    pDep->pack->versions = {pDep->version};
    pDep->pack->versionsLoaded = true;

    if (level == 0) {
        dropRecord(pDep, dependency.addonId);
        qWarning() << "Dependency cycle exceeded";
        return;
    }
    if (dependency.addonId.toString().isEmpty() && !pDep->version.addonId.toString().isEmpty()) {
        // Must be set first: getProjectInfoTask builds its request from the pack's id, and
        // removePack finds records by it.
        pDep->pack->addonId = pDep->version.addonId;
        ModPlatform::Dependency named;
        named.addonId = pDep->version.addonId;
        named.type = dependency.type;
        const ModPlatform::Dependency rewritten = getOverride(named, providerName);
        if (sameId(rewritten.addonId, pDep->version.addonId)) {
            queue(getProjectInfoTask(pDep));
        } else {
            removePack(pDep->version.addonId);
            queue(prepareDependencyTask(rewritten, providerName, level));
        }
    }
    // The file name is known only now, so this is where installed mods without metadata are
    // recognised. Returning early leaves the dependencies of an installed mod alone.
    if (isLocalyInstalled(pDep)) {
        removePack(pDep->version.addonId);
        return;
    }
    for (const auto &dep : getDependenciesForVersion(pDep->version, providerName))
        queue(prepareDependencyTask(dep, providerName, level - 1));
}

Task::Ptr GetModDependenciesTask::getProjectInfoTask(std::shared_ptr<PackDependency> pDep)
{
    const ModPlatform::ResourceProvider providerName = pDep->pack->provider;
    ResourceAPI *provider = api(providerName);
    auto [job, response] = provider->getProject(pDep->pack->addonId.toString(), true);
    if (!job)
        return {};
    // The provider pointer leads into this task. With the task as context object the connection
    // ends when the task is destroyed, so the lambda cannot run on a dangling pointer.
    connect(job.get(), &Task::succeeded, this, [this, response = response, provider, providerName, pDep] {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(*response, &error);
        if (error.error != QJsonParseError::NoError) {
            removePack(pDep->pack->addonId);
            qWarning() << "Error while parsing JSON response for mod info at" << error.offset
                       << "reason:" << error.errorString();
            qDebug() << *response;
            return;
        }
        // CurseForge wraps the project in a "data" object, Modrinth sends it bare. An exception
        // may leave the pack half filled, so the record is removed rather than kept.
        try {
            const QJsonObject obj = providerName == ModPlatform::ResourceProvider::FLAME
                                        ? Json::requireIsType<QJsonObject>(Json::requireObject(doc), QStringLiteral("data"))
                                        : Json::requireObject(doc);
            provider->loadPack(*pDep->pack, obj);
        } catch (const Json::JsonException &e) {
            removePack(pDep->pack->addonId);
            qDebug() << doc;
            qWarning() << "Error while reading mod info:" << e.cause();
        }
    });
    return job;
}

void GetModDependenciesTask::removePack(const QVariant &addonId)
{
    m_packDependencies.removeIf([&](const std::shared_ptr<PackDependency> &record) {
        return sameId(record->pack->addonId, addonId);
    });
}

void GetModDependenciesTask::dropRecord(const std::shared_ptr<PackDependency> &pDep, const QVariant &addonId)
{
    // Removal by pointer works even for a record with no id. The pass by id is skipped when the id
    // is empty, as it would also remove other version-only records still waiting for their
    // replies.
    m_packDependencies.removeAll(pDep);
    if (!addonId.toString().isEmpty())
        removePack(addonId);
}

bool GetModDependenciesTask::isLocalyInstalled(std::shared_ptr<PackDependency> pDep)
{
    const QString fileName = pDep->version.fileName;
    // A version with no file name counts as installed, which makes versionFound drop its record.
    if (fileName.isEmpty())
        return true;
    const auto sameFile = [&](const QString &other) { return !other.isEmpty() && looseNameEquals(other, fileName, false); };
    if (std::any_of(m_selected.cbegin(), m_selected.cend(), [&](const auto &sel) { return sameFile(sel->version.fileName); }))
        return true;
    if (std::any_of(m_mods_file_names.cbegin(), m_mods_file_names.cend(), sameFile))
        return true;
    // The list holds pDep itself, which would match its own file name, so records with its project
    // id are skipped. A hit means that another project brings the same file.
    return std::any_of(m_packDependencies.cbegin(), m_packDependencies.cend(), [&](const auto &record) {
        return !sameId(record->pack->addonId, pDep->pack->addonId) && sameFile(record->version.fileName);
    });
}

// Looser than isLocalyInstalled: digits are ignored, so "foo-1.2.jar" in the folder matches a
// found "foo-1.3.jar". The answer is only a hint passed on by getExtraInfo, and drops no record.
bool GetModDependenciesTask::maybeInstalled(std::shared_ptr<PackDependency> pDep)
{
    const QString fileName = pDep->version.fileName;
    return std::any_of(m_mods_file_names.cbegin(), m_mods_file_names.cend(), [&](const QString &name) {
        return !name.isEmpty() && looseNameEquals(name, fileName, true);
    });
}

// Compares each selected or found mod with all of them to learn who requires it. Call it after the
// run: until its lookup has answered, a record has no version and so names no dependencies.
QHash<QString, GetModDependenciesTask::DependencyExtraInfo> GetModDependenciesTask::getExtraInfo()
{
    QHash<QString, DependencyExtraInfo> info;
    const QList<std::shared_ptr<PackDependency>> all = m_selected + m_packDependencies;
    for (const auto &record : all) {
        DependencyExtraInfo extra;
        extra.maybeInstalled = maybeInstalled(record);
        for (const auto &other : all) {
            if (other->pack->provider == record->pack->provider && dependsOn(other->version, *record))
                extra.requiredBy.append(other->pack->name);
        }
        info.insert(record->pack->addonId.toString(), extra);
    }
    return info;
}
