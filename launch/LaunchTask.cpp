#include "LaunchTask.h"

#include "instances/BaseInstance.h"

LaunchTask::LaunchTask(BaseInstance *instance) : Task(true), m_instance(instance) {}

LaunchTask::~LaunchTask() = default;

shared_qobject_ptr<LaunchTask> LaunchTask::create(BaseInstance *instance)
{
    shared_qobject_ptr<LaunchTask> task(new LaunchTask(instance));
    instance->setRunning(true);
    return task;
}

void LaunchTask::appendStep(shared_qobject_ptr<LaunchStep> step)
{
    m_steps.append(std::move(step));
}

void LaunchTask::prependStep(shared_qobject_ptr<LaunchStep> step)
{
    m_steps.prepend(std::move(step));
}

void LaunchTask::executeTask()
{
    if (m_instance->hasCrashed())
        m_instance->setCrashed(false);
    if (m_steps.isEmpty()) {
        m_state = Finished;
        emitSucceeded();
        return;
    }
    m_state = Running;
    onStepFinished();
}

void LaunchTask::onStepFinished()
{
    if (m_currentStep == -1) {
        m_currentStep = 0;
        m_steps.at(0)->start();
        return;
    }
    if (m_currentStep >= m_steps.size() || !isRunning())
        return;
    // Held while the step is looked at: finishing may release the task's other references.
    const shared_qobject_ptr<LaunchStep> step = m_steps.at(m_currentStep);
    if (!step->isFinished())
        return;
    if (step->wasSuccessful()) {
        if (m_currentStep == m_steps.size() - 1) {
            finalizeSteps(true, QString());
        } else {
            m_currentStep++;
            m_steps.at(m_currentStep)->start();
        }
        return;
    }
    if (step->getState() == Task::State::AbortedByUser) {
        // An abort the user asked for ends the launch as aborted: no crash, nothing to report.
        for (int i = m_currentStep; i >= 0; --i)
            m_steps.at(i)->finalize();
        m_state = Aborted;
        m_instance->setRunning(false);
        Task::emitAborted();
        return;
    }
    finalizeSteps(false, step->failReason());
}

void LaunchTask::finalizeSteps(bool successful, const QString &error)
{
    for (int i = m_currentStep; i >= 0; --i)
        m_steps.at(i)->finalize();
    if (successful)
        emitSucceeded();
    else
        emitFailed(error);
}

void LaunchTask::emitSucceeded()
{
    m_instance->setRunning(false);
    Task::emitSucceeded();
}

void LaunchTask::emitFailed(QString reason)
{
    m_instance->setRunning(false);
    m_instance->setCrashed(true);
    Task::emitFailed(reason);
}

void LaunchTask::onReadyForLaunch()
{
    m_state = Waiting;
    emit readyForLaunch();
}

void LaunchTask::onProgressReportingRequested()
{
    m_state = Waiting;
    if (m_currentStep >= 0 && m_currentStep < m_steps.size())
        emit requestProgress(m_steps.at(m_currentStep).get());
}

void LaunchTask::proceed()
{
    if (m_state != Waiting)
        return;
    if (m_currentStep >= 0 && m_currentStep < m_steps.size())
        m_steps.at(m_currentStep)->proceed();
}

bool LaunchTask::canAbort() const
{
    switch (m_state) {
    case Running:
    case Waiting:
        if (m_currentStep >= 0 && m_currentStep < m_steps.size())
            return m_steps.at(m_currentStep)->canAbort();
        return false;
    case NotStarted: return true;
    default: return false;
    }
}

bool LaunchTask::abort()
{
    switch (m_state) {
    case Failed:
    case Aborted:
    case Finished: return true;
    case Running:
    case Waiting: {
        if (m_currentStep < 0 || m_currentStep >= m_steps.size())
            return false;
        const shared_qobject_ptr<LaunchStep> step = m_steps.at(m_currentStep);
        if (!step->canAbort())
            return false;
        if (step->abort()) {
            m_state = Aborted;
            return true;
        }
        return false;
    }
    case NotStarted:
        m_state = Aborted;
        Task::emitAborted();
        return true;
    }
    return false;
}

shared_qobject_ptr<LogModel> LaunchTask::getLogModel()
{
    if (!m_logModel) {
        m_logModel.reset(new LogModel());
        const auto settings = m_instance->settings().get();
        // A limit below one line (a hand-edited or missing setting) keeps the model's own size.
        const int maxLines = getConsoleMaxLines(settings);
        if (maxLines >= 1)
            m_logModel->setMaxLines(maxLines);
        m_logModel->setStopOnOverflow(shouldStopOnConsoleOverflow(settings));
        m_logModel->setOverflowMessage(
            tr("Stopped watching the game log because the log length surpassed %1 lines.\n"
               "You may have to fix your mods because the game is still logging to files and likely wasting harddrive space at an "
               "alarming rate!")
                .arg(m_logModel->getMaxLines()));
    }
    return m_logModel;
}

