#include "AbandonedLock.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(abandonedLockLog, "launcher.lock")

namespace {

// The host named in a QLockFile's content: "pid\napplication\nhost\n". Empty when the file is
// cut off before it.
QByteArray hostOf(int fd)
{
    char buffer[512];
    const ssize_t got = ::pread(fd, buffer, sizeof(buffer), 0);
    if (got <= 0)
        return {};
    const QList<QByteArray> lines = QByteArray(buffer, got).split('\n');
    return lines.size() >= 3 ? lines.at(2) : QByteArray();
}

}  // namespace

namespace AbandonedLock {

bool remove(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {}, named {};
    // Held: its owner lives. Another file under the name by now: someone took it over already.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
        const QByteArray host = hostOf(fd);
        if (host.isEmpty() || host == QSysInfo::machineHostName().toUtf8()) {
            removed = ::unlink(name.constData()) == 0;
            if (removed)
                qCWarning(abandonedLockLog) << "Took over the lock" << path << "that no running process holds"
                                            << (opened.st_size == 0 ? "(left empty)" : "");
        }
    }
    ::close(fd);
    return removed;
}

}  // namespace AbandonedLock
