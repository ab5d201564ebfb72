/*
 * Hands files to a callback one at a time as the directory iterator finds them, without collecting
 * or sorting them first.
 */
#include "TreeWalk.h"

#include <QDir>
#include <QDirIterator>

namespace FS {

void walkTree(const QString &root, const std::function<void(const QString &path, const QString &relative)> &visit)
{
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        visit(path, base.relativeFilePath(path));
    }
}

}  // namespace FS
