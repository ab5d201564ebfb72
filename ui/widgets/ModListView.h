#pragma once

#include <QElapsedTimer>
#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QTreeView>

// The tree view of the flat resource lists (mods, packs, components): the view settings they
// share, and column widths taken from the model's first header. Columns the player resizes
// start wide enough for what they show, until the player sets their width.
class ModListView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModListView)
public:
    explicit ModListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Section i gets entry i; sections past the list keep their modes.
    void setResizeModes(const QList<QHeaderView::ResizeMode> &modes);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    // Soon, once the rows are laid out: many changes in a row fit the columns once.
    void scheduleFit();
    void fitColumnsToContents();

    QList<QMetaObject::Connection> m_modelConnections;
    // Interactive sections whose width the player chose.
    QSet<int> m_playerSized;
    bool m_fitPending = false;
    // Since the last fit; invalid before the first.
    QElapsedTimer m_lastFit;
    // Whether the columns were fitted since the model was set.
    bool m_fitted = false;
    bool m_fitting = false;
};
