#include "StagedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <utility>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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

}  // namespace

// Absolute, as the rename happens on a worker, whatever the working folder is by then.
StagedFile::StagedFile(const QString &target)
    : m_target(QDir::isAbsolutePath(target) ? target : QFileInfo(target).absoluteFilePath()), m_inProgress(target)
{}

StagedFile::~StagedFile()
{
    if (isOpen())
        close();
    if (!m_moved && !fileName().isEmpty())
        remove();
}

bool StagedFile::openCompanion()
{
    // The mode bits themselves: Qt's permission flags describe what this process may do, so
    // for root a read-only file would come back writable.
    struct stat existing {};
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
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
