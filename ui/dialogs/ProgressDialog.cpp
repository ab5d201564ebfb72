#include "ProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

#include "ui/widgets/ProgressBarScale.h"
#include "ui/widgets/SubTaskProgressBar.h"

namespace {

// How long step reports gather before their rows are updated: about a frame.
constexpr int stepFrameMs = 25;
constexpr int stepBoxLeastHeight = 100;

Q_LOGGING_CATEGORY(progressDialogLog, "launcher.ui.progress")

// A step's share on a bar of the full int range.
int stepValue(qint64 current, qint64 total)
{
    if (total < 1)
        return 0;
    const double value = std::trunc(double(current) / double(total) * double(INT_MAX));
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

}  // namespace

ProgressDialog::ProgressDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    resize(480, 210);
    setMinimumSize(480, 210);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    setSizeGripEnabled(true);
    setWindowTitle(tr("Please wait..."));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_globalStatusLabel = new QLabel(tr("Global Task Status..."), this);
    m_globalStatusLabel->setObjectName(QStringLiteral("globalStatusLabel"));
    m_globalStatusLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_globalStatusLabel->setMinimumHeight(15);
    m_globalStatusLabel->setWordWrap(true);
    // Task texts carry names from packs and servers: shown as they are, never as markup.
    m_globalStatusLabel->setTextFormat(Qt::PlainText);
    m_globalStatusDetailsLabel = new QLabel(tr("Global Status Details..."), this);
    m_globalStatusDetailsLabel->setObjectName(QStringLiteral("globalStatusDetailsLabel"));
    m_globalStatusDetailsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_globalStatusDetailsLabel->setTextFormat(Qt::PlainText);
    horizontalLayout->addWidget(m_globalStatusLabel, 1);
    horizontalLayout->addWidget(m_globalStatusDetailsLabel);

    m_globalProgressBar = new QProgressBar(this);
    m_globalProgressBar->setObjectName(QStringLiteral("globalProgressBar"));
    m_globalProgressBar->setMinimumHeight(24);

    m_taskProgressScrollArea = new QScrollArea(this);
    m_taskProgressScrollArea->setObjectName(QStringLiteral("taskProgressScrollArea"));
    m_taskProgressScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    m_taskProgressScrollArea->setMinimumHeight(stepBoxLeastHeight);
    m_taskProgressScrollArea->setFrameShape(QFrame::StyledPanel);
    m_taskProgressScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_taskProgressScrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_taskProgressScrollArea->setWidgetResizable(true);
    m_taskProgressContainer = new QWidget();
    m_taskProgressContainer->setObjectName(QStringLiteral("taskProgressContainer"));
    m_taskProgressLayout = new QVBoxLayout(m_taskProgressContainer);
    m_taskProgressLayout->setObjectName(QStringLiteral("taskProgressLayout"));
    m_taskProgressLayout->setSpacing(2);
    // Rows are added at the top; the stretch keeps them there while the area is taller.
    m_taskProgressLayout->addStretch(1);
    m_taskProgressScrollArea->setWidget(m_taskProgressContainer);
    // Steps can come by the thousand within a second; their rows are brought up to date
    // once a frame, not once per report, or painting them would take longer than the work.
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setInterval(stepFrameMs);
    connect(m_stepTimer, &QTimer::timeout, this, &ProgressDialog::applyPendingSteps);

    m_skipButton = new QPushButton(tr("Skip"), this);
    m_skipButton->setObjectName(QStringLiteral("skipButton"));
    m_skipButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_skipButton, &QPushButton::clicked, this, &ProgressDialog::on_skipButton_clicked);

    m_verticalLayout->addLayout(horizontalLayout);
    m_verticalLayout->addWidget(m_globalProgressBar);
    m_verticalLayout->addWidget(m_taskProgressScrollArea);
    m_verticalLayout->addWidget(m_skipButton);

    m_taskProgressScrollArea->hide();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_QuitOnClose, true);
    // Busy until the task has done a part of a known whole.
    showProgress(m_globalProgressBar, 0, 0);
    updateSize(true);
    setSkipButton(false, QString());
    // Key presses reach the focused row label before the dialog; see eventFilter.
    qApp->installEventFilter(this);
}

ProgressDialog::~ProgressDialog()
{
    // A task that outlives the dialog must no longer reach it.
    for (const auto &connection : std::as_const(m_taskConnections))
        disconnect(connection);
}

void ProgressDialog::setSkipButton(bool present, const QString &label)
{
    m_skipButtonWanted = present;
    showSkipButton(present, label);
}

