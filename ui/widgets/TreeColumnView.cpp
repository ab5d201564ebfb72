/*
 * Passes each call on to the tree or its header while the tree exists. Once it is destroyed the
 * QPointer turns null: reads then give an empty state or false, writes do nothing, and lifetime()
 * gives null.
 */
#include "TreeColumnView.h"

#include <QHeaderView>
#include <QTreeView>

TreeColumnView::TreeColumnView(QTreeView *tree) : m_tree(tree) {}

QByteArray TreeColumnView::headerState() const
{
    return m_tree ? m_tree->header()->saveState() : QByteArray();
}

void TreeColumnView::restoreHeaderState(const QByteArray &state)
{
    if (m_tree)
        m_tree->header()->restoreState(state);
}

bool TreeColumnView::isColumnHidden(int column) const
{
    return m_tree && m_tree->isColumnHidden(column);
}

void TreeColumnView::setColumnHidden(int column, bool hidden)
{
    if (m_tree)
        m_tree->setColumnHidden(column, hidden);
}

void TreeColumnView::resizeColumnToContents(int column)
{
    if (m_tree)
        m_tree->resizeColumnToContents(column);
}

QObject *TreeColumnView::lifetime() const
{
    return m_tree;
}
