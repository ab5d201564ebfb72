/*
 * Lays out, paints and drives a scrolling grid of tiles gathered under collapsible group headers.
 * Model signals schedule a delayed layout; updateGeometries then rebuilds the group objects from
 * the rows, and updateScrollbar stacks them and sets the scroll range. Painting, hit tests,
 * selection and cursor movement read those groups, so many entry points call
 * executeDelayedItemsLayout first. Group positions and cached tile rectangles are in content
 * coordinates, and offset() converts between them and the viewport. A layout deletes the old group
 * objects, so a group pointer must not be kept across one.
 */
#include "InstanceView.h"

#include <algorithm>

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollBar>

#include <cmath>
#include <map>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "instances/InstanceList.h"
#include "core/StringUtils.h"
#include "ui/ApplicationLists.h"
#include "ui/themes/CatPainter.h"
#include "ui/widgets/PlaceholderText.h"

namespace {

// One source shared by every view, held in a function-local static so that it exists from its
// first use, whatever the order of static initialisation.
std::function<QString()> &catPathSource()
{
    static std::function<QString()> source;
    return source;
}

// Rounds to the nearest pixel, where a plain cast would cut the fraction off: 10.6 gives 11, not
// 10.
QPoint rounded(const QPointF &point)
{
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

// Orders group names the way the sort proxy does, as a person reads them; the nameless one
// (empty) comes first.
struct ReadingOrderLess {
    bool operator()(const QString &left, const QString &right) const
    {
        return StringUtils::naturalCompare(left, right, Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

InstanceList *InstanceView::instanceList() const
{
    // The list under the view's proxies; the application's when the model is something else.
    QAbstractItemModel *m = model();
    // Proxies may be stacked, so they are peeled off until something else remains. Without a model
    // the loop ends at once and the fallback below applies.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(m))
        m = proxy->sourceModel();
    if (auto *list = qobject_cast<InstanceList *>(m))
        return list;
    return ApplicationLists::instances();
}

InstanceView::InstanceView(QWidget *parent) : QAbstractItemView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAutoScroll(true);
    // Stays off unless the application, its settings and the key are all there.
    bool cat = false;
    if (auto *application = ApplicationServices::instance()) {
        if (auto settings = application->settings(); settings && settings->contains(GlobalSettingKeys::TheCat))
            cat = settings->get(GlobalSettingKeys::TheCat);
    }
    setPaintCat(cat);
    // The cat is painted at a fixed place in the viewport, so shifting the old pixels on a scroll
    // would drag it along; a full repaint puts it back.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

InstanceView::~InstanceView()
{
    // The name map holds the same pointers as m_groups without owning them, so it is emptied
    // before they are deleted.
    m_groupByName.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    if (m_cat)
        m_cat->deleteLater();
}

// Takes effect at the next setPaintCat(true). The constructor already calls setPaintCat, so a
// source meant for a new view has to be set before the view is built.
void InstanceView::setCatPathSource(std::function<QString()> source)
{
    catPathSource() = std::move(source);
}

void InstanceView::setPaintCat(bool visible)
{
    // The old painter is dropped even when the cat stays visible, so calling this again with true
    // loads the path that the source gives now.
    if (m_cat) {
        disconnect(m_cat, &CatPainter::updateFrame, this, nullptr);
        delete m_cat;
        m_cat = nullptr;
    }
    if (!visible)
        return;
    const QString path = catPathSource() ? catPathSource()() : QString();
    if (path.isEmpty())
        return;
    m_cat = new CatPainter(path, this);
    connect(m_cat, &CatPainter::updateFrame, viewport(), qOverload<>(&QWidget::update));
}

void InstanceView::setModel(QAbstractItemModel *model)
{
    QAbstractItemView::setModel(model);
    if (!model)
        return;
    // The base class already routes insertions, changes and coming removals to the overrides here;
    // a reset and a finished removal need connections of their own.
    connect(model, &QAbstractItemModel::modelReset, this, &InstanceView::modelReset);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &InstanceView::rowsRemoved);
}

void InstanceView::dataChanged(const QModelIndex &, const QModelIndex &, const QList<int> &)
{
    // A change may alter a tile's size or move it to another group, so the whole layout is redone.
    // The delay merges a burst of changes into one pass.
    scheduleDelayedItemsLayout();
}

// The base view tells assistive technology of no change in its model; the grid's accessible
// table keeps cells by model row, so without these it would name another instance after an
// insertion or removal.
void InstanceView::tellAccessibility(int change, int first, int last)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelChangeType(change));
    // A reset passes -1 and so carries no row range.
    if (first >= 0) {
        event.setFirstRow(first);
        event.setLastRow(last);
    }
    QAccessible::updateAccessibility(&event);
}

void InstanceView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    scheduleDelayedItemsLayout();
    // The accessible table has cells for top-level rows only, so changes below another item are
    // not reported.
    if (!parent.isValid())
        tellAccessibility(QAccessibleTableModelChangeEvent::RowsInserted, start, end);
}

void InstanceView::rowsAboutToBeRemoved(const QModelIndex &, int, int)
{
    // The rows still exist at this point, so assistive technology hears of the removal only from
    // rowsRemoved, once they are gone.
    scheduleDelayedItemsLayout();
}

void InstanceView::modelReset()
{
    scheduleDelayedItemsLayout();
    tellAccessibility(QAccessibleTableModelChangeEvent::ModelReset, -1, -1);
}

void InstanceView::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    scheduleDelayedItemsLayout();
    if (!parent.isValid())
        tellAccessibility(QAccessibleTableModelChangeEvent::RowsRemoved, first, last);
}

