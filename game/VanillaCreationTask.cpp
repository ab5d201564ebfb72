/*
 * Builds an instance in the staging folder: settings first, then the instance on top of them, then
 * its component list, name and icon. Settings writes are held back until the end, while the
 * component list is saved explicitly before the instance is handed over.
 */
#include "VanillaCreationTask.h"

#include "MinecraftInstance.h"
#include "PackProfile.h"

#include "core/FileSystem.h"
#include "core/INISettingsObject.h"

VanillaCreationTask::VanillaCreationTask(BaseVersion::Ptr version) : m_version(std::move(version)) {}

VanillaCreationTask::VanillaCreationTask(BaseVersion::Ptr version, QString loaderUid, BaseVersion::Ptr loaderVersion)
    : m_version(std::move(version)),
      m_usingLoader(true),
      m_loaderUid(std::move(loaderUid)),
      m_loaderVersion(std::move(loaderVersion))
{}

std::unique_ptr<BaseInstance> VanillaCreationTask::createInstance()
{
    setStatus(tr("Creating instance from version %1").arg(m_version->name()));

    auto settings = std::make_unique<INISettingsObject>(FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg")));
    // Taken before `settings` is moved into the instance, because saving is suspended and resumed
    // through it afterwards.
    auto *instanceSettings = settings.get();
    auto instance = std::make_unique<MinecraftInstance>(globalSettings(), std::move(settings), stagingFolder());
    // Everything below reaches instance.cfg in one write.
    instanceSettings->suspendSave();
    {
        auto *components = instance->getPackProfile();
        components->buildingFromScratch();
        // The list is marked as new before versions go in. Only the game version is set as
        // important; the loader keeps the default of false.
        components->setComponentVersion(QStringLiteral("net.minecraft"), m_version->descriptor(), true);
        if (m_usingLoader)
            components->setComponentVersion(m_loaderUid, m_loaderVersion->descriptor());
        instance->setName(name());
        instance->setIconKey(iconKey());
        // The staging folder is committed as it stands on disk, so the list goes there now.
        components->saveNow();
    }
    instanceSettings->resumeSave();
    return instance;
}
