#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QSize>
#include <QString>

class InstanceView;
class QPainter;
class QPoint;
class QStyleOptionViewItem;

// One row of tiles of a group: its tiles in model order, the height of the tallest and its top,
// measured from the line below the group's header.
struct GroupRow {
    QList<QModelIndex> tiles;
    int height = 0;
    int top = 0;
};

// One named group of the instance grid: its header and its tiles in rows. The view makes one
// per group name at each layout and deletes it at the next.
class VisualGroup {
public:
    enum HitResult { HitNone = 0, HitToggle = 0x2, HitHeader = 0x4, HitBody = 0x8 };
    Q_DECLARE_FLAGS(HitResults, HitResult)

    VisualGroup(QString name, InstanceView *view);
    // The same view, name and collapsed state, without rows: the next layout's group.
    VisualGroup(const VisualGroup *other);

    // Splits tile heights into rows of `perRow` (-1: all in one row), rows 5 px apart, each as
    // tall as its tallest tile; answers the rows as (first tile, count, height, top).
    struct RowPlan {
        int first = 0;
        int count = 0;
        int height = 0;
        int top = 0;
    };
    static QList<RowPlan> planRows(const QList<int> &heights, int perRow);

    // Lays the tiles of items() out in rows.
    void update();
    // The same, for the group's tiles as the view gathered them for all groups in one pass.
    void update(const QList<QModelIndex> &tiles);
    QList<QModelIndex> items() const;
    // (column, row) of the tile; (0, 0) with a warning for a tile the group does not hold.
    QPair<int, int> positionOf(const QModelIndex &index) const;
    int rowTopOf(const QModelIndex &index) const;
    int rowHeightOf(const QModelIndex &index) const;
    // The size the delegate gave the tile at the last update; invalid for a tile the group's
    // rows do not hold.
    QSize tileSize(const QModelIndex &index) const;
    HitResults hitScan(const QPoint &pos) const;
    int verticalPosition() const { return m_verticalPosition; }
    static int headerHeight();
    int contentHeight() const;
    int totalHeight() const;
    int numRows() const { return int(rows.size()); }
    void drawHeader(QPainter *painter, const QStyleOptionViewItem &option) const;

    InstanceView *view = nullptr;
    QString text;
    bool collapsed = false;
    QList<GroupRow> rows;
    int m_verticalPosition = 0;

private:
    // Where each tile of the rows stands, by model row: the view asks for every tile it paints,
    // hits or scrolls to, and walking the rows for each would cost the group's size each time.
    struct Place {
        int column = 0;
        int row = 0;
        QSize size;
    };
    const Place *placeOf(const QModelIndex &index) const;

    QHash<int, Place> m_places;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VisualGroup::HitResults)
