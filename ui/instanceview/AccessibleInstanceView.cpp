/*
 * Presents an item view to assistive tools as a list that also answers Qt's table interface, for
 * reading cells and changing the selection. The view, model and selection model are fetched anew
 * on each call. Cells are made on first request in child(), registered with Qt and remembered in
 * childToId under row * columns + column; childAt(), cellAt() and selectedCells() go through it.
 * Those keys depend on the model's shape, so modelChange() has to hear of resets, insertions and
 * removals to correct or drop them.
 */
#include "AccessibleInstanceView.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QHeaderView>
#include <QMetaEnum>
#include <QString>
#include <QWidget>

#include "AccessibleInstanceViewItem.h"

namespace {

// The view's model and selection model; null parts where the view has none.
struct ViewParts {
    QAbstractItemView *view = nullptr;
    QAbstractItemModel *model = nullptr;
    QItemSelectionModel *selection = nullptr;
};

// All three are null when the object is no item view. A non-null model or selection model implies
// a non-null view, so callers test only that part before using parts.view.
ViewParts partsOf(const AccessibleInstanceView *table)
{
    ViewParts parts;
    parts.view = table->view();
    if (parts.view) {
        parts.model = parts.view->model();
        parts.selection = parts.view->selectionModel();
    }
    return parts;
}

}  // namespace

// Qt asks the installed factories by class name, from the object's own class up through its bases;
// null leaves the object to the other factories.
QAccessibleInterface *groupViewAccessibleFactory(const QString &classname, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || classname != QLatin1String("InstanceView"))
        return nullptr;
    return new AccessibleInstanceView(widget);
}

AccessibleInstanceView::AccessibleInstanceView(QWidget *widget) : QAccessibleObject(widget) {}

// Qt keeps each cell registered by child() until its id is deleted, so the cells have to be
// released here or they would outlive the list.
AccessibleInstanceView::~AccessibleInstanceView()
{
    for (QAccessible::Id id : std::as_const(childToId))
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView *AccessibleInstanceView::view() const
{
    return qobject_cast<QAbstractItemView *>(object());
}

bool AccessibleInstanceView::isValid() const
{
    return view() != nullptr;
}

QAccessible::Role AccessibleInstanceView::role() const
{
    return QAccessible::List;
}

QAccessible::State AccessibleInstanceView::state() const
{
    return {};
}

// Every kind of text other than the description, such as help or value, gets the accessible name.
QString AccessibleInstanceView::text(QAccessible::Text t) const
{
    QAbstractItemView *v = view();
    if (!v)
        return QString();
    return t == QAccessible::Description ? v->accessibleDescription() : v->accessibleName();
}

QRect AccessibleInstanceView::rect() const
{
    QAbstractItemView *v = view();
    if (!v || !v->isVisible())
        return QRect();
    return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
}

QAccessibleInterface *AccessibleInstanceView::parent() const
{
    QAbstractItemView *v = view();
    if (!v || !v->parentWidget())
        return nullptr;
    QWidget *parentWidget = v->parentWidget();
    // In a combo box popup the direct parent is Qt's private container; its own parent is reported
    // instead, so the list appears under the combo box.
    if (parentWidget->metaObject()->className() == QLatin1String("QComboBoxPrivateContainer") && parentWidget->parentWidget())
        parentWidget = parentWidget->parentWidget();
    return QAccessible::queryAccessibleInterface(parentWidget);
}

// The key of a cell in childToId, or -1 without a model or for an invalid index. With 3 columns,
// row 2 and column 1 give 2 * 3 + 1 = 7; child() reverses it with 7 / 3 = 2 and 7 % 3 = 1.
int AccessibleInstanceView::logicalIndex(const QModelIndex &index) const
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !index.isValid())
        return -1;
    return index.row() * index.model()->columnCount() + index.column();
}

int AccessibleInstanceView::childCount() const
{
    const ViewParts parts = partsOf(this);
    if (!parts.model)
        return 0;
    return parts.model->rowCount() * parts.model->columnCount();
}

