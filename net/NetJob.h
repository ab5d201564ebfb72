#pragma once

#include <QHash>
#include <QSet>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

#include "core/ConcurrentTask.h"
#include "NetRequest.h"

class QNetworkAccessManager;
class QThread;

// A batch of requests run as one task: a bounded number at once, on the network threads with
// managers that keep the given one's rules (or over the given one where they cannot),
// then up to two automatic passes over the failed ones (except those that got 404), then, if
// allowed, a prompt that lets the user retry or give up. A file that this computer refuses to
// store (no space, no permission) ends the job at once, without retries or prompt.
class NetJob : public ConcurrentTask {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<NetJob>;

    // What the retry prompt shows.
    struct RetryQuestion {
        QString jobName;
        int attempts = 0;
        int requests = 0;
        int failed = 0;
        QList<QPair<QUrl, QString>> failedRequests;  // URL and error text
    };
    // Called at most once: true for Retry, false for Abort or a closed prompt.
    using RetryAnswer = std::function<void(bool retry)>;
    // Shows the prompt without blocking.
    using RetryPrompt = std::function<void(const RetryQuestion &question, RetryAnswer answer)>;

    // Installed by the interface; without one no job ever prompts.
    static void setRetryPrompt(RetryPrompt prompt);

    // A negative maximum takes the setting "NumberOfConcurrentDownloads".
    explicit NetJob(QString job_name, QNetworkAccessManager *network, int max_concurrent = -1);
    ~NetJob() override = default;

    bool addNetAction(Net::NetRequest::Ptr action);
    int size() const;
    bool canAbort() const override;

    // Null entries for failed sub-tasks that are not requests.
    QList<Net::NetRequest *> getFailedActions();
    QList<QString> getFailedFiles();
    void setAskRetry(bool askRetry) { m_ask_retry = askRetry; }
    // False only when every failure says the network itself is unreachable.
    bool isOnline();

public slots:
    bool abort() override;
    void emitFailed(QString reason) override;

protected slots:
    void executeNextSubTask() override;
    void subTaskFailed(Task::Ptr task, const QString &msg) override;

protected:
    void updateState() override;
    // A request goes to a network thread first.
    void startSubTask(Task::Ptr task) override;

private:
    bool offerRetry(const QString &reason);
    // The network thread with the most room left in its share of the job's connections, so
    // that the managers there together never open more than the job's limit.
    QThread *networkThreadWithRoom();
    // The request no longer holds a connection: it only waits for its file to be put in place.
    void releaseConnection(Task *task);
    // The request has ended.
    void forgetRequest(Task *task);

    QNetworkAccessManager *m_network;
    int m_attempt = 1;
    bool m_ask_retry = true;
    int m_manual_try = 0;
    // Why the job stopped at once: a file this computer refused to store. Empty while it goes on.
    QString m_stopReason;
    // The requests on the network threads that still hold a connection there, each a
    // NetRequest, and how many each thread holds. Kept here, from the requests' signals, so
    // that starting the next request does not walk every running one.
    QHash<Task *, QThread *> m_placed;
    QHash<QThread *, int> m_holding;
    // The running requests that only wait for their file to be put in place.
    QSet<Task *> m_committing;
};
