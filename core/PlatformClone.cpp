/*
 * Clones one file through the branch chosen for the platform at compile time, and sorts the error
 * numbers that come back, so that a caller can tell a pair of files that cannot share storage from
 * a real failure.
 */
#include "PlatformClone.h"

#include <QtGlobal>

#include <cerrno>

#if defined(Q_OS_MACOS)
#include <sys/clonefile.h>
#elif defined(Q_OS_LINUX)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Call it straight after the failing call: a later close or unlink may overwrite errno.
std::error_code lastError()
{
    return {errno, std::generic_category()};
}
}  // namespace

#if defined(Q_OS_MACOS)

bool PlatformClone::cloneFile(const QByteArray &src, const QByteArray &dst, std::error_code &error)
{
    if (clonefile(src.constData(), dst.constData(), 0) != 0) {
        error = lastError();
        return false;
    }
    return true;
}

#elif defined(Q_OS_LINUX)

bool PlatformClone::cloneFile(const QByteArray &src, const QByteArray &dst, std::error_code &error)
{
    // Follows a symbolic link source, as clonefile does.
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = lastError();
        return false;
    }
    // Zeroed, so that after a failed fstat the mode does not read as a directory and errno is
    // reported.
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? std::error_code(EISDIR, std::generic_category()) : lastError();
        ::close(in);
        return false;
    }
    // O_EXCL refuses an existing destination, so the unlink further down can only hit a file made
    // here. The source's permission bits are passed on, less the umask.
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        error = lastError();
        ::close(in);
        return false;
    }
    if (::ioctl(out, FICLONE, in) != 0) {
        error = lastError();
        ::close(out);
        ::close(in);
        // the empty file was ours; a failed clone leaves nothing behind
        ::unlink(dst.constData());
        return false;
    }
    ::close(out);
    ::close(in);
    return true;
}

#else

bool PlatformClone::cloneFile(const QByteArray &, const QByteArray &, std::error_code &error)
{
    error = std::make_error_code(std::errc::not_supported);
    return false;
}

#endif

bool PlatformClone::isUnsupported(const std::error_code &error)
{
    // The numbers below are errno values and mean nothing in another category.
    if (error.category() != std::generic_category())
        return false;
    switch (error.value()) {
        // Where both names are one number, a second label would be a duplicate case and not
        // compile.
        case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
        case EOPNOTSUPP:
#endif
        // EXDEV stands for two different file systems.
        case EXDEV:
        case EINVAL:
        case ENOTTY:
        case ENOSYS:
            return true;
        default:
            return false;
    }
}