void InstanceView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (QAccessible::isActive() && current.isValid()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // The child number is the model row, not the place on the screen, to match the accessible
        // table's one cell per row.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}

void InstanceView::updateGeometries()
{
    // Cached rectangles are keyed by row number, and both the rows and the positions may have
    // changed since they were computed.
    geometryCache.clear();
    std::map<QString, VisualGroup *, ReadingOrderLess> next;
    // Each group's tiles in one pass over the model, by exact name as a group lists its items;
    // a pass per group would make a layout cost the rows times the groups.
    QHash<QString, QList<QModelIndex>> tilesByName;
    if (QAbstractItemModel *m = model()) {
        const int count = m->rowCount();
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = m->index(row, 0);
            const QString name = index.data(InstanceList::GroupRole).toString();
            QList<QModelIndex> &tiles = tilesByName[name];
            // Has to be read before the tile is appended, after which the list is never empty.
            const bool seen = !tiles.isEmpty();
            tiles << index;
            // A name met before has its group; only a new one pays for the locale's comparison.
            if (seen || next.count(name) != 0)
                continue;
            VisualGroup *group = nullptr;
            // A group that was there before is built from its old object; only a new name asks
            // groupCollapsedQuery, if one is set, whether it starts collapsed.
            if (VisualGroup *old = category(name)) {
                group = new VisualGroup(old);
            } else {
                group = new VisualGroup(name, this);
                if (groupCollapsedQuery)
                    group->collapsed = groupCollapsedQuery(name);
            }
            next.emplace(name, group);
        }
    }
    // The old groups may go only now: the loop above looked them up through m_groupByName and
    // built the new ones from them.
    m_groupByName.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    for (const auto &entry : next) {
        entry.second->update(tilesByName.value(entry.second->text));
        m_groups << entry.second;
        m_groupByName.insert(entry.second->text, entry.second);
    }
    // It pointed to one of the groups just deleted.
    m_pressedCategory = nullptr;
    updateScrollbar();
    viewport()->update();
}

// Stacks the groups from top to bottom and derives the scroll range from where the last one ends.
// Each group's tiles must have been laid out before, because its height is read here.
void InstanceView::updateScrollbar()
{
    const int previous = verticalScrollBar()->value();
    if (m_groups.isEmpty()) {
        verticalScrollBar()->setRange(0, 0);
    } else {
        int y = m_categoryMargin;
        for (VisualGroup *group : std::as_const(m_groups)) {
            // With a margin of 5 and groups 130 and 50 high, they start at 5 and 140, and y ends
            // at 195. groupStartingAbove relies on these positions rising in list order.
            group->m_verticalPosition = y;
            y += group->totalHeight() + m_categoryMargin;
        }
        int rowStep = 0;
        for (VisualGroup *group : std::as_const(m_groups)) {
            // The first group with a usable average row height sets the scroll step: 360 pixels
            // over 3 rows give 120. The checks keep the division from meeting zero rows and the
            // step from becoming zero.
            if (group->totalHeight() != 0 && group->numRows() != 0 && group->contentHeight() / group->numRows() != 0) {
                rowStep = group->contentHeight() / group->numRows();
                break;
            }
        }
        if (rowStep == 0)
            rowStep = 64;
        verticalScrollBar()->setSingleStep(rowStep);
        // A page is a whole number of rows and at least one: a viewport of 500 with rows of 120
        // scrolls by 480, so no row is cut in half between pages.
        verticalScrollBar()->setPageStep(rowStep * std::max(1, viewport()->height() / rowStep));
        // Content ending at 1000 with a bottom margin of 20 in a view 600 high can scroll by 420;
        // content that fits gives a range of zero.
        verticalScrollBar()->setRange(0, std::max(0, y + m_bottomMargin - height()));
    }
    // Keeps the old position as far as the new range allows: 900 becomes 600 when the list has
    // shrunk to a maximum of 600.
    verticalScrollBar()->setValue(std::min(previous, verticalScrollBar()->maximum()));
}

