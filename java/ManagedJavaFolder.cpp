/*
 * Finds the entry of a folder that an executable lies in, and deletes a single entry. The search
 * compares canonical paths but returns the entry's own path, so that for a link removeEntry gets
 * the link and not its target.
 */
#include "ManagedJavaFolder.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileSystem.h"

namespace ManagedJavaFolder {

QString entryHolding(const QString &javaFolder, const QString &installPath)
{
    const QFileInfoList entries = QDir(javaFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A dangling link has no canonical path; unchecked, it would leave "/" as the prefix,
        // which begins every absolute path.
        const QString canonical = entry.canonicalFilePath();
        // The separator keeps "jdk" from claiming what lies in "jdk-21".
        if (!canonical.isEmpty() && installPath.startsWith(canonical + QLatin1Char('/')))
            return entry.absoluteFilePath();
    }
    return {};
}

bool removeEntry(const QString &entryPath)
{
    if (QFileInfo(entryPath).isSymLink())
        return QFile::remove(entryPath);
    return FS::deletePath(entryPath);
}

}  // namespace ManagedJavaFolder
