#include "ProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressDialog::ProgressDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_skip = new QPushButton(tr("Skip"), this);
    m_skip->setVisible(false);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addWidget(m_skip);
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (m_task)
            m_task->abort();
    });
    setMinimumWidth(420);
}

void ProgressDialog::setSkipButton(bool present, const QString &label)
{
    m_skipWanted = present;
    if (!label.isEmpty())
        m_skip->setText(label);
    m_skip->setVisible(present);
    m_skip->setEnabled(present);
}

int ProgressDialog::execWithTask(Task *task)
{
    if (!task)
        return Rejected;
    if (task->isFinished())
        return task->wasSuccessful() ? Accepted : Rejected;
    m_task = task;
    setWindowTitle(task->getStatus());
    m_skip->setVisible(m_skipWanted && task->canAbort());
    connect(task, &Task::status, m_status, &QLabel::setText);
    connect(task, &Task::progress, this, [this](qint64 current, qint64 total) {
        // The bar holds 32-bit values; large byte counts are scaled down to fit.
        while (total > INT_MAX) {
            current /= 1024;
            total /= 1024;
        }
        m_bar->setMaximum(int(total));
        m_bar->setValue(int(current));
    });
    connect(task, &Task::abortStatusChanged, m_skip, [this](bool canAbort) { m_skip->setVisible(m_skipWanted && canAbort); });
    connect(task, &Task::finished, this, &ProgressDialog::onTaskFinished);
    if (!task->isRunning())
        task->start();
    if (task->isFinished())
        return task->wasSuccessful() ? Accepted : Rejected;
    return exec();
}

void ProgressDialog::onTaskFinished()
{
    if (m_task && m_task->wasSuccessful())
        accept();
    else
        reject();
}

void ProgressDialog::reject()
{
    if (m_task && m_task->isRunning())
        return;
    QDialog::reject();
}
