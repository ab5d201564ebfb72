/*
 * Answers message boxes from timers, because a box's exec() blocks its caller while still running
 * an event loop. An object polls for as long as it lives; the static function serves a single box
 * and needs no object.
 */
#include "ModalAnswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QList<QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::answerActiveBox);
    m_timer.start(5);
}

void ModalAnswerer::answerActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // An answered box can still be active at the next tick; without this check it would use up a
    // second answer.
    if (!box || box == m_last)
        return;
    m_last = box;
    titles << box->windowTitle();
    texts << box->text();
    details << box->detailedText();
    // An answer is used up even when the box lacks that button; the first button is clicked then.
    QAbstractButton *button = m_answers.isEmpty() ? box->defaultButton() : box->button(m_answers.takeFirst());
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
}

void ModalAnswerer::answerNext(QMessageBox::StandardButton button, bool tick, QStringList *titles)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNext(button, tick, titles);
            return;
        }
        if (titles)
            *titles << box->windowTitle();
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        box->button(button) ? box->button(button)->click() : box->reject();
    });
}
