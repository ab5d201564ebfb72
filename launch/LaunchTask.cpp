#include "LaunchTask.h"

LaunchTask::LaunchTask(BaseInstance *instance) : Task(true), m_instance(instance) {}

LaunchTask::~LaunchTask() = default;

void LaunchTask::appendStep(std::shared_ptr<LaunchStep> step)
{
    m_steps.append(std::move(step));
}

void LaunchTask::prependStep(std::shared_ptr<LaunchStep> step)
{
    m_steps.prepend(std::move(step));
}

LogModel *LaunchTask::getLogModel()
{
    if (!m_logModel)
        m_logModel = new LogModel(this);
    return m_logModel;
}

void LaunchTask::onLogLines(const QStringList &lines, MessageLevel level)
{
    for (const QString &line : lines)
        onLogLine(line, level);
}

void LaunchTask::onLogLine(const QString &line, MessageLevel level)
{
    QString text = line;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const QString &part : text.split(QLatin1Char('\n')))
        getLogModel()->append(level, part);
}

void LaunchTask::executeTask()
{
    m_currentStep = -1;
    runNextStep();
}

void LaunchTask::runNextStep()
{
    m_currentStep++;
    if (m_currentStep >= m_steps.size()) {
        emitSucceeded();
        return;
    }
    LaunchStep *step = m_steps.at(m_currentStep).get();
    connect(step, &LaunchStep::logLine, this, &LaunchTask::onLogLine);
    connect(step, &LaunchStep::logLines, this, &LaunchTask::onLogLines);
    connect(step, &LaunchStep::readyForLaunch, this, [this] {
        m_waiting = true;
        emit readyForLaunch();
    });
    connect(step, &LaunchStep::progressReportingRequest, this, [this, step] {
        m_waiting = true;
        emit requestProgress(step);
    });
    connect(step, &Task::finished, this, [this, step] {
        if (step->wasSuccessful())
            runNextStep();
        else if (step->getState() == State::AbortedByUser)
            emitAborted();
        else
            emitFailed(step->failReason());
    });
    step->start();
}

void LaunchTask::proceed()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    if (m_currentStep >= 0 && m_currentStep < m_steps.size())
        m_steps.at(m_currentStep)->proceed();
}

bool LaunchTask::canAbort() const
{
    if (isFinished())
        return false;
    if (!isRunning())
        return true;
    if (m_currentStep >= 0 && m_currentStep < m_steps.size())
        return m_steps.at(m_currentStep)->canAbort();
    return false;
}

bool LaunchTask::abort()
{
    if (!canAbort())
        return false;
    if (!isRunning()) {
        emitAborted();
        return true;
    }
    return m_steps.at(m_currentStep)->abort();
}
