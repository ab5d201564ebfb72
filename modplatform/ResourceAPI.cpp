/*
 * Turns a platform's URL into an unstarted network job and, once the job succeeds, turns the reply
 * body into packs or versions for the caller's handlers. Each operation asks the virtual URL
 * method first, builds the job, connects its success handler and then the failure and abort
 * handlers. The body sits in a buffer that belongs to the job's request, so the handlers read it
 * while the job still exists. Reply parsing, failure reporting and sorting are shared helpers; the
 * virtual readers interpret single objects.
 */
#include "ResourceAPI.h"

#include <QDebug>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/Json.h"
#include "net/ApiDownload.h"
#include "net/ApiUpload.h"
#include "net/NetJob.h"

namespace {

Q_LOGGING_CATEGORY(resourceApiLogC, "launcher.modplatform.api")

struct Job {
    // Null together with the buffer when makeJob finds no network manager, so callers test just
    // this pointer.
    NetJob::Ptr job;
    QByteArray *buffer = nullptr;  // owned by the job's request
};

// Null without a network manager to run on.
NetJob::Ptr makeJob(const QString &name)
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->network())
        return {};
    return NetJob::Ptr(new NetJob(name, application->network()));
}

// The byte buffer comes back as a bare pointer because the download owns it, and the job holds the
// download. It may be read as long as the job lives, which is why the success handlers use the job
// itself as their context object.
Job makeGetJob(const QString &name, const QString &url)
{
    NetJob::Ptr job = makeJob(name);
    if (!job)
        return {};
    auto [download, output] = Net::ApiDownload::makeByteArray(QUrl(url));
    job->addNetAction(download);
    return {job, output};
}

// A shared buffer that receives the reply when the job succeeds, before any handler the caller
// connects later runs.
ResourceAPI::Request asRequest(const NetJob::Ptr &job, QByteArray *output)
{
    if (!job)
        return {};
    auto response = std::make_shared<QByteArray>();
    // Qt runs directly connected slots in the order of connection, so this copy is made before a
    // handler added later reads the response. The shared buffer also lets a caller keep the body
    // after the job and its own buffer are gone.
    QObject::connect(job.get(), &Task::succeeded, job.get(), [response, output] { *response = *output; });
    return {job, response};
}

// Parses the whole reply; on a parse error logs it with `what` and hands the parser's text to
// on_fail.
template <typename T>
std::optional<QJsonDocument> parseReply(const QByteArray &reply, const char *what, const ResourceAPI::Callback<T> &callbacks)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error == QJsonParseError::NoError)
        return document;
    qCWarning(resourceApiLogC) << what << error.offset << "reason:" << error.errorString();
    qCWarning(resourceApiLogC) << reply;
    // The request itself went through, so there is no failed HTTP status to report and -1 is
    // passed. The caller gets on_fail here instead of on_succeed and must return on the empty
    // result.
    callbacks.on_fail(error.errorString(), -1);
    return std::nullopt;
}

// The failure and abort handlers; connected after the success handler.
template <typename T>
void connectFailure(const NetJob::Ptr &job, const ResourceAPI::Callback<T> &callbacks)
{
    // The handler is stored in the job's own connection. A strong pointer captured there would
    // make the job keep itself alive, so a weak one is used and tested before reading the status.
    QPointer<NetJob> weak(job.get());
    QObject::connect(job.get(), &Task::failed, job.get(), [weak, callbacks](const QString &reason) {
        int status = -1;
        if (weak) {
            // One status is reported even when several requests failed: that of the first. With no
            // failed request to ask, the status stays -1.
            const QList<Net::NetRequest *> failed = weak->getFailedActions();
            if (!failed.isEmpty() && failed.first())
                status = failed.first()->replyStatusCode();
        }
        callbacks.on_fail(reason, status);
    });
    QObject::connect(job.get(), &Task::aborted, job.get(), [callbacks] {
        if (callbacks.on_abort)
            callbacks.on_abort();
    });
}

// The sort is stable, so versions with the same date keep the order in which the platform listed
// them. For dates 3, 5, 5 the result is the two 5s in their old order, then 3.
void sortNewestFirst(QList<ModPlatform::IndexedVersion> &versions)
{
    std::stable_sort(versions.begin(), versions.end(),
                     [](const ModPlatform::IndexedVersion &a, const ModPlatform::IndexedVersion &b) { return a.date > b.date; });
}

}  // namespace

ResourceAPI::Request ResourceAPI::makeGetRequest(const QString &jobName, const QString &url, bool askRetry)
{
    // Without a network manager both values are null; the retry option is then skipped and
    // asRequest returns a pair of nulls.
    auto [job, output] = makeGetJob(jobName, url);
    if (job)
        job->setAskRetry(askRetry);
    return asRequest(job, output);
}

