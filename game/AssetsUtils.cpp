/*
 * Works on the assets tree through paths relative to the working directory. Index ids are turned
 * into paths by one function whose empty result means a refused id, and the other functions load
 * the index from that path before they act on it. The two flags read from the index choose between
 * the virtual folder and the instance's resources folder, and copies are then made there from the
 * object store. A separate check hashes the stored objects in parallel. No state is kept between
 * calls.
 */
#include "AssetsUtils.h"

#include "versions/GamePaths.h"

#include "core/FileSystem.h"
#include "core/Digest.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QVariantMap>
#include <QtConcurrentMap>

namespace AssetsUtils {

namespace {

const QString kAssetsRoot = QStringLiteral("assets");
const QString kObjectsRoot = QStringLiteral("assets/objects");

QString virtualRoot(const QString &assetsId)
{
    return FS::PathCombine(kAssetsRoot, QStringLiteral("virtual"), assetsId);
}

}  // namespace

// Callers must test for an empty result before using the path; it is how an id that is not a plain
// name is reported.
QString indexPath(const QString &assetsId)
{
    if (!GamePaths::isPlainName(assetsId))
        return QString();
    return QStringLiteral("assets/indexes/") + assetsId + QStringLiteral(".json");
}

// Fills the index in place. Absent flags keep their values and objects are added to those already
// in the map, so callers pass a fresh index. On failure the id may already be set.
bool loadAssetsIndexJson(const QString &id, const QString &path, AssetsIndex &index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "Failed to read assets index file" << path << "error:" << file.errorString();
        return false;
    }
    index.id = id;
    const QByteArray data = file.readAll();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical() << "Failed to parse assets index file:" << error.errorString() << "at offset " << error.offset;
        return false;
    }
    if (!document.isObject()) {
        qCritical() << "Invalid assets index file" << path << ": the root is not a JSON object";
        return false;
    }
    const QJsonObject root = document.object();
    if (root.contains(QStringLiteral("virtual")))
        index.isVirtual = root.value(QStringLiteral("virtual")).toBool();
    if (root.contains(QStringLiteral("map_to_resources")))
        index.mapToResources = root.value(QStringLiteral("map_to_resources")).toBool();

    // A missing or mistyped "objects" yields an empty map, and the load still succeeds with no
    // objects.
    const QVariantMap objects = root.value(QStringLiteral("objects")).toObject().toVariantMap();
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const QVariantMap entry = it.value().toMap();
        AssetObject object;
        object.hash = entry.value(QStringLiteral("hash")).toString();
        // A missing size reads as 0 and a missing hash as an empty string; entries are stored
        // unchecked, so users of the hash test it themselves.
        object.size = entry.value(QStringLiteral("size")).toLongLong();
        index.objects.insert(it.key(), object);
    }
    return true;
}

// Falls back to the virtual folder whenever the index is missing or cannot be loaded, so the
// caller gets a directory in every case, though it may not exist.
QDir getAssetsDir(const QString &assetsId, const QString &resourcesFolder)
{
    const QDir virtualDir(virtualRoot(assetsId));
    const QString indexFile = indexPath(assetsId);
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile()) {
        qCritical() << "No assets index file" << indexFile << "; can't determine assets path!";
        return virtualDir;
    }
    AssetsIndex index;
    if (!loadAssetsIndexJson(assetsId, indexFile, index)) {
        qCritical() << "Failed to load asset index file" << indexFile << "; can't determine assets path!";
        return virtualDir;
    }
    // The virtual flag wins when both are set, in the same order of precedence as in
    // reconstructAssets().
    if (index.isVirtual || !index.mapToResources)
        return virtualDir;
    return QDir(resourcesFolder);
}