void InstanceView::resizeEvent(QResizeEvent *)
{
    // At least one tile a row: a view narrower than one tile still shows them, one under the
    // other, instead of dividing its groups by zero.
    const int perRow = std::max(1, int(std::floor(double(width() - m_leftMargin - m_rightMargin) / double(m_spacing + m_itemWidth))));
    // With the same number of tiles in a row each tile keeps its place, so only the scroll range
    // depends on the new size.
    if (perRow == m_currentItemsPerRow) {
        updateScrollbar();
        return;
    }
    m_currentItemsPerRow = perRow;
    // The remembered column belongs to the old arrangement of the rows; -1 makes moveCursor take
    // it from the current tile again.
    m_currentCursorColumn = -1;
    updateGeometries();
}

// Takes a viewport point. An empty result means either the nameless group or no group at all.
QString InstanceView::groupNameAt(const QPoint &point)
{
    executeDelayedItemsLayout();
    VisualGroup *group = firstGroupHit(point + offset());
    return group ? group->text : QString();
}

VisualGroup *InstanceView::groupStartingAbove(int contentY) const
{
    // The groups stand one under the other in list order, each starting below the end of the
    // one before (updateScrollbar places them), so the only group whose band can hold a height
    // is the last one that starts at or above it: a search, not a walk over every group.
    const auto after = std::upper_bound(m_groups.cbegin(), m_groups.cend(), contentY,
                                        [](int y, const VisualGroup *group) { return y < group->verticalPosition(); });
    // With groups starting at 5, 200 and 450, a height of 300 finds 450 as the first start beyond
    // it and returns the group at 200; a height of 3 lies above them all and gives null.
    return after == m_groups.cbegin() ? nullptr : *(after - 1);
}

VisualGroup *InstanceView::firstGroupHit(const QPoint &contentPos) const
{
    VisualGroup *group = groupStartingAbove(contentPos.y());
    return group && group->hitScan(contentPos) != VisualGroup::HitNone ? group : nullptr;
}

// Takes content coordinates. The result is written in either case, as HitNone when null is
// returned.
VisualGroup *InstanceView::categoryAt(const QPoint &pos, VisualGroup::HitResults &result) const
{
    VisualGroup *group = groupStartingAbove(pos.y());
    result = group ? group->hitScan(pos) : VisualGroup::HitNone;
    return result != VisualGroup::HitNone ? group : nullptr;
}

QPair<VisualGroup *, VisualGroup::HitResults> InstanceView::rowDropPos(const QPoint &pos)
{
    VisualGroup::HitResults hit = VisualGroup::HitNone;
    VisualGroup *group = categoryAt(pos + offset(), hit);
    return {group, hit};
}

QPoint InstanceView::offset() const
{
    return QPoint(horizontalOffset(), verticalOffset());
}

int InstanceView::contentWidth() const
{
    return width() - m_leftMargin - m_rightMargin;
}

// Uses the same arithmetic as resizeEvent, so the two have to change together: a content width of
// 500 with 105 for a tile and its spacing gives 4.76, hence 4 tiles.
int InstanceView::calculateItemsPerRow() const
{
    return std::max(1, int(std::floor(double(contentWidth()) / double(m_spacing + m_itemWidth))));
}

VisualGroup *InstanceView::category(const QModelIndex &index) const
{
    return category(index.data(InstanceList::GroupRole).toString());
}

// Finds a group by its exact name, or null. The pointer is good only until the next layout.
VisualGroup *InstanceView::category(const QString &name) const
{
    return m_groupByName.value(name, nullptr);
}

