/*
 * Lets an install fill a hidden folder next to the final one and swap it in by renaming. create()
 * must succeed before commit(); commit() moves an existing runtime aside, moves the new one in,
 * and puts the old one back if that fails. m_path and m_committed decide whether discard(), which
 * the destructor also calls, still has something to delete.
 */
#include "RuntimeStaging.h"

#include "core/FileSystem.h"
#include "java/JavaLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace Java {

namespace {

// The texts of these functions, under the name lupdate files them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Java::RuntimeStaging)
};

// A hidden sibling, so the detection of managed runtimes never lists it.
QString siblingTemplate(const QString &finalPath, const QString &what)
{
    // "/java/jre-21" with "partial" gives "/java/.jre-21.partial-XXXXXX", whose X's QTemporaryDir
    // replaces. Sharing the parent folder lets commit() work by plain renames.
    const QFileInfo info(finalPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + what + QStringLiteral("-XXXXXX");
}

}  // namespace

RuntimeStaging::RuntimeStaging(QString finalPath) : m_finalPath(std::move(finalPath)) {}

RuntimeStaging::~RuntimeStaging()
{
    discard();
}

bool RuntimeStaging::isPlainFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A backslash separates folders on Windows, and a null character would cut the name short in
    // system calls.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // Hidden names are where staging folders live; a drive letter is a path on some systems.
    if (name.startsWith(u'.') || (name.size() >= 2 && name[1] == u':'))
        return false;
    // Refuses names with white space at either end.
    return name.trimmed() == name;
}

bool RuntimeStaging::create(QString *error)
{
    const QFileInfo info(m_finalPath);
    if (!isPlainFolderName(info.fileName())) {
        *error = Texts::tr("The Java runtime name \"%1\" is not a plain folder name.").arg(info.fileName());
        return false;
    }
    if (!FS::ensureFolderPathExists(info.absolutePath())) {
        *error = Texts::tr("Could not create the Java folder %1.").arg(info.absolutePath());
        return false;
    }
    QTemporaryDir staging(siblingTemplate(m_finalPath, QStringLiteral("partial")));
    if (!staging.isValid()) {
        *error = Texts::tr("Could not create a staging folder for %1: %2").arg(m_finalPath, staging.errorString());
        return false;
    }
    // Without this the folder would be deleted when the local object goes out of scope.
    staging.setAutoRemove(false);
    m_path = staging.path();
    m_committed = false;
    return true;
}

bool RuntimeStaging::commit(QString *error)
{
    if (m_path.isEmpty()) {
        *error = Texts::tr("Nothing was staged for %1.").arg(m_finalPath);
        return false;
    }
    QString backup;
    const QFileInfo existing(m_finalPath);
    // exists() follows links, so a link whose target is missing is caught by the second test; it
    // would block the name too.
    if (existing.exists() || existing.isSymLink()) {
        QTemporaryDir reserve(siblingTemplate(m_finalPath, QStringLiteral("old")));
        if (!reserve.isValid()) {
            *error = Texts::tr("Could not make room for %1: %2").arg(m_finalPath, reserve.errorString());
            return false;
        }
        backup = reserve.path();
        // Otherwise the end of this block would delete the runtime just moved to that name.
        reserve.setAutoRemove(false);
        // rename() refuses to replace a folder, and the reserved name exists; free it.
        QDir().rmdir(backup);
        if (!QDir().rename(m_finalPath, backup)) {
            *error = Texts::tr("Could not move the previous runtime %1 aside.").arg(m_finalPath);
            return false;
        }
    }
    // The final name is free by now. On failure m_path is kept, so discard() can still remove the
    // staged folder.
    if (!QDir().rename(m_path, m_finalPath)) {
        *error = Texts::tr("Could not move the new runtime into %1.").arg(m_finalPath);
        if (!backup.isEmpty() && !QDir().rename(backup, m_finalPath))
            qCWarning(javaDownloadLogC) << "Could not put the previous runtime back from" << backup;
        return false;
    }
    m_committed = true;
    // The new runtime is already in place, so a leftover old one is logged and does not fail the
    // install.
    if (!backup.isEmpty() && !FS::deletePath(backup))
        qCWarning(javaDownloadLogC) << "Could not delete the replaced runtime" << backup;
    return true;
}

void RuntimeStaging::discard()
{
    // After a commit the content belongs to the final folder and must stay. Clearing the path
    // makes a second call harmless.
    if (!m_committed && !m_path.isEmpty()) {
        FS::deletePath(m_path);
        m_path.clear();
    }
}

}  // namespace Java
