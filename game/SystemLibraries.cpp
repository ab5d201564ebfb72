/*
 * Locates native libraries by trying one file name in a list of folders. The folder order decides
 * the result, since the search stops at the first hit, so entries from the environment win over
 * the fixed ones.
 */
#include "SystemLibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace SystemLibraries {

QStringList searchFolders()
{
    QStringList folders;
    const auto fromEnvironment = QProcessEnvironment::systemEnvironment().value(QStringLiteral("LD_LIBRARY_PATH"));
    // Empty parts are skipped: "/a::/b" gives just /a and /b.
    for (const auto &folder : fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(folder);
    folders << QStringLiteral("/usr/local/lib") << QStringLiteral("/usr/lib/x86_64-linux-gnu")
            << QStringLiteral("/usr/lib/aarch64-linux-gnu") << QStringLiteral("/usr/lib64") << QStringLiteral("/usr/lib")
            << QStringLiteral("/lib/x86_64-linux-gnu") << QStringLiteral("/lib/aarch64-linux-gnu")
            << QStringLiteral("/lib64") << QStringLiteral("/lib");
    return folders;
}

QString find(const QString &soname, const QStringList &folders)
{
    for (const auto &folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(soname));
        // A library name is often a symbolic link; `exists` follows it, so a dangling link is
        // passed over and the search goes on.
        if (candidate.exists() && !candidate.isDir())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString findGlfw()
{
#ifdef Q_OS_LINUX
    return find(QStringLiteral("libglfw.so.3"), searchFolders());
#else
    return QString();
#endif
}

QString findOpenAL()
{
#ifdef Q_OS_LINUX
    return find(QStringLiteral("libopenal.so.1"), searchFolders());
#else
    return QString();
#endif
}

}  // namespace SystemLibraries