void ProgressDialog::showSkipButton(bool present, const QString &label)
{
    m_skipButton->setAutoDefault(false);
    m_skipButton->setDefault(false);
    m_skipButton->setFocusPolicy(Qt::ClickFocus);
    m_skipButton->setEnabled(present);
    m_skipButton->setVisible(present);
    m_skipButton->setText(label);
    updateSize();
}

int ProgressDialog::execWithTask(std::unique_ptr<Task> &&task)
{
    connect(this, &QObject::destroyed, task.get(), &QObject::deleteLater);
    return execWithTask(task.release());
}

int ProgressDialog::execWithTask(std::unique_ptr<Task> &task)
{
    connect(this, &QObject::destroyed, task.get(), &QObject::deleteLater);
    return execWithTask(task.release());
}

int ProgressDialog::execWithTask(Task *task)
{
    m_task = task;
    if (!task) {
        qCDebug(progressDialogLog) << "Programmer error: Progress dialog created with null task.";
        return Accepted;
    }
    QDialog::DialogCode result{};
    if (handleImmediateResult(result))
        return result;

    m_taskConnections << connect(task, &Task::started, this, &ProgressDialog::onTaskStarted)
                      << connect(task, &Task::failed, this, &ProgressDialog::onTaskFailed)
                      << connect(task, &Task::succeeded, this, &ProgressDialog::onTaskSucceeded)
                      << connect(task, &Task::status, this, &ProgressDialog::changeStatus)
                      << connect(task, &Task::details, this, &ProgressDialog::changeStatus)
                      << connect(task, &Task::stepProgress, this, &ProgressDialog::changeStepProgress)
                      << connect(task, &Task::progress, this, &ProgressDialog::changeProgress)
                      << connect(task, &Task::aborted, this, &ProgressDialog::onTaskAborted)
                      << connect(task, &Task::abortStatusChanged, this, &ProgressDialog::followAbortable)
                      << connect(task, &Task::abortButtonTextChanged, m_skipButton, &QAbstractButton::setText);

    m_taskProgressScrollArea->setHidden(!task->isMultiStep());
    followAbortable(task->canAbort());
    updateSize();

    if (task->isRunning()) {
        changeStatus(QString());
        changeProgress(task->getProgress(), task->getTotalProgress());
    } else {
        QMetaObject::invokeMethod(task, &Task::start, Qt::QueuedConnection);
    }
    return exec();
}

bool ProgressDialog::handleImmediateResult(QDialog::DialogCode &result)
{
    if (!m_task->isFinished())
        return false;
    result = m_task->wasSuccessful() ? Accepted : Rejected;
    return true;
}

void ProgressDialog::onTaskStarted()
{
    // Some tasks know only once they run whether they can stop.
    if (m_task)
        followAbortable(m_task->canAbort());
}

void ProgressDialog::followAbortable(bool canAbort)
{
    // Long work can be stopped whenever the task allows it, whether or not the caller asked
    // for the button; a caller's button stays, greyed while the task cannot stop.
    if (!m_skipButtonWanted && canAbort != !m_skipButton->isHidden())
        showSkipButton(canAbort, tr("Abort"));
    m_skipButton->setEnabled(canAbort);
}

void ProgressDialog::onTaskFailed(QString failure)
{
    Q_UNUSED(failure)
    applyPendingSteps();
    reject();
    hide();
}

void ProgressDialog::onTaskAborted()
{
    applyPendingSteps();
    hide();
}

void ProgressDialog::onTaskSucceeded()
{
    applyPendingSteps();
    accept();
    hide();
}

void ProgressDialog::changeStatus(const QString &status)
{
    Q_UNUSED(status)
    m_globalStatusLabel->setText(m_task->getStatus());
    m_globalStatusDetailsLabel->setText(m_task->getDetails());
    // A composite's count changes its status twice per sub-task; measuring the wrapped text
    // and fitting the dialog each time cost more than the work. Once a frame is enough.
    m_sizeStale = true;
    if (!m_stepTimer->isActive())
        m_stepTimer->start();
}

void ProgressDialog::changeProgress(qint64 current, qint64 total)
{
    showProgress(m_globalProgressBar, current, total);
}

void ProgressDialog::addTaskProgress(const TaskStepProgress &progress)
{
    auto *row = SubTaskProgressBar::create(this).release();
    m_taskBars.insert(progress.uid, row);
    // In front of the stretch that keeps the rows at the top.
    m_taskProgressLayout->insertWidget(m_taskProgressLayout->count() - 1, row);
}