// Copies objects out of the hash-named store to files under their asset names. Files already
// complete are kept, so it can be run again at little cost.
bool reconstructAssets(QString assetsId, QString resourcesFolder)
{
    const QString indexFile = indexPath(assetsId);
    const QString virtualDir = virtualRoot(assetsId);
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile()) {
        qCritical() << "No assets index file" << indexFile << "; can't reconstruct assets!";
        return false;
    }
    qDebug() << "reconstructAssets" << kAssetsRoot << "assets/indexes" << kObjectsRoot
             << FS::PathCombine(kAssetsRoot, QStringLiteral("virtual")) << virtualDir;

    AssetsIndex index;
    if (!loadAssetsIndexJson(assetsId, indexFile, index)) {
        qCritical() << "Failed to load asset index file" << indexFile << "; can't reconstruct assets!";
        return false;
    }

    QString target;
    bool reportLeftovers = false;
    if (index.isVirtual) {
        target = virtualDir;
        reportLeftovers = true;
        qDebug() << "Reconstructing virtual assets folder at" << target;
    } else if (index.mapToResources) {
        target = resourcesFolder;
        qDebug() << "Reconstructing resources folder at" << target;
    } else {
        // With neither flag set there is no legacy layout to build, which counts as success.
        return true;
    }

    // Starts with every file found in the target; each one that an available object accounts for
    // is taken out, and what remains is left over.
    QSet<QString> presentFiles;
    if (QFileInfo(target).isDir()) {
        QDirIterator iterator(target, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (iterator.hasNext()) {
            const QString path = iterator.next();
            qDebug() << path;
            presentFiles.insert(path);
        }
    }

    for (auto it = index.objects.cbegin(); it != index.objects.cend(); ++it) {
        const AssetObject &object = it.value();
        // Names and hashes come from a downloaded file; neither may lead out of its folder.
        if (!GamePaths::isSafeRelativePath(it.key()) || !GamePaths::isPlainName(object.hash))
            continue;
        // Joined with a plain "/" to match the paths from QDirIterator, or the removal from the
        // set would miss. Target "assets/virtual/legacy" and name "icons/a.png" give
        // "assets/virtual/legacy/icons/a.png".
        const QString targetPath = target + QLatin1Char('/') + it.key();
        const QString objectPath = FS::PathCombine(kObjectsRoot, object.hash.left(2), object.hash);
        const QFileInfo objectInfo(objectPath);
        // An object not yet in the store is passed over without failing the call, and an existing
        // copy of it stays in the leftover set.
        if (!objectInfo.isFile())
            continue;
        // Taken out before the size check, so that neither a kept nor a rewritten copy is listed
        // as left over.
        presentFiles.remove(targetPath);
        // The size is compared with the object file on disk, not with the size listed in the
        // index.
        const QFileInfo targetInfo(targetPath);
        // A copy cut off by a crash or a full disk is repaired, a complete one left alone.
        if (targetInfo.exists() && targetInfo.size() == objectInfo.size())
            continue;
        const QString folder = targetInfo.absolutePath();
        qDebug() << folder;
        QDir().mkpath(folder);
        const bool copied = GamePaths::copyThroughTemporary(objectPath, targetPath);
        qDebug() << " Copying" << objectPath << "to" << targetPath << (copied ? 1 : 0);
    }

    // Leftovers are only named in the debug log; no file is deleted.
    if (reportLeftovers) {
        for (const auto &leftover : std::as_const(presentFiles))
            qDebug() << "Would remove" << leftover;
    }
    return true;
}

// Returns the asset names whose stored object is missing or damaged, in the key order of the
// index. Names sharing a bad object are each listed. The caller's thread is blocked until all
// checks are done.
QStringList findInvalidObjects(const AssetsIndex &index)
{
    struct Check {
        QString name;
        AssetObject object;
    };
    QList<Check> checks;
    checks.reserve(index.objects.size());
    for (auto it = index.objects.cbegin(); it != index.objects.cend(); ++it)
        checks.append({ it.key(), it.value() });

    // The results keep the order of the input, which lets the loop below pair them with the checks
    // by position.
    const QList<bool> valid = QtConcurrent::blockingMapped(checks, [](const Check &check) {
        if (!GamePaths::isPlainName(check.object.hash))
            return false;
        const QString path = check.object.getLocalPath();
        // The size is compared first because it spares reading the whole file. A missing file has
        // size 0, so it goes on to the digest only when the listed size is 0 too.
        if (QFileInfo(path).size() != check.object.size)
            return false;
        const QByteArray digest = Digest::hashFile(path, QCryptographicHash::Sha1);
        // toHex() gives lower case, so the listed hash is lowered to match: "AB12" equals "ab12".
        // An empty digest counts as invalid.
        return !digest.isEmpty() && digest.toHex() == check.object.hash.toLatin1().toLower();
    });

    QStringList invalid;
    for (int i = 0; i < checks.size(); ++i) {
        if (!valid.at(i))
            invalid.append(checks.at(i).name);
    }
    return invalid;
}

}  // namespace AssetsUtils
