#include "NetRequest.h"

#include <QDateTime>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSet>
#include <QSslError>
#include <QThread>

#include <cerrno>
#include <cstring>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "core/StringUtils.h"
#include "core/Time.h"
#include "FileCommitQueue.h"
#include "Logging.h"
#include "SecureAddress.h"
#include "core/FileSystem.h"

namespace Net {

namespace {

constexpr int defaultTimeoutSeconds = 60;
constexpr qint64 readBufferSize = 1024 * 1024;
constexpr std::chrono::milliseconds detailsInterval { 200 };
// How often the transfer time-outs are looked at: a time-out fires up to this much late.
constexpr std::chrono::milliseconds watchInterval { 250 };

// What the reply holds. readAll grows its buffer a chunk at a time and asks once more for an
// empty read: two reallocations per chunk, and a 16 KiB allocation at every request's end when
// nothing is left. A reply that can say what it holds is read in one buffer of that size; one
// that only says "more" (a body it decompresses) gives the rest through readAll.
QByteArray takeBuffered(QNetworkReply &reply)
{
    const qint64 available = reply.bytesAvailable();
    if (available <= 0)
        return {};
    QByteArray data = reply.read(available);
    if (reply.bytesAvailable() > 0)
        data += reply.readAll();
    return data;
}

QString uid(const Task &task)
{
    return task.getUid().toString();
}

int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && effectivePort(a) == effectivePort(b);
}

// Seconds to wait as a Retry-After header asks: a number of seconds or an HTTP date. A value
// that cannot be read asks for no wait; a date in the past too.
qint64 retryAfterSeconds(const QByteArray &header)
{
    const QString value = QString::fromLatin1(header).trimmed();
    qint64 seconds = 0;
    if (value.endsWith(QLatin1String("GMT"))) {
        QDateTime date = QDateTime::fromString(value, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        if (date.isValid()) {
            date.setTimeSpec(Qt::UTC);
            seconds = QDateTime::currentDateTimeUtc().secsTo(date);
        }
    } else {
        bool ok = false;
        seconds = value.toLongLong(&ok);
        if (!ok)
            seconds = 0;
    }
    return qMax<qint64>(seconds, 0);
}

int requestTimeoutSeconds(ApplicationServices *application)
{
    if (!application || !application->settings())
        return defaultTimeoutSeconds;
    bool ok = false;
    const int configured = application->settings()->variant(GlobalSettingKeys::RequestTimeout).toInt(&ok);
    return ok ? configured : defaultTimeoutSeconds;
}

// One coarse timer a thread for the transfer time-outs of all its requests. Qt's own time-out
// restarts a timer of the reply at every chunk, and with thousands of replies in a job those
// restarts cost the thread more than the transfers' own work; a request only notes the time.
class TransferWatch final : public QObject {
public:
    // Never deleted: requests may end at any time, even during shut-down.
    static TransferWatch *forThisThread()
    {
        thread_local TransferWatch *watch = new TransferWatch();
        return watch;
    }
    void watch(NetRequest *request)
    {
        m_requests.insert(request);
        if (!m_timer.isActive())
            m_timer.start();
    }
    void unwatch(NetRequest *request)
    {
        m_requests.remove(request);
        if (m_requests.isEmpty())
            m_timer.stop();
    }
    // No transfer of this thread is running.
    bool idle() const { return m_requests.isEmpty(); }

private:
    TransferWatch()
    {
        m_timer.setInterval(watchInterval);
        m_timer.setTimerType(Qt::CoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const auto now = std::chrono::steady_clock::now();
            // A time-out ends a request, which leaves the set.
            const QList<NetRequest *> requests(m_requests.cbegin(), m_requests.cend());
            for (NetRequest *request : requests) {
                if (m_requests.contains(request))
                    request->checkTransferTimeout(now);
            }
        });
    }

    QSet<NetRequest *> m_requests;
    QTimer m_timer;
};

}  // namespace