// Returns the tile in content coordinates, independent of scrolling, which is why the cache
// survives a scroll. The rectangle is null for an invalid index, a tile in a collapsed group or a
// column other than the first.
QRect InstanceView::geometryRect(const QModelIndex &index) const
{
    const_cast<InstanceView *>(this)->executeDelayedItemsLayout();
    if (!index.isValid() || isIndexHidden(index) || index.column() > 0)
        return QRect();
    if (const QRect *cached = geometryCache.object(index.row()))
        return *cached;
    VisualGroup *group = category(index);
    if (!group)
        return QRect();
    const QPair<int, int> position = group->positionOf(index);
    // indexAt and paintEvent compute the top of the body in the same way; if one of the three
    // differs, clicks or repaints miss the tiles.
    const int body = group->verticalPosition() + VisualGroup::headerHeight() + 5;
    auto *rect = new QRect(tileRect(*group, position.first, body + group->rowTopOf(index), index));
    // The cache owns the rectangle once it is inserted and may delete it at any time, so the
    // result is copied first.
    const QRect out = *rect;
    geometryCache.insert(index.row(), rect, 1);
    return out;
}

QRect InstanceView::tileRect(const VisualGroup &group, int column, int top, const QModelIndex &index) const
{
    // With a spacing of 5 and tiles 100 wide, column 2 starts at 5 + 2 * 105 = 215.
    const int left = m_spacing + column * (m_itemWidth + m_spacing);
    // The layout measured the tile already, and every caller ran a pending layout first.
    QSize size = group.tileSize(index);
    // A tile that the layout did not measure is measured by its delegate here.
    if (!size.isValid()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        size = itemDelegateForIndex(index)->sizeHint(option, index);
    }
    return QRect(QPoint(left, top), size);
}

QRect InstanceView::visualRect(const QModelIndex &index) const
{
    const_cast<InstanceView *>(this)->executeDelayedItemsLayout();
    // A tile at content height 700 in a view scrolled by 500 appears at 200 in the viewport.
    return geometryRect(index).translated(-offset());
}

QModelIndex InstanceView::indexAt(const QPoint &point) const
{
    const_cast<InstanceView *>(this)->executeDelayedItemsLayout();
    if (!model())
        return QModelIndex();
    // A tile lies inside the band of its row, and rows of one group or of two groups never
    // share a band, so only the tiles of the one row whose band holds the point can contain it.
    // Among those the first in model order wins, as in a walk over every row, which would cost
    // the whole list for each point.
    const QPoint content = point + offset();
    const int header = VisualGroup::headerHeight();
    QModelIndex found;
    const VisualGroup *group = groupStartingAbove(content.y());
    if (!group || group->collapsed)
        return found;
    const int body = group->verticalPosition() + header + 5;
    // A point on the header or in the margin below the group belongs to the group's band but to no
    // tile.
    if (content.y() < body || content.y() >= body + group->contentHeight())
        return found;
    // The rows of a group are laid out top to bottom without overlapping either.
    const auto after = std::upper_bound(group->rows.cbegin(), group->rows.cend(), content.y() - body,
                                        [](int y, const GroupRow &row) { return y < row.top; });
    if (after == group->rows.cbegin())
        return found;
    const GroupRow &row = *(after - 1);
    const int top = body + row.top;
    // A point between two rows finds the row above it, whose height ends before the point.
    if (content.y() >= top + row.height)
        return found;
    for (int column = 0; column < row.tiles.size(); ++column) {
        const QModelIndex &tile = row.tiles.at(column);
        if ((!found.isValid() || tile.row() < found.row()) && tileRect(*group, column, top, tile).contains(content))
            found = tile;
    }
    return found;
}

bool InstanceView::isIndexHidden(const QModelIndex &index) const
{
    // An index whose group has no object yet counts as shown here; geometryRect then gives it a
    // null rectangle.
    VisualGroup *group = category(index);
    return group && group->collapsed;
}

