#pragma once

#include <QString>
#include <QStringList>

namespace FS {

// Makes a shortcut that starts `target` with `args`, in the platform's own form: a
// freedesktop .desktop file on Linux and other free desktops, an application bundle on macOS.
// An empty `destination` puts it on the desktop, named after `name`. An existing shortcut is
// never replaced. Returns the path of the shortcut, or empty when none was made.
QString createShortcut(QString destination, QString target, QStringList args, QString name, QString icon);

}  // namespace FS
