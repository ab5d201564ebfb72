/*
 * Takes the asset index id from the resolved profile and has AssetsUtils rebuild the folder under
 * the instance's resources.
 */
#include "ReconstructAssets.h"

#include "LaunchTask.h"
#include "game/AssetsUtils.h"
#include "versions/LaunchProfile.h"
#include "versions/MojangAssetIndexInfo.h"
#include "game/PackProfile.h"
#include "game/MinecraftInstance.h"

void ReconstructAssets::executeTask()
{
    auto *instance = static_cast<MinecraftInstance *>(m_parent->instance());
    const auto profile = instance->getPackProfile()->getProfile();
    const auto assets = profile ? profile->getMinecraftAssets() : nullptr;
    // Without a profile or asset index the id falls back to "legacy".
    const QString id = assets ? assets->id : QStringLiteral("legacy");
    // A failure is only logged; the launch goes on.
    if (!AssetsUtils::reconstructAssets(id, instance->resourcesDir()))
        emit logLine(QStringLiteral("Failed to reconstruct Minecraft assets."), MessageLevel::Error);
    emitSucceeded();
}
