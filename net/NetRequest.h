#pragma once

#include <QFlags>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "core/Task.h"
#include "HeaderProxy.h"
#include "NetworkThreads.h"
#include "Sink.h"

class QNetworkAccessManager;
class QSslError;
class QThread;

namespace Net {

// One HTTP request as a task: the reply streams into a sink checked by validators. Everything
// common to all traffic lives here (User-Agent and proxy headers, the transfer time-out,
// progress, redirects, rate-limit retries, the fall-back to stored data); a subclass only
// picks the method in getReply. Requests run on the thread of their network manager, or,
// once moved, on a network thread with a manager there that keeps the given one's rules.
class NetRequest : public Task {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<NetRequest>;

    enum class Option {
        NoOptions = 0,
        FallBackToLocalData = 1,  // a failed request succeeds when the sink holds usable data
        EternalCacheEntry = 2,    // read by the cached-download factory: the entry never expires
        AutoRetry = 4,            // retry after HTTP 429
    };
    Q_DECLARE_FLAGS(Options, Option)

    ~NetRequest() override;

    void setNetwork(QNetworkAccessManager *network) { m_network = network; }
    // The request owns the proxy.
    void addHeaderProxy(HeaderProxy *proxy);
    // Handed to the sink, which owns it from then on. A sink must be set.
    void addValidator(Validator *validator);
    void enableAutoRetry(bool enable);
    // How long one second of a rate-limit wait lasts. Tests shorten it so that the backing off
    // can be followed without sleeping; everything else keeps the real second.
    void setRetrySecond(std::chrono::milliseconds length) { m_retrySecond = length; }

    // Asked before a redirect is followed, after the rules every request keeps: whether the
    // address may be fetched by what made the request, by the same rule its first address
    // passed. Empty when it may; otherwise the sentence the request fails with.
    using RedirectCheck = std::function<QString(const QUrl &target)>;
    void setRedirectCheck(RedirectCheck check) { m_redirectCheck = std::move(check); }

    QUrl url() const { return m_url; }
    // Sets the URL the request starts from; a request made before its address is known gets
    // it here, as long as it has not started.
    void setUrl(const QUrl &url);
    // -1 without a reply; 0 when the reply carries no status.
    int replyStatusCode() const;
    QNetworkReply::NetworkError error() const;
    QString errorString() const;

    bool canAbort() const override { return true; }
    // The whole body arrived and was accepted; the request only waits for its sink to put
    // the data in place, and holds no connection any more.
    bool isCommitting() const { return m_committing; }
    // Lets the next run happen on a network thread, when the manager's rules can go along:
    // the body is written, checked and put in place there, and the request comes back to this
    // thread before it reports its end. The settings and the header proxies are read here,
    // now, for the whole run. False when it stays. Call on the request's thread before
    // start(), while it is not running. A request stays when its sink or a validator works
    // for its caller, or when it has a redirect check.
    bool moveToNetworkThread(QThread *target);
    // Moved to a network thread and its end not yet reported back.
    bool isAway() const { return m_away; }
    // Its sink puts what it receives into files.
    bool writesFiles() const { return m_sink && m_sink->writesFiles(); }
    // The last attempt failed because this computer refused to store the data (no space, no
    // permission): going again cannot help.
    bool storageRefused() const { return m_sink && m_sink->storageError() != 0; }

    // Started when nothing else of its job waits to start: once no transfer of its thread is
    // still running, its file is put in place without waiting for others to share its sync.
    void setNothingWaitsBehind(bool nothing) { m_nothingWaitsBehind = nothing; }

    // Ends the attempt as timed out when nothing moved for the transfer time-out; run by the
    // thread's one transfer watch.
    void checkTransferTimeout(std::chrono::steady_clock::time_point now);

    // Redirects followed in one run before the request gives up.
    static constexpr int maxRedirects = 20;

signals:
    // Emitted when isCommitting() turns true.
    void committing();

public slots:
    // From another thread than the request's own the abort is queued, and honoured as soon as
    // the request's thread gets to it.
    bool abort() override;

protected:
    NetRequest();

    // Issues the prepared request on m_network; null when it cannot be built (the subclass has
    // then reported the failure itself).
    virtual QNetworkReply *getReply(QNetworkRequest &request) = 0;

