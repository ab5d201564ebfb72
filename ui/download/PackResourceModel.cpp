/*
 * Builds the requests of the pack models: the base's search asks for the search arguments, its
 * loadEntry for the version arguments of one row, and both carry the kind and loaders fixed at
 * construction.
 */
#include "PackResourceModel.h"

namespace ResourceDownload {

PackResourceModel::PackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase,
                                     ModPlatform::ResourceType type, std::optional<ModPlatform::ModLoaderTypes> loaders)
    : ResourceModel(api), m_base_instance(instance), m_debugName(debugName + QStringLiteral(" (Model)")),
      m_entryBase(std::move(metaEntryBase)), m_type(type), m_loaders(loaders)
{}

ResourceAPI::SearchArgs PackResourceModel::createSearchArguments()
{
    ResourceAPI::SearchArgs args;
    args.type = m_type;
    // The base adds 25 after a full page and goes back to 0 on a restart.
    args.offset = m_next_search_offset;
    args.search = m_search_term;
    args.sorting = getCurrentSortingMethodByIndex();
    args.loaders = m_loaders;
    return args;
}

ResourceAPI::VersionSearchArgs PackResourceModel::createVersionsArguments(const QModelIndex &entry)
{
    ResourceAPI::VersionSearchArgs args;
    // A row outside the list gives a null pack; loadEntry returns before asking for one.
    args.pack = m_packs.value(entry.row());
    args.resourceType = m_type;
    args.loaders = m_loaders;
    return args;
}

}  // namespace ResourceDownload