ResourceAPI::Request ResourceAPI::makePostRequest(const QString &jobName, const QString &url, const QByteArray &body, bool askRetry)
{
    NetJob::Ptr job = makeJob(jobName);
    if (!job)
        return {};
    job->setAskRetry(askRetry);
    auto [upload, output] = Net::ApiUpload::makeByteArray(QUrl(url), body);
    job->addNetAction(upload);
    return asRequest(job, output);
}

// A missing URL is reported through on_fail, but a missing network manager just gives a null job
// with no handler called, so the caller must check the result in both cases. The callbacks are
// copied into the handlers because the arguments end with this call while the job runs later.
Task::Ptr ResourceAPI::searchProjects(SearchArgs &&args, Callback<QList<ModPlatform::IndexedPack::Ptr>> &&callbacks) const
{
    const std::optional<QString> url = getSearchURL(args);
    if (!url) {
        callbacks.on_fail(QStringLiteral("Failed to create search URL"), -1);
        return {};
    }
    auto [job, buffer] = makeGetJob(QStringLiteral("%1::Search").arg(debugName()), *url);
    if (!job)
        return {};

    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // by its plain name.
    QObject::connect(job.get(), &Task::succeeded, job.get(), [this, buffer = buffer, callbacks] {
        const auto document = parseReply(*buffer, "Error while parsing JSON response from External resource API at", callbacks);
        if (!document)
            return;
        QList<ModPlatform::IndexedPack::Ptr> packs;
        for (const QJsonValue &value : resultArray(*document)) {
            auto pack = std::make_shared<ModPlatform::IndexedPack>();
            // The try block sits inside the loop, so a malformed entry costs that entry alone and
            // the remaining packs still reach on_succeed. If none can be read, on_succeed gets an
            // empty list.
            try {
                loadPack(*pack, value.toObject());
                packs.append(pack);
            } catch (const Json::JsonException &e) {
                qCWarning(resourceApiLogC).noquote() << "Error while loading resource from " + debugName() + ": " + e.cause();
            }
        }
        callbacks.on_succeed(packs);
    });
    connectFailure(job, callbacks);
    return job;
}

Task::Ptr ResourceAPI::getProjectVersions(VersionSearchArgs &&args, Callback<QList<ModPlatform::IndexedVersion>> &&callbacks) const
{
    const std::optional<QString> url = getVersionsURL(args);
    if (!url)
        return {};
    // The pack is optional here; without one the job is simply named "::Versions".
    auto [job, buffer] = makeGetJob(QStringLiteral("%1::Versions").arg(args.pack ? args.pack->name : QString()), *url);
    if (!job)
        return {};

    QObject::connect(job.get(), &Task::succeeded, job.get(), [this, buffer = buffer, args, callbacks] {
        const auto document = parseReply(*buffer, "Error while parsing JSON response for getting versions at", callbacks);
        if (!document)
            return;
        // Two reply shapes are accepted: an object that wraps the list, as in {"data": [...]}, and
        // a bare array. An object without "data" gives an empty list, because Qt turns a missing
        // value into an empty array.
        const QJsonArray entries = document->isObject() ? document->object().value(QStringLiteral("data")).toArray() : document->array();
        QList<ModPlatform::IndexedVersion> versions;
        try {
            for (const QJsonValue &entry : entries) {
                ModPlatform::IndexedVersion version = loadVersion(entry.toObject(), args.resourceType);
                // A version object need not repeat its project's id. The id of the pack that was
                // asked for fills the gap, so later code can trace the version back to its
                // project.
                if (!version.addonId.isValid() && args.pack)
                    version.addonId = args.pack->addonId;
                // A version that cannot be identified or downloaded is of no use to the caller and
                // is left out.
                if (version.fileId.isValid() && !version.downloadUrl.isEmpty())
                    versions.append(version);
            }
            sortNewestFirst(versions);
        } catch (const Json::JsonException &e) {
            qCDebug(resourceApiLogC) << *document;
            qCWarning(resourceApiLogC) << "Error while reading" << debugName() << "resource version:" << e.cause();
        }
        callbacks.on_succeed(versions);
    });
    connectFailure(job, callbacks);
    return job;
}

ResourceAPI::Request ResourceAPI::getProject(const QString &addonId, bool askRetry) const
{
    const std::optional<QString> url = getInfoURL(addonId);
    if (!url)
        return {};
    return makeGetRequest(QStringLiteral("%1::GetProject").arg(addonId), *url, askRetry);
}