// The retry timer is a child so that it goes along when the request moves to another thread.
NetRequest::NetRequest() : Task(true), m_logCategory(taskUploadLogC), m_retryTimer(this)
{
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_retryTimer, &QTimer::timeout, this, &NetRequest::attempt);
}

NetRequest::~NetRequest()
{
    TransferWatch::forThisThread()->unwatch(this);
}

void NetRequest::checkTransferTimeout(std::chrono::steady_clock::time_point now)
{
    if (!m_reply || m_transferTimeout.count() <= 0 || now - m_lastActivity < m_transferTimeout)
        return;
    TransferWatch::forThisThread()->unwatch(this);
    qCDebug(m_logCategory) << uid(*this) << "Nothing arrived for" << m_transferTimeout.count() << "ms:" << loggableUrl(m_url);
    // Reported as the network library reports its own time-out: an operation cancelled.
    m_reply->abort();
}

void NetRequest::setUrl(const QUrl &url)
{
    m_url = url;
    m_originalUrl = url;
}

void NetRequest::addHeaderProxy(HeaderProxy *proxy)
{
    m_headerProxies.append(std::shared_ptr<HeaderProxy>(proxy));
}

void NetRequest::addValidator(Validator *validator)
{
    Q_ASSERT(m_sink);
    if (m_sink)
        m_sink->addValidator(validator);
}

void NetRequest::enableAutoRetry(bool enable)
{
    m_options.setFlag(Option::AutoRetry, enable);
}

