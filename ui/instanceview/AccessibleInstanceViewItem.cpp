/*
 * Answers assistive technology's questions about one tile of an item view by reading the view and
 * its model at the time of the call. The methods that report or change something first check
 * isValid, because the view, its model or the row may be gone by then. A toggle goes through
 * doAction to selectCell or unselectCell, which either hand whole rows and columns to the view's
 * table interface or change the selection model directly.
 */
#include "AccessibleInstanceViewItem.h"

#include <QAbstractItemView>
#include <QDebug>

#include "AccessibleInstanceView.h"

AccessibleInstanceViewItem::AccessibleInstanceViewItem(QAbstractItemView *view, const QModelIndex &index)
    : m_view(view), m_index(index)
{
    // An invalid index is only logged; the object still exists, and isValid reports false for it.
    if (!index.isValid())
        qWarning() << "AccessibleInstanceViewItem::AccessibleInstanceViewItem with invalid index:" << index;
}

AccessibleInstanceViewItem::~AccessibleInstanceViewItem() = default;

bool AccessibleInstanceViewItem::isValid() const
{
    // The view pointer turns null when the view is destroyed, and the persistent index turns
    // invalid when its row is removed.
    return m_view && m_view->model() && m_index.isValid();
}

QAccessibleInterface *AccessibleInstanceViewItem::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *AccessibleInstanceViewItem::table() const
{
    return parent();
}

QString AccessibleInstanceViewItem::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    if (t == QAccessible::Name) {
        // The model's accessible text takes precedence; when it is empty the displayed text serves
        // as the name.
        const QString accessible = m_index.data(Qt::AccessibleTextRole).toString();
        return accessible.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : accessible;
    }
    if (t == QAccessible::Description)
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    return QString();
}

void AccessibleInstanceViewItem::setText(QAccessible::Text, const QString &text)
{
    // The kind of text is ignored: whatever the caller names, the string is written as the edit
    // value, and only for an editable item.
    if (!isValid() || !(m_index.flags() & Qt::ItemIsEditable))
        return;
    m_view->model()->setData(m_index, text, Qt::EditRole);
}

QRect AccessibleInstanceViewItem::rect() const
{
    if (!isValid())
        return QRect();
    QRect r = m_view->visualRect(m_index);
    // A null rectangle means that the tile is not laid out, as in a collapsed group; moving it
    // would give it a meaningless position.
    if (r.isNull())
        return r;
    // Two steps lead from viewport to view to screen: a tile at (5, 40), in a viewport at (1, 1)
    // of a view at (200, 100) on screen, ends at (206, 141).
    r.translate(m_view->viewport()->mapTo(m_view, QPoint(0, 0)));
    r.translate(m_view->mapToGlobal(QPoint(0, 0)));
    return r;
}

QAccessible::State AccessibleInstanceViewItem::state() const
{
    QAccessible::State st;
    if (!isValid())
        return st;
    const QRect viewRect(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
    // Both rectangles are in screen coordinates. A null one intersects nothing, so a tile without
    // a place counts as invisible too.
    if (!viewRect.intersects(rect()))
        st.invisible = true;
    QItemSelectionModel *selection = m_view->selectionModel();
    if (selection && selection->isSelected(m_index))
        st.selected = true;
    if (selection && selection->currentIndex() == m_index)
        st.focused = true;
    if (m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
        st.checked = true;
    if (m_index.flags() & Qt::ItemIsSelectable) {
        st.selectable = true;
        st.focusable = true;
        if (m_view->selectionMode() == QAbstractItemView::MultiSelection)
            st.multiSelectable = true;
        else if (m_view->selectionMode() == QAbstractItemView::ExtendedSelection)
            st.extSelectable = true;
    }
    return st;
}

void *AccessibleInstanceViewItem::interface_cast(QAccessible::InterfaceType t)
{
    // The result travels as a void pointer, and each base class sits at its own address within the
    // object, so the cast to the exact interface must come before the conversion.
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    if (t == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

int AccessibleInstanceViewItem::columnIndex() const
{
    return isValid() ? m_index.column() : -1;
}

int AccessibleInstanceViewItem::rowIndex() const
{
    return isValid() ? m_index.row() : -1;
}

bool AccessibleInstanceViewItem::isSelected() const
{
    return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(m_index);
}

QStringList AccessibleInstanceViewItem::actionNames() const
{
    return {QAccessibleActionInterface::toggleAction()};
}

void AccessibleInstanceViewItem::doAction(const QString &actionName)
{
    if (actionName != QAccessibleActionInterface::toggleAction())
        return;
    // The direction follows the selection at this moment, not a remembered state.
    if (isSelected())
        unselectCell();
    else
        selectCell();
}

namespace {

QAccessibleTableInterface *tableOf(QAbstractItemView *view)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
    return iface ? iface->tableInterface() : nullptr;
}

}  // namespace

void AccessibleInstanceViewItem::selectCell()
{
    if (!isValid() || m_view->selectionMode() == QAbstractItemView::NoSelection)
        return;
    // When the view selects whole rows or columns, a single cell cannot be changed alone, so the
    // table interface does it; without one nothing happens.
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows) {
        if (QAccessibleTableInterface *table = tableOf(m_view))
            table->selectRow(m_index.row());
        return;
    }
    if (m_view->selectionBehavior() == QAbstractItemView::SelectColumns) {
        if (QAccessibleTableInterface *table = tableOf(m_view))
            table->selectColumn(m_index.column());
        return;
    }
    // The selection model does not know the view's selection mode, so the old selection has to be
    // cleared here, or two cells would stay selected in single mode.
    if (m_view->selectionMode() == QAbstractItemView::SingleSelection)
        m_view->clearSelection();
    m_view->selectionModel()->select(m_index, QItemSelectionModel::Select);
}

void AccessibleInstanceViewItem::unselectCell()
{
    if (!isValid() || m_view->selectionMode() == QAbstractItemView::NoSelection)
        return;
    if (m_view->selectionBehavior() == QAbstractItemView::SelectRows) {
        if (QAccessibleTableInterface *table = tableOf(m_view))
            table->unselectRow(m_index.row());
        return;
    }
    if (m_view->selectionBehavior() == QAbstractItemView::SelectColumns) {
        if (QAccessibleTableInterface *table = tableOf(m_view))
            table->unselectColumn(m_index.column());
        return;
    }
    const QAbstractItemView::SelectionMode mode = m_view->selectionMode();
    // Outside the multi and extended modes the last selected cell stays: with one selected the
    // call does nothing, with two it may remove this one.
    if (mode != QAbstractItemView::MultiSelection && mode != QAbstractItemView::ExtendedSelection
        && m_view->selectionModel()->selectedIndexes().size() <= 1)
        return;
    m_view->selectionModel()->select(m_index, QItemSelectionModel::Deselect);
}