void InstanceView::paintEvent(QPaintEvent *event)
{
    executeDelayedItemsLayout();
    QPainter painter(viewport());
    if (m_cat)
        m_cat->paint(&painter, QRect(0, 0, viewport()->width(), viewport()->height()));

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Without rows there are no groups to draw, so the welcome text takes the place of the whole
    // grid.
    if (!model() || model()->rowCount() == 0) {
        paintWelcome(painter, event->rect());
        return;
    }
    // Only what reaches into the exposed region: a scroll step or a hover repaints a band of the
    // viewport, and the clipped painting of every header and tile off screen would make it cost
    // the whole list. Tiles never overlap, so their order does not change the picture.
    const QRegion exposed = event->region();
    const QRect bounds = exposed.boundingRect();
    for (VisualGroup *group : std::as_const(m_groups)) {
        QStyleOptionViewItem header = option;
        const int top = group->verticalPosition() - verticalOffset();
        // A rectangle built from two corners includes both, hence the -1: a top of 40 and a height
        // of 120 end at 159.
        header.rect = QRect(QPoint(m_leftMargin, top), QPoint(viewport()->width() - m_rightMargin, top + group->totalHeight() - 1));
        // The chevron and the name stand within the header's rows, left of its rectangle too.
        if (header.rect.top() > bounds.bottom() || header.rect.bottom() < bounds.top())
            continue;
        group->drawHeader(&painter, header);
    }
    const int headerHeight = VisualGroup::headerHeight();
    for (VisualGroup *group : std::as_const(m_groups)) {
        if (group->collapsed)
            continue;
        const int body = group->verticalPosition() + headerHeight + 5 - verticalOffset();
        for (const GroupRow &row : std::as_const(group->rows)) {
            // The row's end is the first pixel below it while bounds.top() is the first exposed
            // one, so equality already means no overlap.
            if (body + row.top > bounds.bottom() || body + row.top + row.height <= bounds.top())
                continue;
            for (const QModelIndex &index : row.tiles) {
                const QRect rect = visualRect(index);
                if (exposed.intersects(rect))
                    paintTile(painter, option, index, rect);
            }
        }
    }
}

void InstanceView::paintTile(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index, const QRect &rect)
{
    QStyleOptionViewItem item = option;
    item.rect = rect;
    item.features |= QStyleOptionViewItem::WrapText;
    const Qt::ItemFlags flags = index.flags();
    // The flags are set or cleared explicitly, because the option shared by the tiles describes
    // the view and may carry focus or enabled states that do not hold for this one.
    if ((flags & Qt::ItemIsSelectable) && selectionModel() && selectionModel()->isSelected(index))
        item.state |= QStyle::State_Selected;
    else
        item.state &= ~QStyle::State_Selected;
    if (index == currentIndex())
        item.state |= QStyle::State_HasFocus;
    else
        item.state &= ~QStyle::State_HasFocus;
    if (isEnabled() && (flags & Qt::ItemIsEnabled))
        item.state |= QStyle::State_Enabled;
    else
        item.state &= ~QStyle::State_Enabled;
    itemDelegateForIndex(index)->paint(&painter, item, index);
}

void InstanceView::paintWelcome(QPainter &painter, const QRect &exposed)
{
    const QString text = tr("Welcome!") + QLatin1Char('\n') + tr("Click \"Add Instance\" to get started.");
    const QRect bounds(viewport()->geometry().left() + 10, 10, viewport()->width() - 20, viewport()->height() - 20);
    PlaceholderText::paint(painter, *this, bounds, text, exposed);
}

int InstanceView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int InstanceView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void InstanceView::scrollContentsBy(int dx, int dy)
{
    // Areas still waiting for a repaint must move along with the pixels, so they are shifted
    // before the viewport is.
    scrollDirtyRegion(dx, dy);
    viewport()->scroll(dx, dy);
}

void InstanceView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const QRect rect = visualRect(index);
    // A tile already in full view needs no scrolling, only a repaint.
    if (hint == EnsureVisible && QRect(0, 0, viewport()->width(), viewport()->height()).contains(rect)) {
        viewport()->update(rect);
        return;
    }
    verticalScrollBar()->setValue(verticalScrollToValue(index, rect, hint));
}

int InstanceView::verticalScrollToValue(const QModelIndex &, const QRect &rect, ScrollHint hint) const
{
    const QRect around = rect.adjusted(-m_spacing, -m_spacing, m_spacing, m_spacing);
    const int value = verticalScrollBar()->value();
    const QRect area(0, 0, viewport()->width(), viewport()->height());
    // Rectangles are relative to the viewport, so adding the current scroll value gives an
    // absolute position.
    if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < area.top()))
        return value + around.top();
    // Scrolled to 100 in an area 400 high, a tile from 380 to 479 with a spacing of 5 reaches 484,
    // and 484 - 400 + 1 = 85 leads to 185. The minimum makes the top edge win when the tile is
    // taller than the area.
    if (hint == PositionAtBottom || (hint == EnsureVisible && rect.bottom() > area.bottom()))
        return value + std::min(around.top(), around.bottom() - area.height() + 1);
    // A padded tile of 100 at 600 in an area of 400 moves by 600 - 150 = 450, leaving 150 free
    // above and below.
    if (hint == PositionAtCenter)
        return value + around.top() - (area.height() - around.height()) / 2;
    return value;
}

