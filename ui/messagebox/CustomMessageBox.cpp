/*
 * Builds a configured message box on the heap and leaves showing it to the caller.
 */
#include "CustomMessageBox.h"

#include <QCheckBox>

namespace CustomMessageBox {

QMessageBox *selectable(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon,
                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, QCheckBox *checkBox)
{
    // Without a parent nothing else deletes the box, so the caller has to.
    auto *messageBox = new QMessageBox(parent);
    messageBox->setWindowTitle(title);
    messageBox->setText(text);
    messageBox->setStandardButtons(buttons);
    messageBox->setDefaultButton(defaultButton);
    messageBox->setIcon(icon);
    messageBox->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The box takes ownership of the check box; null leaves it without one.
    if (checkBox)
        messageBox->setCheckBox(checkBox);
    return messageBox;
}

}  // namespace CustomMessageBox
