/*
 * Judges paths meant to lie below a folder, before they are used. placeInside joins a relative
 * path to the folder and lets liesInside decide, first by the cleaned text and then by where
 * existing links lead. The other functions look at the text alone: drive letters, misleading
 * parts, length, and clashes within a list. Both list checks compare through comparable, so they
 * agree on which paths are the same.
 */
#include "PackPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QUrl>

#include "core/FileSystem.h"

#include <algorithm>

namespace PackPaths {

namespace {

// The deepest part of `path` that exists, with its links resolved; empty when nothing does.
QString canonicalExistingPart(QString path)
{
    // Walks upwards: "/p/a/new/x.jar" is tried, then "/p/a/new", then "/p/a" if that is the first
    // to exist.
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling one. Without isSymLink() the walk
        // would step past such a link to its parent, and the path would seem to stay inside.
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath();
            // A dangling link leads nowhere that can be judged: treat it as outside.
            return canonical.isEmpty() ? QStringLiteral("/") : canonical;
        }
        const QString parent = info.path();
        // The parent of "/" is "/" again, so the loop needs this to end.
        if (parent == path)
            break;
        path = parent;
    }
    return {};
}

QStringList partsOf(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
}

// The form two paths are compared in: resolved, "/" separated, case folded.
QString comparable(const QString &path)
{
    QString resolved = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (resolved.startsWith(QLatin1String("./")))
        resolved.remove(0, 2);
    // "Mods\A.jar" and "mods/x/../a.jar" both come out as "mods/a.jar", since they are one file
    // where the file system ignores case.
    return resolved.toCaseFolded();
}

bool strictlyBelow(const QString &folder, const QString &path)
{
    // Compares at a path boundary, so "/p/ab" is not below "/p/a", and a folder is not below
    // itself.
    return QUrl::fromLocalFile(folder).isParentOf(QUrl::fromLocalFile(path));
}

}  // namespace

bool liesInside(const QString &folder, const QString &path)
{
    // Cleaning takes out ".." before the comparison, as "/p/../etc" would otherwise count as below
    // "/p".
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!strictlyBelow(cleanFolder, cleanPath))
        return false;

    // Judge links the way the system will follow them: the existing part of the way must stay in
    // the real folder. A folder that does not exist yet holds no links.
    const QString realFolder = QFileInfo(cleanFolder).canonicalFilePath();
    if (realFolder.isEmpty())
        return true;
    const QString realPart = canonicalExistingPart(cleanPath);
    if (realPart.isEmpty())
        return false;
    // Equality counts here, unlike above: for a path not created yet, the deepest existing part
    // may be the folder itself.
    return realPart == realFolder || strictlyBelow(realFolder, realPart);
}

QString placeInside(const QString &folder, const QString &relative)
{
    const QString cleaned = FS::RemoveInvalidPathChars(relative);
    // Tested after the characters were removed, because the cleaned text is what gets joined.
    if (cleaned.isEmpty() || QDir::isAbsolutePath(cleaned))
        return {};
    const QString joined = QDir::cleanPath(FS::PathCombine(folder, cleaned));
    return liesInside(folder, joined) ? joined : QString();
}

bool namesADrive(const QString &path)
{
    const auto isDriveStart = [](const QString &part) {
        return part.size() >= 2 && part.at(1) == QLatin1Char(':') && part.at(0).isLetter() && part.at(0).unicode() < 0x80;
    };
    const QStringList parts = partsOf(path);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // The first part may go on after the drive, as in "C:mods"; a later one must be the drive
        // alone. So "a/C:/b" is caught, while "mods/a:b.txt" is not.
        if (i == 0 ? isDriveStart(part) : part.size() == 2 && isDriveStart(part))
            return true;
    }
    return false;
}

bool hasMisleadingPart(const QString &path)
{
    for (const QString &part : partsOf(path)) {
        // These are ordinary path syntax that cleaning resolves, so they do not count as
        // misleading.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            continue;
        // Windows drops dots and blanks at the end of a name, so "mods." would mean "mods" there.
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return true;
        const bool dotsAndSpaces = std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c == u'.' || c == u' '; });
        if (dotsAndSpaces)
            return true;
    }
    return false;
}

bool staysOnePart(const QString &text)
{
    // Two dots are refused anywhere, so even "a..b" fails.
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) &&
           !text.contains(QLatin1String(".."));
}

QString lengthFault(const QString &path)
{
    // What Linux allows (NAME_MAX, PATH_MAX with its terminating zero); the other systems the
    // launcher runs on allow no more.
    constexpr qsizetype nameBytes = 255;
    constexpr qsizetype pathBytes = 4095;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        // Counted in UTF-8 bytes, not characters: 130 letters of two bytes each make 260 and are
        // too long.
        if (part.toUtf8().size() > nameBytes)
            return QCoreApplication::translate("PackPaths", "the name %1 is longer than a file name may be").arg(part);
    }
    if (path.toUtf8().size() > pathBytes)
        return QCoreApplication::translate("PackPaths", "the path is longer than this system allows");
    return {};
}

std::optional<std::pair<QString, QString>> firstDuplicate(const QStringList &paths)
{
    QHash<QString, QString> seen;
    for (const QString &path : paths) {
        const QString key = comparable(path);
        const auto earlier = seen.constFind(key);
        if (earlier != seen.cend())
            return std::make_pair(*earlier, path);
        // The original spelling is kept beside the key, so the pair returned reads as it does in
        // the list.
        seen.insert(key, path);
    }
    return std::nullopt;
}

std::optional<std::pair<QString, QString>> firstBelowAnother(const QStringList &paths)
{
    // Collected in full first, because a path may stand in the list before the one it lies below.
    QHash<QString, QString> all;
    for (const QString &path : paths)
        all.insert(comparable(path), path);
    for (const QString &path : paths) {
        QString key = comparable(path);
        // Cuts off one part at a time: "a/b/c" looks for "a/b", then "a". The full key is not
        // looked up, so equal paths are no match here. A slash at position 0 ends the loop, as
        // only the root is above it.
        for (qsizetype slash = key.lastIndexOf(u'/'); slash > 0; slash = key.lastIndexOf(u'/')) {
            key.truncate(slash);
            const auto above = all.constFind(key);
            if (above != all.cend())
                return std::make_pair(*above, path);
        }
    }
    return std::nullopt;
}

bool isPlainFileName(const QString &fileName)
{
    const QString cleaned = FS::RemoveInvalidPathChars(fileName);
    return !cleaned.isEmpty() && cleaned != QLatin1String(".") && cleaned != QLatin1String("..") &&
           !cleaned.contains(QLatin1Char('/')) && !cleaned.contains(QLatin1Char('\\'));
}

}  // namespace PackPaths
