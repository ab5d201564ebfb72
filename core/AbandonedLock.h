#pragma once

#include <QString>

// Lock files of QLockFile that their owner left behind. An owner holds flock() on its lock file
// from the moment it creates it until it unlocks, and the system drops that lock when the owner
// ends, also when it is killed. Qt trusts only the process id written into the file, or the
// file's age: a file cut off before its owner wrote its id (a kill right after creating it) is
// stale only after the stale time, and never when that time is 0.
namespace AbandonedLock {

// Removes the lock file at `path` when no living process holds it, empty files included, and
// logs that it did. A lock written by another host is left to Qt: flock() need not reach across
// a shared folder. False when the file stays (missing, held, or not ours to judge).
bool remove(const QString &path);

}  // namespace AbandonedLock