void InstanceView::mousePressEvent(QMouseEvent *event)
{
    executeDelayedItemsLayout();
    const QPoint point = rounded(event->position());
    const QPoint content = point + offset();
    const QModelIndex index = indexAt(point);
    m_pressedIndex = index;
    // Read before the selection changes below, because the release needs to know how the tile
    // stood before the press.
    m_pressedAlreadySelected = selectionModel() && selectionModel()->isSelected(index);
    // Kept in content coordinates, so that scrolling between the press and a drag does not shift
    // it.
    m_pressedPosition = content;

    if (event->button() == Qt::LeftButton) {
        VisualGroup::HitResults hit = VisualGroup::HitNone;
        m_pressedCategory = categoryAt(content, hit);
        // A press on the toggle only records the direction in the view's state; the group changes
        // when the button is released over it.
        if (m_pressedCategory && (hit & VisualGroup::HitToggle)) {
            setState(m_pressedCategory->collapsed ? ExpandingState : CollapsingState);
            event->accept();
            return;
        }
    }
    if (index.isValid() && (index.flags() & Qt::ItemIsEnabled)) {
        if (index != currentIndex())
            m_currentCursorColumn = -1;
        // Making a tile current scrolls it into view when automatic scrolling is on, which would
        // move the grid under the pointer in the middle of a click.
        const bool autoScroll = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        setAutoScroll(autoScroll);
        // Equal corners make a rectangle of one pixel, so just the tile under the pointer is
        // selected.
        setSelection(QRect(point, point), QItemSelectionModel::ClearAndSelect);
        emit pressed(index);
    }
}

void InstanceView::mouseMoveEvent(QMouseEvent *event)
{
    executeDelayedItemsLayout();
    const QPoint point = rounded(event->position());
    if (state() == ExpandingState || state() == CollapsingState)
        return;
    if (state() == DraggingState) {
        // The press is turned back into viewport coordinates: pressed at content (50, 300),
        // scrolled by 100, with the pointer at (56, 205), the distance is 6 + 5 = 11 and passes a
        // threshold of 10.
        if ((m_pressedPosition - offset() - point).manhattanLength() > QApplication::startDragDistance()) {
            // Cleared so that the release after a drag is not taken for a click.
            m_pressedIndex = QModelIndex();
            startDrag(model()->supportedDragActions());
            setState(NoState);
            stopAutoScroll();
        }
        return;
    }
    // A press on a tile followed by movement prepares a drag; the drag itself starts from a later
    // move, once the pointer is far enough away.
    if (m_pressedIndex.isValid() && state() != DragSelectingState && event->buttons() != Qt::NoButton && selectionModel()
        && !selectionModel()->selectedIndexes().isEmpty()) {
        setState(DraggingState);
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && selectionModel()) {
        setState(DragSelectingState);
        setSelection(QRect(point, point), QItemSelectionModel::ClearAndSelect);
        const QModelIndex index = indexAt(point);
        // NoUpdate moves the current item alone and leaves the selection that was just made.
        if (index.isValid() && index != currentIndex() && (index.flags() & Qt::ItemIsEnabled))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

void InstanceView::mouseReleaseEvent(QMouseEvent *event)
{
    executeDelayedItemsLayout();
    const QPoint point = rounded(event->position());
    const QPoint content = point + offset();
    const QModelIndex index = indexAt(point);

    // The toggle takes effect only when the button is released over the group it was pressed on;
    // otherwise the release falls through and the state is reset.
    if (event->button() == Qt::LeftButton && m_pressedCategory && m_pressedCategory == firstGroupHit(content)) {
        if (state() == ExpandingState || state() == CollapsingState) {
            const bool collapse = state() == CollapsingState;
            m_pressedCategory->collapsed = collapse;
            // The name is copied because a slot that runs a layout deletes the group while the
            // signal still refers to its text.
            const QString name = m_pressedCategory->text;
            emit groupStateChanged(name, collapse);
            updateGeometries();
            viewport()->update();
            event->accept();
            m_pressedCategory = nullptr;
            setState(NoState);
            return;
        }
    }
    setState(NoState);
    // Press and release have to meet on the same valid tile to count as a click.
    if (index == m_pressedIndex && index.isValid()) {
        if (event->button() == Qt::LeftButton)
            emit clicked(index);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // The style is given the selection from before the press, since the press itself has
        // selected the tile.
        if (m_pressedAlreadySelected)
            option.state |= QStyle::State_Selected;
        if ((index.flags() & Qt::ItemIsEnabled) && style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, &option, this))
            emit activated(index);
    }
}

void InstanceView::mouseDoubleClickEvent(QMouseEvent *event)
{
    executeDelayedItemsLayout();
    const QModelIndex index = indexAt(rounded(event->position()));
    // When the second click lands on another tile than the first, or on none that is enabled, it
    // is handled as a new single press.
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled) || index != m_pressedIndex) {
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), QPointingDevice::primaryPointingDevice());
        mousePressEvent(&press);
        return;
    }
    emit doubleClicked(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The reverse of the check in mouseReleaseEvent: a style that activates on a single click has
    // done so already, and a second activation would open the item twice.
    if ((index.flags() & Qt::ItemIsEnabled) && !style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, &option, this))
        emit activated(index);
}

