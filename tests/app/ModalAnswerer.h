#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// Answers each modal message box with the next button of the list (the box's default button
// once the list is used up), and notes the title, text and detail text of every box it saw.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QList<QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == m_last)
                return;
            m_last = box;
            titles << box->windowTitle();
            texts << box->text();
            details << box->detailedText();
            QAbstractButton *button = m_answers.isEmpty() ? box->defaultButton() : box->button(m_answers.takeFirst());
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                button->click();
        });
        m_timer.start(5);
    }
    QStringList titles;
    QStringList texts;
    QStringList details;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};
