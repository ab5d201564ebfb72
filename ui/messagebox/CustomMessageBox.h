#pragma once

#include <QMessageBox>

class QCheckBox;

namespace CustomMessageBox {

// A new message box, not yet shown, a child of the parent, with selectable text and followable
// links. Callers exec() it (the result is the pressed button) or show() it.
QMessageBox *selectable(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon,
                        QMessageBox::StandardButtons buttons = QMessageBox::Ok, QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                        QCheckBox *checkBox = nullptr);

}  // namespace CustomMessageBox
