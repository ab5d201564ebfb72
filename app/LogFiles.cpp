/*
 * Names the numbered logs, prepares their folder and shifts them up at rotation, which frees
 * number 0 for the current run.
 */
#include "LogFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "core/Config.h"

namespace {

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit for its owner to reach the files inside.
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;

}  // namespace

namespace LogFiles {

QString fileName(int number)
{
    return BuildConfig.applicationName + QStringLiteral("-%1.log").arg(number);
}

bool makeFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // Missing parent folders are made with the default permissions; only the last one is
    // restricted, from the moment it is created.
    if (!info.exists())
        return QDir().mkpath(QFileInfo(folder).absolutePath()) && QDir().mkdir(folder, ownerOnlyFolder);
    return info.isDir() && QFile::setPermissions(folder, ownerOnlyFolder);
}

void rotate(const QString &folder)
{
    const QDir dir(folder);
    // Works from the top down so that each target has already moved on: with five kept, 3 goes to
    // 4, then 2 to 3, 1 to 2 and 0 to 1. Counting upwards would overwrite log 1 with log 0 before
    // it had moved.
    for (int i = Kept - 1; i > 0; i--) {
        const QString from = dir.filePath(fileName(i - 1));
        const QString to = dir.filePath(fileName(i));
        if (!QFileInfo(from).isFile())
            continue;
        // Within one folder a rename is all it takes, and it replaces the oldest log at once.
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
        if (error)
            qWarning().noquote() << QStringLiteral("Could not rotate the log %1 to %2: %3")
                                        .arg(from, to, QString::fromLocal8Bit(error.message().c_str()));
    }
    // Logs of older versions were readable by everyone.
    for (int i = 0; i < Kept; i++) {
        const QString path = dir.filePath(fileName(i));
        if (QFileInfo(path).isFile())
            QFile::setPermissions(path, ownerOnlyFile);
    }
}

}  // namespace LogFiles
