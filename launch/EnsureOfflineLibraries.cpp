/*
 * Collects the library files the launch profile needs for the current runtime context and fails
 * the step when one of them is not on disk.
 */
#include "EnsureOfflineLibraries.h"

#include <QFileInfo>

#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "game/MinecraftInstance.h"

void EnsureOfflineLibraries::executeTask()
{
    const auto profile = m_instance->getPackProfile()->getProfile();
    QStringList allJars;
    // The same list is passed for both outputs, so the two sets of paths are checked together.
    if (profile)
        profile->getLibraryFiles(m_instance->runtimeContext(), allJars, allJars, m_instance->getLocalLibraryPath(),
                                 m_instance->binRoot(), false);
    // Gathers every absent path instead of stopping at the first, so the log names them all.
    QStringList missing;
    for (const QString &path : std::as_const(allJars))
        if (!QFileInfo::exists(path))
            missing << path;
    if (missing.isEmpty()) {
        emitSucceeded();
        return;
    }
    emit logLine(QStringLiteral("Missing libraries:"), MessageLevel::Error);
    for (const QString &path : std::as_const(missing))
        emit logLine(QStringLiteral("  ") + path, MessageLevel::Error);
    emit logLine(tr("\nThis instance cannot be launched because some libraries are missing or have not been downloaded yet. "
                    "Please try again in online mode with a working Internet connection"),
                 MessageLevel::Fatal);
    emitFailed(QStringLiteral("Required libraries are missing"));
}
