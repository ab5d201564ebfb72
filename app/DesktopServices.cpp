#include "DesktopServices.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace DesktopServices {

bool openPath(const QFileInfo &path, bool ensureFolderExists)
{
    qDebug() << "Opening path" << path.filePath();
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
    // Flatpak puts this file at the root of every sandbox it starts.
    return QFile::exists(QStringLiteral("/.flatpak-info"));
}

bool isSnap()
{
    return !qEnvironmentVariableIsEmpty("SNAP");
}

}  // namespace DesktopServices
