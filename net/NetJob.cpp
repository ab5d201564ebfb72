#include "NetJob.h"

#include <QPointer>
#include <QThread>

#include <optional>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Seam.h"
#include "core/SettingsObject.h"
#include "Logging.h"
#include "NetworkThreads.h"

namespace {

// Files waiting for one sync hold a descriptor each; this many is far below any limit.
constexpr int maxCommitting = 256;

Seam<NetJob::RetryPrompt> retryPrompt("NetJob::retryPrompt");

// An integer setting of the application; nothing without an application.
std::optional<int> applicationSetting(const SettingKey<int> &key)
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return std::nullopt;
    return application->settings()->get(key);
}

}  // namespace

void NetJob::setRetryPrompt(RetryPrompt prompt)
{
    retryPrompt.install(std::move(prompt));
}

NetJob::NetJob(QString job_name, QNetworkAccessManager *network, int max_concurrent)
    : ConcurrentTask(job_name), m_network(network)
{
    if (max_concurrent < 0) {
        if (auto configured = applicationSetting(GlobalSettingKeys::NumberOfConcurrentDownloads))
            max_concurrent = *configured;
    }
    if (max_concurrent > 0)
        maxConcurrent = max_concurrent;
}

bool NetJob::addNetAction(Net::NetRequest::Ptr action)
{
    action->setNetwork(m_network);
    addTask(action);
    return true;
}

int NetJob::size() const
{
    return int(totalSize());
}

bool NetJob::canAbort() const
{
    for (const auto &task : waitingQueue) {
        if (!task->canAbort())
            return false;
    }
    for (const auto &task : runningTasks) {
        if (!task->canAbort())
            return false;
    }
    return true;
}

bool NetJob::abort()
{
    for (const auto &task : std::as_const(waitingQueue)) {
        doneTasks.insert(task.get(), task);
        failedTasks.insert(task.get(), task);
    }
    waitingQueue.clear();

    if (runningTasks.isEmpty()) {
        // Also while the retry prompt is open: the job ends aborted now and the later answer
        // finds it no longer running.
        if (isRunning())
            emitAborted();
        return true;
    }

    const auto running = runningTasks.values();
    // Nothing starts after an abort; a job started again counts afresh.
    m_placed.clear();
    m_holding.clear();
    m_committing.clear();
    QList<Task::Ptr> committing;
    QList<Task::Ptr> inMemory;
    for (const auto &task : running) {
        const auto *request = dynamic_cast<const Net::NetRequest *>(task.get());
        if (request && (request->isCommitting() || (request->isAway() && request->writesFiles())))
            committing << task;
        else if (request && request->isAway())
            inMemory << task;
    }
    // Nothing of theirs is left behind on disk: they end with the job, as requests on this
    // thread do, and what their thread still does with them reaches nobody.
    for (const auto &task : std::as_const(inMemory)) {
        disconnect(task.get(), nullptr, this, nullptr);
        runningTasks.remove(task.get());
        doneTasks.insert(task.get(), task);
        failedTasks.insert(task.get(), task);
    }
    if (!committing.isEmpty()) {
        // A worker is still writing these files or moving them into place, and hears of the
        // abort only when it gets to it. The job ends once it is done with them, so that
        // whoever cleans up after the abort does not race its writes and renames; until then
        // no request may start or be retried.
        for (const auto &task : running)
            disconnect(task.get(), nullptr, this, nullptr);
    }

    bool fullyAborted = true;
    for (const auto &task : running)
        fullyAborted &= task->abort();

    if (!fullyAborted) {
        Task::emitFailed(tr("Failed to abort all tasks in the NetJob!"));
        return false;
    }
    if (committing.isEmpty()) {
        emitAborted();
        return true;
    }
    auto left = std::make_shared<qsizetype>(committing.size());
    for (const auto &task : std::as_const(committing)) {
        connect(task.get(), &Task::finished, this, [this, left, task] {
            // Its outcome counts as it would have had it ended at once.
            runningTasks.remove(task.get());
            doneTasks.insert(task.get(), task);
            if (task->wasSuccessful())
                succeededTasks.insert(task.get(), task);
            else
                failedTasks.insert(task.get(), task);
            if (--*left == 0 && isRunning())
                emitAborted();
        });
    }
    return true;
}

void NetJob::subTaskFailed(Task::Ptr task, const QString &msg)
{
    const auto *request = dynamic_cast<const Net::NetRequest *>(task.get());
    if (!request || !request->storageRefused() || !m_stopReason.isEmpty()) {
        ConcurrentTask::subTaskFailed(task, msg);
        return;
    }
    // Every further file would meet the same full or closed disk: stop what runs, start nothing.
    m_stopReason = msg;
    qCCritical(taskNetLogC).noquote() << objectName() << "stops:" << msg;
    for (const auto &waiting : std::as_const(waitingQueue)) {
        doneTasks.insert(waiting.get(), waiting);
        failedTasks.insert(waiting.get(), waiting);
    }
    waitingQueue.clear();
    ConcurrentTask::subTaskFailed(task, msg);
    const auto running = runningTasks.values();
    for (const auto &other : running)
        other->abort();
}

