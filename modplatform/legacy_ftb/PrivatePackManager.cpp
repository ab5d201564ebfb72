/*
 * Keeps a set of codes in step with a UTF-8 text file: load() replaces the set with the file's
 * lines, and save() writes it back only if add() or remove() has marked it changed.
 */
#include "PrivatePackManager.h"

#include <QLoggingCategory>

#include "core/Exception.h"
#include "core/FileSystem.h"

Q_LOGGING_CATEGORY(legacyFtbCodesC, "launcher.modplatform.legacyftb")

namespace LegacyFTB {

PrivatePackManager::PrivatePackManager(QString file) : fileName(std::move(file)) {}

PrivatePackManager::~PrivatePackManager()
{
    save();
}

void PrivatePackManager::load()
{
    try {
        const QStringList read = QString::fromUtf8(FS::read(fileName)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The set drops duplicate lines and keeps no order, so a later save may rearrange the
        // file.
        codes = QSet<QString>(read.cbegin(), read.cend());
        dirty = false;
    } catch (const Exception &) {
        codes.clear();
        qCWarning(legacyFtbCodesC) << "Failed to read third party FTB pack codes from" << fileName;
    }
}

void PrivatePackManager::save() const
{
    if (!dirty)
        return;
    try {
        const QStringList lines(codes.cbegin(), codes.cend());
        FS::write(fileName, lines.join(QLatin1Char('\n')).toUtf8());
        // Cleared only after the write succeeded, so a failed save can be tried again.
        dirty = false;
    } catch (const Exception &) {
        qCWarning(legacyFtbCodesC) << "Failed to write third party FTB pack codes to" << fileName;
    }
}

}  // namespace LegacyFTB
