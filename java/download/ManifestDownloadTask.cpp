/*
 * Fetches a JSON manifest, rebuilds its tree in a staging folder and downloads the files it lists.
 * executeTask() gets and parses the manifest, then downloadJava() makes folders and links at once
 * but only queues files, so that the links can be checked as a whole before anything is written
 * through them. One job then fetches the queue, and its success commits the staged tree. Paths are
 * tested against the real file system several times, since each new link can change where another
 * path leads.
 */
#include "ManifestDownloadTask.h"

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "java/JavaLogging.h"
#include "java/download/RuntimeFiles.h"
#include "java/download/RuntimeStaging.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/NetJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

namespace Java {

namespace {

// One file queued while the manifest is walked and fetched once all links are in place. The hash
// holds raw bytes, not hex text.
struct File {
    QString path;
    QUrl url;
    QByteArray hash;
    bool isExec = false;
};

}  // namespace

ManifestDownloadTask::ManifestDownloadTask(QUrl url, QString final_path, QString checksumType, QString checksumHash)
    : RuntimeDownloadTask(std::move(url), std::move(final_path), std::move(checksumType), std::move(checksumHash))
{}

void ManifestDownloadTask::executeTask()
{
    if (!mayDownload())
        return;
    ApplicationServices *app = ApplicationServices::instance();
    if (!app) {
        emitFailed(tr("The network is not available."));
        return;
    }

    auto [action, response] = Net::Download::makeByteArray(m_url);
    auto download = checkedDownload(action, app->network());
    // The reply bytes belong to the request; keep it alive with the lambda.
    auto keepAction = action;

    connect(download.get(), &Task::failed, this, &ManifestDownloadTask::emitFailed);
    // The init capture gives the structured binding a variable of its own; before C++20 a lambda
    // could not capture the binding directly.
    connect(download.get(), &Task::succeeded, this, [this, response = response, keepAction] {
        QJsonParseError parse_error{};
        const QJsonDocument doc = QJsonDocument::fromJson(*response, &parse_error);
        if (parse_error.error != QJsonParseError::NoError) {
            qCWarning(javaDownloadLogC) << "Error while parsing JSON response at" << parse_error.offset
                                        << "reason:" << parse_error.errorString();
            qCWarning(javaDownloadLogC) << *response;
            emitFailed(parse_error.errorString());
            return;
        }
        downloadJava(doc);
    });
    runStep(download);
}

void ManifestDownloadTask::downloadJava(const QJsonDocument &doc)
{
    m_staging = std::make_unique<RuntimeStaging>(m_final_path);
    QString error;
    if (!m_staging->create(&error)) {
        emitFailed(error);
        return;
    }
    // Resolved paths are compared with root by prefix, so root itself must be free of links. If
    // /tmp were a link to /private/tmp, no resolved path would start with the unresolved spelling.
    const QString root = QFileInfo(m_staging->path()).canonicalFilePath();

    // Every entry is checked against the tree as it stands when it is acted on: links made
    // earlier may change where a later path really goes.
    auto landsInside = [&root](const QString &relative) { return isInside(root, resolveReal(root, relative)); };

    // A manifest without a "files" object gives an empty one here, so the loop queues nothing.
    // QJsonObject iterates in key order, not in the order of the manifest, so "lib" comes before
    // "lib/a".
    const QJsonObject files = doc.object().value(QStringLiteral("files")).toObject();
    QList<File> toDownload;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = FS::PathCombine(root, it.key());
        const QString relative = QDir(root).relativeFilePath(path);
        // Three tests, because text alone can mislead. A path such as /r/bin/../../x starts with
        // /r/ yet becomes "../x" once made relative, and a clean-looking path may still pass
        // through a link that leads out. Names that merely begin with two dots are skipped as
        // well.
        if (!isInside(root, path) || relative.startsWith(QLatin1String("..")) || !landsInside(relative)) {
            qCWarning(javaDownloadLogC) << "Skipping a runtime entry outside its folder:" << it.key();
            continue;
        }
        const QJsonObject meta = it.value().toObject();
        const QString type = meta.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("directory")) {
            FS::ensureFolderPathExists(path);
        } else if (type == QLatin1String("link")) {
            const QString target = meta.value(QStringLiteral("target")).toString();
            if (target.isEmpty())
                continue;
            // Links are relative so they still hold once the runtime moves into place.
            const QString linkFolder = QFileInfo(relative).path();
            // A relative target counts from the folder holding the link: for "lib/a" with target
            // "../bin/java", "lib/../bin/java" is resolved and lands on bin/java. A link at the
            // top has "." as its folder, which resolving ignores.
            if (target.startsWith(u'/') || !landsInside(linkFolder + u'/' + target)) {
                qCWarning(javaDownloadLogC) << "Skipping a runtime link that leads outside its folder:" << it.key();
                continue;
            }
            // The folder holding the link need not have an entry of its own, and QFile::link()
            // does not create it.
            FS::ensureFilePathExists(path);
            QFile::link(target, path);
        } else if (type == QLatin1String("file")) {
            const QJsonObject raw = meta.value(QStringLiteral("downloads")).toObject().value(QStringLiteral("raw")).toObject();
            const QUrl url(raw.value(QStringLiteral("url")).toString());
            // An entry without a usable address is passed over, whereas a refused address or a
            // missing checksum ends the whole download.
            if (!url.isValid() || url.isEmpty())
                continue;
            if (!isAllowedDownloadUrl(url)) {
                failAndDiscard(tr("Refusing to download Java from %1: only https addresses are allowed.")
                                   .arg(url.toDisplayString()));
                return;
            }
            // fromHex() skips characters that are not hex digits, so text without any gives an
            // empty hash and counts as missing.
            const QByteArray hash = QByteArray::fromHex(raw.value(QStringLiteral("sha1")).toString().toLatin1());
            if (hash.isEmpty()) {
                failAndDiscard(tr("The Java runtime file %1 has no checksum to check it against.").arg(it.key()));
                return;
            }
            toDownload.append({path, url, hash, meta.value(QStringLiteral("executable")).toBool()});
        }
    }

    // Links are all made now; drop any that a later entry turned into a way out.
    for (const QString &link : escapingLinks(root)) {
        qCWarning(javaDownloadLogC) << "Removing a runtime link that leads outside its folder:" << link;
        // Removes the link itself and leaves whatever it points at alone.
        QFile::remove(FS::PathCombine(root, link));
    }

    ApplicationServices *app = ApplicationServices::instance();
    auto elementDownload = makeShared<NetJob>(QStringLiteral("JRE::FileDownload"), app->network());
    for (const File &file : std::as_const(toDownload)) {
        // Checked again because links made after this file was queued may now redirect its path.
        if (!landsInside(QDir(root).relativeFilePath(file.path))) {
            failAndDiscard(tr("The Java runtime file %1 would be written outside its folder.").arg(file.path));
            return;
        }
        auto dl = Net::Download::makeFile(file.url, file.path);
        dl->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, QString::fromLatin1(file.hash.toHex())));
        if (file.isExec) {
            const QString path = file.path;
            // Adds the four execute bits and keeps the others: 0x6644 becomes 0x7755. The path is
            // copied because the queue is gone when the download ends.
            connect(dl.get(), &Task::succeeded, this, [path] {
                QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::Permissions(0x1111));
            });
        }
        elementDownload->addNetAction(dl);
    }

    connect(elementDownload.get(), &Task::failed, this, &ManifestDownloadTask::failAndDiscard);
    connect(elementDownload.get(), &Task::succeeded, this, &ManifestDownloadTask::commitRuntime);
    runStep(elementDownload);
}

// The step's aborted signal is not connected in this class, so the abort is reported from here.
// The step is stopped before its staging folder is deleted. If stopping it already ended the task,
// for instance through failAndDiscard(), the isRunning() test keeps it from ending twice.
bool ManifestDownloadTask::abort()
{
    const bool result = RuntimeDownloadTask::abort();
    if (m_staging)
        m_staging->discard();
    if (isRunning())
        emitAborted();
    return result;
}

}  // namespace Java
