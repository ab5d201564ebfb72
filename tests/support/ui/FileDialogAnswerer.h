#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QFileDialog;

// Answers the next modal file dialog as a person does: writes the answer into its file name
// field and presses its accept button; an empty answer cancels the dialog. Notes what the
// dialog offered, so a test can check the caption, the proposed name and the filters.
class FileDialogAnswerer : public QObject {
public:
    explicit FileDialogAnswerer(QString answer);

    bool answered = false;
    QString caption;
    QString directory;
    // The file name the dialog proposed.
    QString proposed;
    QStringList nameFilters;
    QString defaultSuffix;

private:
    void answerActiveDialog();

    QString m_answer;
    QTimer m_timer;
};
