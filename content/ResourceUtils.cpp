/*
 * Identifies a file by offering it to one content reader after another until one accepts it. The
 * readers, their log texts and the resulting types sit in one ordered table, so a further kind of
 * content needs only a new row at the right place.
 */
#include "ResourceUtils.h"

#include <QDebug>

#include <functional>

#include "DataPackUtils.h"
#include "ModUtils.h"
#include "ShaderPackUtils.h"
#include "TexturePackUtils.h"
#include "WorldSaveUtils.h"

namespace ResourceUtils {

ModPlatform::ResourceType identify(QFileInfo file)
{
    // QFileInfo follows symbolic links here, so a link to a regular file passes and a link to a
    // folder does not.
    if (!file.exists() || !file.isFile()) {
        qDebug() << "Can't find" << file.absolutePath();
        return ModPlatform::ResourceType::UNKNOWN;
    }
    struct Check {
        std::function<bool(QFileInfo)> validate;
        const char *message;
        ModPlatform::ResourceType type;
    };
    // The order settles files that several readers accept: a jar with a pack.mcmeta is a mod.
    static const Check checks[] = {
        {ModUtils::validate, "is a mod", ModPlatform::ResourceType::MOD},
        {DataPackUtils::validateResourcePack, "is a resource pack", ModPlatform::ResourceType::RESOURCE_PACK},
        {TexturePackUtils::validate, "is a pre 1.6 texture pack", ModPlatform::ResourceType::TEXTURE_PACK},
        {DataPackUtils::validate, "is a data pack", ModPlatform::ResourceType::DATA_PACK},
        {WorldSaveUtils::validate, "is a world save", ModPlatform::ResourceType::WORLD_SAVE},
        {ShaderPackUtils::validate, "is a shader pack", ModPlatform::ResourceType::SHADER_PACK},
    };
    // The first match ends the search: a file that both the resource-pack and the data-pack reader
    // accept is reported as a resource pack.
    for (const Check &check : checks) {
        if (check.validate(file)) {
            qDebug() << file.fileName() << check.message;
            return check.type;
        }
    }
    qDebug() << "Can't Identify" << file.fileName();
    return ModPlatform::ResourceType::UNKNOWN;
}

}  // namespace ResourceUtils
