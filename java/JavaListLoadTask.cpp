#include "JavaListLoadTask.h"

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "java/JavaInstall.h"
#include "java/JavaInstallList.h"
#include "java/JavaLogging.h"
#include "java/JavaUtils.h"

#include <algorithm>

namespace {

int concurrentChecks()
{
    const ApplicationServices *app = ApplicationServices::instance();
    if (!app || !app->settings())
        return 10;
    return app->settings()->get(GlobalSettingKeys::NumberOfConcurrentTasks);
}

}  // namespace

JavaListLoadTask::JavaListLoadTask(JavaInstallList *vlist, bool onlyManagedVersions)
    : Task(true), m_list(vlist), m_onlyManagedVersions(onlyManagedVersions)
{}

void JavaListLoadTask::executeTask()
{
    setStatus(tr("Detecting Java installations..."));

    const QStringList candidatePaths = m_onlyManagedVersions ? getQuarnJavaBundle() : JavaUtils().FindJavaPaths();

    m_job.reset(new ConcurrentTask(QStringLiteral("Java detection"), concurrentChecks()));
    connect(m_job.get(), &Task::finished, this, &JavaListLoadTask::javaCheckerFinished);
    connect(m_job.get(), &Task::progress, this, &Task::setProgress);

    qCDebug(javaLogC) << "Probing the following Java paths: ";
    int id = 0;
    for (const QString &candidate : candidatePaths) {
        auto checker = makeShared<JavaChecker>(candidate, QString(), 0, 0, 0, id);
        // The receiver is this task, so a result that arrives after the load has ended and
        // the task is gone is simply not delivered.
        connect(checker.get(), &JavaChecker::checkFinished, this,
                [this](const JavaChecker::Result &result) { m_results << result; });
        m_job->addTask(checker);
        id++;
    }

    m_job->start();
}

void JavaListLoadTask::javaCheckerFinished()
{
    // Checks end in any order; the candidate order is the tie-breaker of the list's sort.
    std::sort(m_results.begin(), m_results.end(),
              [](const JavaChecker::Result &a, const JavaChecker::Result &b) { return a.id < b.id; });

    QList<BaseVersion::Ptr> candidates;
    qCDebug(javaLogC) << "Found the following valid Java installations:";
    for (const JavaChecker::Result &result : std::as_const(m_results)) {
        if (result.validity != JavaChecker::Result::Validity::Valid)
            continue;
        auto javaVersion = std::make_shared<JavaInstall>();
        javaVersion->version = result.javaVersion;
        javaVersion->architecture = result.realArchitecture;
        javaVersion->path = result.path;
        javaVersion->is64Bit = result.is64Bit;
        candidates.append(javaVersion);
        qCDebug(javaLogC) << " " << javaVersion->version.toString() << javaVersion->architecture << javaVersion->path;
    }

    // The list lets go of this task here; the object itself goes later, through the event loop.
    if (m_list)
        m_list->updateListData(candidates);
    emitSucceeded();
}
