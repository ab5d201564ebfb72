#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "GameLikeInstance.h"

// The instance tests' fixtures with the one that needs widgets: answering the message boxes
// the registry asks. Tests without widgets take GameLikeInstance.h alone.
namespace TestInstances {

// Answers the next modal message box with `button` once it shows; ticks its check box when
// asked to, and notes its title.
inline void answerNextBox(QMessageBox::StandardButton button, bool tick = false, QStringList *titles = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(button, tick, titles);
            return;
        }
        if (titles)
            *titles << box->windowTitle();
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        box->button(button) ? box->button(button)->click() : box->reject();
    });
}

}  // namespace TestInstances
