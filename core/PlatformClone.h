#pragma once

#include <QByteArray>

#include <system_error>

// The system's copy-on-write clone of one file: clonefile on macOS, the FICLONE reflink on
// Linux; elsewhere it reports "not supported". Paths are absolute, native and UTF-8.
class PlatformClone final {
public:
    // The destination must not exist. On failure `error` holds the error number in the
    // generic category and no destination is left behind.
    static bool cloneFile(const QByteArray &src, const QByteArray &dst, std::error_code &error);

    // Errors that say the file system or the pair of files cannot share storage, as opposed
    // to errors of the files themselves (missing, existing, no permission, no space).
    static bool isUnsupported(const std::error_code &error);

    PlatformClone() = delete;
};
