#pragma once

#include <QPointer>

#include "content/ResourceColumnView.h"

class QTreeView;

// A content page's tree view as the column layout of its folder model sees it.
class TreeColumnView final : public ResourceColumnView {
public:
    explicit TreeColumnView(QTreeView *tree);

    QByteArray headerState() const override;
    void restoreHeaderState(const QByteArray &state) override;
    bool isColumnHidden(int column) const override;
    void setColumnHidden(int column, bool hidden) override;
    void resizeColumnToContents(int column) override;
    QObject *lifetime() const override;

private:
    QPointer<QTreeView> m_tree;
};
