#pragma once

#include <QHeaderView>

// A header whose sections are measured for the sort arrow only where the arrow is shown. The
// plain header measures every section of a sortable view as if it had the arrow, and with a
// list of many short columns that room alone is wider than a column: at the window's usual
// width the headers no longer fit and are cut. When the player sorts by another column, the
// sections sized to their contents are measured again.
class SortedSectionHeader final : public QHeaderView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortedSectionHeader)
public:
    // Movable, left-aligned sections, as a tree view's own header has them.
    explicit SortedSectionHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
