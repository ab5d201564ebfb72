/*
 * Keeps a count of the top-level rows and paints a message instead of the tree while it is zero.
 * The count is taken anew when a model is set or reset and adjusted as rows come and go. Each
 * change of the count, the texts or the mode goes through updateEmptyViewPort(), which refreshes
 * the accessible description, the header and the empty label.
 */
#include "VersionListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

#include "ui/widgets/PlaceholderText.h"

VersionListView::VersionListView(QWidget *parent) : QTreeView(parent), m_emptyText(tr("No versions are currently available."))
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void VersionListView::setModel(QAbstractItemModel *model)
{
    m_itemCount = model ? model->rowCount() : 0;
    updateEmptyViewPort();
    QTreeView::setModel(model);
}

void VersionListView::reset()
{
    m_itemCount = model() ? model()->rowCount() : 0;
    updateEmptyViewPort();
    QTreeView::reset();
}

void VersionListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // Only the top level counts: nothing nests in a version list, and rows below would not
    // make the list non-empty.
    if (!parent.isValid())
        m_itemCount += end - start + 1;
    updateEmptyViewPort();
    QTreeView::rowsInserted(parent, start, end);
}

void VersionListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The rows are still in the model at this point, so rowCount() would be too high; the count is
    // lowered by the range instead.
    if (!parent.isValid())
        m_itemCount -= end - start + 1;
    updateEmptyViewPort();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void VersionListView::setEmptyString(const QString &emptyString)
{
    m_emptyText = emptyString;
    updateEmptyViewPort();
}

void VersionListView::setEmptyErrorString(const QString &emptyErrorString)
{
    m_emptyErrorText = emptyErrorString;
    updateEmptyViewPort();
}

void VersionListView::setEmptyMode(EmptyMode mode)
{
    m_emptyMode = mode;
    updateEmptyViewPort();
}

void VersionListView::setSearchText(const QString &search)
{
    m_searchText = search;
    updateEmptyViewPort();
}

QString VersionListView::currentEmptyString() const
{
    if (m_emptyMode == LoadError)
        return m_emptyErrorText;
    if (m_itemCount == 0 && !m_searchText.isEmpty())
        return tr("No versions match \"%1\".").arg(m_searchText);
    return m_emptyText;
}

void VersionListView::updateEmptyViewPort()
{
    setAccessibleDescription(currentEmptyString());
    // Nothing was loaded: the columns have nothing to head, and a model without titles of its
    // own would show bare section numbers there.
    header()->setHidden(m_itemCount == 0 && m_emptyMode == LoadError);
    // With rows present the base class repaints what changes; only the label needs an explicit
    // repaint.
    if (m_itemCount == 0)
        viewport()->update();
}

void VersionListView::paintEvent(QPaintEvent *event)
{
    if (m_itemCount != 0)
        QTreeView::paintEvent(event);
    else
        paintInfoLabel(event);
}

void VersionListView::paintInfoLabel(QPaintEvent *event) const
{
    QPainter painter(viewport());
    // The geometry is relative to the whole view, where the viewport starts below the header, but
    // the painter starts at the viewport's own top. With a header 24 pixels high the top goes from
    // 24 to 0.
    QRect bounds = viewport()->geometry();
    bounds.moveTop(0);
    PlaceholderText::paint(painter, *this, bounds, currentEmptyString(), event->rect());
}