void InstanceView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags)
{
    executeDelayedItemsLayout();
    if (!model() || !selectionModel())
        return;
    const int count = model()->rowCount();
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = model()->index(row, 0);
        const QRect tile = visualRect(index);
        // The rectangle is in viewport coordinates. Tiles of a collapsed group have a null
        // rectangle, which intersects nothing, so they are not selected.
        if (tile.intersects(rect)) {
            selectionModel()->select(index, flags);
            viewport()->update(tile);
        }
    }
}

QRegion InstanceView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column)
                region += visualRect(model()->index(row, column, rootIndex()));
        }
    }
    return region;
}

// Works on the laid-out rows rather than on model order. Vertical moves aim for the remembered
// column, horizontal ones update it, and a move with no target returns the current index.
QModelIndex InstanceView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return current;
    VisualGroup *group = category(current);
    // An index without a group gives null, which is not in the list, so the position becomes -1
    // and the cursor stays.
    const qsizetype groupIndex = m_groups.indexOf(group);
    if (groupIndex < 0)
        return current;
    const QPair<int, int> position = group->positionOf(current);
    const int column = position.first;
    const int row = position.second;
    if (m_currentCursorColumn == -1)
        m_currentCursorColumn = column;
    const auto sizeOf = [](const VisualGroup *g, int r) { return int(g->rows.at(r).tiles.size()); };
    // Collapsed and empty groups are skipped, as they have no tile to land on.
    const auto previousOpen = [&]() -> VisualGroup * {
        for (qsizetype i = groupIndex - 1; i >= 0; --i) {
            if (!m_groups.at(i)->collapsed && !m_groups.at(i)->rows.isEmpty())
                return m_groups.at(i);
        }
        return nullptr;
    };
    const auto nextOpen = [&]() -> VisualGroup * {
        for (qsizetype i = groupIndex + 1; i < m_groups.size(); ++i) {
            if (!m_groups.at(i)->collapsed && !m_groups.at(i)->rows.isEmpty())
                return m_groups.at(i);
        }
        return nullptr;
    };
    const int lastRow = group->numRows() - 1;
    switch (cursorAction) {
    case MoveUp: {
        if (row > 0)
            return group->rows.at(row - 1).tiles.at(std::min(m_currentCursorColumn, sizeOf(group, row - 1) - 1));
        if (VisualGroup *before = previousOpen()) {
            const int last = before->numRows() - 1;
            return before->rows.at(last).tiles.at(std::min(m_currentCursorColumn, sizeOf(before, last) - 1));
        }
        return current;
    }
    case MoveDown: {
        // The remembered column outlives short rows: from column 3 into a row of 2 tiles the
        // cursor lands on 1, and in a row of 5 below it returns to 3.
        if (row < lastRow)
            return group->rows.at(row + 1).tiles.at(std::min(m_currentCursorColumn, sizeOf(group, row + 1) - 1));
        if (VisualGroup *after = nextOpen())
            return after->rows.at(0).tiles.at(std::min(m_currentCursorColumn, sizeOf(after, 0) - 1));
        return current;
    }
    case MoveLeft: {
        if (column > 0) {
            m_currentCursorColumn = column - 1;
            return group->rows.at(row).tiles.at(column - 1);
        }
        // At the left edge the cursor wraps to the end of the row above, and from a group's first
        // row to the last tile of the nearest open group before it.
        if (row > 0) {
            m_currentCursorColumn = sizeOf(group, row - 1) - 1;
            return group->rows.at(row - 1).tiles.constLast();
        }
        if (VisualGroup *before = previousOpen()) {
            const int last = before->numRows() - 1;
            m_currentCursorColumn = sizeOf(before, last) - 1;
            return before->rows.at(last).tiles.constLast();
        }
        return current;
    }
    case MoveRight: {
        if (column < sizeOf(group, row) - 1) {
            m_currentCursorColumn = column + 1;
            return group->rows.at(row).tiles.at(column + 1);
        }
        if (row < lastRow) {
            m_currentCursorColumn = 0;
            return group->rows.at(row + 1).tiles.constFirst();
        }
        if (VisualGroup *after = nextOpen()) {
            m_currentCursorColumn = 0;
            return after->rows.at(0).tiles.constFirst();
        }
        return current;
    }
    // Home and End stay within the current row and do not jump to the ends of the list.
    case MoveHome:
        m_currentCursorColumn = 0;
        return group->rows.at(row).tiles.constFirst();
    case MoveEnd:
        m_currentCursorColumn = sizeOf(group, row) - 1;
        return group->rows.at(row).tiles.constLast();
    default:
        return current;
    }
}

