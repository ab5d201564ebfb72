#pragma once

#include <QFlags>
#include <QList>
#include <QModelIndex>
#include <QPair>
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

    void update();
    QList<QModelIndex> items() const;
    // (column, row) of the tile; (0, 0) with a warning for a tile the group does not hold.
    QPair<int, int> positionOf(const QModelIndex &index) const;
    int rowTopOf(const QModelIndex &index) const;
    int rowHeightOf(const QModelIndex &index) const;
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
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VisualGroup::HitResults)
