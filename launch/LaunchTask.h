#pragma once

#include <QList>

#include <memory>

#include "LaunchStep.h"
#include "LogModel.h"
#include "core/Task.h"

class BaseInstance;

// The launch of one instance: its steps run in order; a step may stop and wait until the
// owner lets the game start (proceed).
class LaunchTask : public Task {
    Q_OBJECT

public:
    explicit LaunchTask(BaseInstance *instance);
    ~LaunchTask() override;

    void appendStep(std::shared_ptr<LaunchStep> step);
    void prependStep(std::shared_ptr<LaunchStep> step);
    QList<std::shared_ptr<LaunchStep>> steps() const { return m_steps; }
    BaseInstance *instance() const { return m_instance; }
    LogModel *getLogModel();

    // Lets the waiting step go on; nothing happens unless the launch waits.
    virtual void proceed();
    bool isWaiting() const { return m_waiting; }
    bool canAbort() const override;
    bool abort() override;

signals:
    void readyForLaunch();
    void requestProgress(Task *task);

public slots:
    void onLogLines(const QStringList &lines, MessageLevel level = MessageLevel::Launcher);
    void onLogLine(const QString &line, MessageLevel level = MessageLevel::Launcher);

protected:
    void executeTask() override;

private:
    void runNextStep();

    BaseInstance *m_instance;
    QList<std::shared_ptr<LaunchStep>> m_steps;
    qsizetype m_currentStep = -1;
    bool m_waiting = false;
    LogModel *m_logModel = nullptr;
};
