/*
 * Fills in the files of a CurseForge manifest through a chain of network requests. The first asks
 * CurseForge for the file records; if some come without a usable address, a second asks Modrinth
 * for them by SHA-1; the last asks CurseForge for the projects the files belong to. Each stage
 * starts from the handler that ends the one before, and all of them write into m_manifest.files,
 * which is keyed by file id. m_request holds the latest request so that abort() can reach it.
 * Trouble with Modrinth is tolerated, while a failed CurseForge request fails the task.
 */
#include "FileResolvingTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/SettingsObject.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameMod.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"
#include "net/NetJob.h"

namespace {

Q_LOGGING_CATEGORY(resolveLogC, "launcher.modplatform.flame.resolve")

// The clients keep no state, so every task shares one of each.
const FlameAPI &flameApi()
{
    static const FlameAPI api;
    return api;
}

const ModrinthAPI &modrinthApi()
{
    static const ModrinthAPI api;
    return api;
}

// A file CurseForge withholds, which Modrinth can be asked for by its SHA-1.
bool isModrinthCandidate(const ModPlatform::IndexedVersion &version)
{
    // An empty address is not a valid QUrl, so a record without one qualifies. The same test picks
    // the hashes to send and later the files to patch, which keeps the two sets in step.
    return !QUrl(version.downloadUrl).isValid() && version.hash_type == QLatin1String("sha1") && !version.hash.isEmpty();
}

// The file is saved under this name inside its target folder, so the name must stay there: the
// reader's cleaning keeps separators and dot names.
bool isPlainFileName(const QString &name)
{
    // Examples: "a.jar" and "..a.jar" pass, while "..", "mods/a.jar" and "mods\a.jar" do not. The
    // backslash is refused on every platform, since Windows treats it as a separator.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

bool fallbackAllowed()
{
    // With no application instance or no settings object the answer is no, and the tests run in
    // this order so that neither null pointer is followed.
    const ApplicationServices *app = ApplicationServices::instance();
    return app && app->settings() && app->settings()->get(GlobalSettingKeys::FallbackMRBlockedMods);
}

}  // namespace

namespace Flame {

// Class ids other than these two give UNKNOWN and no error. In this task WORLD_SAVE is the one
// result that also changes where the file goes.
ModPlatform::ResourceType getResourceType(int classId)
{
    switch (classId) {
        case 6:
            return ModPlatform::ResourceType::MOD;
        case 17:
            return ModPlatform::ResourceType::WORLD_SAVE;
        default:
            return ModPlatform::ResourceType::UNKNOWN;
    }
}

FileResolvingTask::FileResolvingTask(const Flame::Manifest &toProcess) : Task(true), m_manifest(toProcess) {}

bool FileResolvingTask::abort()
{
    // When the running request refuses to stop, the task reports false and carries on. Before the
    // first request there is nothing to ask, so the null test lets the call through.
    if (m_request && !m_request->abort())
        return false;
    // The request's own end is not watched, so nothing runs after this.
    if (isRunning())
        emitAborted();
    return true;
}

// Makes `request` the one abort() acts on and mirrors its progress into a new step. Call it before
// the request is started, or early signals are missed. The lambdas share ownership of the step, so
// it lives as long as the connections do; the caller must close it with endStep().
TaskStepProgress::Ptr FileResolvingTask::watch(const Task::Ptr &request)
{
    m_request = request;
    auto step = std::make_shared<TaskStepProgress>();
    connect(request.get(), &Task::progress, this, [this, step](qint64 current, qint64 total) {
        qCDebug(resolveLogC) << "Resolve slug progress" << current << total;
        step->update(current, total);
        emit stepProgress(*step);
    });
    connect(request.get(), &Task::status, this, [this, step](const QString &status) {
        step->status = status;
        emit stepProgress(*step);
    });
    connect(request.get(), &Task::stepProgress, this, &FileResolvingTask::propagateStepProgress);
    return step;
}

void FileResolvingTask::endStep(const TaskStepProgress::Ptr &step, TaskStepState state)
{
    step->state = state;
    emit stepProgress(*step);
}

void FileResolvingTask::executeTask()
{
    // With no files there is nothing to ask for, so the task succeeds without a request.
    if (m_manifest.files.isEmpty()) {
        emitSucceeded();
        return;
    }
    setStatus(tr("Resolving mod IDs..."));
    // The three counts are 0 at the start, 1 when the file records arrive and 2 when the projects
    // are requested. The Modrinth lookup has no count of its own and runs while the progress
    // stands at 1.
    setProgress(0, 3);

    QStringList fileIds;
    for (auto it = m_manifest.files.cbegin(); it != m_manifest.files.cend(); ++it)
        fileIds.append(QString::number(it.key()));
    auto [job, reply] = flameApi().getFiles(fileIds);
    const TaskStepProgress::Ptr step = watch(job);
    // The reply is captured by an initialiser because C++17 does not allow a structured binding to
    // be captured by plain name. The copy of the shared pointer also keeps the buffer alive until
    // the handler has run.
    connect(job.get(), &Task::succeeded, this, [this, step, reply = reply] {
        endStep(step, TaskStepState::Succeeded);
        netJobFinished(reply);
    });
    connect(job.get(), &Task::failed, this, [this, step](const QString &reason) {
        endStep(step, TaskStepState::Failed);
        emitFailed(reason);
    });
    job->start();
}

void FileResolvingTask::netJobFinished(const std::shared_ptr<QByteArray> &reply)
{
    setProgress(1, 3);

    QStringList blockedHashes;
    try {
        const QJsonDocument document = Json::requireDocument(*reply, QStringLiteral("Document"));
        // One id or many, "/mods/files" answers with an array under "data".
        const QJsonArray files = Json::requireIsType<QJsonArray>(document.object().value(QStringLiteral("data")), QStringLiteral("Value"));
        for (const QJsonValue &element : files) {
            const QJsonObject object = Json::requireIsType<QJsonObject>(element, QStringLiteral("Value"));
            const ModPlatform::IndexedVersion version = FlameMod::loadIndexedPackVersion(object, false);
            // Checked before the record is stored. One bad name fails the whole task, and the
            // return keeps the next stage from starting after the failure.
            if (!isPlainFileName(version.fileName)) {
                emitFailed(tr("The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn't allowed.")
                               .arg(version.fileId.toString(), version.fileName));
                return;
            }
            // A record the manifest did not ask for still gets an entry, with the defaults.
            ManifestFile &entry = m_manifest.files[version.fileId.toInt()];
            entry.version = version;
            if (isModrinthCandidate(version))
                blockedHashes.append(version.hash);
        }
    } catch (const Json::JsonException &error) {
        qCCritical(resolveLogC) << "Non-JSON data returned from the CF API";
        qCCritical(resolveLogC) << error.cause();
        emitFailed(tr("Invalid data returned from the API."));
        return;
    }

    if (blockedHashes.isEmpty())
        getFlameProjects();
    else
        lookupOnModrinth(blockedHashes);
}

void FileResolvingTask::lookupOnModrinth(const QStringList &hashes)
{
    // The algorithm named here must match the hashes: isModrinthCandidate() lets through SHA-1
    // alone.
    auto [job, reply] = modrinthApi().currentVersions(hashes, QStringLiteral("sha1"));
    // This lookup is a fallback that the task can do without, so retry prompting is switched off.
    // The cast gives null if the job is of another type, and the setting is then skipped.
    if (auto *netJob = qobject_cast<NetJob *>(job.get()))
        netJob->setAskRetry(false);
    const TaskStepProgress::Ptr step = watch(job);
    connect(job.get(), &Task::succeeded, this, [this, step, reply = reply] {
        endStep(step, TaskStepState::Succeeded);
        modrinthFinished(reply);
    });
    // Without Modrinth the files stay withheld; the caller tells the user about them.
    connect(job.get(), &Task::failed, this, [this, step] {
        endStep(step, TaskStepState::Failed);
        getFlameProjects();
    });
    job->start();
}

// Whatever the answer holds, the chain goes on to the projects, and it must do so once per call:
// the early exit starts that stage itself and returns, or the last line would start it a second
// time.
void FileResolvingTask::modrinthFinished(const std::shared_ptr<QByteArray> &reply)
{
    const auto parsed = PlatformTasks::parseReply(*reply, "Error while parsing JSON response from Modrinth::CurrentVersions at");
    // The request goes out whatever the setting says; only its answer is ignored.
    if (parsed && fallbackAllowed()) {
        QJsonObject versions;
        try {
            versions = Json::requireObject(*parsed, QStringLiteral("Document"));
        } catch (const Json::JsonException &error) {
            qCDebug(resolveLogC) << error.cause();
            qCDebug(resolveLogC) << *parsed;
            getFlameProjects();
            return;
        }
        for (ManifestFile &file : m_manifest.files) {
            if (!isModrinthCandidate(file.version))
                continue;
            // The try block sits inside the loop so that a hash Modrinth does not know leaves just
            // that file withheld and the search continues with the next. Answers are looked up
            // under the SHA-1 that was sent.
            try {
                const QJsonObject object = Json::requireIsType<QJsonObject>(versions, file.version.hash);
                const ModPlatform::IndexedVersion found = Modrinth::loadIndexedPackVersion(object, QStringLiteral("sha512"), QString());
                // Only the address: name and hash stay CurseForge's, so the download is checked
                // against the file the pack asked for.
                file.version.downloadUrl = found.downloadUrl;
                qCDebug(resolveLogC) << "Found alternative on modrinth" << file.version.fileName;
            } catch (const Json::JsonException &error) {
                qCDebug(resolveLogC) << error.cause();
                qCDebug(resolveLogC) << versions;
            }
        }
    }
    getFlameProjects();
}

void FileResolvingTask::getFlameProjects()
{
    setProgress(2, 3);

    QStringList projectIds;
    // The const view keeps the loop from detaching the container. Two files of one project put its
    // id in the list twice.
    for (const ManifestFile &file : std::as_const(m_manifest.files))
        projectIds.append(QString::number(file.projectId));
    auto [job, reply] = flameApi().getProjects(projectIds);
    const TaskStepProgress::Ptr step = watch(job);
    // The step is handed on instead of being closed here, because its final state depends on
    // whether the reply can be parsed.
    connect(job.get(), &Task::succeeded, this, [this, step, reply = reply] { projectsFinished(reply, step); });
    connect(job.get(), &Task::failed, this, [this, step](const QString &reason) {
        endStep(step, TaskStepState::Failed);
        emitFailed(reason);
    });
    job->start();
}

void FileResolvingTask::projectsFinished(const std::shared_ptr<QByteArray> &reply, const TaskStepProgress::Ptr &step)
{
    QString parseError;
    const auto parsed = PlatformTasks::parseReply(*reply, "Error while parsing JSON response from CurseForge projects task at", &parseError);
    // A reply that is not JSON fails the task, unlike the Modrinth stage, where the same trouble
    // is passed over.
    if (!parsed) {
        endStep(step, TaskStepState::Failed);
        emitFailed(parseError);
        return;
    }

    try {
        const QJsonArray projects = Json::requireIsType<QJsonArray>(Json::requireObject(*parsed, QStringLiteral("Document")),
                                                                    QStringLiteral("data"));
        for (const QJsonValue &element : projects) {
            const QJsonObject object = Json::requireIsType<QJsonObject>(element, QStringLiteral("Value"));
            const int id = Json::requireIsType<int>(object, QStringLiteral("id"));
            // The first entry of the project takes it; a second file of the same project keeps
            // an empty project record.
            auto entry = std::find_if(m_manifest.files.begin(), m_manifest.files.end(),
                                      [id](const ManifestFile &file) { return file.projectId == id; });
            // A project that matches no file is skipped; no entry is created for it, in contrast
            // to the file records.
            if (entry == m_manifest.files.end())
                continue;
            setStatus(tr("Parsing API response from CurseForge for '%1'...").arg(entry->version.fileName));
            FlameMod::loadIndexedPack(entry->pack, object);
            // Must come before the folder choice below, which depends on it. For types other than
            // WORLD_SAVE the target folder keeps the value it had.
            entry->resourceType = getResourceType(Json::requireIsType<int>(object, QStringLiteral("classId"), QStringLiteral("modClassId")));
            if (entry->resourceType == ModPlatform::ResourceType::WORLD_SAVE)
                entry->targetFolder = QStringLiteral("saves");
        }
    } catch (const Json::JsonException &error) {
        // A record of the wrong shape ends the loop but not the task: what was filled in before it
        // stays, and the task still reports success.
        qCDebug(resolveLogC) << error.cause();
        qCDebug(resolveLogC) << *parsed;
    }

    endStep(step, TaskStepState::Succeeded);
    emitSucceeded();
}

}  // namespace Flame
