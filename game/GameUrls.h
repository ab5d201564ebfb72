#pragma once

#include <QString>

// The built-in service bases of the game files, each ending in "/". The settings
// "MetaURLOverride", "ResourceURLOverride" and "LegacyFMLLibsURLOverride" replace the last three.
namespace GameUrls {

QString librariesBase();
QString metaBase();
QString assetsBase();
QString fmlLibrariesBase();

}  // namespace GameUrls
