/*
 * Searches mods for one provider and decides which results and versions to show. The filter and
 * the instance together shape the requests, and the same filter is applied again to what comes
 * back. Whether a pack is installed is answered from a lazily built index of the instance's mod
 * folder, which is dropped whenever that folder's model reports a change.
 */
#include "ModModel.h"

#include <algorithm>

#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/Packwiz.h"

namespace ResourceDownload {

// Only a direct clash of client and server fails. A filter on ClientSide rejects ServerSide but
// accepts NoSide, and a filter of NoSide accepts everything.
bool checkSide(ModPlatform::Side filterSide, ModPlatform::Side value)
{
    using namespace ModPlatform;
    return !((filterSide == ClientSide && value == ServerSide) || (filterSide == ServerSide && value == ClientSide));
}

ModModel::ModModel(BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase)
    : ResourceModel(api), m_base_instance(instance), m_debugName(debugName + QStringLiteral(" (Model)")),
      m_entryBase(std::move(metaEntryBase))
{}

void ModModel::searchWithTerm(const QString &term, unsigned int sort, bool filterChanged)
{
    restartIfChanged(term, sort, filterChanged);
}

// Loaders picked in the filter replace those of the instance and are not merged with them. The
// result is empty only when the filter names none and the instance is not a Minecraft one.
std::optional<ModPlatform::ModLoaderTypes> ModModel::effectiveLoaders() const
{
    if (m_filter && m_filter->loaders.toInt() != 0)
        return m_filter->loaders;
    auto *instance = dynamic_cast<MinecraftInstance *>(&m_base_instance);
    if (!instance)
        return std::nullopt;
    return instance->getPackProfile()->getSupportedModLoaders();
}

// An empty selection becomes no value instead of an empty list, so that it reads as no
// restriction.
std::optional<QList<Version>> ModModel::filterVersions() const
{
    if (!m_filter || m_filter->versions.empty())
        return std::nullopt;
    return QList<Version>(m_filter->versions.begin(), m_filter->versions.end());
}

ResourceAPI::SearchArgs ModModel::createSearchArguments()
{
    ResourceAPI::SearchArgs args;
    args.type = ModPlatform::ResourceType::MOD;
    // Taken from the running search state, so the arguments have to be created anew for each page
    // of results.
    args.offset = m_next_search_offset;
    args.search = m_search_term;
    args.sorting = getCurrentSortingMethodByIndex();
    args.loaders = effectiveLoaders();
    args.versions = filterVersions();
    args.side = m_filter ? m_filter->side : ModPlatform::NoSide;
    // Left unset when no category is picked, so that the request carries no category condition.
    if (m_filter && !m_filter->categoryIds.isEmpty())
        args.categoryIds = m_filter->categoryIds;
    args.openSource = m_filter && m_filter->openSource;
    return args;
}

ResourceAPI::VersionSearchArgs ModModel::createVersionsArguments(const QModelIndex &entry)
{
    ResourceAPI::VersionSearchArgs args;
    // value() gives a default entry for a row out of range, where indexing would be invalid.
    args.pack = m_packs.value(entry.row());
    args.mcVersions = filterVersions();
    args.loaders = effectiveLoaders();
    args.resourceType = ModPlatform::ResourceType::MOD;
    return args;
}

ResourceAPI::ProjectInfoArgs ModModel::createInfoArguments(const QModelIndex &entry)
{
    return {m_packs.value(entry.row())};
}

namespace {

// The provider is part of the key because two providers may use the same project id: 42 under
// providers 0 and 1 gives 0:42 and 1:42.
QString installedKey(ModPlatform::ResourceProvider provider, const QVariant &projectId)
{
    return QString::number(int(provider)) + QLatin1Char(':') + projectId.toString();
}

}  // namespace

// Looks the pack up by provider and project id, building the index on the first call after a
// change. Mods without metadata are left out, so a pack whose file has none counts as not
// installed.
std::optional<QVariant> ModModel::installedFileId(const ModPlatform::IndexedPack::Ptr &pack) const
{
    auto *instance = dynamic_cast<MinecraftInstance *>(&m_base_instance);
    if (!instance || !pack)
        return std::nullopt;
    ModFolderModel *mods = instance->loaderModList();
    // Connects once only; otherwise each lookup would add another set of connections. The handlers
    // just drop the index, and the next lookup rebuilds it.
    if (!m_watchingFolder) {
        m_watchingFolder = true;
        const auto forget = [this] { m_installed.reset(); };
        connect(mods, &QAbstractItemModel::modelReset, this, forget);
        connect(mods, &QAbstractItemModel::rowsInserted, this, forget);
        connect(mods, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(mods, &QAbstractItemModel::dataChanged, this, forget);
        connect(mods, &QAbstractItemModel::layoutChanged, this, forget);
        connect(mods, &ResourceFolderModel::updateFinished, this, forget);
    }
    if (!m_installed) {
        m_installed.emplace();
        for (const Mod *mod : mods->allMods()) {
            if (const auto metadata = mod->metadata()) {
                const QString key = installedKey(metadata->provider, metadata->project_id);
                // With several files of one project the first in the folder's order is kept.
                if (!m_installed->contains(key))
                    m_installed->insert(key, metadata->file_id);
            }
        }
    }
    const auto found = m_installed->constFind(installedKey(pack->provider, pack->addonId));
    if (found == m_installed->constEnd())
        return std::nullopt;
    return *found;
}

bool ModModel::isPackInstalled(ModPlatform::IndexedPack::Ptr pack) const
{
    return installedFileId(pack).has_value();
}

// Gives an invalid QVariant when the pack is not installed.
QVariant ModModel::getInstalledPackVersion(ModPlatform::IndexedPack::Ptr pack) const
{
    return installedFileId(pack).value_or(QVariant());
}

bool ModModel::checkFilters(ModPlatform::IndexedPack::Ptr pack)
{
    if (!m_filter)
        return true;
    // The folder index is consulted only if installed packs are to be hidden.
    if (m_filter->hideInstalled && isPackInstalled(pack))
        return false;
    return checkSide(m_filter->side, pack->side);
}

bool ModModel::checkVersionFilters(const ModPlatform::IndexedVersion &version)
{
    if (!m_filter)
        return true;
    if (optedOut(version))
        return false;
    // Sharing one loader is enough: with Fabric wanted, a version for Fabric and Quilt passes and
    // one for Forge fails. A version that names no loader passes, as does any version when the
    // wanted loaders are unknown.
    if (const auto loaders = effectiveLoaders(); loaders && version.loaders.toInt() != 0 && (version.loaders & *loaders).toInt() == 0)
        return false;
    if (!checkSide(m_filter->side, version.side))
        return false;
    // An empty set of release types accepts all of them; otherwise the version's type has to be in
    // it.
    if (!m_filter->releases.empty()
        && std::find(m_filter->releases.begin(), m_filter->releases.end(), version.version_type) == m_filter->releases.end())
        return false;
    return m_filter->matchesAnyVersion(version.mcVersion);
}

}  // namespace ResourceDownload
