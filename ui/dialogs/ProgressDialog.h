#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>

#include "core/Task.h"

class QCloseEvent;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class SubTaskProgressBar;

// Runs one task modally to its end and answers whether it succeeded (1) or not (0). Each step
// of a composite task gets a row of its own under the main bar. A task that can abort gets an
// Abort button, also when the caller asked for none. The failure reason is the caller's to show.
class ProgressDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    // The caller's button: shown with `label` for any task (greyed while the task cannot stop),
    // or, when not present, shown only while the task can abort.
    void setSkipButton(bool present, const QString &label);
    // A null task is taken as done (1) without showing anything; so is a finished task, with
    // its own result. Otherwise the task is started inside the modal loop unless it runs.
    int execWithTask(Task *task);
    int execWithTask(const Task::Ptr &task) { return execWithTask(task.get()); }
    // These take the task over: it is deleted after the dialog.
    int execWithTask(std::unique_ptr<Task> &&task);
    int execWithTask(std::unique_ptr<Task> &task);

    // The task last given to execWithTask; may be null.
    Task *getTask() const { return m_task; }
    // Needs a task. True, with the code set, when the task has ended already.
    bool handleImmediateResult(QDialog::DialogCode &result);
    void updateSize(bool recenterParent = false);
    void addTaskProgress(const TaskStepProgress &progress);

public slots:
    void onTaskStarted();
    void onTaskFailed(QString failure);
    void onTaskSucceeded();
    void changeStatus(const QString &status);
    void changeProgress(qint64 current, qint64 total);
    void changeStepProgress(const TaskStepProgress &progress);
    void on_skipButton_clicked(bool checked);
    // Never ends the dialog while its task runs: the task would go on without a view.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Tab goes to the focused child first, which would move the focus on; with the skip
    // button shown it goes to the button instead.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSkipButton(bool present, const QString &label);
    void followAbortable(bool canAbort);
    bool skipButtonShown() const;
    static bool isPlainTab(const QKeyEvent *event);
    void focusSkipButton();
    void abortTask();
    void onTaskAborted();
    // Brings the rows up to date with the reports gathered since the last time.
    void applyPendingSteps();

    Task *m_task = nullptr;
    QList<QMetaObject::Connection> m_taskConnections;
    QHash<QUuid, SubTaskProgressBar *> m_taskBars;
    // The latest report of each step since the rows were last updated, in arrival order.
    QHash<QUuid, TaskStepProgress> m_pendingSteps;
    QList<QUuid> m_pendingOrder;
    QTimer *m_stepTimer = nullptr;
    // The status texts changed since the dialog was last fitted to them.
    bool m_sizeStale = false;

    QVBoxLayout *m_verticalLayout = nullptr;
    QLabel *m_globalStatusLabel = nullptr;
    QLabel *m_globalStatusDetailsLabel = nullptr;
    QProgressBar *m_globalProgressBar = nullptr;
    QScrollArea *m_taskProgressScrollArea = nullptr;
    QWidget *m_taskProgressContainer = nullptr;
    QVBoxLayout *m_taskProgressLayout = nullptr;
    QPushButton *m_skipButton = nullptr;
    // Whether the caller asked for the skip button.
    bool m_skipButtonWanted = false;
};
