/*
 * Lays the tiles of one named group out in rows, answers where a tile or a point lies, and paints
 * the group's header. update() asks the delegate for the tile sizes, lets planRows() split the
 * heights into rows, and fills both the row list and a lookup table keyed by model row. The
 * position, size and height queries read that result, so they hold only until the model or the
 * view's width changes and update() runs again. Row tops count from below the header, while
 * hitScan() works from m_verticalPosition, which the group reads but does not set itself.
 */
#include "VisualGroup.h"

#include <QApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionViewItem>

#include <cmath>

#include "InstanceView.h"
#include "instances/InstanceList.h"

VisualGroup::VisualGroup(QString name, InstanceView *view) : view(view), text(std::move(name)) {}

// Rows and the vertical position start empty and at 0, so update() must run before the copy can
// place tiles.
VisualGroup::VisualGroup(const VisualGroup *other) : view(other->view), text(other->text), collapsed(other->collapsed) {}

// Heights 100, 120 and 90 with two per row give row 0 (first 0, count 2, height 120, top 0) and
// row 1 (first 2, count 1, height 90, top 120 + 5 = 125).
QList<VisualGroup::RowPlan> VisualGroup::planRows(const QList<int> &heights, int perRow)
{
    const qsizetype n = heights.size();
    // -1 is the view before its first resize: one row. Below 1 otherwise would divide by
    // nothing; the view never asks for it, and one tile a row is what a narrow view can show.
    const int p = perRow == -1 ? -1 : std::max(1, perRow);
    // At least one row, so that plan[r] exists even without tiles; an empty group then gets one
    // row of height 0.
    const int rowCount = p == -1 ? 1 : std::max<int>(1, int(std::ceil(double(n) / double(p))));
    QList<RowPlan> plan(rowCount);
    int r = 0;
    int k = 0;
    int h = 0;
    int t = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // With p at -1 this is not met, as k counts up from 0, and the tiles all stay in row 0.
        if (k == p) {
            plan[r].height = h;
            plan[r].top = t;
            r = std::min(r + 1, rowCount - 1);
            t += h + 5;
            k = 0;
            h = 0;
        }
        if (k == 0 && plan[r].count == 0)
            plan[r].first = int(i);
        h = std::max(h, heights.at(i));
        ++plan[r].count;
        ++k;
    }
    // The loop closes a row only when the next tile arrives, so the last row gets its height and
    // top here.
    plan[r].height = h;
    plan[r].top = t;
    return plan;
}

QList<QModelIndex> VisualGroup::items() const
{
    QList<QModelIndex> out;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return out;
    const int count = model->rowCount();
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model->index(row, 0);
        // Exact, case-sensitive match; an item whose role gives no string belongs to the group
        // with the empty name.
        if (index.data(InstanceList::GroupRole).toString() == text)
            out << index;
    }
    return out;
}

void VisualGroup::update()
{
    update(items());
}

void VisualGroup::update(const QList<QModelIndex> &tiles)
{
    QStyleOptionViewItem option;
    view->initViewItemOptionForGroups(&option);
    QList<QSize> sizes;
    QList<int> heights;
    sizes.reserve(tiles.size());
    heights.reserve(tiles.size());
    for (const QModelIndex &tile : tiles) {
        // The size is asked for once per tile and kept, so that tileSize() can answer later
        // without the delegate.
        sizes << view->itemDelegateForIndex(tile)->sizeHint(option, tile);
        heights << sizes.constLast().height();
    }
    const QList<RowPlan> plan = planRows(heights, view->currentItemsPerRow());
    rows.clear();
    rows.reserve(plan.size());
    m_places.clear();
    m_places.reserve(tiles.size());
    for (const RowPlan &planned : plan) {
        GroupRow row;
        row.tiles = tiles.mid(planned.first, planned.count);
        row.height = planned.height;
        row.top = planned.top;
        // rows.size() is the index this row gets when it is appended below, so the append has to
        // come after this loop.
        for (int c = 0; c < planned.count; ++c)
            m_places.insert(tiles.at(planned.first + c).row(), Place{c, int(rows.size()), sizes.at(planned.first + c)});
        rows << row;
    }
}

// The pointer leads into m_places and is good only until the next update() clears the table.
const VisualGroup::Place *VisualGroup::placeOf(const QModelIndex &index) const
{
    const auto it = m_places.constFind(index.row());
    if (it == m_places.cend() || it->row >= rows.size())
        return nullptr;
    const QList<QModelIndex> &tiles = rows.at(it->row).tiles;
    // The row number alone could name a tile of another model, or one laid out before a change.
    return it->column < tiles.size() && tiles.at(it->column) == index ? &*it : nullptr;
}

