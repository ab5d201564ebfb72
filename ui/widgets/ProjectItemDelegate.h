#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

class QTextLayout;

// Breaks the layout's text into lines of the given width, from the top; `height` ends as the
// height of all lines. Each pair is a line's natural width and its text, trailing blanks kept.
QList<QPair<qreal, QString>> viewItemTextLayout(QTextLayout &textLayout, int lineWidth, qreal &height);

// One row of a list of platform projects: an optional check box, the icon, the title in a
// larger font (bold when checked, marked when installed) and up to two lines of description.
// Installed rows are faded. A click on the check box is reported, not applied.
class ProjectItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectItemDelegate)
public:
    enum Roles { TitleRole = Qt::UserRole + 1, DescriptionRole = Qt::UserRole + 2, InstalledRole = Qt::UserRole + 3 };

    explicit ProjectItemDelegate(QWidget *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;

    QStyleOptionViewItem makeCheckboxStyleOption(const QStyleOptionViewItem &option, const QStyle *style) const;

signals:
    void checkboxClicked(const QModelIndex &index);
};
