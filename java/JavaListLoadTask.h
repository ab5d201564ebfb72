#pragma once

#include "core/ConcurrentTask.h"
#include "core/Task.h"
#include "java/JavaChecker.h"

#include <QPointer>

class JavaInstallList;

// Probes every candidate runtime, a bounded number at once, and hands the working ones to
// its list. Never fails: runtimes that do not answer are left out.
class JavaListLoadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaListLoadTask)

public:
    explicit JavaListLoadTask(JavaInstallList *vlist, bool onlyManagedVersions = false);
    ~JavaListLoadTask() override = default;

protected:
    void executeTask() override;

public slots:
    void javaCheckerFinished();

private:
    ConcurrentTask::Ptr m_job;
    QPointer<JavaInstallList> m_list;
    QList<JavaChecker::Result> m_results;
    bool m_onlyManagedVersions = false;
};
