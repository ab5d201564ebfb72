#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointer>

#include "core/MenuEntry.h"

class QMenu;
class QString;
class QTreeView;
class ResourceFolderModel;

// The column layout of a page's tree view over a content folder model: the header state in the
// instance settings, and which hideable columns show, in the instance's settings when it
// overrides them or else in the global ones, shared by every page of that kind. load() must
// have run before save(). The layout holds neither the model nor the tree; once either is gone
// it does nothing.
class ResourceColumnLayout final {
    Q_DECLARE_TR_FUNCTIONS(ResourceColumnLayout)

public:
    ResourceColumnLayout(ResourceFolderModel *model, QTreeView *tree);

    void load() const;
    void save() const;
    // The entries of the header's menu: the override switch and one per hideable column.
    QList<MenuEntry> headerMenuEntries() const;
    // Owned by the tree; null once the model or the tree is gone.
    QMenu *createHeaderContextMenu() const;

private:
    void applyVisibility(const QString &visibility) const;

    QPointer<ResourceFolderModel> m_model;
    QPointer<QTreeView> m_tree;
};
