#pragma once

#include <QString>

#include <functional>

namespace FS {

// Lists every file below `root` the way the tree operations (copy, clone, link) walk a tree:
// hidden files included, links to files as files, links to folders neither listed nor
// entered, dangling links and special files left out. `visit` gets the absolute path and the
// path relative to the root.
void walkTree(const QString &root, const std::function<void(const QString &path, const QString &relative)> &visit);

}  // namespace FS
