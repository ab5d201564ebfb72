/*
 * Adjusts the line edit that the base delegate creates and guards typed text against refills.
 */
#include "CenteredEditingDelegate.h"

#include <QLineEdit>

QWidget *CenteredEditingDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setAlignment(Qt::AlignHCenter);
        line->setFrame(true);
        line->setMaximumWidth(192);
    }
    return editor;
}

void CenteredEditingDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Typing sets the modified flag and setText() clears it, so the first fill still gets through.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->isModified())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}
