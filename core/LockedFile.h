#pragma once

#include <QFile>

// A file with a POSIX record lock (fcntl) on its whole length. The lock belongs to the process,
// so the system releases it when the process ends, also after a crash.
class LockedFile : public QFile {
public:
    enum LockMode { Unlocked = 0, ReadLocked = 1, WriteLocked = 2 };

    LockedFile() = default;
    explicit LockedFile(const QString &name) : QFile(name) {}
    ~LockedFile() override;

    // Truncate is refused: the lock file's content is never thrown away.
    bool open(OpenMode mode) override;

    bool lock(LockMode mode, bool block = true);
    bool unlock();
    bool isLocked() const { return m_lockMode != Unlocked; }
    LockMode lockMode() const { return m_lockMode; }

    // The system's error number of the last failed lock attempt; 0 after a success.
    int lastLockError() const { return m_lastLockError; }
    // Whether the last failed attempt met a lock that another process holds.
    bool heldElsewhere() const;

private:
    LockMode m_lockMode = Unlocked;
    int m_lastLockError = 0;
};
