/*
 * Logs each open or run request, then passes it to Qt. Both openPath overloads end in openUrl, so
 * one opened path leaves two log lines: the path as given, then its file URL.
 */
#include "DesktopServices.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>

#include "core/ApplicationServices.h"

namespace DesktopServices {

bool openPath(const QFileInfo &path, bool ensureFolderExists)
{
    qDebug() << "Opening path" << path.filePath();
    // mkpath also makes missing parent folders and succeeds when the folder is already there.
    if (ensureFolderExists)
        QDir().mkpath(path.absoluteFilePath());
    return openUrl(QUrl::fromLocalFile(path.absoluteFilePath()));
}

bool openPath(const QString &path, bool ensureFolderExists)
{
    return openPath(QFileInfo(path), ensureFolderExists);
}

bool openUrl(const QUrl &url)
{
    qDebug() << "Opening URL" << url.toString();
    return QDesktopServices::openUrl(url);
}

bool run(const QString &program, const QStringList &args, const QString &workingDirectory, qint64 *pid)
{
    qDebug() << "Running" << program << "with args" << args.join(QLatin1Char(' '));
    return QProcess::startDetached(program, args, workingDirectory, pid);
}

bool isFlatpak()
{
    // The foundation answers this already for its own trash.
    return ApplicationServices::isFlatpak();
}

bool isSnap()
{
    // An unset SNAP and an empty one both count as no snap.
    return !qEnvironmentVariableIsEmpty("SNAP");
}

}  // namespace DesktopServices