int NetRequest::replyStatusCode() const
{
    if (!m_reply)
        return m_finalReply.known ? m_finalReply.status : -1;
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QNetworkReply::NetworkError NetRequest::error() const
{
    if (!m_reply)
        return m_finalReply.known ? m_finalReply.error : QNetworkReply::NoError;
    return m_reply->error();
}

QString NetRequest::errorString() const
{
    if (!m_reply && !m_finalReply.known)
        return QString();
    // The network library names the URL in its error texts, password included.
    QString text = m_reply ? m_reply->errorString() : m_finalReply.errorString;
    for (const QUrl &url : { m_reply ? m_reply->url() : m_finalReply.url, m_url, m_originalUrl }) {
        for (const QString &password : { url.password(QUrl::FullyEncoded), url.password(QUrl::FullyDecoded) }) {
            if (!password.isEmpty())
                text.replace(password, QStringLiteral("*****"));
        }
    }
    return text;
}

QString NetRequest::requestingText()
{
    // Worded once per address: a job asks for it again at every start and retry.
    if (m_requestingUrl != m_url || m_requestingText.isEmpty()) {
        m_requestingUrl = m_url;
        m_requestingText = tr("Requesting %1").arg(StringUtils::truncateUrlHumanFriendly(m_url, 80));
    }
    return m_requestingText;
}

bool NetRequest::moveToNetworkThread(QThread *target)
{
    if (!target || m_away || parent() || !m_network || thread() != QThread::currentThread() || isRunning())
        return false;
    // The caller's redirect check may ask the player or read the caller's state.
    if (!m_sink || !m_sink->mayRunOnNetworkThread() || m_redirectCheck)
        return false;
    auto policy = NetworkThreads::policyOf(m_network);
    if (!policy)
        return false;
    // The application's settings and services belong to this thread.
    auto *application = ApplicationServices::instance();
    m_preparedUserAgent = (application ? application->getUserAgent() : BuildConfig.userAgent).toUtf8();
    m_preparedTimeoutSeconds = requestTimeoutSeconds(application);
    m_preparedHeaders.clear();
    const QNetworkRequest probe(m_url);
    for (const auto &proxy : std::as_const(m_headerProxies))
        m_preparedHeaders += proxy->headers(probe);
    m_prepared = true;
    // Its status is known when the job lists it, and the start there need not report it again.
    setStatus(requestingText());
    m_home = thread();
    m_givenNetwork = m_network;
    m_policy = std::move(policy);
    m_away = true;
    moveToThread(target);
    return true;
}

bool NetRequest::reportAtHome(std::function<void()> report)
{
    if (!m_away || QThread::currentThread() == m_home)
        return false;
    TransferWatch::forThisThread()->unwatch(this);
    // The reply belongs to a manager of this thread, which may go with its replies at any
    // time after this; only this thread may let go of it. Its facts go home instead.
    if (m_reply) {
        m_finalReply = { true, replyStatusCode(), error(), m_reply->errorString(), m_reply->url() };
        m_reply->disconnect(this);
        m_reply.reset();
    }
    m_network = m_givenNetwork;
    m_prepared = false;
    m_away = false;
    moveToThread(m_home);
    // Nothing on this thread touches the request after this: it may be deleted at home as
    // soon as it reported.
    QMetaObject::invokeMethod(this, std::move(report), Qt::QueuedConnection);
    return true;
}

void NetRequest::emitSucceeded()
{
    if (!reportAtHome([this] { Task::emitSucceeded(); }))
        Task::emitSucceeded();
}

void NetRequest::emitFailed(QString reason)
{
    if (!reportAtHome([this, reason] { Task::emitFailed(reason); }))
        Task::emitFailed(reason);
}

void NetRequest::emitAborted()
{
    if (!reportAtHome([this] { Task::emitAborted(); }))
        Task::emitAborted();
}

void NetRequest::executeTask()
{
    if (m_away)
        m_network = NetworkThreads::managerOnThisThread(*m_policy);
    m_redirects = 0;
    if (m_abortBeforeStart) {
        // Aborted while its start was still queued (a job aborted right after scheduling it).
        m_abortBeforeStart = false;
        emitAborted();
        return;
    }
    m_state = Task::State::Running;
    attempt();
}

void NetRequest::attempt()
{
    setStatus(requestingText());

    if (m_state == Task::State::AbortedByUser) {
        qCWarning(m_logCategory) << uid(*this) << "Attempt to start an aborted Request:" << loggableUrl(m_url);
        emitAborted();
        return;
    }

    m_attemptFailure.clear();
    QNetworkRequest request(m_url);
    m_state = m_sink->init(request);
    switch (m_state) {
        case Task::State::Inactive:
        case Task::State::Failed:
            emitFailed(sinkFailureText());
            return;
        case Task::State::Running:
            qCDebug(m_logCategory) << uid(*this) << "Running" << loggableUrl(m_url);
            break;
        case Task::State::Succeeded:
            qCDebug(m_logCategory) << uid(*this) << "Request cache hit" << loggableUrl(m_url);
            emitSucceeded();
            return;
        case Task::State::AbortedByUser:
            emitAborted();
            return;
    }

    auto *application = m_prepared ? nullptr : ApplicationServices::instance();
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      m_prepared ? m_preparedUserAgent : (application ? application->getUserAgent() : BuildConfig.userAgent).toUtf8());

    QList<HeaderPair> headers = m_preparedHeaders;
    if (!m_prepared) {
        headers.clear();
        for (const auto &proxy : std::as_const(m_headerProxies))
            headers += proxy->headers(request);
    }
    // Credentials were meant for the origin the caller named; a redirect elsewhere must not
    // carry them along.
    const bool leftOrigin = !sameOrigin(m_url, m_originalUrl);
    for (const auto &pair : std::as_const(headers)) {
        if (leftOrigin && isCredentialHeader(pair.headerName)) {
            qCDebug(m_logCategory) << uid(*this) << "Not sending" << pair.headerName << "to redirected origin";
            continue;
        }
        request.setRawHeader(pair.headerName, pair.headerValue);
    }

    // The thread's transfer watch keeps the time-out, not the network library.
    m_transferTimeout = std::chrono::seconds(m_prepared ? m_preparedTimeoutSeconds : requestTimeoutSeconds(application));
    // Redirects are followed here, where their number, the scheme and the credentials are
    // checked, not inside the network library.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    m_progressStartTime = std::chrono::steady_clock::now();
    m_detailsTime = m_progressStartTime;
    // A body that arrives within the first interval reports only its last figures.
    m_progressTime = m_progressStartTime;
    m_progressStartBytes = 0;

    QNetworkReply *reply = getReply(request);
    if (!reply)
        return;
    if (m_reply)
        m_reply->disconnect(this);
    m_reply.reset(reply);
    m_finalReply = {};
    // A bounded buffer keeps large downloads streaming in steady chunks; unbounded, the network
    // thread piles up the body and every hand-over copies ever larger blocks. Much smaller, the
    // network thread stops for every few frames of an HTTP/2 stream until this thread has
    // taken them.
    reply->setReadBufferSize(readBufferSize);
    // A connection costs each of thousands of requests in a job; only a request that sends a
    // body has upload progress to tell.
    const auto operation = reply->operation();
    if (operation != QNetworkAccessManager::GetOperation && operation != QNetworkAccessManager::HeadOperation)
        connect(reply, &QNetworkReply::uploadProgress, this, &NetRequest::onProgress);
    connect(reply, &QNetworkReply::downloadProgress, this, &NetRequest::onProgress);
    connect(reply, &QNetworkReply::finished, this, &NetRequest::downloadFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetRequest::downloadError);
    connect(reply, &QNetworkReply::sslErrors, this, &NetRequest::sslErrors);
    connect(reply, &QNetworkReply::readyRead, this, &NetRequest::downloadReadyRead);
    m_lastActivity = std::chrono::steady_clock::now();
    // Watched without a time-out too: the watch also knows whether a transfer still runs.
    TransferWatch::forThisThread()->watch(this);
}

