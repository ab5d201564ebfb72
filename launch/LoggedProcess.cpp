/*
 * Turns the signals of a QProcess into log lines and a finer set of states. Output from either
 * stream is decoded and cut into lines by reprocess() and sent out through log(). The start is
 * followed through the base class's state changes, but how the run ended is decided in on_exit()
 * or on_error(), since the base only reports NotRunning for each of them. All state changes go
 * through changeState(), which signals real changes only.
 */
#include "LoggedProcess.h"

#include <QDebug>

LoggedProcess::LoggedProcess(QStringConverter::Encoding encoding, QObject *parent)
    : QProcess(parent), m_err_decoder(encoding), m_out_decoder(encoding)
{
    setProcessChannelMode(QProcess::SeparateChannels);
    connect(this, &QProcess::readyReadStandardOutput, this, &LoggedProcess::on_stdOut);
    connect(this, &QProcess::readyReadStandardError, this, &LoggedProcess::on_stdErr);
    connect(this, &QProcess::finished, this, &LoggedProcess::on_exit);
    connect(this, &QProcess::errorOccurred, this, &LoggedProcess::on_error);
    // Named through QProcess because this class declares a stateChanged signal of its own, with
    // another state type.
    connect(this, &QProcess::stateChanged, this, &LoggedProcess::on_stateChange);
}

LoggedProcess::~LoggedProcess()
{
    // The base destructor kills a child that it believes is running. Setting the state here,
    // before that destructor runs, lets a detachable child live on.
    if (m_isDetachable)
        setProcessState(QProcess::NotRunning);
}

QStringList LoggedProcess::reprocess(const QByteArray &data, QStringDecoder &decoder)
{
    // The decoder keeps an incomplete multi-byte character until the next read, which is why it is
    // passed in and not created here.
    QString text = decoder.decode(data);
    if (!m_leftover_line.isEmpty()) {
        text.prepend(m_leftover_line);
        m_leftover_line.clear();
    }
    text.remove(QChar(u'\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // split() gives at least one item, so there is a last one to take. "ab\ncd" returns "ab" and
    // keeps "cd"; text ending in a line feed keeps an empty string. Without a line feed the
    // returned list is empty, and log() is still emitted with it.
    m_leftover_line = lines.takeLast();
    return lines;
}

void LoggedProcess::on_stdErr()
{
    emit log(reprocess(readAllStandardError(), m_err_decoder), MessageLevel::StdErr);
}

void LoggedProcess::on_stdOut()
{
    emit log(reprocess(readAllStandardOutput(), m_out_decoder), MessageLevel::StdOut);
}

void LoggedProcess::on_exit(int exitCode, QProcess::ExitStatus status)
{
    // Stored before any state change, so that a receiver of stateChanged() can already read
    // exitCode().
    m_exitCode = exitCode;
    // Asked first, because a killed process may be reported as a crash as well.
    if (m_is_aborting) {
        emit log({tr("Process was killed by user.")}, MessageLevel::Error);
        changeState(Aborted);
    } else if (status == QProcess::CrashExit && exitCode == -1) {
        emit log({tr("Process crashed.")}, MessageLevel::Launcher);
        changeState(Crashed);
    } else if (status == QProcess::CrashExit) {
        emit log({tr("Process crashed with exitcode %1.").arg(exitCode)}, MessageLevel::Launcher);
        changeState(Crashed);
    } else {
        emit log({tr("Process exited with code %1.").arg(exitCode)}, MessageLevel::Launcher);
        changeState(Finished);
    }
}

void LoggedProcess::on_error(QProcess::ProcessError error)
{
    // The other errors do not end the run here: a crash also arrives through finished(). A failed
    // start never emits finished(), so it has to be handled in this place.
    if (error != QProcess::FailedToStart)
        return;
    emit log({tr("The process failed to start: %1").arg(errorString())}, MessageLevel::Fatal);
    changeState(FailedToStart);
}

void LoggedProcess::on_stateChange(QProcess::ProcessState state)
{
    switch (state) {
    case QProcess::Starting:
        // An unexpected earlier state, such as Finished on a second start, is logged but the
        // change still goes through; only a repeated state is ignored.
        if (m_state != NotRunning) {
            qWarning() << "Wrong state change for process from state" << int(m_state) << "to" << int(Starting);
            if (m_state == Starting)
                return;
        }
        changeState(Starting);
        break;
    case QProcess::Running:
        if (m_state != Starting) {
            qWarning() << "Wrong state change for process from state" << int(m_state) << "to" << int(Running);
            if (m_state == Running)
                return;
        }
        changeState(Running);
        break;
    case QProcess::NotRunning: break;
    }
}

void LoggedProcess::kill()
{
    // Set before the kill, since on_exit() reads it. The base kill() is not virtual: a call
    // through a QProcess pointer would leave the flag unset and the end would be reported as a
    // crash or a normal exit.
    m_is_aborting = true;
    QProcess::kill();
}

void LoggedProcess::changeState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
