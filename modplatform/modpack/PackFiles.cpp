/*
 * Lists the files a pack brought and puts them where the game looks for them. The functions keep
 * nothing between calls; what they share is the game folder on disk. placeByKind() resolves a
 * file's path, has its kind identified, takes the right folder from folderForKind() and returns
 * where the file ended up. The two listings only read, and give paths relative to the folder
 * passed in.
 */
#include "PackFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>

#include "content/ResourceUtils.h"
#include "core/FileSystem.h"
#include "core/UserQuestion.h"
#include "core/PackPaths.h"
#include "worlds/World.h"

namespace {
Q_LOGGING_CATEGORY(packFilesC, "launcher.modplatform.modpack")
}  // namespace

namespace PackFiles {

QStringList filesBroughtAsCode(const QString &gameFolder)
{
    const QDir game(gameFolder);
    QStringList files;
    for (const QString &folder : {QStringLiteral("mods"), QStringLiteral("jarmods")}) {
        // Subfolders and hidden files count too: for the game folder /g, the file /g/mods/a/.x.jar
        // is listed as "mods/a/.x.jar". A missing folder adds nothing.
        QDirIterator it(game.filePath(folder), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            files.append(game.relativeFilePath(it.next()));
    }
    return files;
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    // Unlike the walk in filesBroughtAsCode(), this one does not descend into linked folders.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << root.relativeFilePath(walk.next());
    return files;
}

std::optional<QCryptographicHash::Algorithm> hashAlgorithm(const QString &hashType)
{
    // The comparison is case-sensitive, so "SHA1" gives nothing.
    if (hashType == QLatin1String("sha1"))
        return QCryptographicHash::Sha1;
    if (hashType == QLatin1String("sha256"))
        return QCryptographicHash::Sha256;
    if (hashType == QLatin1String("sha512"))
        return QCryptographicHash::Sha512;
    if (hashType == QLatin1String("md5"))
        return QCryptographicHash::Md5;
    return std::nullopt;
}

QString folderForKind(ModPlatform::ResourceType kind)
{
    switch (kind) {
        case ModPlatform::ResourceType::MOD:
            return QStringLiteral("mods");
        case ModPlatform::ResourceType::RESOURCE_PACK:
            return QStringLiteral("resourcepacks");
        case ModPlatform::ResourceType::SHADER_PACK:
            return QStringLiteral("shaderpacks");
        case ModPlatform::ResourceType::DATA_PACK:
            return QStringLiteral("datapacks");
        case ModPlatform::ResourceType::WORLD_SAVE:
            return QStringLiteral("saves");
        case ModPlatform::ResourceType::TEXTURE_PACK:
            return QStringLiteral("texturepacks");
        // placeByKind() takes the empty name as the sign to leave the file where it is.
        default:
            return {};
    }
}

Placement placeByKind(const QString &gameFolder, const QString &fileName, const QString &targetFolder)
{
    qCDebug(packFilesC) << "Checking" << fileName << "...";
    Placement placement;
    placement.path = PackPaths::placeInside(gameFolder, FS::PathCombine(targetFolder, fileName));
    // Returning here leaves the disk untouched, with an empty path and the kind still UNKNOWN.
    if (placement.path.isEmpty()) {
        qCWarning(packFilesC) << "Not placing" << fileName << "in" << targetFolder << ": it lies outside the game folder";
        return placement;
    }
    placement.kind = ResourceUtils::identify(QFileInfo(placement.path));
    const QString folder = folderForKind(placement.kind);
    if (folder.isEmpty()) {
        qCDebug(packFilesC) << "Can't Identify" << fileName << "at" << placement.path << ", leaving it where it is.";
        return placement;
    }

    // The folders are compared as plain text, so "mods/extra" counts as wrong for a mod, and x.jar
    // from there goes to "mods/x.jar".
    if (targetFolder == folder) {
        qCDebug(packFilesC) << "Target folder of" << fileName << "is correct at" << targetFolder;
    } else {
        qCDebug(packFilesC) << "Target folder of" << fileName << "is incorrect, it belongs in" << folder;
        const QString moved = PackPaths::placeInside(gameFolder, FS::PathCombine(folder, fileName));
        qCDebug(packFilesC) << "Moving" << placement.path << "to" << moved;
        // The path changes only once the move has succeeded, so after a failed move it still names
        // the place the file is in.
        if (!moved.isEmpty() && FS::move(placement.path, moved))
            placement.path = moved;
    }

    // This comes after the move because the world has to be read from the path the file has now.
    if (placement.kind == ModPlatform::ResourceType::WORLD_SAVE) {
        qCDebug(packFilesC) << "Installing World from" << placement.path;
        World world(QFileInfo(placement.path));
        if (world.isValid())
            world.install(FS::PathCombine(gameFolder, QStringLiteral("saves")));
        else
            qCDebug(packFilesC) << "World at" << placement.path << "is not valid, skipping install.";
    }
    return placement;
}

bool continueWithoutOldIndex(QObject *parent)
{
    UserQuestion question;
    question.parent = parent;
    question.icon = UserQuestion::Icon::Warning;
    question.title = QCoreApplication::translate("PackFiles", "No index file.");
    question.text = QCoreApplication::translate("PackFiles",
                                                "We couldn't find a suitable index file for the older version. This may "
                                                "cause some of the files to be duplicated. Do you want to continue?");
    question.buttons = UserQuestion::Ok | UserQuestion::Cancel;
    question.defaultButton = UserQuestion::NoButton;
    // Only Ok makes the function return true, so the safe answer, Cancel, stops the update.
    question.safeAnswer.button = UserQuestion::Cancel;
    return UserQuestion::ask(question).button == UserQuestion::Ok;
}

}  // namespace PackFiles
