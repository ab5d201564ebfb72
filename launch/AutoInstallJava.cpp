/*
 * Picks the Java for an instance before it launches and writes the choice into the instance's
 * settings. executeTask() keeps a working override, else searches the detected installations when
 * downloading is off, else uses or installs a managed runtime. For an install, tryNextMajorJava()
 * and downloadJava() call each other, one compatible major version at a time, until a runtime fits
 * or the list ends. m_current_task is whatever load or download runs now, for progress and abort.
 * Several dead ends succeed with a warning, leaving the configured Java in use.
 */
#include "AutoInstallJava.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "LaunchTask.h"
#include "core/SysInfo.h"
#include "core/FileSystem.h"
#include "core/SequentialTask.h"
#include "versions/GamePaths.h"
#include "core/GameServices.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "versions/VersionFile.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaMetadata.h"
#include "java/JavaUtils.h"
#include "java/download/ArchiveDownloadTask.h"
#include "java/download/ManifestDownloadTask.h"
#include "java/download/SymlinkTask.h"
#include "game/MinecraftInstance.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

namespace {
const QString javaPackage = QStringLiteral("net.minecraft.java");

// The application's list of detected installations; without an application, one list of
// our own serves every launch of this run.
JavaInstallList *javaList()
{
    if (auto *services = GameServices::instance(); services && services->javaInstallList())
        return services->javaInstallList();
    // The list is a child of the application object and dies with it; QPointer then reads as null
    // instead of dangling.
    static QPointer<JavaInstallList> list;
    if (!list)
        list = new JavaInstallList(QCoreApplication::instance());
    return list;
}


QString managedRoot()
{
    return QDir(JavaUtils::managedJavaFolder()).absolutePath();
}

// Without a profile the list is empty, which callers treat as no compatible version.
QList<int> compatibleMajors(MinecraftInstance *instance)
{
    const auto profile = instance->getPackProfile()->getProfile();
    return profile ? profile->getCompatibleJavaMajors() : QList<int>();
}

QString compatibleName(MinecraftInstance *instance)
{
    const auto profile = instance->getPackProfile()->getProfile();
    return profile ? profile->getCompatibleJavaName() : QString();
}
}  // namespace

// The cast is unchecked, so this step must belong to a launch of a MinecraftInstance.
AutoInstallJava::AutoInstallJava(LaunchTask *parent)
    : LaunchStep(parent),
      m_instance(static_cast<MinecraftInstance *>(parent->instance())),
      m_supported_arch(SysInfo::getSupportedJavaArchitecture())
{}

// Makes the task the one abort() stops and forwards its progress. What its end leads to, and
// starting it where needed, is left to the caller.
void AutoInstallJava::watch(const Task::Ptr &task)
{
    m_current_task = task;
    connect(task.get(), &Task::progress, this, &Task::setProgress);
    connect(task.get(), &Task::stepProgress, this, [this](const TaskStepProgress &progress) { propagateStepProgress(progress); });
    connect(task.get(), &Task::status, this, &Task::setStatus);
    connect(task.get(), &Task::details, this, &Task::setDetails);
}

