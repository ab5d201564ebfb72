#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

// Answers each modal message box with the next button of the list (the box's default button
// once the list is used up), and notes the title, text and detail text of every box it saw.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QList<QMessageBox::StandardButton> answers);

    // Answers the next modal message box with `button` once it shows; ticks its check box when
    // asked to, and notes its title.
    static void answerNext(QMessageBox::StandardButton button, bool tick = false, QStringList *titles = nullptr);

    QStringList titles;
    QStringList texts;
    QStringList details;

private:
    void answerActiveBox();

    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};
