#pragma once

#include "LaunchStep.h"
#include "LoggedProcess.h"

// Runs a command the user set for the instance, as a child with its output in the launch log.
// The pre-launch and post-exit steps differ only in the command and their words.
class CustomCommandStep : public LaunchStep {
    Q_OBJECT

public:
    bool canAbort() const override { return true; }
    void setWorkingDirectory(const QString &dir) { m_process.setWorkingDirectory(dir); }

public slots:
    bool abort() override;

protected:
    struct Texts {
        QString start;    // %1: the command
        QString failure;  // %1: the exit code
        QString success;
        QString empty;
    };
    CustomCommandStep(LaunchTask *parent, const QString &command, Texts texts);
    void executeTask() override;

private slots:
    void on_state(LoggedProcess::State state);

private:
    QString m_command;
    Texts m_texts;
    LoggedProcess m_process;
};
