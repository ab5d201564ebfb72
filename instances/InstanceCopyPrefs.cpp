/*
 * Turns the switched-off choices of an instance copy into one regular expression of paths to leave
 * out, as alternatives below the game folder.
 */
#include "InstanceCopyPrefs.h"

bool InstanceCopyPrefs::allTrue() const
{
    return copySaves && keepPlaytime && copyGameOptions && copyResourcePacks && copyShaderPacks && copyServers
           && copyMods && copyScreenshots;
}

QString InstanceCopyPrefs::getSelectedFiltersAsRegex() const
{
    return getSelectedFiltersAsRegex({});
}

QString InstanceCopyPrefs::getSelectedFiltersAsRegex(const QStringList &additionalFilters) const
{
    QStringList filters;
    if (!copySaves)
        filters << QStringLiteral("saves");
    if (!copyGameOptions)
        filters << QStringLiteral("options.txt");
    if (!copyResourcePacks)
        filters << QStringLiteral("resourcepacks") << QStringLiteral("texturepacks");
    if (!copyShaderPacks)
        filters << QStringLiteral("shaderpacks");
    if (!copyServers)
        filters << QStringLiteral("servers.dat") << QStringLiteral("servers.dat_old") << QStringLiteral("server-resource-packs");
    if (!copyMods)
        filters << QStringLiteral("coremods") << QStringLiteral("mods") << QStringLiteral("config");
    if (!copyScreenshots)
        filters << QStringLiteral("screenshots");
    filters << additionalFilters;
    // Without this return an empty list would give the bare prefix, which matches every path below
    // the game folder.
    if (filters.isEmpty())
        return {};
    // join() puts the prefix before every name but the first, which gets it from the literal:
    // saves and screenshots off give "[.]?minecraft/saves|[.]?minecraft/screenshots".
    return QStringLiteral("[.]?minecraft/") + filters.join(QStringLiteral("|[.]?minecraft/"));
}