void NetRequest::onProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    const auto now = std::chrono::steady_clock::now();
    m_lastActivity = now;
    // Read by a person, and from a network thread each report is a trip to the interface
    // thread: a few times a second and the last figures are enough, and a large download
    // reports thousands of chunks.
    if (bytesReceived == bytesTotal || now - m_progressTime >= detailsInterval) {
        m_progressTime = now;
        setProgress(bytesReceived, bytesTotal);
    }
    if (bytesReceived != bytesTotal && now - m_detailsTime < detailsInterval)
        return;
    m_detailsTime = now;
    const QString sizes = tr("%1 / %2").arg(StringUtils::humanReadableFileSize(bytesReceived, false, 1),
                                            StringUtils::humanReadableFileSize(bytesTotal, false, 1));
    const auto elapsed = now - m_progressStartTime;
    const qint64 elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    QString speedText;
    if (elapsedMs < 1) {
        speedText = tr("0 B/s");
    } else {
        const double speed = double(bytesReceived - m_progressStartBytes) / double(elapsedMs) * 1000.0;
        const QString remaining = (bytesTotal < 1 || speed <= 0)
                                      ? tr("unknown")
                                      : Time::humanReadableDuration(double(bytesTotal - bytesReceived) / speed, 0);
        speedText = tr("%1 /s (%2)").arg(StringUtils::humanReadableFileSize(speed, false, 1), remaining);
    }
    setDetails(sizes + QLatin1Char('\n') + speedText);
}

void NetRequest::downloadError(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::OperationCanceledError) {
        qCCritical(m_logCategory) << uid(*this) << "Aborted" << loggableUrl(m_url) << errorString();
        m_state = Task::State::Failed;
        return;
    }
    if (m_reply && replyStatusCode() == 429 && m_options.testFlag(Option::AutoRetry)) {
        qCDebug(m_logCategory) << uid(*this) << "Rate Limited!";
        qint64 wait;
        if (m_reply->hasRawHeader("Retry-After"))
            wait = retryAfterSeconds(m_reply->rawHeader("Retry-After"));
        else
            wait = qint64(10) << qMin(m_rateLimitTries, 30);
        handleAutoRetry(wait);
        return;
    }
    if (m_options.testFlag(Option::FallBackToLocalData) && m_sink->hasLocalData()) {
        m_state = Task::State::Succeeded;
        return;
    }
    qCCritical(m_logCategory) << uid(*this) << "Failed" << loggableUrl(m_url) << "with error" << error;
    if (m_reply)
        qCCritical(m_logCategory) << uid(*this) << "HTTP status:" << replyStatusCode() << errorString();
    if (!m_errorResponse.isEmpty())
        qCCritical(m_logCategory) << uid(*this) << "Response from server:" << m_errorResponse;
    m_state = Task::State::Failed;
}