QAccessibleInterface *AccessibleInstanceView::child(int logical) const
{
    const ViewParts parts = partsOf(this);
    if (!parts.model)
        return nullptr;
    // Answering from the cache keeps one object and one id per cell, so a tool that asks twice
    // gets the same cell.
    if (const auto cached = childToId.constFind(logical); cached != childToId.constEnd())
        return QAccessible::accessibleInterface(cached.value());
    const int columns = parts.model->columnCount();
    // A model without columns has no cells; its row and column are those of the first column.
    const int row = columns > 0 ? logical / columns : 0;
    const int column = columns > 0 ? logical % columns : logical;
    const QModelIndex index = columns > 0 ? parts.model->index(row, column, parts.view->rootIndex()) : QModelIndex();
    if (!index.isValid()) {
        qWarning("AccessibleInstanceView::child: Invalid index at: %d %d", row, column);
        return nullptr;
    }
    // Registering hands the cell to Qt. The id is stored, not the pointer, so a later lookup asks
    // Qt, which returns null for an id it no longer knows.
    auto *cell = new AccessibleInstanceViewItem(parts.view, index);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
    childToId.insert(logical, id);
    return cell;
}

QAccessibleInterface *AccessibleInstanceView::childAt(int x, int y) const
{
    QAbstractItemView *v = view();
    if (!v || !v->model())
        return nullptr;
    // indexAt() expects viewport coordinates, but mapFromGlobal() gives those of the view, frame
    // included. With the viewport 2 pixels inside the view, a point 10 pixels from the view's edge
    // becomes 8.
    const QPoint viewportOffset = v->viewport()->mapTo(v, QPoint(0, 0));
    const QPoint inView = v->mapFromGlobal(QPoint(x, y) - viewportOffset);
    const QModelIndex index = v->indexAt(inView);
    return index.isValid() ? child(logicalIndex(index)) : nullptr;
}

int AccessibleInstanceView::indexOfChild(const QAccessibleInterface *iface) const
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !iface)
        return -1;
    QAccessibleInterface *parentOfChild = iface->parent();
    if (!parentOfChild || parentOfChild->object() != parts.view)
        return -1;
    switch (iface->role()) {
    // The cast is not checked at run time: it relies on these two roles, under this view,
    // belonging only to the cells child() makes.
    case QAccessible::Cell:
    case QAccessible::ListItem: {
        const auto *cell = static_cast<const AccessibleInstanceViewItem *>(iface);
        return logicalIndex(cell->index());
    }
    case QAccessible::Pane:
        return 0;
    default:
        qWarning() << "AccessibleInstanceView::indexOfChild has a child with unknown role..."
                   << QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role()) << iface->text(QAccessible::Name);
        return -1;
    }
}

