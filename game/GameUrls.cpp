/*
 * Fixed service addresses, kept in one place; callers append a relative path directly, so the
 * final slash must stay.
 */
#include "GameUrls.h"

namespace GameUrls {

QString librariesBase()
{
    return QStringLiteral("https://libraries.minecraft.net/");
}

QString metaBase()
{
    return QStringLiteral("https://meta.torvella.example/v1/");
}

QString assetsBase()
{
    return QStringLiteral("https://resources.download.minecraft.net/");
}

QString fmlLibrariesBase()
{
    return QStringLiteral("https://files.torvella.example/fmllibs/");
}

}  // namespace GameUrls
