#include "InstancePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "core/SettingsObject.h"
#include "game/Component.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftSettingKeys.h"
#include "game/PackProfile.h"
#include "game/VersionFilterData.h"

namespace InstancePages {

const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        {"LogPage", "console", QT_TRANSLATE_NOOP("LogPage", "Minecraft Log"), "log", "", "Minecraft-Logs"},
        {"VersionPage", "version", QT_TRANSLATE_NOOP("VersionPage", "Version"), "", "", "Instance-Version"},
        {"ModrinthManagedPackPage", "managed_pack", "", "", "", "modrinth-managed-pack"},
        {"FlameManagedPackPage", "managed_pack", "", "", "", "curseforge-managed-pack"},
        {"GenericManagedPackPage", "managed_pack", "", "", "", ""},
        {"ModFolderPage", "mods", QT_TRANSLATE_NOOP("ModFolderPage", "Mods"), "loadermods", "", "Loader-mods"},
        {"CoreModFolderPage", "coremods", QT_TRANSLATE_NOOP("CoreModFolderPage", "Core Mods"), "coremods", "", "Core-mods"},
        {"NilModFolderPage", "nilmods", QT_TRANSLATE_NOOP("NilModFolderPage", "Nilmods"), "coremods", "", "Nilmods"},
        {"ResourcePackPage", "resourcepacks", QT_TRANSLATE_NOOP("ResourcePackPage", "Resource Packs"), "resourcepacks", "", "Resource-packs"},
        {"GlobalDataPackPage", "datapacks", "", "", "", ""},
        {"TexturePackPage", "texturepacks", QT_TRANSLATE_NOOP("TexturePackPage", "Texture packs"), "resourcepacks", "", "Texture-packs"},
        {"ShaderPackPage", "shaderpacks", QT_TRANSLATE_NOOP("ShaderPackPage", "Shader Packs"), "shaderpacks", "", "shader-packs"},
        {"NotesPage", "notes", QT_TRANSLATE_NOOP("NotesPage", "Notes"), "notes", "news", "Notes"},
        {"WorldListPage", "worlds", QT_TRANSLATE_NOOP("WorldListPage", "Worlds"), "worlds", "", "Worlds"},
        {"ServersPage", "servers", QT_TRANSLATE_NOOP("ServersPage", "Servers"), "server", "", "Servers-management"},
        {"ScreenshotsPage", "screenshots", QT_TRANSLATE_NOOP("ScreenshotsPage", "Screenshots"), "screenshots", "", "Screenshots-management"},
        {"InstanceSettingsPage", "settings", QT_TRANSLATE_NOOP("InstanceSettingsPage", "Settings"), "instance-settings", "", "Instance-settings"},
        {"OtherLogsPage", "logs", QT_TRANSLATE_NOOP("OtherLogsPage", "Other Logs"), "log", "", "Other-Logs"},
        // Not listed in the window itself: inside the global data pack page and the worlds' dialog.
        {"DataPackPage", "datapacks", QT_TRANSLATE_NOOP("DataPackPage", "Data Packs"), "datapacks", "", "Data-packs"},
    };
    return entries;
}

const Entry *entry(const char *className)
{
    for (const Entry &candidate : table()) {
        if (qstrcmp(candidate.className, className) == 0)
            return &candidate;
    }
    return nullptr;
}

QIcon themeIcon(const QString &name)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    QIcon builtIn;
    const QDir theme(QStringLiteral(":/icons/ostrevo"));
    for (const QString &size : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = theme.filePath(size + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (QFileInfo::exists(file))
            builtIn.addFile(file);
    }
    return builtIn;
}

PageInfo info(const char *className)
{
    const Entry *found = entry(className);
    if (!found)
        return {};
    const QString icon = QString::fromLatin1(found->icon);
    const QString fallback = QString::fromLatin1(found->fallbackIcon);
    // The theme's second choice before the launcher's own picture of the first.
    const bool useFallback = !fallback.isEmpty() && !QIcon::hasThemeIcon(icon) && QIcon::hasThemeIcon(fallback);
    const QString iconName = useFallback ? fallback : icon;
    return {QString::fromLatin1(found->id), *found->title ? QCoreApplication::translate(found->className, found->title) : QString(),
            iconName.isEmpty() ? QIcon() : themeIcon(iconName), QString::fromLatin1(found->helpPage)};
}

bool listsResourcePacks(const QSet<QString> &traits)
{
    return !traits.contains(QStringLiteral("no-texturepacks")) && !traits.contains(QStringLiteral("texturepacks"));
}

bool listsTexturePacks(const QSet<QString> &traits)
{
    return traits.contains(QStringLiteral("texturepacks"));
}

bool listsCoreMods(MinecraftInstance *instance)
{
    if (!instance)
        return true;
    PackProfile *profile = instance->getPackProfile();
    if (!profile)
        return false;
    const auto forge = profile->getComponent(QStringLiteral("net.minecraftforge"));
    const auto game = profile->getComponent(QStringLiteral("net.minecraft"));
    if (!forge || !game)
        return false;
    const QDateTime released = game->getReleaseDateTime();
    return released.isValid() && released < g_VersionFilterData.legacyCutoffDate;
}

bool listsManagedPack(const BaseInstance *instance)
{
    return instance && instance->isManagedPack();
}

bool listsGlobalDataPacks(MinecraftInstance *instance)
{
    return instance && instance->settings()->get(MinecraftSettingKeys::GlobalDataPacksEnabled);
}

}  // namespace InstancePages
