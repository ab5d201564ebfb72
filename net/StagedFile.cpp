#include "StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <utility>

#include <cerrno>
#include <cstring>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

#include "Logging.h"
#include "core/FileSystem.h"

namespace Net {

namespace {

// Start the disk writing behind every few megabytes: a large download is then mostly on the
// disk when it ends, and the page cache never holds much of it unwritten.
constexpr qint64 writeBackStep = 8 * 1024 * 1024;

std::atomic<quint64> openCounter { 0 };

// Six random letters with both cases in them, the form PSaveFile recognises as a companion.
QString companionSuffix()
{
    static const char lower[] = "abcdefghijklmnopqrstuvwxyz";
    static const char upper[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    auto *random = QRandomGenerator::global();
    QString suffix;
    suffix.reserve(6);
    for (int i = 0; i < 6; ++i) {
        const bool useUpper = i == 0 ? false : i == 1 ? true : random->bounded(2) == 1;
        suffix.append(QLatin1Char((useUpper ? upper : lower)[random->bounded(26)]));
    }
    std::shuffle(suffix.begin(), suffix.end(), *random);
    return suffix;
}

#ifdef Q_OS_LINUX
// The path through which an unnamed file is linked under a name: linking the descriptor
// itself needs a privilege.
QByteArray descriptorPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// Whether unnamed files can be given a name here: -1 until a first unnamed file of the same
// folder tells, linked under a companion's name and unlinked again. (Not the file to be
// written: once linked it cannot be linked again after the unlink.) Without /proc, or where
// it does not lead to the file, every file gets a companion.
std::atomic<int> namingWorks { -1 };

bool canBeNamed(const QByteArray &folder, const QString &target)
{
    const int known = namingWorks.load();
    if (known >= 0)
        return known == 1;
    const int probe = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        return false;
    const QByteArray name = QFile::encodeName(target + QLatin1Char('.') + companionSuffix());
    const bool works = ::linkat(AT_FDCWD, descriptorPath(probe).constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    if (works)
        ::unlink(name.constData());
    ::close(probe);
    namingWorks = works ? 1 : 0;
    return works;
}
#endif

}  // namespace

// Absolute, as the rename happens on a worker, whatever the working folder is by then.
StagedFile::StagedFile(const QString &target)
    : m_target(QDir::isAbsolutePath(target) ? target : QFileInfo(target).absoluteFilePath()), m_inProgress(target)
{}

StagedFile::~StagedFile()
{
    if (isOpen())
        close();
    if (!m_moved && !m_unnamed && !fileName().isEmpty())
        remove();
}

bool StagedFile::openCompanion()
{
    // The mode bits themselves: Qt's permission flags describe what this process may do, so
    // for root a read-only file would come back writable.
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
#ifdef Q_OS_LINUX
    // A new file is written without a name and linked under the target's once complete: one
    // change to its folder instead of a companion's creation and its rename, which in a folder
    // of thousands of files are a third of what storing a small file costs, and a kill leaves
    // nothing behind. A file that replaces another keeps the companion, as a link cannot
    // replace a name.
    if (!replaces && namingWorks != 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(m_target).path());
        const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (canBeNamed(folder, m_target) && open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
                m_unnamed = true;
                m_openOrder = ++openCounter;
                return true;
            }
            ::close(fd);
        } else if (errno == ENOENT || errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT) {
            // The folder's own answer, which a companion would get too.
            m_systemError = errno;
            return false;
        }
    }
#endif
    for (int tries = 0; tries < 100; ++tries) {
        setFileName(m_target + QLatin1Char('.') + companionSuffix());
        if (open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_openOrder = ++openCounter;
            if (replaces && ::fchmod(handle(), existing.st_mode & 0777) != 0)
                qCWarning(taskNetLogC) << "Could not give" << fileName() << "the permissions of" << m_target << ":" << std::strerror(errno);
            return true;
        }
        m_systemError = errno;
        if (QFile::exists(fileName()))
            continue;
        break;
    }
    setFileName(QString());
    return false;
}

int StagedFile::moveIntoPlace()
{
    const QByteArray target = QFile::encodeName(m_target);
#ifdef Q_OS_LINUX
    if (m_unnamed) {
        const QByteArray self = descriptorPath(handle());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_moved = true;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
        // The target came meanwhile: the file replaces it through a name of its own.
        for (int tries = 0; tries < 100; ++tries) {
            const QString companion = m_target + QLatin1Char('.') + companionSuffix();
            const QByteArray name = QFile::encodeName(companion);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            if (std::rename(name.constData(), target.constData()) != 0) {
                const int error = errno;
                ::unlink(name.constData());
                return error;
            }
            m_moved = true;
            return 0;
        }
        return EEXIST;
    }
#endif
    if (std::rename(QFile::encodeName(fileName()).constData(), target.constData()) != 0)
        return errno;
    m_moved = true;
    return 0;
}

bool StagedFile::openCompanionMakingFolder()
{
    // The folder usually exists already (thousands of files go into a few folders), so it is
    // made only when the companion could not be created. Another thread may make it between
    // that failure and a look at the folder, so the open is tried again whenever it failed; a
    // folder that exists makes mkpath a no-op.
    if (openCompanion())
        return true;
    errno = 0;
    if (!FS::ensureFilePathExists(m_target)) {
        // The folder's own refusal says more than the open's "no such file".
        if (errno != 0)
            m_systemError = errno;
        else if (m_systemError == 0)
            m_systemError = EACCES;
        return false;
    }
    return openCompanion();
}

bool StagedFile::writeHeldContent()
{
    if (isOpen())
        return true;
    if (!openCompanionMakingFolder())
        return false;
    const QByteArray content = std::exchange(m_held, QByteArray());
    if (write(content) != content.size()) {
        if (m_systemError == 0)
            m_systemError = EIO;
        return false;
    }
    return true;
}

qint64 StagedFile::writeData(const char *data, qint64 length)
{
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written < length)
        m_systemError = errno != 0 ? errno : EIO;
    if (written <= 0)
        return written;
    m_written += written;
#ifdef Q_OS_LINUX
    if (m_written - m_handedToDisk >= writeBackStep) {
        ::sync_file_range(handle(), m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
#endif
    return written;
}

}  // namespace Net
