/*
 * Writes and reads a plain text list of the files below an override folder. Both functions get the
 * list's location from listPath(), so the same name and parent folder lead to the same file.
 */
#include "Override.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "core/FileSystem.h"
#include "modplatform/modpack/PackFiles.h"

namespace {

Q_LOGGING_CATEGORY(overrideLogC, "launcher.modplatform.modpack")

QString listPath(const QString &name, const QString &parentFolder)
{
    return FS::PathCombine(parentFolder, name + QStringLiteral(".txt"));
}

}  // namespace

namespace Override {

void createOverrides(const QString &name, const QString &parentFolder, const QString &overrideFolder)
{
    const QString path = listPath(name, parentFolder);
    // With the old list gone first, a failed open below does not leave outdated entries for
    // readOverrides().
    if (QFileInfo::exists(path))
        FS::deletePath(path);
    FS::ensureFilePathExists(path);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(overrideLogC) << "Failed to open file" << file.fileName() << "for writing:" << file.errorString();
        return;
    }

    // Hidden files are copied into the game folder like any other, so they are listed too.
    for (const QString &entry : PackFiles::filesBelow(overrideFolder)) {
        file.write(entry.toUtf8());
        // The last entry gets a line feed too; "a\nb\n" reads back as two entries, with no blank
        // one after them.
        file.write("\n");
    }
    file.close();
}

QStringList readOverrides(const QString &name, const QString &parentFolder)
{
    const QString path = listPath(name, parentFolder);
    // A missing list is normal and gives no warning, unlike one that exists but cannot be opened.
    if (!QFileInfo::exists(path))
        return {};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(overrideLogC) << "Failed to open file" << file.fileName() << "for reading:" << file.errorString();
        return {};
    }

    QStringList entries;
    while (!file.atEnd())
        entries.append(QString::fromUtf8(file.readLine()).trimmed());
    file.close();
    return entries;
}

}  // namespace Override
