/*
 * Builds, fills and tears down the tree in which the files of an instance are picked for export.
 * Data runs from the file system model through the ignore proxy to the view. A caller makes the
 * view and the proxy, calls show() to join them on a folder, and ends with destroy(). The
 * functions keep no state of their own: the caller holds the three pointers.
 */
#include "ExportFileTree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

#include "core/FileIgnoreProxy.h"
#include "core/FileSystem.h"
#include "instances/BaseInstance.h"

namespace ExportFileTree {

QString ignoreFileName(const BaseInstance &instance)
{
    return FS::PathCombine(instance.instanceRoot(), QStringLiteral(".packignore"));
}

void ignoreAlways(FileIgnoreProxy &proxy, const BaseInstance &instance)
{
    // The ignored paths are relative to the instance folder, where the proxy is rooted. With a
    // game folder named "game" directly inside it, the entries are "game/logs",
    // "game/crash-reports" and so on.
    const QString game = QDir(instance.instanceRoot()).relativeFilePath(instance.gameRoot());
    for (const char *path : {"logs", "crash-reports", ".cache", ".fabric", ".quilt"})
        proxy.ignoredPaths.insert(FS::PathCombine(game, QString::fromLatin1(path)));
    // Matched by name, not by path, hence a separate list; the thumbnail file is listed in both
    // spellings.
    proxy.ignoredNames << QStringLiteral(".DS_Store") << QStringLiteral("thumbs.db") << QStringLiteral("Thumbs.db");
}

QTreeView *makeView(QWidget *parent, const QString &objectName)
{
    auto *view = new QTreeView(parent);
    view->setObjectName(objectName);
    view->setAlternatingRowColors(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSortingEnabled(true);
    // Off so that show() can give the spare width to the name column instead of the last one.
    view->header()->setStretchLastSection(false);
    return view;
}

FileIgnoreProxy *makeProxy(QObject *owner, QAbstractFileIconProvider *icons, const BaseInstance &instance, QFileSystemModel **model)
{
    *model = new QFileSystemModel(owner);
    (*model)->setIconProvider(icons);
    auto *proxy = new FileIgnoreProxy(instance.instanceRoot(), owner);
    proxy->setSourceModel(*model);
    ignoreAlways(*proxy, instance);
    proxy->loadBlockedPathsFromFile(ignoreFileName(instance));
    return proxy;
}

void destroy(QTreeView *view, FileIgnoreProxy *proxy, QFileSystemModel *model)
{
    // Each object goes before the one it reads from: the view uses the proxy, the proxy uses the
    // model. The caller's pointers dangle afterwards.
    delete view;
    delete proxy;
    delete model;
}

void show(QTreeView &view, QFileSystemModel &model, FileIgnoreProxy &proxy, const QString &folder)
{
    // The model lists the folder only once it is rooted there; the view's root index is taken
    // after that, so that it is the folder's lasting row.
    model.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs | QDir::Hidden);
    model.setRootPath(folder);
    view.setModel(&proxy);
    // The model's index means nothing to the view, which knows the proxy, so it is mapped first.
    // setModel() must come earlier because it resets the root index.
    view.setRootIndex(proxy.mapFromSource(model.index(folder)));
    view.sortByColumn(0, Qt::AscendingOrder);
    view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would overwrite it. Both need the model set, as
    // the header has no sections before.
    view.header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace ExportFileTree
