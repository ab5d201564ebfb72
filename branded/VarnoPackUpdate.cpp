/*
 * Turns manifest bytes into a checked Manifest and brings a game folder to its revision in stages:
 * parseManifest(), prepareCache(), download(), then apply() once that job has succeeded. The
 * stages hand work on through the disk, by way of cache objects named after their digest and a
 * revision file that marks an update as begun or finished. Paths are checked as text while parsing
 * and against the real folder before anything is installed. apply() fetches nothing, so an object
 * it needs and does not find in the cache makes it fail.
 */
#include "VarnoPackUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>

#include "VarnoSite.h"
#include "core/Digest.h"
#include "core/PSaveFile.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"

namespace VarnoPackUpdate {

namespace {

constexpr qsizetype MaxPackPathLength = 512;
constexpr qint64 CopyChunkSize = 131072;

const QRegularExpression &hexDigestPattern()
{
    // \A and \z hold the match to the whole string, where $ would also let a trailing newline
    // through. Upper-case digits are refused, so manifest digests have the same spelling that
    // toHex() gives the cache file names.
    static const QRegularExpression pattern(QStringLiteral("\\A[a-f0-9]{64}\\z"));
    return pattern;
}

// An integral JSON number that fits 32 bits; anything else counts as missing.
qint32 readInt(const QJsonValue &value, qint32 fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // 7.0 passes as 7, while 7.5 and 2147483648 give the fallback. The range test has to come
    // before the cast, which is undefined for a double outside qint32.
    if (std::trunc(number) != number || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return fallback;
    return static_cast<qint32>(number);
}

// Every path becomes a file written or deleted in the player's game folder, so only plain
// relative paths below the pack areas pass. The key set catches two spellings of one file on a
// case-insensitive or normalising file system.
bool acceptPackPath(const QString &path, QSet<QString> &keys)
{
    static const QSet<QString> topFolders{QStringLiteral("mods"), QStringLiteral("config"), QStringLiteral("scripts"),
                                          QStringLiteral("resources"), QStringLiteral("resourcepacks")};
    // The colon keeps out drive letters and NTFS stream names, the backslash a second separator
    // that the split on "/" would miss.
    static const QRegularExpression forbidden(QStringLiteral("[\\\\:<>|\"?*\\x{0000}-\\x{001F}]"));
    // Windows reserves these names with an extension too, so "nul.txt" matches; "console.txt" does
    // not, since a dot or the end must follow the name.
    static const QRegularExpression deviceName(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(?:\\.|$)"),
                                               QRegularExpression::CaseInsensitiveOption);

    if (path.size() > MaxPackPathLength)
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    // The top folder is compared with its case, and a name must follow it: "mods/a.jar" passes,
    // while "Mods/a.jar", "mods" and "options.txt" do not.
    if (parts.size() < 2 || !topFolders.contains(parts.first()))
        return false;
    if (forbidden.match(path).hasMatch())
        return false;
    for (const QString &part : parts) {
        // An empty part means a leading, doubled or trailing slash. The leading dot covers "..",
        // which would climb out of the folder; a trailing dot is dropped by Windows, so "a.jar."
        // would land on "a.jar".
        if (part.isEmpty() || part.startsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char('.')))
            return false;
        if (part != part.trimmed())
            return false;
        if (deviceName.match(part).hasMatch())
            return false;
    }
    // "mods/A.jar" and "mods/a.jar" get one key, so the second is refused. The caller passes the
    // same set for files and removals, hence no path can be both installed and deleted.
    const QString key = path.normalized(QString::NormalizationForm_C).toCaseFolded();
    if (keys.contains(key))
        return false;
    keys.insert(key);
    return true;
}

QString joined(const QString &gameFolder, const QString &packPath)
{
    return gameFolder + QLatin1Char('/') + packPath;
}

// The target and every folder on the way to it must be what they look like: no link that
// could send a write outside the game folder, no folder where a file goes.
bool isSafeTargetPath(const QString &gameFolder, const QString &packPath)
{
    const QFileInfo target(joined(gameFolder, packPath));
    // Asked before exists(), which follows links and reports a dangling one as missing.
    if (target.isSymLink())
        return false;
    if (target.exists() && !target.isFile())
        return false;
    QString ancestor = packPath;
    // For "mods/sub/a.jar" this looks at "mods/sub", then "mods". A folder that does not exist yet
    // passes, since installObject() creates it; the game folder itself is not examined.
    for (qsizetype slash = ancestor.lastIndexOf(QLatin1Char('/')); slash > 0; slash = ancestor.lastIndexOf(QLatin1Char('/'))) {
        ancestor.truncate(slash);
        const QFileInfo info(joined(gameFolder, ancestor));
        if (info.isSymLink())
            return false;
        if (info.exists() && !info.isDir())
            return false;
    }
    return true;
}

bool fileHasSha256(const QString &path, const QByteArray &expected)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return false;
    // An unreadable file hashes to nothing, which no 32-byte digest equals.
    return Digest::hashFile(path, QCryptographicHash::Sha256) == expected;
}

bool writeRevision(const QString &gameFolder, int revision)
{
    PSaveFile file(joined(gameFolder, QString::fromLatin1(RevisionFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QByteArray::number(revision);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Copies one cache object to its target through a save file, hashing while it copies; the
// target is replaced only when the copy has the digest.
bool installObject(const QString &source, const QString &target, const QByteArray &expected)
{
    // A missing source passes this test and fails at open() below.
    const QFileInfo sourceInfo(source);
    if (sourceInfo.isSymLink() || (sourceInfo.exists() && !sourceInfo.isFile()))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    PSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    Digest::Accumulator hash(QCryptographicHash::Sha256);
    QByteArray chunk(CopyChunkSize, Qt::Uninitialized);
    while (!in.atEnd()) {
        const qint64 count = in.read(chunk.data(), chunk.size());
        // A read of 0 bytes before the end counts as a failure like -1 does; otherwise the loop
        // could spin without progress.
        if (count <= 0 || out.write(chunk.constData(), count) != count) {
            out.cancelWriting();
            return false;
        }
        // Hashes the very bytes that were written, so an object that changed after its download is
        // refused here even though the download had been checked.
        hash.addData(QByteArrayView(chunk.constData(), count));
    }
    if (hash.result() != expected) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace

QUrl updatesBaseUrl()
{
    return VarnoSite::address(QStringLiteral("/updates/"));
}

QUrl manifestUrl()
{
    const QUrl base = updatesBaseUrl();
    // resolved() keeps "updates" only because the base ends in a slash; without it "releases.json"
    // would replace that last segment.
    return base.isValid() ? base.resolved(QUrl(QStringLiteral("releases.json"))) : QUrl();
}

QUrl objectUrl(const QByteArray &sha256)
{
    const QUrl base = updatesBaseUrl();
    return base.isValid() ? QUrl(base.toString() + QStringLiteral("objects/") + QString::fromLatin1(sha256.toHex())) : QUrl();
}

std::optional<Manifest> parseManifest(const QByteArray &data, QString *reason)
{
    const auto refuse = [reason](const QString &why) -> std::optional<Manifest> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Tested before parsing, so an oversized document costs no JSON work.
    if (data.size() > MaxManifestSize)
        return refuse(QStringLiteral("the manifest is larger than %1 bytes").arg(MaxManifestSize));

    // Text that is not JSON, or whose root is not an object, becomes an empty object here and is
    // refused below for its schema, which then reads as 0.
    const QJsonObject root = QJsonDocument::fromJson(data).object();
    const QJsonObject game = root.value(QStringLiteral("game")).toObject();
    const QJsonValue files = game.value(QStringLiteral("files"));
    const QJsonValue remove = game.value(QStringLiteral("remove"));

    Manifest manifest;
    // The fallbacks differ on purpose of the checks below: -1 makes a missing revision a refusal,
    // while a missing launcher revision is accepted as 0.
    manifest.revision = readInt(game.value(QStringLiteral("revision")), -1);
    manifest.launcherRevision = readInt(root.value(QStringLiteral("macArm64LauncherRevision")), 0);
    manifest.minimumSystemVersion = root.value(QStringLiteral("macArm64LauncherMinimumSystemVersion")).toString();
    const qint32 schema = readInt(root.value(QStringLiteral("schema")), 0);

    QSet<QString> keys;
    if (schema != 1)
        return refuse(QStringLiteral("the manifest is not of schema 1"));
    if (manifest.revision < 0)
        return refuse(QStringLiteral("the manifest has no valid revision"));
    if (!files.isObject() || !remove.isArray())
        return refuse(QStringLiteral("the manifest lacks its file map or its removal list"));

    const QJsonObject fileMap = files.toObject();
    for (auto it = fileMap.begin(); it != fileMap.end(); ++it) {
        if (!acceptPackPath(it.key(), keys))
            return refuse(QStringLiteral("the manifest lists a refused path"));
        const QString digest = it.value().toString();
        if (!it.value().isString() || !hexDigestPattern().match(digest).hasMatch())
            return refuse(QStringLiteral("the manifest lists a malformed digest"));
        manifest.files.insert(it.key(), QByteArray::fromHex(digest.toLatin1()));
    }
    for (const QJsonValue &entry : remove.toArray()) {
        // An entry that is not a string reads as empty, which acceptPackPath() refuses for having
        // fewer than two parts.
        const QString path = entry.toString();
        if (!acceptPackPath(path, keys))
            return refuse(QStringLiteral("the manifest removes a refused path"));
        manifest.remove.append(path);
    }
    // Needs the complete key set, so it follows both loops. With "mods/a" and "mods/a/b.jar"
    // listed, the second key yields the prefixes "mods" and "mods/a"; the latter is an entry
    // itself, and one name cannot be both file and folder.
    for (const QString &key : std::as_const(keys)) {
        for (qsizetype slash = key.indexOf(QLatin1Char('/')); slash >= 0; slash = key.indexOf(QLatin1Char('/'), slash + 1)) {
            if (keys.contains(key.left(slash)))
                return refuse(QStringLiteral("the manifest names a folder on the path of another entry"));
        }
    }
    // The begun mark of revision 0 would be minus zero, written as "0" just like the finished
    // mark, so an interrupted update could not be told from a complete one.
    if (manifest.revision == 0 && (!manifest.files.isEmpty() || !manifest.remove.isEmpty()))
        return refuse(QStringLiteral("revision 0 lists files"));
    return manifest;
}

int installedRevision(const QString &gameFolder)
{
    const QString path = joined(gameFolder, QString::fromLatin1(RevisionFileName));
    const QFileInfo info(path);
    // A dangling link does not count as existing, so it is asked for separately; it must give -1
    // and not pass for a folder without a pack.
    if (!info.exists() && !info.isSymLink())
        return 0;
    if (info.isSymLink() || !info.isFile())
        return -1;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    // "12\n" gives 12 and an empty file -1. An interrupted update to revision 1 also reads as -1,
    // which does no harm to the comparison: accepted manifests have revisions from 0 up.
    const int revision = file.read(32).trimmed().toInt(&ok, 10);
    return ok ? revision : -1;
}

QString prepareCache(const Manifest &manifest, const QString &gameFolder)
{
    const QString cache = joined(gameFolder, QString::fromLatin1(CacheFolderName));
    const QFileInfo info(cache);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return {};
    if (!QDir().mkpath(cache))
        return {};

    QSet<QString> wanted;
    for (const QByteArray &digest : manifest.files)
        wanted.insert(QString::fromLatin1(digest.toHex()));
    const QStringList entries = QDir(cache).entryList(QDir::Files | QDir::NoSymLinks);
    for (const QString &name : entries) {
        // Names that are not 64 lower-case hexadecimal digits are left alone. Objects still wanted
        // stay, so an update that was broken off need not fetch them again; a failed removal is
        // ignored.
        if (hexDigestPattern().match(name).hasMatch() && !wanted.contains(name))
            QFile::remove(joined(cache, name));
    }
    return cache;
}

NetJob::Ptr download(const Manifest &manifest, const QString &gameFolder, const QString &cacheFolder,
                     QNetworkAccessManager *network)
{
    if (!updatesBaseUrl().isValid())
        return {};
    NetJob::Ptr job(new NetJob(QStringLiteral("Torvella Varno pack update"), network, 6));
    job->setAskRetry(false);

    QSet<QByteArray> taken;
    for (auto it = manifest.files.begin(); it != manifest.files.end(); ++it) {
        // Comes before the skips below, so each listed file's path is checked even when nothing
        // has to be fetched for it.
        if (!isSafeTargetPath(gameFolder, it.key()))
            return {};
        if (taken.contains(it.value()))
            continue;
        // The digest is not added to the taken set here. If one path already holds the content and
        // a second path needs it, the second still gets an object, because apply() copies from the
        // cache and not from another installed file.
        if (fileHasSha256(joined(gameFolder, it.key()), it.value()))
            continue;
        const QString hex = QString::fromLatin1(it.value().toHex());
        const QString object = joined(cacheFolder, hex);
        const QFileInfo objectInfo(object);
        if (objectInfo.isSymLink() || (objectInfo.exists() && !objectInfo.isFile()))
            return {};
        if (!fileHasSha256(object, it.value())) {
            auto request = Net::Download::makeFile(objectUrl(it.value()), object);
            request->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha256, hex));
            job->addNetAction(request);
        }
        taken.insert(it.value());
    }
    // With nothing to fetch the job is empty but not null; callers tell the two apart, since null
    // means refusal.
    return job;
}

bool apply(const Manifest &manifest, const QString &gameFolder, const QString &cacheFolder)
{
    // Both lists are gone through before the first write, so a refused path leaves the folder and
    // its revision mark as they were. The folder may have changed since download() looked at it.
    for (auto it = manifest.files.begin(); it != manifest.files.end(); ++it) {
        if (!isSafeTargetPath(gameFolder, it.key()))
            return false;
    }
    for (const QString &path : manifest.remove) {
        if (!isSafeTargetPath(gameFolder, path))
            return false;
    }
    if (QFileInfo(joined(gameFolder, QString::fromLatin1(RevisionFileName))).isSymLink())
        return false;
    // From here on an interruption leaves "-N", which no manifest revision equals, so the
    // next check runs the update again.
    if (!writeRevision(gameFolder, -manifest.revision))
        return false;

    for (auto it = manifest.files.begin(); it != manifest.files.end(); ++it) {
        const QString target = joined(gameFolder, it.key());
        // Files already in place are skipped, so a repeated run after an interruption does just
        // the remaining work.
        if (fileHasSha256(target, it.value()))
            continue;
        if (!installObject(joined(cacheFolder, QString::fromLatin1(it.value().toHex())), target, it.value()))
            return false;
    }
    for (const QString &path : manifest.remove) {
        const QString target = joined(gameFolder, path);
        // A file that is already gone counts as removed, which a repeated run relies on.
        if (QFileInfo::exists(target) && !QFile::remove(target))
            return false;
    }
    // Must stay behind the last install and removal: a failure above returns with "-N" still in
    // the file and the cache kept for the next try.
    if (!writeRevision(gameFolder, manifest.revision))
        return false;
    // The result is ignored, as the revision is already recorded; a leftover cache folder is taken
    // up by the next prepareCache().
    QDir(cacheFolder).removeRecursively();
    return true;
}

}  // namespace VarnoPackUpdate
