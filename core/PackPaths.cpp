#include "PackPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/FileSystem.h"

namespace PackPaths {

namespace {

// The deepest part of `path` that exists, with its links resolved; empty when nothing does.
QString canonicalExistingPart(QString path)
{
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) {
            const QString canonical = info.canonicalFilePath();
            // A dangling link leads nowhere that can be judged: treat it as outside.
            return canonical.isEmpty() ? QStringLiteral("/") : canonical;
        }
        const QString parent = info.path();
        if (parent == path)
            break;
        path = parent;
    }
    return {};
}

bool strictlyBelow(const QString &folder, const QString &path)
{
    return QUrl::fromLocalFile(folder).isParentOf(QUrl::fromLocalFile(path));
}

}  // namespace

bool liesInside(const QString &folder, const QString &path)
{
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
    return realPart == realFolder || strictlyBelow(realFolder, realPart);
}

QString placeInside(const QString &folder, const QString &relative)
{
    const QString cleaned = FS::RemoveInvalidPathChars(relative);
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
    const QStringList parts = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (i == 0 ? isDriveStart(part) : part.size() == 2 && isDriveStart(part))
            return true;
    }
    return false;
}

bool isPlainFileName(const QString &fileName)
{
    const QString cleaned = FS::RemoveInvalidPathChars(fileName);
    return !cleaned.isEmpty() && cleaned != QLatin1String(".") && cleaned != QLatin1String("..") &&
           !cleaned.contains(QLatin1Char('/')) && !cleaned.contains(QLatin1Char('\\'));
}

}  // namespace PackPaths