void NetRequest::handleAutoRetry(qint64 seconds)
{
    const int previous = m_rateLimitTries++;
    if (seconds > 60 || previous >= 4) {
        m_state = Task::State::Failed;
        const QString until = QLocale::system().toString(QDateTime::currentDateTime().addSecs(seconds), QLocale::ShortFormat);
        m_attemptFailure = tr("Request Rate Limited for %n second(s): Retry After %1", "seconds", int(seconds)).arg(until);
        return;
    }
    qCDebug(m_logCategory) << uid(*this) << "Retyring Request in" << seconds << "seconds";
    setStatus(tr("Rate Limited: Waiting %n second(s)", "seconds", int(seconds)));
    m_retryTimer.setInterval(int(seconds * m_retrySecond.count()));
    m_retryTimer.start();
}

void NetRequest::sslErrors(const QList<QSslError> &errors)
{
    int number = 1;
    for (const auto &error : errors) {
        qCCritical(m_logCategory).noquote() << uid(*this) + " Request " + loggableUrl(m_url) + " SSL Error #" +
                                                   QString::number(number) + ": " + error.errorString();
        qCCritical(m_logCategory).noquote() << "Certificate in question:\n" + error.certificate().toText();
        ++number;
    }
}

void NetRequest::downloadReadyRead()
{
    if (m_state != Task::State::Running) {
        qCCritical(m_logCategory) << uid(*this) << "Cannot write download data! illegal status" << getStatus();
        // Nobody will take these bytes; keeping them would only pile up the reply's buffer.
        m_reply->readAll();
        return;
    }
    m_lastActivity = std::chrono::steady_clock::now();
    QByteArray data = takeBuffered(*m_reply);
    if (isRedirectReply())
        return;
    m_state = m_sink->write(data);
    if (replyStatusCode() > 399)
        m_errorResponse.append(data);
    if (m_state == Task::State::Failed)
        qCCritical(m_logCategory) << uid(*this) << "Failed to process response chunk:" << m_sink->failReason();
}

bool NetRequest::isRedirectReply() const
{
    const int status = replyStatusCode();
    return status >= 300 && status < 400 && status != 304 && m_reply->hasRawHeader("Location");
}

void NetRequest::failAttempt(const QString &reason)
{
    qCWarning(m_logCategory) << uid(*this) << reason;
    m_attemptFailure = reason;
    m_state = Task::State::Failed;
}

QString NetRequest::failureText() const
{
    if (!m_attemptFailure.isEmpty())
        return m_attemptFailure;
    // This computer's refusal to store the data outweighs what became of the transfer.
    if (m_sink->storageError() != 0)
        return sinkFailureText();
    if (error() != QNetworkReply::NoError)
        return transferFailureText();
    // The transfer itself went through, so it was the sink that refused it.
    if (!m_sink->failReason().isEmpty())
        return sinkFailureText();
    return transferFailureText();
}

QString NetRequest::sinkFailureText() const
{
    const int error = m_sink->storageError();
    if (error == 0)
        return m_sink->failReason();
    const QString path = m_sink->storagePath();
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    if (FS::isOutOfSpace(error))
        return tr("There is no room on the disk for %1 (%2). Free some space and try again.").arg(path, system);
    return tr("The launcher may not write %1 (%2). Check the permissions of its folder and try again.").arg(path, system);
}

