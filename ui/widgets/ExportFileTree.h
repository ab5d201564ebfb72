#pragma once

#include <QString>

class BaseInstance;
class FileIgnoreProxy;
class QAbstractFileIconProvider;
class QFileSystemModel;
class QTreeView;
class QWidget;

// The checkable file tree that both export dialogs show over an instance folder, and the ignore
// file in which the unchecked paths stay for the next export.
namespace ExportFileTree {

// ".packignore" in the instance folder.
QString ignoreFileName(const BaseInstance &instance);
// The entries no export offers: the logs, crash reports and loader caches of the game folder,
// and the desktop's folder metadata anywhere.
void ignoreAlways(FileIgnoreProxy &proxy, const BaseInstance &instance);
// The tree view of an export dialog, a child of `parent`.
QTreeView *makeView(QWidget *parent, const QString &objectName);
// A file system model with the icon provider and, over it, the proxy rooted at the instance
// folder with the always-ignored entries and the blocked paths of the ignore file; both are
// children of `owner`.
FileIgnoreProxy *makeProxy(QObject *owner, QAbstractFileIconProvider *icons, const BaseInstance &instance, QFileSystemModel **model);
// Deletes the view, the proxy and the model, before the icon provider that the model asks.
void destroy(QTreeView *view, FileIgnoreProxy *proxy, QFileSystemModel *model);
// Shows `folder` in the view through the proxy, sorted by name, the name column stretched.
void show(QTreeView &view, QFileSystemModel &model, FileIgnoreProxy &proxy, const QString &folder);

}  // namespace ExportFileTree
