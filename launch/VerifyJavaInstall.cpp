/*
 * Checks the Java details stored in the instance's settings against the memory limit and the
 * profile's list of majors. Only a major outside that list can fail the step, and only when the
 * user has not chosen to ignore compatibility.
 */
#include "VerifyJavaInstall.h"

#include "LaunchTask.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "java/JavaVersion.h"
#include "game/MinecraftInstance.h"
#include "core/GlobalSettingKeys.h"

void VerifyJavaInstall::executeTask()
{
    auto *instance = static_cast<MinecraftInstance *>(m_parent->instance());
    auto settings = instance->settings();
    const JavaVersion javaVersion(settings->get(GlobalSettingKeys::JavaVersion));
    const bool ignoreCompatibility = settings->get(GlobalSettingKeys::IgnoreJavaCompatibility);
    const QString javaArchitecture = settings->get(GlobalSettingKeys::JavaArchitecture);
    const int maxMemAlloc = settings->get(GlobalSettingKeys::MaxMemAlloc);

    // Exactly 2048 passes and 2049 logs the error, but the launch is not stopped here.
    if (javaArchitecture == QLatin1String("32") && maxMemAlloc > 2048)
        emit logLine(tr("Max memory allocation exceeds the supported value.\n"
                        "The selected installation of Java is 32-bit and doesn't support more than 2048MiB of RAM.\n"
                        "The instance may not start due to this."),
                     MessageLevel::Error);

    const auto profile = instance->getPackProfile()->getProfile();
    const QList<int> majors = profile ? profile->getCompatibleJavaMajors() : QList<int>();
    // An empty list, also used when there is no profile, means no restriction. With majors 17 and
    // 21, Java 17 succeeds here while Java 8 goes on to the checks below.
    if (majors.isEmpty() || majors.contains(javaVersion.major())) {
        emitSucceeded();
        return;
    }
    // This comes after the match test, so the warning appears only for a real mismatch.
    if (ignoreCompatibility) {
        emit logLine(tr("Java major version is incompatible. Things might break.\n"), MessageLevel::Warning);
        emitSucceeded();
        return;
    }
    emit logLine(tr("This instance is not compatible with Java version %1.\n"
                    "Please switch to one of the following Java versions for this instance:")
                     .arg(javaVersion.major()),
                 MessageLevel::Error);
    // One line for each allowed major, so the user sees every version to choose from before the
    // step fails.
    for (const int major : majors)
        emit logLine(tr("Java version %1").arg(major), MessageLevel::Error);
    emit logLine(tr("Go to instance Java settings to change your Java version or disable the Java compatibility check if you "
                    "know what you're doing."),
                 MessageLevel::Error);
    emitFailed(QStringLiteral("Incompatible Java major version"));
}
