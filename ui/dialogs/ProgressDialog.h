#pragma once

#include <QDialog>

#include "core/Task.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Shows the status and progress of one task modally until it ends.
class ProgressDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    explicit ProgressDialog(QWidget *parent = nullptr);

    void setSkipButton(bool present, const QString &label = QString());
    // Starts the task unless it has ended already; Accepted when it succeeded.
    int execWithTask(Task *task);
    int execWithTask(const Task::Ptr &task) { return execWithTask(task.get()); }

public slots:
    // Closing the window while the task runs would leave it without a view; ignored then.
    void reject() override;

private:
    void onTaskFinished();

    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_skip = nullptr;
    bool m_skipWanted = false;
    Task *m_task = nullptr;
};