void NetJob::executeNextSubTask()
{
    if (!m_stopReason.isEmpty()) {
        // The files being put in place finish first, as after an abort.
        if (isRunning() && runningTasks.isEmpty())
            Task::emitFailed(m_stopReason);
        return;
    }
    if (isRunning() && waitingQueue.isEmpty() && runningTasks.isEmpty() && !failedTasks.isEmpty() && m_attempt <= 2) {
        ++m_attempt;
        const auto failed = failedTasks.values();
        for (const auto &task : failed) {
            // Only requests go round again; a job may also hold other tasks (an account
            // refresh after an upload), which keep their outcome.
            const auto *request = dynamic_cast<const Net::NetRequest *>(task.get());
            if (!request || request->replyStatusCode() == 404)
                continue;
            doneTasks.remove(task.get());
            failedTasks.remove(task.get());
            waitingQueue.enqueue(task);
        }
    }
    // Requests that only wait for their file to be synced do not count against the limit,
    // which is one of connections, so that the files finishing meanwhile are synced together.
    if (isRunning() && !waitingQueue.isEmpty() && runningTasks.size() >= maxConcurrent) {
        const qsizetype committing = m_committing.size();
        if (runningTasks.size() - committing < maxConcurrent && committing < maxCommitting) {
            startSubTask(waitingQueue.dequeue());
            return;
        }
    }
    ConcurrentTask::executeNextSubTask();
}

void NetJob::startSubTask(Task::Ptr task)
{
    if (auto *request = dynamic_cast<Net::NetRequest *>(task.get())) {
        Task *raw = task.get();
        request->setNothingWaitsBehind(waitingQueue.isEmpty());
        // Made for every run, before the composite's own, as the end of a run drops every
        // connection of it to the job. A connection that is free again lets the next download
        // start while the file is synced; it is scheduled at once, not through another queued
        // call: its start is queued anyway, so no request runs inside this one's reply handler.
        connect(request, &Net::NetRequest::committing, this, [this, raw] {
            releaseConnection(raw);
            m_committing.insert(raw);
            executeNextSubTask();
        });
        // Before the composite's own handlers, which drop these connections.
        connect(request, &Task::succeeded, this, [this, raw] { forgetRequest(raw); });
        connect(request, &Task::aborted, this, [this, raw] { forgetRequest(raw); });
        connect(request, &Task::failed, this, [this, raw] { forgetRequest(raw); });
        QThread *target = networkThreadWithRoom();
        if (request->moveToNetworkThread(target)) {
            m_placed.insert(raw, target);
            ++m_holding[target];
        }
    }
    ConcurrentTask::startSubTask(std::move(task));
}

QThread *NetJob::networkThreadWithRoom()
{
    const QList<QThread *> threads = Net::NetworkThreads::threads();
    const int used = int(qMin<qsizetype>(threads.size(), maxConcurrent));
    QThread *best = nullptr;
    int bestRoom = 0;
    for (int i = 0; i < used; ++i) {
        const int share = maxConcurrent / used + (i < maxConcurrent % used ? 1 : 0);
        const int room = share - m_holding.value(threads.at(i));
        if (!best || room > bestRoom) {
            best = threads.at(i);
            bestRoom = room;
        }
    }
    return best;
}

void NetJob::releaseConnection(Task *task)
{
    const auto it = m_placed.constFind(task);
    if (it == m_placed.cend())
        return;
    --m_holding[it.value()];
    m_placed.erase(it);
}

void NetJob::forgetRequest(Task *task)
{
    releaseConnection(task);
    m_committing.remove(task);
}

QList<Net::NetRequest *> NetJob::getFailedActions()
{
    QList<Net::NetRequest *> failed;
    for (const auto &task : std::as_const(failedTasks))
        failed.append(dynamic_cast<Net::NetRequest *>(task.get()));
    return failed;
}

QList<QString> NetJob::getFailedFiles()
{
    QList<QString> failed;
    for (auto *request : getFailedActions()) {
        if (request)
            failed.append(request->url().toString());
    }
    return failed;
}

void NetJob::updateState()
{
    const Counts now = counts();
    emit progress(now.done, now.total());
    setStatus(tr("Executing %n task(s) (%1 out of %2 are done)", nullptr, int(now.running))
                  .arg(QString::number(now.done), QString::number(now.total())));
}

bool NetJob::isOnline()
{
    for (auto *request : getFailedActions()) {
        if (!request)
            continue;
        const auto error = request->error();
        if (error != QNetworkReply::HostNotFoundError && error != QNetworkReply::NetworkSessionFailedError)
            return true;
    }
    return false;
}

void NetJob::emitFailed(QString reason)
{
    if (!offerRetry(reason))
        Task::emitFailed(reason);
}

bool NetJob::offerRetry(const QString &reason)
{
    const auto allowed = applicationSetting(GlobalSettingKeys::NumberOfManualRetries);
    if (!allowed || !m_ask_retry || !isRunning() || !retryPrompt.isInstalled())
        return false;
    if (m_manual_try >= *allowed || !isOnline())
        return false;

    ++m_manual_try;
    const auto failed = getFailedActions();
    RetryQuestion question;
    question.jobName = objectName();
    question.attempts = m_attempt;
    question.requests = int(doneTasks.size());
    question.failed = int(failed.size());
    // The request words its failure for the player; the reply's own text stays in the log.
    for (auto *request : failed) {
        if (request)
            question.failedRequests.append({ request->url(), request->failReason() });
    }

    // The answer is dropped when the job is gone, and ignored when it ended meanwhile
    // (an abort while the prompt was open).
    QPointer<NetJob> self(this);
    retryPrompt.get()(question, [self, reason](bool retry) {
        if (!self || !self->isRunning())
            return;
        if (retry) {
            self->m_attempt = 0;
            self->executeNextSubTask();
        } else {
            self->Task::emitFailed(reason);
        }
    });
    return true;
}
