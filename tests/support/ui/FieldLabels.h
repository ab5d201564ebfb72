#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace FieldLabels {

// The object names of the shown input fields of `window` that no shown label is the buddy of:
// fields a player (and a screen reader) meets without knowing what they are for. A line edit
// inside a combo box or spin box counts as that box.
inline QStringList unlabelled(QWidget *window)
{
    QList<QWidget *> labelled;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible() && label->buddy() && !label->text().trimmed().isEmpty())
            labelled << label->buddy();
    }
    QStringList missing;
    for (QWidget *field : window->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QComboBox *>(field) || qobject_cast<QAbstractSpinBox *>(field)
                           || (qobject_cast<QLineEdit *>(field) && !qobject_cast<QComboBox *>(field->parentWidget())
                               && !qobject_cast<QAbstractSpinBox *>(field->parentWidget()));
        if (input && field->isVisible() && !labelled.contains(field))
            missing << field->objectName();
    }
    return missing;
}

}  // namespace FieldLabels
