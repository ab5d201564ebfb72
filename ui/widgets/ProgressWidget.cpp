#include "ProgressWidget.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include "ProgressBarScale.h"

ProgressWidget::ProgressWidget(QWidget *parent, bool show_label) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressWidget"));
    auto *layout = new QVBoxLayout(this);
    if (show_label) {
        auto *statusRow = new QHBoxLayout();
        m_failureMark = new QLabel(this);
        m_failureMark->setObjectName(QStringLiteral("failureMark"));
        m_failureMark->hide();
        statusRow->addWidget(m_failureMark, 0, Qt::AlignTop);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("statusLabel"));
        m_label->setWordWrap(true);
        // Status and failure texts carry names from servers: never read as markup.
        m_label->setTextFormat(Qt::PlainText);
        // Beside the mark's top, as the first line of a reason that wraps.
        statusRow->addWidget(m_label, 1, Qt::AlignTop);
        layout->addLayout(statusRow);
    }
    m_bar = new QProgressBar(this);
    m_bar->setMinimum(0);
    m_bar->setMaximum(100);
    layout->addWidget(m_bar);
    setLayout(layout);
}

ProgressWidget::~ProgressWidget() = default;

void ProgressWidget::reset()
{
    m_bar->reset();
}

void ProgressWidget::progressFormat(const QString &format)
{
    if (format.isEmpty()) {
        m_bar->setTextVisible(false);
    } else {
        m_bar->setTextVisible(true);
        m_bar->setFormat(format);
    }
}

void ProgressWidget::watch(Task *task)
{
    if (!task)
        return;
    if (m_task)
        disconnect(m_task, nullptr, this, nullptr);
    m_task = task;
    // A new task starts with a clean slate: its own bar and no mark of an earlier failure.
    showProgress(m_bar, task->getProgress(), task->getTotalProgress());
    m_bar->show();
    if (m_failureMark)
        m_failureMark->hide();
    connect(task, &Task::finished, this, &ProgressWidget::handleTaskFinish);
    connect(task, &Task::status, this, &ProgressWidget::handleTaskStatus);
    connect(task, &Task::progress, this, &ProgressWidget::handleTaskProgress);
    connect(task, &QObject::destroyed, this, &ProgressWidget::taskDestroyed);
    if (task->isRunning())
        show();
    else
        connect(task, &Task::started, this, &ProgressWidget::show);
}

void ProgressWidget::start(Task *task)
{
    watch(task);
    if (m_task && !m_task->isRunning())
        QMetaObject::invokeMethod(m_task, "start", Qt::QueuedConnection);
}

bool ProgressWidget::exec(const Task::Ptr &task)
{
    QEventLoop loop;
    connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
    // Either the task runs or its start is queued: its end reaches the loop.
    start(task.get());
    loop.exec();
    return task->wasSuccessful();
}

void ProgressWidget::show()
{
    setHidden(false);
}

void ProgressWidget::hide()
{
    setHidden(true);
}

void ProgressWidget::handleTaskFinish()
{
    if (m_task && !m_task->wasSuccessful()) {
        // The bar stopped wherever the task was: left standing it would look like work still
        // under way.
        m_bar->hide();
        if (m_label)
            m_label->setText(m_task->failReason());
        if (m_failureMark && m_task->getState() == Task::State::Failed) {
            const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
            QIcon icon = QIcon::fromTheme(QStringLiteral("status-bad"));
            if (icon.isNull())
                icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
            m_failureMark->setPixmap(icon.pixmap(QSize(side, side), devicePixelRatioF()));
            m_failureMark->show();
        }
    }
    if (m_hide_if_inactive)
        hide();
}

void ProgressWidget::handleTaskStatus(const QString &status)
{
    if (m_label)
        m_label->setText(status);
}

void ProgressWidget::handleTaskProgress(qint64 current, qint64 total)
{
    showProgress(m_bar, current, total);
}

void ProgressWidget::taskDestroyed()
{
    m_task = nullptr;
}
