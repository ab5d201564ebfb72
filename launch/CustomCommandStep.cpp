/*
 * Runs the user's command as a child process and turns the way it ends into the result of the
 * step. executeTask splits and expands the command, starts it and returns; on_state then follows
 * the process and reports success only for exit code 0. The process's output goes straight to the
 * launch log through a connected signal.
 */
#include "CustomCommandStep.h"

#include "LaunchTask.h"
#include "instances/BaseInstance.h"

CustomCommandStep::CustomCommandStep(LaunchTask *parent, const QString &command, Texts texts)
    : LaunchStep(parent), m_command(command), m_texts(std::move(texts)), m_process(QStringConverter::System)
{
    m_process.setProcessEnvironment(parent->instance()->createEnvironment());
    connect(&m_process, &LoggedProcess::log, this, &LaunchStep::logLines);
    connect(&m_process, &LoggedProcess::stateChanged, this, &CustomCommandStep::on_state);
}

void CustomCommandStep::executeTask()
{
    // The command is split as the user typed it, and only then are variables expanded inside
    // each word: a value (an instance name from a pack, say) cannot add words or quotes.
    QStringList words = QProcess::splitCommand(m_command);
    for (QString &word : words)
        word = m_parent->substituteVariables(word, false);

    // For display only: the process gets the words expanded one by one above.
    emit logLine(m_texts.start.arg(m_parent->substituteVariables(m_command, false)), MessageLevel::Launcher);
    // A blank command splits into no words, and takeFirst() must not be called on an empty list.
    if (words.isEmpty()) {
        emit logLine(m_texts.empty, MessageLevel::Fatal);
        emitFailed(m_texts.empty);
        return;
    }
    const QString program = words.takeFirst();
    m_process.start(program, words);
}

void CustomCommandStep::on_state(LoggedProcess::State state)
{
    auto fail = [this] {
        const QString text = m_texts.failure.arg(m_process.exitCode());
        emit logLine(text, MessageLevel::Fatal);
        emitFailed(text);
    };
    switch (state) {
    case LoggedProcess::FailedToStart:
    case LoggedProcess::Crashed:
    case LoggedProcess::Aborted: fail(); return;
    case LoggedProcess::Finished:
        if (m_process.exitCode() != 0) {
            fail();
            return;
        }
        emit logLine(m_texts.success, MessageLevel::Launcher);
        emitSucceeded();
        return;
    default: return;
    }
}

bool CustomCommandStep::abort()
{
    // Only a starting or running process is killed; ending the step is left to on_state.
    const auto state = m_process.state();
    if (state == LoggedProcess::Starting || state == LoggedProcess::Running)
        m_process.kill();
    return true;
}
