/*
 * Adjusts the requests of the general texture-pack model for CurseForge, in each case by letting
 * the base class fill the arguments and then changing the version part.
 */
#include "FlameTexturePackModel.h"

#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/flame/FlameAPI.h"

namespace ResourceDownload {

FlameTexturePackModel::FlameTexturePackModel(const BaseInstance &instance)
    : TexturePackResourceModel(instance, new FlameAPI(), QStringLiteral("Flame"), QStringLiteral("FlameMods"))
{}

ResourceAPI::SearchArgs FlameTexturePackModel::createSearchArguments()
{
    auto args = TexturePackResourceModel::createSearchArguments();
    const auto *instance = dynamic_cast<const MinecraftInstance *>(&m_base_instance);
    const QString gameVersion = instance ? instance->getPackProfile()->getComponentVersion(QStringLiteral("net.minecraft")) : QString();
    // Replaces whatever versions the base class chose: an instance on 1.2.5 searches for 1.2.5
    // alone.
    args.versions = QList<Version>{Version(gameVersion)};
    return args;
}

ResourceAPI::VersionSearchArgs FlameTexturePackModel::createVersionsArguments(const QModelIndex &entry)
{
    auto args = TexturePackResourceModel::createVersionsArguments(entry);
    // Drops the game version limit, so the version list of a pack is requested without one
    // although the search had one.
    args.mcVersions.reset();
    return args;
}

}  // namespace ResourceDownload