void ProgressDialog::changeStepProgress(const TaskStepProgress &progress)
{
    if (m_taskProgressScrollArea->isHidden()) {
        m_taskProgressScrollArea->setHidden(false);
        updateSize();
    }
    if (!m_pendingSteps.contains(progress.uid))
        m_pendingOrder.append(progress.uid);
    m_pendingSteps.insert(progress.uid, progress);
    if (!m_stepTimer->isActive())
        m_stepTimer->start();
}

void ProgressDialog::applyPendingSteps()
{
    m_stepTimer->stop();
    // A progress bar repaints itself at once on each change of its shown percentage; with
    // updates held back the rows are painted together, once, when the batch is through.
    m_taskProgressContainer->setUpdatesEnabled(false);
    bool rowsChanged = false;
    for (const QUuid &uid : std::as_const(m_pendingOrder)) {
        const TaskStepProgress progress = m_pendingSteps.value(uid);
        if (!m_taskBars.contains(uid)) {
            addTaskProgress(progress);
            rowsChanged = true;
        }
        SubTaskProgressBar *row = m_taskBars.value(uid);
        rowsChanged = rowsChanged || row->isHidden() != progress.isDone();
        if (progress.total < 1)
            row->setRange(0, 0);
        else
            row->setRange(0, INT_MAX);
        row->setValue(stepValue(progress.current, progress.total));
        row->setStatus(progress.status);
        row->setDetails(progress.details);
        row->setHidden(progress.isDone());
    }
    m_pendingOrder.clear();
    m_pendingSteps.clear();
    m_taskProgressContainer->setUpdatesEnabled(true);
    // The step box takes the height of the rows it shows, within the scroll area's bounds,
    // rather than a band under them or a scroll bar over rows that would fit.
    if (rowsChanged) {
        const int rows = m_taskProgressLayout->sizeHint().height() + 2 * m_taskProgressScrollArea->frameWidth();
        // Past about two dozen lines the rows scroll, as in any scroll area.
        const int most = 24 * fontMetrics().height();
        const int height = qBound(stepBoxLeastHeight, rows, most);
        // Rows come and go every frame while their number, and so the box, mostly stays.
        if (height != m_taskProgressScrollArea->minimumHeight()) {
            m_taskProgressScrollArea->setMinimumHeight(height);
            m_sizeStale = m_sizeStale || isVisible();
        }
    }
    if (m_sizeStale) {
        m_sizeStale = false;
        updateSize();
    }
}

void ProgressDialog::updateSize(bool recenterParent)
{
    const QSize oldSize = size();
    const QPoint oldPos = pos();
    const int spacing = m_verticalLayout->spacing();
    int height = m_globalStatusDetailsLabel->minimumHeight() + spacing * 2 + m_globalProgressBar->minimumHeight() + spacing;
    if (!m_taskProgressScrollArea->isHidden())
        height += m_taskProgressScrollArea->minimumSizeHint().height() + spacing;
    if (m_skipButton->isVisible())
        height += m_skipButton->height() + spacing;
    setMinimumSize(480, qMax(height, 60));
    adjustSize();

    const QSize newSize = size();
    if (recenterParent && parentWidget()) {
        const QWidget *parent = parentWidget();
        move(qMax(0, parent->x() + (parent->width() - newSize.width()) / 2),
             qMax(0, parent->y() + (parent->height() - newSize.height()) / 2));
    } else if (newSize != oldSize) {
        move(qMax(0, oldPos.x() + (oldSize.width() - newSize.width()) / 2),
             qMax(0, oldPos.y() + (oldSize.height() - newSize.height()) / 2));
    }
}

void ProgressDialog::on_skipButton_clicked(bool checked)
{
    Q_UNUSED(checked)
    if (m_skipButton->isEnabled())
        abortTask();
}

void ProgressDialog::abortTask()
{
    if (m_task)
        m_task->abort();
}

bool ProgressDialog::skipButtonShown() const
{
    return !m_skipButton->isHidden();
}

void ProgressDialog::focusSkipButton()
{
    m_skipButton->setFocusPolicy(Qt::StrongFocus);
    m_skipButton->setFocus();
    m_skipButton->setAutoDefault(true);
    m_skipButton->setDefault(true);
}

void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    if (skipButtonShown()) {
        if (isPlainTab(event)) {
            focusSkipButton();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            if (m_skipButton->isEnabled())
                abortTask();
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool ProgressDialog::isPlainTab(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool ProgressDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && skipButtonShown() && isPlainTab(static_cast<QKeyEvent *>(event))) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this) {
            focusSkipButton();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProgressDialog::reject()
{
    if (m_task && m_task->isRunning())
        return;
    QDialog::reject();
}

void ProgressDialog::closeEvent(QCloseEvent *event)
{
    if (m_task && m_task->isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
