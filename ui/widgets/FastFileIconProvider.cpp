/*
 * Picks one of four style icons for an entry, folder or file, each plain or as a link, and names
 * its type from the extension.
 */
#include "FastFileIconProvider.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QStyle>

QIcon FastFileIconProvider::icon(const QFileInfo &info) const
{
    const bool link = info.isSymbolicLink() || info.isAlias() || info.isShortcut();
    QStyle::StandardPixmap pixmap;
    // isDir() follows symbolic links, so a link to a folder gets the folder's link icon.
    if (info.isDir())
        pixmap = link ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon;
    else
        pixmap = link ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon;
    return QApplication::style()->standardIcon(pixmap);
}

QString FastFileIconProvider::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QApplication::translate("FastFileIconProvider", "Folder");
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}