void AutoInstallJava::executeTask()
{
    auto settings = m_instance->settings();
    // Just the exact text "true" turns the switch on; an empty or different value leaves the
    // settings untouched.
    if (GameServices::settingText(GlobalSettingKeys::AutomaticJavaSwitch) != QLatin1String("true")) {
        emitSucceeded();
        return;
    }
    // An override counts only while its file exists. setJavaPath() stores its result as such an
    // override, so later launches stop here until that file disappears.
    if (settings->get(InstanceSettingKeys::OverrideJavaLocation) &&
        QFileInfo::exists(settings->get(GlobalSettingKeys::JavaPath))) {
        emitSucceeded();
        return;
    }
    if (GameServices::settingText(GlobalSettingKeys::AutomaticJavaDownload) != QLatin1String("true")) {
        auto task = javaList()->getLoadTask(false);
        watch(task);
        // Connected to finished rather than succeeded, so a failed detection also reaches the
        // fallback. The first installation in list order with a compatible major wins, whatever
        // the order of the majors; a 32-bit one is reported but still used.
        connect(task.get(), &Task::finished, this, [this] {
            const QList<int> majors = compatibleMajors(m_instance);
            auto *list = javaList();
            for (int i = 0; i < list->count(); ++i) {
                auto java = std::dynamic_pointer_cast<JavaInstall>(list->at(i));
                if (!java || !majors.contains(java->version.major()))
                    continue;
                if (!java->is64Bit)
                    emit logLine(tr("The automatic Java mechanism detected a 32-bit installation of Java."), MessageLevel::Launcher);
                setJavaPath(java->path);
                return;
            }
            emit logLine(tr("No compatible Java version was found. Using the default one."), MessageLevel::Warning);
            emitSucceeded();
        });
        emit progressReportingRequest();
        return;
    }
    if (m_supported_arch.isEmpty()) {
        emit logLine(tr("Your system (%1-%2) is not compatible with automatic Java installation. Using the default Java path.")
                         .arg(SysInfo::currentSystem(), SysInfo::useQTForArch()),
                     MessageLevel::Warning);
        emitSucceeded();
        return;
    }
    const QString javaName = compatibleName(m_instance);
    // The runtime's name becomes a folder name: it must be one plain path component.
    if (!GamePaths::isPlainName(javaName)) {
        emit logLine(tr("Your meta information is out of date or doesn't have the information necessary to determine what "
                        "installation of Java should be used. Using the default Java path."),
                     MessageLevel::Warning);
        emitSucceeded();
        return;
    }
    // Already installed, so nothing is fetched, but the binary still goes through the same checks
    // as after a download.
    if (QFileInfo::exists(FS::PathCombine(managedRoot(), javaName, QStringLiteral("bin"), JavaUtils::javaExecutable))) {
        setJavaPathFromPartial();
        return;
    }
    auto *services = GameServices::instance();
    if (!services || !services->metadataIndex()) {
        emit logLine(tr("No compatible Java version was found. Using the default one."), MessageLevel::Warning);
        emitSucceeded();
        return;
    }
    auto versionList = services->metadataIndex()->get(javaPackage);
    auto task = versionList->getLoadTask(false);
    watch(task);
    connect(task.get(), &Task::succeeded, this, &AutoInstallJava::tryNextMajorJava);
    connect(task.get(), &Task::failed, this, [this](const QString &reason) { emitFailed(reason); });
    // The load may already be running, in which case its signals are enough and it must not be
    // started again.
    if (!task->isRunning())
        task->start();
    emit progressReportingRequest();
}

// Used both for a runtime found on disk and after an install. It works the path out again from the
// profile's name, so the folder checked is the one downloadJava() filled for that same name.
void AutoInstallJava::setJavaPathFromPartial()
{
    const QString javaName = compatibleName(m_instance);
    const QString root = FS::PathCombine(managedRoot(), javaName);
    const QString finalPath = FS::PathCombine(root, QStringLiteral("bin"), JavaUtils::javaExecutable);
    // The binary must be a real executable file inside the runtime's own folder.
    const QFileInfo binary(finalPath);
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalBinary = binary.canonicalFilePath();
    // canonicalFilePath() is empty for a missing path; an empty root would leave "/" as the
    // prefix, which matches any absolute path. Comparing resolved paths accepts a bin folder
    // linked from the bundle's Home but refuses a binary that leads out of the runtime.
    if (GamePaths::isPlainName(javaName) && binary.isFile() && binary.isExecutable() && !canonicalRoot.isEmpty() &&
        canonicalBinary.startsWith(canonicalRoot + QLatin1Char('/'))) {
        setJavaPath(finalPath);
        return;
    }
    emit logLine(tr("No compatible Java version was found (the binary file does not exist). Using the default one."),
                 MessageLevel::Warning);
    emitSucceeded();
}

bool AutoInstallJava::defaultJavaExists() const
{
    const QString path = m_instance->settings()->get(GlobalSettingKeys::JavaPath);
    if (path.isEmpty())
        return false;
    // A path with a slash is taken as it is, while a bare name such as "java" is looked up on the
    // search path.
    const QFileInfo binary(path.contains(QLatin1Char('/')) ? path : QStandardPaths::findExecutable(path));
    return binary.isFile() && binary.isExecutable();
}

void AutoInstallJava::setJavaPath(const QString &path)
{
    auto settings = m_instance->settings();
    // The path takes effect as an override of the instance; the third setting marks it as chosen
    // automatically.
    settings->set(InstanceSettingKeys::OverrideJavaLocation, true);
    settings->set(GlobalSettingKeys::JavaPath, path);
    settings->set(InstanceSettingKeys::AutomaticJava, true);
    emit logLine(tr("Compatible Java found at: %1.").arg(path), MessageLevel::Launcher);
    emitSucceeded();
}