void *AccessibleInstanceView::interface_cast(QAccessible::InterfaceType t)
{
    // The pointer leaves as void *, so it is converted to the table base first; with several base
    // classes that address can differ from this.
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

QAccessibleInterface *AccessibleInstanceView::cellAt(int row, int column) const
{
    const ViewParts parts = partsOf(this);
    if (!parts.model)
        return nullptr;
    const QModelIndex index = parts.model->index(row, column, parts.view->rootIndex());
    if (!index.isValid()) {
        qWarning() << "AccessibleInstanceView::cellAt: invalid index:" << index << "for" << parts.view;
        return nullptr;
    }
    return child(logicalIndex(index));
}

int AccessibleInstanceView::rowCount() const
{
    const ViewParts parts = partsOf(this);
    return parts.model ? parts.model->rowCount() : 0;
}

int AccessibleInstanceView::columnCount() const
{
    return partsOf(this).model ? 1 : 0;
}

QString AccessibleInstanceView::rowDescription(int row) const
{
    const ViewParts parts = partsOf(this);
    return parts.model ? parts.model->headerData(row, Qt::Vertical).toString() : QString();
}

QString AccessibleInstanceView::columnDescription(int column) const
{
    const ViewParts parts = partsOf(this);
    return parts.model ? parts.model->headerData(column, Qt::Horizontal).toString() : QString();
}

int AccessibleInstanceView::selectedCellCount() const
{
    const ViewParts parts = partsOf(this);
    return parts.selection ? int(parts.selection->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface *> AccessibleInstanceView::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const ViewParts parts = partsOf(this);
    if (!parts.model || !parts.selection)
        return cells;
    for (const QModelIndex &index : parts.selection->selectedIndexes())
        cells << child(logicalIndex(index));
    return cells;
}

int AccessibleInstanceView::selectedColumnCount() const
{
    const ViewParts parts = partsOf(this);
    return parts.selection ? int(parts.selection->selectedColumns(0).size()) : 0;
}

// A row counts only when all its cells are selected, unlike in selectedCellCount(). The 0 is the
// column whose index stands for each such row.
int AccessibleInstanceView::selectedRowCount() const
{
    const ViewParts parts = partsOf(this);
    return parts.selection ? int(parts.selection->selectedRows(0).size()) : 0;
}

QList<int> AccessibleInstanceView::selectedColumns() const
{
    QList<int> columns;
    const ViewParts parts = partsOf(this);
    if (!parts.selection)
        return columns;
    for (const QModelIndex &index : parts.selection->selectedColumns(0))
        columns << index.column();
    return columns;
}

QList<int> AccessibleInstanceView::selectedRows() const
{
    QList<int> rows;
    const ViewParts parts = partsOf(this);
    if (!parts.selection)
        return rows;
    for (const QModelIndex &index : parts.selection->selectedRows(0))
        rows << index.row();
    return rows;
}

bool AccessibleInstanceView::isColumnSelected(int column) const
{
    const ViewParts parts = partsOf(this);
    return parts.selection && parts.selection->isColumnSelected(column, QModelIndex());
}

bool AccessibleInstanceView::isRowSelected(int row) const
{
    const ViewParts parts = partsOf(this);
    return parts.selection && parts.selection->isRowSelected(row, QModelIndex());
}

bool AccessibleInstanceView::selectRow(int row)
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !parts.selection)
        return false;
    const QModelIndex index = parts.model->index(row, 0, parts.view->rootIndex());
    if (!index.isValid() || parts.view->selectionBehavior() == QAbstractItemView::SelectColumns)
        return false;
    switch (parts.view->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection:
        if (parts.view->selectionBehavior() != QAbstractItemView::SelectRows && columnCount() > 1)
            return false;
        // The select() below only adds, so the old choice has to go first or two rows would be
        // selected.
        parts.view->clearSelection();
        break;
    case QAbstractItemView::ContiguousSelection:
        // The new row must touch the selected block, or the block is cleared first. With rows 2
        // and 3 selected, row 4 extends them, while row 6 replaces them because neither 5 nor 7 is
        // selected. Testing for row 0 avoids asking about row -1.
        if ((!row || !parts.selection->isRowSelected(row - 1, parts.view->rootIndex()))
            && !parts.selection->isRowSelected(row + 1, parts.view->rootIndex()))
            parts.view->clearSelection();
        break;
    default:
        break;
    }
    parts.selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool AccessibleInstanceView::selectColumn(int column)
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !parts.selection)
        return false;
    const QModelIndex index = parts.model->index(0, column, parts.view->rootIndex());
    if (!index.isValid() || parts.view->selectionBehavior() == QAbstractItemView::SelectRows)
        return false;
    switch (parts.view->selectionMode()) {
    case QAbstractItemView::NoSelection:
        return false;
    case QAbstractItemView::SingleSelection:
        // Unless whole columns are the unit of selection, a column of several rows would mean
        // several selected cells, which this mode does not allow.
        if (parts.view->selectionBehavior() != QAbstractItemView::SelectColumns && rowCount() > 1)
            return false;
        Q_FALLTHROUGH();
    case QAbstractItemView::ContiguousSelection:
        // The rule of selectRow() turned sideways: with column 2 selected, column 3 joins it,
        // while column 5 clears it first.
        if ((!column || !parts.selection->isColumnSelected(column - 1, parts.view->rootIndex()))
            && !parts.selection->isColumnSelected(column + 1, parts.view->rootIndex()))
            parts.view->clearSelection();
        break;
    default:
        break;
    }
    parts.selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Columns);
    return true;
}