void LaunchTask::onLogLines(const QStringList &lines, MessageLevel level)
{
    for (const QString &line : lines)
        onLogLine(line, level);
}

void LaunchTask::onLogLine(QString line, MessageLevel level)
{
    if (parseXmlLogs(line, level))
        return;
    getLogModel()->append(level, censorPrivateInfo(line));
}

bool LaunchTask::parseXmlLogs(const QString &line, MessageLevel level)
{
    LogParser *parser = nullptr;
    if (level == MessageLevel::StdOut)
        parser = &m_stdoutParser;
    else if (level == MessageLevel::StdErr)
        parser = &m_stderrParser;
    else
        return false;

    parser->appendLine(line);
    const auto entries = parser->parseAvailable();
    if (const auto error = parser->getError()) {
        getLogModel()->append(MessageLevel::Error,
                              tr("[Log4j Parse Error] Failed to parse log4j log event: %1").arg(error->message));
        return false;
    }

    for (const auto &entry : entries) {
        if (const auto *event = std::get_if<LogParser::LogEvent>(&entry)) {
            // All fields at once: text like "%1" inside a thread name or message stays as it is.
            const QString text = QStringLiteral("[%1] [%2/%3] [%4]: %5")
                                     .arg(event->timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss")), event->thread,
                                          event->levelText, event->logger, event->message);
            getLogModel()->append(event->level, censorPrivateInfo(text));
        } else if (const auto *plain = std::get_if<LogParser::PlainText>(&entry)) {
            QString text = plain->message;
            MessageLevel textLevel = MessageLevel::takeFromLine(text);
            if (textLevel == MessageLevel::Unknown)
                textLevel = LogParser::guessLevel(line, getLogModel()->previousLevel());
            getLogModel()->append(textLevel, censorPrivateInfo(text));
        }
    }
    return true;
}

QString LaunchTask::censorPrivateInfo(QString in) const
{
    for (auto it = m_censorFilter.cbegin(); it != m_censorFilter.cend(); ++it) {
        // An empty key would insert the replacement between every two characters.
        if (!it.key().isEmpty())
            in.replace(it.key(), it.value(), Qt::CaseSensitive);
    }
    return in;
}

QString LaunchTask::substituteVariables(const QString &cmd, bool isLaunch) const
{
    return expandVariables(cmd, isLaunch ? m_instance->createLaunchEnvironment() : m_instance->createEnvironment());
}

namespace {
bool isNameChar(QChar c)
{
    if (c.unicode() < 128)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
    return c.isLetterOrNumber();
}
}  // namespace

QString expandVariables(const QString &input, const QProcessEnvironment &env)
{
    enum { Plain, AfterDollar, BareName, Braced } state = Plain;
    QString out = input;
    qsizetype dollar = 0;
    qsizetype nameStart = 0;
    qsizetype i = 0;
    while (i < out.size()) {
        const QChar c = out.at(i);
        switch (state) {
        case Plain:
            if (c == QLatin1Char('$')) {
                dollar = i;
                state = AfterDollar;
            }
            ++i;
            break;
        case AfterDollar:
            if (c == QLatin1Char('{')) {
                state = Braced;
                nameStart = i + 1;
                ++i;
            } else if (isNameChar(c)) {
                state = BareName;
                nameStart = i;
                ++i;
            } else {
                // Looked at again in the plain state, so "$$HOME" still expands the second one.
                state = Plain;
            }
            break;
        case BareName:
            if (isNameChar(c)) {
                ++i;
                break;
            }
            {
                const QString value = env.value(out.mid(nameStart, i - nameStart));
                if (!value.isEmpty()) {
                    out.replace(dollar, i - dollar, value);
                    // The character that ended the name is looked at again, right after the value.
                    i = dollar + value.size();
                }
            }
            state = Plain;
            break;
        case Braced:
            if (c == QLatin1Char('}')) {
                const QString value = env.value(out.mid(nameStart, i - nameStart));
                if (!value.isEmpty()) {
                    out.replace(dollar, i + 1 - dollar, value);
                    i = dollar + value.size();
                } else {
                    ++i;
                }
                state = Plain;
            } else {
                ++i;
            }
            break;
        }
    }
    if (state == BareName) {
        const QString value = env.value(out.mid(nameStart));
        if (!value.isEmpty())
            out.replace(dollar, out.size() - dollar, value);
    }
    return out;
}
