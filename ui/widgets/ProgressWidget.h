#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Task.h"

class QLabel;
class QProgressBar;

// An inline bar, with an optional status label above it, that follows one task while it runs:
// pages show it under their search field while results load. A task that ends without success
// leaves its reason in the label and no bar; a failure is marked beside the reason.
class ProgressWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressWidget)

public:
    explicit ProgressWidget(QWidget *parent = nullptr, bool show_label = true);
    ~ProgressWidget() override;

    void setHideWhenInactive(bool hide) { m_hide_if_inactive = hide; }
    // Empty: the bar shows no text; otherwise the bar's own format with its placeholders.
    void progressFormat(const QString &format);
    void reset();

public slots:
    // A null task is ignored: the task watched so far stays.
    void watch(Task *task);
    // Need a task, given here or watched already.
    void start(Task *task);
    bool exec(const Task::Ptr &task);

    void show();
    void hide();

private slots:
    void handleTaskFinish();
    void handleTaskStatus(const QString &status);
    void handleTaskProgress(qint64 current, qint64 total);
    void taskDestroyed();

private:
    QLabel *m_label = nullptr;
    // Beside the label after a failure.
    QLabel *m_failureMark = nullptr;
    QProgressBar *m_bar = nullptr;
    QPointer<Task> m_task;
    bool m_hide_if_inactive = false;
};
