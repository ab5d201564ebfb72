#include "ModMinecraftJar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "LaunchTask.h"
#include "content/Mod.h"
#include "content/ModdedJar.h"
#include "core/FileSystem.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "game/MinecraftInstance.h"

namespace {
QString builtJarPath(MinecraftInstance *instance)
{
    return QDir(instance->binRoot()).absoluteFilePath(QStringLiteral("minecraft.jar"));
}
}  // namespace

void ModMinecraftJar::executeTask()
{
    auto *instance = static_cast<MinecraftInstance *>(m_parent->instance());
    const auto jarMods = instance->getJarMods();
    // The instance hands over mods of its own making; they live only for this build.
    const auto releaseMods = qScopeGuard([&jarMods] { qDeleteAll(jarMods); });
    if (jarMods.isEmpty()) {
        emitSucceeded();
        return;
    }
    // A file in the folder's place counts as a folder that cannot be made.
    if (!FS::ensureFolderPathExists(instance->binRoot()) || !QFileInfo(instance->binRoot()).isDir()) {
        emitFailed(tr("Couldn't create the bin folder for Minecraft.jar"));
        return;
    }
    if (!removeJar()) {
        emitFailed(tr("Couldn't remove stale jar file: %1").arg(builtJarPath(instance)));
        return;
    }
    // The source is the main jar: the one entry that differs when the built jar stands in for it.
    const auto profile = instance->getPackProfile()->getProfile();
    QString sourceJar;
    if (profile) {
        QStringList withBuilt, plain, natives;
        profile->getLibraryFiles(instance->runtimeContext(), withBuilt, natives, instance->getLocalLibraryPath(), instance->binRoot(), true);
        profile->getLibraryFiles(instance->runtimeContext(), plain, natives, instance->getLocalLibraryPath(), instance->binRoot(), false);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (i >= withBuilt.size() || plain.at(i) != withBuilt.at(i)) {
                sourceJar = plain.at(i);
                break;
            }
        }
    }
    // Without a main jar there is nothing to patch.
    if (sourceJar.isEmpty()) {
        emitFailed(tr("Failed to create the custom Minecraft jar file."));
        return;
    }
    if (!KVLZip::createModdedJar(sourceJar, builtJarPath(instance), jarMods)) {
        emitFailed(tr("Failed to create the custom Minecraft jar file."));
        return;
    }
    emitSucceeded();
}

void ModMinecraftJar::finalize()
{
    removeJar();
}

bool ModMinecraftJar::removeJar()
{
    const QString path = builtJarPath(static_cast<MinecraftInstance *>(m_parent->instance()));
    return !QFile::exists(path) || QFile::remove(path);
}