// Each call tries one major and returns; a failed load or a version without a fitting runtime
// calls it again. With majors 21 and 17 and the index at 0, the calls ask for "java21", then
// "java17", and the third finds the index at 2 and ends the search. An empty list ends it at once.
void AutoInstallJava::tryNextMajorJava()
{
    // A load that finishes after an abort still signals, and must not start another download.
    if (!isRunning())
        return;
    auto *services = GameServices::instance();
    auto versionList = services->metadataIndex()->get(javaPackage);
    const QString javaName = compatibleName(m_instance);
    const QList<int> majors = compatibleMajors(m_instance);
    if (m_majorJavaVersionIndex >= majors.size()) {
        emit logLine(tr("No versions of Java were found for your operating system: %1-%2").arg(SysInfo::currentSystem(), SysInfo::useQTForArch()),
                     MessageLevel::Warning);
        // Going on is only worth it when the Java already set can start; without one the
        // launch would fail later with a reason that says nothing of the missing runtime.
        if (!defaultJavaExists()) {
            QStringList names;
            for (const int major : majors)
                names << QString::number(major);
            emitFailed(tr("No Java runtime of version %1 for your system (%2-%3) was found on this computer or offered for download.")
                           .arg(names.join(QLatin1String(", ")), SysInfo::currentSystem(), SysInfo::useQTForArch()));
            return;
        }
        emit logLine(tr("No compatible version of Java was found. Using the default one."), MessageLevel::Warning);
        emitSucceeded();
        return;
    }
    // Advanced before the load, so a retry moves on instead of asking for the same major again.
    const int major = majors.at(m_majorJavaVersionIndex++);
    auto version = versionList->getVersion(QStringLiteral("java%1").arg(major));
    // Data already in memory is used directly, without a load task.
    if (version->isLoaded() && version->data()) {
        downloadJava(version, javaName);
        return;
    }
    auto task = services->metadataIndex()->loadVersion(javaPackage, version->descriptor(), Net::Mode::Online, false);
    watch(task);
    connect(task.get(), &Task::succeeded, this, [this, version, javaName] { downloadJava(version, javaName); });
    // The reason for the failure is dropped on purpose of moving on: one unavailable major does
    // not end the search.
    connect(task.get(), &Task::failed, this, &AutoInstallJava::tryNextMajorJava);
    if (!task->isRunning())
        task->start();
}

// Looks for a runtime in this version's data and installs it, or hands back to tryNextMajorJava()
// when none fits.
void AutoInstallJava::downloadJava(Meta::Version::Ptr version, const QString &javaName)
{
    if (!isRunning())
        return;
    Java::Metadata::Ptr chosen;
    if (version->data()) {
        for (const QJsonObject &object : version->data()->runtimes) {
            auto entry = Java::parseJavaMeta(object);
            // System and name must both match; the first entry that does is taken.
            if (entry && entry->runtimeOS == m_supported_arch && entry->m_name == javaName) {
                chosen = entry;
                break;
            }
        }
    }
    // The name becomes a folder that is deleted on failure, so it must be one plain component and
    // not lead elsewhere.
    if (!chosen || !GamePaths::isPlainName(chosen->m_name)) {
        tryNextMajorJava();
        return;
    }
    const QString target = FS::PathCombine(managedRoot(), chosen->m_name);
    Task::Ptr download;
    switch (chosen->downloadType) {
    case Java::DownloadType::Manifest:
        download = makeShared<Java::ManifestDownloadTask>(QUrl(chosen->url), target, chosen->checksumType, chosen->checksumHash);
        break;
    case Java::DownloadType::Archive:
        download = makeShared<Java::ArchiveDownloadTask>(QUrl(chosen->url), target, chosen->checksumType, chosen->checksumHash);
        break;
    case Java::DownloadType::Unknown:
        FS::deletePath(target);
        emitFailed(tr("Could not determine Java download type!"));
        return;
    }
    // The order matters: linking needs the runtime in its final folder, which the download fills
    // when it commits.
    auto sequence = makeShared<SequentialTask>(tr("Install Java"));
    sequence->addTask(download);
    sequence->addTask(makeShared<Java::SymlinkTask>(target));
    watch(sequence);
    // The download may have committed before linking failed, so the final folder is deleted here
    // rather than left half usable.
    connect(sequence.get(), &Task::failed, this, [this, target](const QString &reason) {
        FS::deletePath(target);
        emitFailed(reason);
    });
    // Only cleans up; abort() below reports the aborted state itself.
    connect(sequence.get(), &Task::aborted, this, [target] { FS::deletePath(target); });
    connect(sequence.get(), &Task::succeeded, this, &AutoInstallJava::setJavaPathFromPartial);
    sequence->start();
}

bool AutoInstallJava::canAbort() const
{
    return m_current_task && m_current_task->canAbort();
}

// Returns false when nothing can be stopped. After emitAborted() the isRunning() tests above turn
// late callbacks away.
bool AutoInstallJava::abort()
{
    if (m_current_task && m_current_task->canAbort()) {
        const bool result = m_current_task->abort();
        emitAborted();
        return result;
    }
    return false;
}
