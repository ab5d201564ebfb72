#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>

// Hands files, folders, links and programs to the desktop.
namespace DesktopServices {

// Opens the path with the desktop's handler; with ensureFolderExists the folder is made first.
bool openPath(const QFileInfo &path, bool ensureFolderExists = false);
bool openPath(const QString &path, bool ensureFolderExists = false);
bool openUrl(const QUrl &url);
// Starts the program detached with an argument list (never through a shell). pid may be null.
bool run(const QString &program, const QStringList &args, const QString &workingDirectory = QString(), qint64 *pid = nullptr);
// Whether the program runs inside a Flatpak sandbox or as a snap package.
bool isFlatpak();
bool isSnap();

}  // namespace DesktopServices
