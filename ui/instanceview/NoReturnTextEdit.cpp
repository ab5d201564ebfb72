/*
 * Catches keys in event(), before QTextEdit's key handling and Qt's Tab focus change can see them.
 */
#include "NoReturnTextEdit.h"

#include <QKeyEvent>

NoReturnTextEdit::NoReturnTextEdit(QWidget *parent) : QTextEdit(parent) {}

NoReturnTextEdit::~NoReturnTextEdit() = default;

bool NoReturnTextEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only the press ends the edit; the release passes on to QTextEdit, so one stroke does not
        // signal twice.
        if (event->type() == QEvent::KeyPress && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit editingDone();
            return true;
        }
        if (key == Qt::Key_Tab)
            return true;
    }
    return QTextEdit::event(event);
}