    std::unique_ptr<Sink> m_sink;
    Options m_options = Option::NoOptions;
    using LogCategory = const QLoggingCategory &(*)();
    LogCategory m_logCategory;
    QNetworkAccessManager *m_network = nullptr;

protected slots:
    void executeTask() override;
    void emitSucceeded() override;
    void emitFailed(QString reason = QString()) override;
    void emitAborted() override;

private slots:
    void onProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadError(QNetworkReply::NetworkError error);
    void sslErrors(const QList<QSslError> &errors);
    void downloadFinished();
    void downloadReadyRead();
    void attempt();

private:
    // Owns the current reply. A reply is a child of its network manager, which may go first
    // (at shut-down, in tests); the guard notices that and never touches a deleted reply.
    // Replies are often replaced from inside their own finished() handler (redirects,
    // retries), so they are released through the event loop.
    class ReplyHolder {
    public:
        ReplyHolder() = default;
        ReplyHolder(const ReplyHolder &) = delete;
        ReplyHolder &operator=(const ReplyHolder &) = delete;
        ~ReplyHolder() { reset(); }
        void reset(QNetworkReply *reply = nullptr)
        {
            if (m_reply)
                m_reply->deleteLater();
            m_reply = reply;
        }
        QNetworkReply *get() const { return m_reply.data(); }
        QNetworkReply *operator->() const { return m_reply.data(); }
        QNetworkReply &operator*() const { return *m_reply; }
        explicit operator bool() const { return !m_reply.isNull(); }

    private:
        QPointer<QNetworkReply> m_reply;
    };

    QString requestingText();
    bool handleRedirect();
    // Why the redirect from the current address to `target` may not be followed; empty when
    // it may.
    QString redirectRefusal(const QUrl &target) const;
    void handleAutoRetry(qint64 seconds);
    // A 3xx answer with a Location header: its body belongs to the redirect, not to the sink.
    bool isRedirectReply() const;
    // Fails the current attempt with a reason of our own (the reply carries none).
    void failAttempt(const QString &reason);
    QString failureText() const;
    // The sink's reason, or a sentence of ours when this computer refused to store the data.
    QString sinkFailureText() const;
    // A sentence of ours naming the address and why its transfer failed; Qt's own text goes
    // to the log.
    QString transferFailureText() const;
    // Ends the request with the final state of its sink.
    void sinkFinished(Task::State state);
    // On a network thread: goes back to the thread it came from and reports there. False
    // when the request was not moved.
    bool reportAtHome(std::function<void()> report);

    Task::State m_state = Task::State::Inactive;
    // When the current reply last moved, and how long it may rest; 0: no time-out.
    std::chrono::steady_clock::time_point m_lastActivity;
    std::chrono::milliseconds m_transferTimeout { 0 };
    std::chrono::steady_clock::time_point m_progressStartTime;
    // When the details text was last written.
    std::chrono::steady_clock::time_point m_detailsTime;
    qint64 m_progressStartBytes = 0;
    ReplyHolder m_reply;
    // What the last reply said, kept when a request back from a network thread let go of it.
    struct FinalReply {
        bool known = false;
        int status = -1;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        QUrl url;
    };
    FinalReply m_finalReply;
    QByteArray m_errorResponse;
    QUrl m_url;
    QUrl m_originalUrl;
    QList<std::shared_ptr<HeaderProxy>> m_headerProxies;
    RedirectCheck m_redirectCheck;
    int m_rateLimitTries = 0;
    std::chrono::milliseconds m_retrySecond = std::chrono::seconds(1);
    int m_redirects = 0;
    bool m_abortBeforeStart = false;
    bool m_nothingWaitsBehind = false;
    std::atomic<bool> m_committing { false };
    // Where the request came from, and what it took along to its network thread.
    std::atomic<bool> m_away { false };
    QThread *m_home = nullptr;
    QNetworkAccessManager *m_givenNetwork = nullptr;
    std::shared_ptr<const NetworkThreads::Policy> m_policy;
    bool m_prepared = false;
    QByteArray m_preparedUserAgent;
    int m_preparedTimeoutSeconds = 0;
    QList<HeaderPair> m_preparedHeaders;
    // When progress was last passed on: a large body comes in thousands of chunks.
    std::chrono::steady_clock::time_point m_progressTime;
    QString m_attemptFailure;
    QUrl m_requestingUrl;
    QString m_requestingText;
    QTimer m_retryTimer;
};

}  // namespace Net

Q_DECLARE_OPERATORS_FOR_FLAGS(Net::NetRequest::Options)
