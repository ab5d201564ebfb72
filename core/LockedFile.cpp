/*
 * Takes and drops an advisory fcntl lock on an open file, with m_lockMode remembering what this
 * object holds so that a repeated request needs no system call. The file has to be open before
 * lock or unlock, as both work on its descriptor. A failed attempt leaves its errno in
 * m_lastLockError, from which heldElsewhere answers afterwards.
 */
#include "LockedFile.h"

#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool applyLock(int fd, short type, bool block)
{
    struct flock fl {};
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Length 0 reaches to the end of the file however far it grows, so bytes appended later are
    // covered too.
    fl.l_len = 0;
    fl.l_type = type;
    return ::fcntl(fd, block ? F_SETLKW : F_SETLK, &fl) != -1;
}

}  // namespace

LockedFile::~LockedFile()
{
    if (isOpen())
        unlock();
}

bool LockedFile::open(OpenMode mode)
{
    if (mode & QIODevice::Truncate) {
        qWarning("QtLockedFile::open(): Truncate mode not allowed.");
        return false;
    }
    return QFile::open(mode);
}

bool LockedFile::lock(LockMode mode, bool block)
{
    if (!isOpen()) {
        qWarning("QtLockedFile::lock(): file is not opened");
        return false;
    }
    if (mode == Unlocked)
        return unlock();
    if (mode == m_lockMode)
        return true;
    if (m_lockMode != Unlocked)
        unlock();

    if (!applyLock(handle(), mode == ReadLocked ? F_RDLCK : F_WRLCK, block)) {
        // Kept at once, since later calls, logging among them, may overwrite errno.
        m_lastLockError = errno;
        if (m_lastLockError != EINTR && m_lastLockError != EAGAIN)
            qWarning("QtLockedFile::lock(): fcntl: %s", std::strerror(m_lastLockError));
        return false;
    }
    m_lastLockError = 0;
    m_lockMode = mode;
    return true;
}

bool LockedFile::unlock()
{
    if (!isOpen()) {
        qWarning("QtLockedFile::unlock(): file is not opened");
        return false;
    }
    if (!isLocked())
        return true;
    if (!applyLock(handle(), F_UNLCK, true)) {
        qWarning("QtLockedFile::lock(): fcntl: %s", std::strerror(errno));
        return false;
    }
    m_lockMode = Unlocked;
    return true;
}

bool LockedFile::heldElsewhere() const
{
    // POSIX lets fcntl report a conflicting lock with either number, so both have to be asked for.
    return m_lastLockError == EAGAIN || m_lastLockError == EACCES;
}