bool AccessibleInstanceView::unselectRow(int row)
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !parts.selection)
        return false;
    const QModelIndex index = parts.model->index(row, 0, parts.view->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelection selection(index, index);
    switch (parts.view->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        if (selectedRowCount() == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection: {
        if (selectedRowCount() == 1)
            return false;
        // Taking a row out of the middle would split the block, so everything from it to the last
        // row goes too. With rows 2 to 5 of 10 selected, unselecting 3 deselects 3 to 9 and leaves
        // 2; unselecting 5 removes only that row, since 6 is not selected.
        if ((!row || parts.selection->isRowSelected(row - 1, parts.view->rootIndex()))
            && parts.selection->isRowSelected(row + 1, parts.view->rootIndex())) {
            selection.select(index, parts.model->index(rowCount() - 1, 0, parts.view->rootIndex()));
        }
        break;
    }
    default:
        break;
    }
    // Deselecting a row that was not selected changes nothing, so the range may run past the end
    // of the block. The Rows flag widens column 0 to whole rows.
    parts.selection->select(selection, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool AccessibleInstanceView::unselectColumn(int column)
{
    const ViewParts parts = partsOf(this);
    if (!parts.model || !parts.selection)
        return false;
    const QModelIndex index = parts.model->index(0, column, parts.view->rootIndex());
    if (!index.isValid())
        return false;
    QItemSelection selection(index, index);
    switch (parts.view->selectionMode()) {
    case QAbstractItemView::SingleSelection:
        if (selectedColumnCount() == 1)
            return false;
        break;
    case QAbstractItemView::ContiguousSelection: {
        if (selectedColumnCount() == 1)
            return false;
        if ((!column || parts.selection->isColumnSelected(column - 1, parts.view->rootIndex()))
            && parts.selection->isColumnSelected(column + 1, parts.view->rootIndex())) {
            selection.select(index, parts.model->index(0, columnCount() - 1, parts.view->rootIndex()));
        }
        break;
    }
    default:
        break;
    }
    parts.selection->select(selection, QItemSelectionModel::Deselect | QItemSelectionModel::Columns);
    return true;
}

void AccessibleInstanceView::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // Cells nobody has asked for have no key to correct.
    if (childToId.isEmpty())
        return;
    switch (event->modelChangeType()) {
    case QAccessibleTableModelChangeEvent::ModelReset:
        // Indexes from before a reset mean nothing afterwards, so every cell is dropped and made
        // again on request.
        for (QAccessible::Id id : std::as_const(childToId))
            QAccessible::deleteAccessibleInterface(id);
        childToId.clear();
        break;
    case QAccessibleTableModelChangeEvent::RowsInserted:
    case QAccessibleTableModelChangeEvent::ColumnsInserted: {
        // Each key is worked out again from the cell's own index, which must already have followed
        // the insertion. With 2 columns, a row inserted at the top moves the cell of row 1, column
        // 0 from key 2 to 4; a third column added at the end moves it from 2 to 3. A separate
        // table is filled because old and new keys overlap.
        QHash<int, QAccessible::Id> next;
        for (QAccessible::Id id : std::as_const(childToId)) {
            QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
            const int index = iface ? indexOfChild(iface) : -1;
            if (index < 0)
                QAccessible::deleteAccessibleInterface(id);
            else
                next.insert(index, id);
        }
        childToId = next;
        break;
    }
    case QAccessibleTableModelChangeEvent::RowsRemoved:
    case QAccessibleTableModelChangeEvent::ColumnsRemoved: {
        QHash<int, QAccessible::Id> next;
        for (QAccessible::Id id : std::as_const(childToId)) {
            QAccessibleInterface *iface = QAccessible::accessibleInterface(id);
            if (!iface || (iface->role() != QAccessible::Cell && iface->role() != QAccessible::ListItem))
                continue;
            const auto *cell = static_cast<AccessibleInstanceViewItem *>(iface);
            // Asked before indexOfChild(), which would give -1 for a cell whose row or column was
            // removed; such a cell is released. The others shift: in a single column, removing row
            // 0 turns key 3 into 2.
            if (cell->index().isValid())
                next.insert(indexOfChild(cell), id);
            else
                QAccessible::deleteAccessibleInterface(id);
        }
        childToId = next;
        break;
    }
    case QAccessibleTableModelChangeEvent::DataChanged:
        // New contents move no cell, so the keys stay right.
        break;
    }
}
