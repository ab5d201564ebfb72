#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class QObject;
class QTreeView;

// What the column layout of a content folder model needs of the view that shows it. The
// interface adapts its tree view to this, so the layout rules stay free of widgets.
class ResourceColumnView {
public:
    virtual ~ResourceColumnView() = default;

    virtual QByteArray headerState() const = 0;
    virtual void restoreHeaderState(const QByteArray &state) = 0;
    virtual bool isColumnHidden(int column) const = 0;
    virtual void setColumnHidden(int column, bool hidden) = 0;
    virtual void resizeColumnToContents(int column) = 0;
    // The object whose life bounds what the layout connects to the view: the view itself.
    virtual QObject *lifetime() const = 0;

    // How the interface adapts a tree view; installed at start-up. Null without it.
    using Adapter = std::function<std::shared_ptr<ResourceColumnView>(QTreeView *tree)>;
    static void setAdapter(Adapter adapter);
    static std::shared_ptr<ResourceColumnView> adapt(QTreeView *tree);
};
