#pragma once

#include <QProcess>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

#include "MessageLevel.h"

// A child process whose output goes to a log: both streams are decoded into lines, and the start
// failure and the exit are reported as log lines of their own.
class LoggedProcess final : public QProcess {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoggedProcess)

public:
    enum State { NotRunning = 0, Starting = 1, FailedToStart = 2, Running = 3, Finished = 4, Crashed = 5, Aborted = 6 };
    Q_ENUM(State)

    explicit LoggedProcess(QStringConverter::Encoding encoding = QStringConverter::System, QObject *parent = nullptr);
    ~LoggedProcess() override;

    State state() const { return m_state; }
    int exitCode() const { return m_exitCode; }
    // A detachable child keeps running when this object goes away.
    void setDetachable(bool detachable) { m_isDetachable = detachable; }

signals:
    void log(QStringList lines, MessageLevel level);
    void stateChanged(LoggedProcess::State state);

public slots:
    void kill();

private slots:
    void on_stdErr();
    void on_stdOut();
    void on_exit(int exitCode, QProcess::ExitStatus status);
    void on_error(QProcess::ProcessError error);
    void on_stateChange(QProcess::ProcessState state);

private:
    void changeState(State state);
    QStringList reprocess(const QByteArray &data, QStringDecoder &decoder);

    QStringDecoder m_err_decoder;
    QStringDecoder m_out_decoder;
    QString m_leftover_line;
    State m_state = NotRunning;
    int m_exitCode = 0;
    bool m_is_aborting = false;
    bool m_isDetachable = false;
};

Q_DECLARE_METATYPE(LoggedProcess::State)
