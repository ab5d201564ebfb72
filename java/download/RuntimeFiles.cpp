/*
 * Answers questions about paths in a runtime folder: where its Java binary is, where a path really
 * leads, and which links point out of the folder. resolveReal() walks a path part by part,
 * isInside() compares the result with a canonical root, and escapingLinks() applies both to each
 * link in a tree. The answers hold for the tree as it is at the time of the call.
 */
#include "RuntimeFiles.h"

#include "core/FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include "net/SecureAddress.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace Java {

namespace {

// Bounds nested link following: for a loop such as a to b to a, the call at depth 41 gives up and
// returns an empty path.
constexpr int maxLinkDepth = 40;

// "/a/b" gives "/a", "/a" gives "/", and the root stays the root, so extra ".." parts cannot climb
// above it.
QString parentOf(const QString &path)
{
    if (path == QLatin1String("/"))
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// `current` must be absolute and already free of links. With "a" in /r linking to "../b",
// resolving "a/x" from /r first turns "a" into /b and then gives /b/x.
QString resolveReal(QString current, const QString &relative, int depth)
{
    if (depth > maxLinkDepth)
        return {};
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current = parentOf(current);
            continue;
        }
        const QString next = current == QLatin1String("/") ? u'/' + part : current + u'/' + part;
        const fs::path nextPath(QFile::encodeName(next).toStdString());
        std::error_code error;
        // symlink_status() looks at the link and not its target. A part that does not exist is no
        // link either, so it is appended as a plain name.
        if (!fs::is_symlink(fs::symlink_status(nextPath, error))) {
            current = next;
            continue;
        }
        const fs::path target = fs::read_symlink(nextPath, error);
        if (error)
            return {};
        const QString targetText = QFile::decodeName(QByteArray::fromStdString(target.string()));
        // An absolute target starts again at the root; a relative one counts from the folder
        // holding the link, which is `current` and not `next`.
        current = resolveReal(targetText.startsWith(u'/') ? QStringLiteral("/") : current, targetText, depth + 1);
        if (current.isEmpty())
            return {};
    }
    return current;
}

}  // namespace

QString findBinPath(const QString &root, const QString &relative)
{
    const QString direct = FS::PathCombine(root, relative);
    if (QFileInfo::exists(direct))
        return direct;
    const QDir rootDir(root);
    const QFileInfoList folders =
        rootDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &folder : folders) {
        const QString candidate = FS::PathCombine(folder.absoluteFilePath(), relative);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool holdsJavaRuntime(const QString &root)
{
    return QFileInfo::exists(FS::PathCombine(root, QStringLiteral("bin/java"))) ||
           !findBinPath(root, QStringLiteral("Contents/Home/bin/java")).isEmpty();
}

bool isAllowedDownloadUrl(const QUrl &url)
{
    return SecureAddress::isHttpsOrLoopback(url);
}

QString resolveReal(const QString &start, const QString &relative)
{
    return resolveReal(start, relative, 0);
}

bool isInside(const QString &canonicalRoot, const QString &path)
{
    // An empty path is what resolveReal() returns for a loop or an unreadable link, so those count
    // as outside.
    if (path.isEmpty() || canonicalRoot.isEmpty())
        return false;
    // The added slash keeps /r/java-old from passing as part of /r/java.
    return path == canonicalRoot || path.startsWith(canonicalRoot + u'/');
}

QStringList escapingLinks(const QString &root)
{
    QStringList escaping;
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QDir rootDir(canonicalRoot);
    // System is needed to list links whose target is missing, Hidden for dot names. Without
    // FollowSymlinks the walk does not descend into linked folders.
    QDirIterator it(canonicalRoot, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            continue;
        const QString relative = rootDir.relativeFilePath(path);
        if (!isInside(canonicalRoot, resolveReal(canonicalRoot, relative)))
            escaping << relative;
    }
    return escaping;
}

}  // namespace Java
