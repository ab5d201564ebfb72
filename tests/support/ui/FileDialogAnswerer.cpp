/*
 * Polls for an active modal file dialog, records what it offers, then fills it in or cancels it.
 * The timer starts in the constructor, so the object must exist before the code that opens the
 * dialog blocks; the dialog's own event loop then drives the polling. Each object answers one
 * dialog.
 */
#include "FileDialogAnswerer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

FileDialogAnswerer::FileDialogAnswerer(QString answer) : m_answer(std::move(answer))
{
    connect(&m_timer, &QTimer::timeout, this, &FileDialogAnswerer::answerActiveDialog);
    m_timer.start(5);
}

void FileDialogAnswerer::answerActiveDialog()
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog || answered)
        return;
    // Set before the dialog is touched, because accepting can run a nested event loop, where
    // another tick would answer again.
    answered = true;
    m_timer.stop();
    caption = dialog->windowTitle();
    directory = dialog->directory().absolutePath();
    auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    proposed = nameEdit ? nameEdit->text() : QString();
    nameFilters = dialog->nameFilters();
    defaultSuffix = dialog->defaultSuffix();
    if (m_answer.isEmpty() || !nameEdit) {
        dialog->reject();
        return;
    }
    nameEdit->setText(m_answer);
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *accept = buttons ? buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                                     : QDialogButtonBox::Open)
                                  : nullptr;
    // Return in the name field stands in for a button that is missing or disabled.
    if (accept && accept->isEnabled())
        accept->click();
    else
        QTest::keyClick(nameEdit, Qt::Key_Return);
    // A dialog that refused the answer would wait for a person forever: cancel it instead, so
    // that the test fails on what it finds.
    QPointer<QFileDialog> guarded(dialog);
    // With the dialog as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(10000, dialog, [guarded] {
        if (guarded && guarded->isVisible() && QApplication::activeModalWidget() == guarded)
            guarded->reject();
    });
}