// Builds on the virtual getProject, so a platform that overrides it changes this operation too.
// The handler connected here reads the shared response, which the handler connected inside the
// request has already filled.
Task::Ptr ResourceAPI::getProjectInfo(ProjectInfoArgs &&args, Callback<ModPlatform::IndexedPack::Ptr> &&callbacks, bool askRetry) const
{
    if (!args.pack)
        return {};
    auto [task, response] = getProject(args.pack->addonId.toString(), askRetry);
    // getProject returns a plain Task pointer, while the failure handler needs the NetJob to ask
    // for its failed requests. The cast also gives null for a null task, so one test covers both
    // cases.
    NetJob::Ptr job = task.objectCast<NetJob>();
    if (!job)
        return {};

    QObject::connect(job.get(), &Task::succeeded, job.get(), [this, response = response, pack = args.pack, callbacks] {
        const auto document = parseReply(*response, "Error while parsing JSON response for mod info at", callbacks);
        if (!document)
            return;
        try {
            QJsonObject object = Json::requireObject(*document, QStringLiteral("Document"));
            // Some replies wrap the project, as in {"data": {...}}, and others are the project
            // object itself; both end up as the bare object for the readers.
            if (object.contains(QStringLiteral("data")))
                object = Json::requireIsType<QJsonObject>(object, QStringLiteral("data"));
            loadPack(*pack, object);
            loadExtraPackInfo(*pack, object);
        } catch (const Json::JsonException &e) {
            qCDebug(resourceApiLogC) << *document;
            qCWarning(resourceApiLogC) << "Error while reading" << debugName() << "resource info:" << e.cause();
        }
        // on_succeed takes a non-const reference, and the captured pointer is const inside the
        // lambda, hence the local copy. It still points to the caller's pack.
        ModPlatform::IndexedPack::Ptr result = pack;
        callbacks.on_succeed(result);
    });
    connectFailure(job, callbacks);
    return job;
}

// Collects the candidate files of the dependency, drops those for other loaders and hands over the
// newest one left. The handlers own copies of the arguments, since the dependency's id, version
// and loader are needed again when the reply arrives.
Task::Ptr ResourceAPI::getDependencyVersion(DependencySearchArgs &&args, Callback<ModPlatform::IndexedVersion> &&callbacks) const
{
    const std::optional<QString> url = getDependencyURL(args);
    if (!url)
        return {};
    auto [job, buffer] = makeGetJob(QStringLiteral("%1::Dependency").arg(args.dependency.addonId.toString()), *url);
    if (!job)
        return {};

    QObject::connect(job.get(), &Task::succeeded, job.get(), [this, buffer = buffer, args, callbacks] {
        const auto document = parseReply(*buffer, "Error while parsing JSON response for getting dependency version at", callbacks);
        if (!document)
            return;
        QJsonArray entries;
        // A dependency pinned to a version is answered with one version object, which is put into
        // a list of one. Without a pin the reply is a list, either under "data" or as a bare
        // array. After this the loop need not know which shape came.
        if (!args.dependency.version.isEmpty() && document->isObject())
            entries.append(document->object());
        else if (document->isObject())
            entries = document->object().value(QStringLiteral("data")).toArray();
        else
            entries = document->array();

        QList<ModPlatform::IndexedVersion> versions;
        for (const QJsonValue &entry : entries) {
            try {
                ModPlatform::IndexedVersion version = loadVersion(entry.toObject(), ModPlatform::ResourceType::MOD);
                if (!version.addonId.isValid())
                    version.addonId = args.dependency.addonId;
                // A version that names no loader is taken to fit any. Otherwise the two flag sets
                // must share at least one bit: 0110 and 0010 share 0010 and fit, 0100 and 0010
                // share nothing and do not.
                if (version.fileId.isValid() && (!version.loaders || (version.loaders & args.loader).toInt() != 0))
                    versions.append(version);
            } catch (const Json::JsonException &e) {
                // One unreadable file does not hide the project's other files.
                qCWarning(resourceApiLogC) << "Error while reading" << debugName() << "dependency version:" << e.cause();
            }
        }
        sortNewestFirst(versions);
        ModPlatform::IndexedVersion best = versions.isEmpty() ? ModPlatform::IndexedVersion() : versions.first();
        callbacks.on_succeed(best);
    });
    connectFailure(job, callbacks);
    return job;
}

// For the versions 1.20.1 and 1.19 the loop builds "1.20.1","1.19", with a comma after each entry,
// and the last comma is then cut off. An empty list stays an empty string, as chopping nothing is
// harmless.
QString ResourceAPI::getGameVersionsString(const QList<Version> &versions)
{
    QString text;
    for (const Version &version : versions)
        text += QLatin1Char('"') + mapMCVersionToModrinth(version) + QStringLiteral("\",");
    text.chop(1);
    return text;
}

QString ResourceAPI::mapMCVersionToModrinth(const Version &version)
{
    static const QString preRelease = QStringLiteral(" Pre-Release ");
    QString text = version.toString();
    // This must come before the general space replacement, which would turn the spaces around the
    // word into dashes and leave nothing for this pattern to match.
    text.replace(preRelease, QStringLiteral("-pre"));
    text.replace(QLatin1Char(' '), QLatin1Char('-'));
    return text;
}
