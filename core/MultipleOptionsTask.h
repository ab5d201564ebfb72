#pragma once

#include "ConcurrentTask.h"

// Alternative ways of doing one job, tried in order until one succeeds.
class MultipleOptionsTask : public ConcurrentTask {
    Q_OBJECT
public:
    explicit MultipleOptionsTask(const QString &name = QString());

private slots:
    void executeNextSubTask() override;
    void updateState() override;
};
