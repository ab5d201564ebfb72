#pragma once

#include <QDateTime>
#include <QString>

// What the separate updater program writes into its lock marker while an update runs.
// Every field is empty (or an invalid time) unless its key was found.
struct UpdateLockInfo {
    QDateTime timestamp;
    QString from;
    QString to;
    QString target;
    QString data_path;
};

// Reads key=value lines; keys in any letter case, values untrimmed, a later key wins.
// Throws FS::FileSystemException when the file cannot be read.
UpdateLockInfo read_lock_File(const QString &path);