// Adds each tile to the rectangle behind r, so the caller has to pass in an empty one. The
// coordinates are those of the content.
QList<QPair<QRect, QModelIndex>> InstanceView::draggablePaintPairs(const QModelIndexList &indices, QRect *r) const
{
    QList<QPair<QRect, QModelIndex>> pairs;
    for (const QModelIndex &index : indices) {
        const QRect tile = geometryRect(index);
        pairs << qMakePair(tile, index);
        *r |= tile;
    }
    return pairs;
}

QPixmap InstanceView::renderToPixmap(const QModelIndexList &indices, QRect *r) const
{
    const QList<QPair<QRect, QModelIndex>> pairs = draggablePaintPairs(indices, r);
    if (pairs.isEmpty())
        return QPixmap();
    QPixmap pixmap(r->size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state |= QStyle::State_Selected;
    for (const auto &pair : pairs) {
        // The common top left corner becomes the origin: for tiles at (10, 200) and (120, 200),
        // the second is painted at (110, 0).
        option.rect = pair.first.translated(-r->topLeft());
        itemDelegateForIndex(pair.second)->paint(&painter, option, pair.second);
    }
    return pixmap;
}

void InstanceView::startDrag(Qt::DropActions supportedActions)
{
    executeDelayedItemsLayout();
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    QRect rect;
    const QPixmap pixmap = renderToPixmap(indexes, &rect);
    auto *drag = new QDrag(this);
    drag->setPixmap(pixmap);
    drag->setMimeData(data);
    // Both points are in content coordinates, so the picture hangs from the pointer where it was
    // grabbed: pressed at (30, 220) with the picture's corner at (10, 200), the hot spot is (20,
    // 20).
    drag->setHotSpot(m_pressedPosition - rect.topLeft());
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    // The view's own default is offered only if the model supports it; otherwise no action is
    // preferred.
    if (this->defaultDropAction() != Qt::IgnoreAction && (supportedActions & this->defaultDropAction()))
        defaultAction = this->defaultDropAction();
    drag->exec(supportedActions, defaultAction);
}

void InstanceView::dragEnterEvent(QDragEnterEvent *event)
{
    executeDelayedItemsLayout();
    viewport()->update();
    // Every drag may enter; what it carries is examined only in dropEvent.
    event->accept();
}

void InstanceView::dragMoveEvent(QDragMoveEvent *event)
{
    executeDelayedItemsLayout();
    viewport()->update();
    event->accept();
}

void InstanceView::dragLeaveEvent(QDragLeaveEvent *)
{
    executeDelayedItemsLayout();
    viewport()->update();
}

void InstanceView::dropEvent(QDropEvent *event)
{
    executeDelayedItemsLayout();
    stopAutoScroll();
    setState(NoState);
    // A drag from this view moves an instance to another group, and only as a move; other sources
    // can only hand in URLs.
    if (event->source() == this) {
        if (!(event->possibleActions() & Qt::MoveAction))
            return;
        VisualGroup::HitResults hit = VisualGroup::HitNone;
        // A hit on any part of a group that hitScan recognises counts, so a tile can also be
        // dropped on a header.
        VisualGroup *group = categoryAt(rounded(event->position()) + offset(), hit);
        if (!group) {
            viewport()->update();
            return;
        }
        const QString id = QString::fromUtf8(event->mimeData()->data(QStringLiteral("application/x-instanceid")));
        if (InstanceList *instances = instanceList())
            instances->setInstanceGroup(id, group->text);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Lays the grid out at once instead of waiting for the delayed pass. This deletes the
        // group found above, which must not be used afterwards.
        updateGeometries();
        viewport()->update();
        return;
    }
    if (event->mimeData()->hasUrls()) {
        event->accept();
        emit droppedURLs(event->mimeData()->urls());
        return;
    }
    event->ignore();
}