QPair<int, int> VisualGroup::positionOf(const QModelIndex &index) const
{
    if (const Place *place = placeOf(index))
        return {place->column, place->row};
    qWarning() << "Item" << index.row() << index.data(Qt::DisplayRole).toString() << "not found in visual group" << text;
    return {0, 0};
}

int VisualGroup::rowTopOf(const QModelIndex &index) const
{
    // An unknown tile comes back as row 0 and so gets the first row's top; the bounds check
    // matters when there are no rows at all.
    const int r = positionOf(index).second;
    return r < rows.size() ? rows.at(r).top : 0;
}

int VisualGroup::rowHeightOf(const QModelIndex &index) const
{
    const int r = positionOf(index).second;
    return r < rows.size() ? rows.at(r).height : 0;
}

QSize VisualGroup::tileSize(const QModelIndex &index) const
{
    const Place *place = placeOf(index);
    return place ? place->size : QSize();
}

// With a top of 100 and a header of 28, y from 100 to 127 hits the header, and from 128 the body.
// The toggle area is inset by 2 pixels and covers y 102 to 125; a hit there carries both HitHeader
// and HitToggle, so test for the flags and not for equality. A collapsed group has no content
// height and thus no body to hit.
VisualGroup::HitResults VisualGroup::hitScan(const QPoint &pos) const
{
    const int y = pos.y();
    const int top = m_verticalPosition;
    const int header = headerHeight();
    if (y < top)
        return HitNone;
    if (y < top + header) {
        const QRect toggle(view->leftMargin() + 2, top + 2, view->width() - 4, header - 4);
        HitResults result = HitHeader;
        if (toggle.contains(pos))
            result |= HitToggle;
        return result;
    }
    if (y < top + header + contentHeight())
        return HitBody;
    return HitNone;
}

int VisualGroup::headerHeight()
{
    QFont font(QApplication::font());
    font.setWeight(QFont::Bold);
    // The 12 pixels are 7 above the text and 5 below, matching the offset in drawHeader(); the
    // bold font must be the same in both.
    return QFontMetrics(font).height() + 12;
}

int VisualGroup::contentHeight() const
{
    if (collapsed || rows.isEmpty())
        return 0;
    // Tops already include the gaps, so the last row alone gives the full height: 125 + 90 = 215
    // in the planRows() example.
    const GroupRow &last = rows.constLast();
    return last.top + last.height;
}

int VisualGroup::totalHeight() const
{
    return headerHeight() + contentHeight();
}

void VisualGroup::drawHeader(QPainter *painter, const QStyleOptionViewItem &option) const
{
    QFont font(QApplication::font());
    font.setWeight(QFont::Bold);
    const QFontMetrics fm(font);
    // Font and pen stay changed on the painter after the call, and antialiasing is left off.
    painter->setFont(font);

    QColor colour = option.palette.color(QPalette::Text);
    colour.setAlphaF(0.6f);
    QPen pen(colour, 2);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect &r = option.rect;
    const int fh = fm.height();
    const int fh2 = fh / 2;
    const int middle = r.top() + 7 + fh2;
    const QString shown = text.isEmpty() ? QObject::tr("Ungrouped") : text;

    QPolygon chevron;
    // Collapsed points right, expanded points down.
    if (collapsed)
        chevron << QPoint(fh2 + 4, middle - 6) << QPoint(fh2 + 10, middle) << QPoint(fh2 + 4, middle + 6);
    else
        chevron << QPoint(fh2 + 1, middle - 3) << QPoint(fh2 + 7, middle + 3) << QPoint(fh2 + 13, middle - 3);
    painter->drawPolyline(chevron);

    // A QRect built from two points includes both, hence the - 1 to make it exactly fh high.
    const QRect textRect(QPoint(2 * (fh2 + 7), r.top() + 7), QPoint(r.right() - 7, r.top() + 7 + fh - 1));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);

    colour.setAlphaF(0.05f);
    pen.setColor(colour);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int w = fm.size(Qt::AlignLeft | Qt::AlignVCenter, shown).width();
    QPolygon rule;
    // With fh = 16, a name 50 pixels wide and r.left() = 0, the text covers x 30 to 79 and the
    // line starts at 86.
    rule << QPoint(r.left() + fh + w + 20, middle + 1) << QPoint(r.right() - 3, middle + 1);
    painter->drawPolyline(rule);
}
