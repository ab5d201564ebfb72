#pragma once

#include <QAbstractItemView>
#include <QCache>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

#include "VisualGroup.h"

class CatPainter;
class InstanceList;

// The main window's grid of instance tiles, in named groups that collapse at their header.
// Model rows carry their group name in the first user role; the tiles are the delegate's.
class InstanceView final : public QAbstractItemView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceView)
public:
    explicit InstanceView(QWidget *parent = nullptr);
    ~InstanceView() override;

    // Whether a group seen for the first time starts collapsed; asked only for new names.
    std::function<bool(const QString &)> groupCollapsedQuery;

    // Where the view finds the current cat picture; unset or empty: no cat.
    static void setCatPathSource(std::function<QString()> source);
    void setPaintCat(bool visible);

    // Null text where no group is at the viewport point.
    QString groupNameAt(const QPoint &point);
    // Null where no group is at the point of the content canvas.
    VisualGroup *categoryAt(const QPoint &pos, VisualGroup::HitResults &result) const;
    QPair<VisualGroup *, VisualGroup::HitResults> rowDropPos(const QPoint &pos);
    QPoint offset() const;
    int contentWidth() const;
    int itemWidth() const { return m_itemWidth; }
    int calculateItemsPerRow() const;
    // Null when no group has the index's group name.
    VisualGroup *category(const QModelIndex &index) const;
    VisualGroup *category(const QString &name) const;
    QRect geometryRect(const QModelIndex &index) const;
    bool isDragEventAccepted(QDropEvent *) { return true; }
    void updateScrollbar();

    int leftMargin() const { return m_leftMargin; }
    int currentItemsPerRow() const { return m_currentItemsPerRow; }
    void initViewItemOptionForGroups(QStyleOptionViewItem *option) const { initViewItemOption(option); }
    QList<VisualGroup *> groups() const { return m_groups; }

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

signals:
    void droppedURLs(QList<QUrl> urls);
    void groupStateChanged(QString group, bool collapsed);

public slots:
    void updateGeometries() override;

protected slots:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void modelReset();
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPixmap renderToPixmap(const QModelIndexList &indices, QRect *r) const;
    QList<QPair<QRect, QModelIndex>> draggablePaintPairs(const QModelIndexList &indices, QRect *r) const;
    int verticalScrollToValue(const QModelIndex &index, const QRect &rect, ScrollHint hint) const;
    InstanceList *instanceList() const;
    void tellAccessibility(int change, int first, int last);
    VisualGroup *firstGroupHit(const QPoint &contentPos) const;
    // The last group that starts at or above a height of the content canvas; null above the first.
    VisualGroup *groupStartingAbove(int contentY) const;
    void paintWelcome(QPainter &painter, const QRect &exposed);
    // A tile's rectangle on the content canvas, at the column of its row and the row's top.
    QRect tileRect(const VisualGroup &group, int column, int top, const QModelIndex &index) const;
    void paintTile(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index, const QRect &rect);

    QList<VisualGroup *> m_groups;
    // The same groups by their exact name, for the tile lookups of painting and hit tests.
    QHash<QString, VisualGroup *> m_groupByName;
    int m_leftMargin = 5;
    int m_rightMargin = 5;
    int m_bottomMargin = 5;
    int m_categoryMargin = 5;
    int m_spacing = 5;
    int m_itemWidth = 100;
    int m_currentItemsPerRow = -1;
    int m_currentCursorColumn = -1;
    mutable QCache<int, QRect> geometryCache{100};
    CatPainter *m_cat = nullptr;
    QPoint m_pressedPosition;
    QPersistentModelIndex m_pressedIndex;
    bool m_pressedAlreadySelected = false;
    VisualGroup *m_pressedCategory = nullptr;
};
