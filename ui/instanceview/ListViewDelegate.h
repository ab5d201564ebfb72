#pragma once

#include <QStyledItemDelegate>

// Paints the items of icon grids as tiles 100 pixels wide: the icon in a 48-pixel band on top,
// the whole name wrapped and centred below it on a translucent backdrop, the state badges of an
// instance in the top right corner and, for models that report progress (value and maximum in
// Qt::UserRole + 1 and + 2), a darkening pie over the tile. Names are edited in place; Return
// ends the edit.
class ListViewDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListViewDelegate)
public:
    explicit ListViewDelegate(QObject *parent = nullptr);
    ~ListViewDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The item's name as its tile breaks it into lines, top to bottom.
    QStringList nameLines(const QStyleOptionViewItem &option, const QModelIndex &index) const;

signals:
    // Before a rename reaches the model: the name shown until now and the new one.
    void textChanged(QString before, QString after);

public slots:
    // Commits and closes the editor that sent it.
    void editingDone();

private:
    // The option of one tile: the name as text, wrapped (also after underscores), at the top and
    // centred.
    QStyleOptionViewItem tileOption(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