QString NetRequest::transferFailureText() const
{
    const QString address = loggableUrl(m_url);
    const QNetworkReply::NetworkError error = m_reply || m_finalReply.known ? this->error() : QNetworkReply::UnknownNetworkError;
    const int status = replyStatusCode();
    switch (error) {
        case QNetworkReply::HostNotFoundError:
            return tr("The transfer of %1 failed: the server's name was not found. Check the connection to the internet.").arg(address);
        case QNetworkReply::ConnectionRefusedError:
            return tr("The transfer of %1 failed: the server refused the connection.").arg(address);
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return tr("The transfer of %1 failed: the server did not answer in time.").arg(address);
        case QNetworkReply::SslHandshakeFailedError:
            return tr("The transfer of %1 failed: the secure connection could not be set up (TLS).").arg(address);
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return tr("The transfer of %1 failed: the connection broke off.").arg(address);
        case QNetworkReply::ContentNotFoundError:
        case QNetworkReply::ContentGoneError:
            return tr("The transfer of %1 failed: the server does not have it (HTTP %2).").arg(address).arg(status);
        case QNetworkReply::ContentAccessDenied:
        case QNetworkReply::AuthenticationRequiredError:
            return tr("The transfer of %1 failed: the server refused access (HTTP %2).").arg(address).arg(status);
        default:
            if (status >= 500)
                return tr("The transfer of %1 failed: the server failed to answer (HTTP %2).").arg(address).arg(status);
            if (status >= 400)
                return tr("The transfer of %1 failed: the server refused the request (HTTP %2).").arg(address).arg(status);
            return tr("The transfer of %1 failed: the transfer failed.").arg(address);
    }
}

bool NetRequest::handleRedirect()
{
    if (!isRedirectReply())
        return false;

    QUrl location = m_reply->header(QNetworkRequest::LocationHeader).toUrl();
    if (location.isValid() && !location.scheme().isEmpty()) {
        qCDebug(m_logCategory) << uid(*this) << "Location header:" << loggableUrl(location);
    } else {
        const QByteArray raw = m_reply->rawHeader("Location");
        if (raw.isEmpty())
            return false;
        const QString text = QString::fromUtf8(raw);
        location = m_reply->url().resolved(QUrl(text, QUrl::TolerantMode));
        if (location.isValid() && !location.scheme().isEmpty()) {
            qCDebug(m_logCategory) << uid(*this) << "Fixed location header:" << loggableUrl(location);
        } else {
            qCWarning(m_logCategory) << uid(*this) << "Failed to parse redirect URL:" << text;
            downloadError(QNetworkReply::ProtocolFailure);
            m_attemptFailure = tr("The server sent an unreadable redirect: %1").arg(text);
            return false;
        }
    }

    if (m_redirects >= maxRedirects) {
        failAttempt(tr("Too many redirects while requesting %1.").arg(loggableUrl(m_originalUrl)));
        return false;
    }
    const QString refusal = redirectRefusal(location);
    if (!refusal.isEmpty()) {
        failAttempt(refusal);
        return false;
    }

    ++m_redirects;
    m_url = QUrl(location.toString());
    qCDebug(m_logCategory) << uid(*this) << "Following redirect to" << loggableUrl(m_url);
    attempt();
    return true;
}

QString NetRequest::redirectRefusal(const QUrl &target) const
{
    const QUrl from = m_reply->url();
    const QString scheme = target.scheme().toLower();
    // Another scheme would read a local file (file:), make up the body (data:) or reach a
    // service that was never asked for.
    if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || target.host().isEmpty())
        return tr("Refusing the redirect from %1 to %2: only web addresses are followed.").arg(loggableUrl(from), loggableUrl(target));
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && scheme != QLatin1String("https"))
        return tr("Refusing the redirect from %1 to %2: it leaves the secure connection.").arg(loggableUrl(from), loggableUrl(target));
    // A server elsewhere must not reach the services of this machine through us.
    if (SecureAddress::isLoopback(target) && !SecureAddress::isLoopback(m_originalUrl))
        return tr("Refusing the redirect from %1 to %2: it leads to this computer.").arg(loggableUrl(from), loggableUrl(target));
    // Plain http is allowed only to this machine; an address that needed that rule keeps it.
    if (SecureAddress::isHttpsOrLoopback(m_originalUrl) && !SecureAddress::isHttpsOrLoopback(target))
        return tr("Refusing the redirect from %1 to %2: it leaves the secure connection.").arg(loggableUrl(from), loggableUrl(target));
    if (m_redirectCheck)
        return m_redirectCheck(target);
    return {};
}

void NetRequest::downloadFinished()
{
    TransferWatch::forThisThread()->unwatch(this);
    if (m_retryTimer.isActive())
        return;
    // An abort is final: a redirect must not start a new attempt behind the user's back.
    if (m_state != Task::State::AbortedByUser && handleRedirect()) {
        qCDebug(m_logCategory) << uid(*this) << "Request redirected:" << loggableUrl(m_url);
        return;
    }

    switch (m_state) {
        case Task::State::AbortedByUser:
            qCDebug(m_logCategory) << uid(*this) << "Request aborted in previous step:" << loggableUrl(m_url);
            m_sink->abort();
            emitAborted();
            return;
        case Task::State::Failed: {
            qCDebug(m_logCategory) << uid(*this) << "Request failed in previous step:" << loggableUrl(m_url);
            const QString reason = failureText();
            m_sink->abort();
            emitFailed(reason);
            return;
        }
        case Task::State::Succeeded:
            qCDebug(m_logCategory) << uid(*this) << "Request failed but we are allowed to proceed:" << loggableUrl(m_url);
            m_sink->abort();
            emitSucceeded();
            return;
        default:
            break;
    }

    QByteArray data = takeBuffered(*m_reply);
    if (!data.isEmpty()) {
        qCDebug(m_logCategory) << uid(*this) << "Writing extra" << data.size() << "bytes";
        m_state = m_sink->write(data);
        if (m_state == Task::State::Failed) {
            qCDebug(m_logCategory) << uid(*this) << "Request failed to write:" << loggableUrl(m_url);
            // Taken before the abort, which may overwrite it.
            const QString reason = sinkFailureText();
            m_sink->abort();
            emitFailed(reason);
            return;
        }
    }

    m_sink->setFinishHandler([this](Task::State state) { sinkFinished(state); });
    const Task::State state = m_sink->finalize(*m_reply);
    if (state == Task::State::Running) {
        // The last files of a job would only wait for company that never comes.
        if (m_nothingWaitsBehind && TransferWatch::forThisThread()->idle())
            FileCommitQueue::forThisThread()->commitPendingNow();
        m_committing = true;
        emit committing();
        return;
    }
    sinkFinished(state);
}

void NetRequest::sinkFinished(Task::State state)
{
    m_committing = false;
    if (m_state == Task::State::AbortedByUser) {
        // Aborted while the file was being put in place: it is complete, but the caller
        // asked for an end.
        emitAborted();
        return;
    }
    m_state = state;
    if (m_state == Task::State::Succeeded) {
        qCDebug(m_logCategory) << uid(*this) << "Request succeeded:" << loggableUrl(m_url);
        emitSucceeded();
    } else {
        qCDebug(m_logCategory) << uid(*this) << "Request failed to finalize:" << loggableUrl(m_url);
        const QString reason = sinkFailureText();
        m_sink->abort();
        emitFailed(reason);
    }
}

bool NetRequest::abort()
{
    if (thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(this, [this] {
            if (!isFinished())
                abort();
        }, Qt::QueuedConnection);
        return true;
    }
    m_abortBeforeStart = !isRunning();
    m_state = Task::State::AbortedByUser;
    TransferWatch::forThisThread()->unwatch(this);
    if (m_reply) {
        disconnect(m_reply.get(), &QNetworkReply::errorOccurred, nullptr, nullptr);
        m_reply->abort();
    }
    return true;
}

}  // namespace Net
