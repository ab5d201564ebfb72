/*
 * Signs in to Microsoft by asking for a device code, announcing it through authorizeWithBrowser,
 * and polling the token address until the user has approved or the attempt ends. perform()
 * requests the code, and deviceAuthorizationFinished() checks it, starts the expiry timer and
 * schedules the first poll. From then on startPoolTimer(), authenticateUser() and
 * authenticationFinished() form a loop, each answer either ending the step or scheduling the next
 * poll. m_isAborted is shared by the callbacks, so that a reply arriving after abort() changes
 * nothing.
 */
#include "MSADeviceCodeStep.h"

#include "AuthRequest.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "net/RawHeaderProxy.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString kScope = QStringLiteral("XboxLive.SignIn XboxLive.offline_access");

// The parser fills this by position, so a change in the order of the fields must be made there
// too. Swapping the two integers would still compile.
struct DeviceAuthorizationResponse {
    QString device_code;
    QString user_code;
    QString verification_uri;
    int expires_in = 0;
    int interval = 0;
    QString error;
    QString error_description;
};

// Also filled by position. `extra` holds the whole reply, including the fields already picked out
// above it.
struct AuthenticationResponse {
    QString access_token;
    QString token_type;
    QString refresh_token;
    int expires_in = 0;
    QString error;
    QString error_description;
    QVariantMap extra;
};

// The reply as an object; empty (with a warning) when it is not one.
QJsonObject replyObject(const QByteArray &data, const char *parseWarning, const char *typeWarning)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // An HTML page from a proxy ends here, for example. The callers then see a reply whose
        // fields are all empty, not a separate parse error.
        qWarning() << parseWarning << error.errorString();
        return {};
    }
    if (!document.isObject()) {
        qWarning() << typeWarning;
        return {};
    }
    return document.object();
}

DeviceAuthorizationResponse parseDeviceAuthorizationResponse(const QByteArray &data)
{
    const QJsonObject object = replyObject(data, "Failed to parse device authorization response due to err:",
                                           "Device authorization response is not an object");
    // Absent fields turn into empty strings and zeros. toInt() also gives 0 for a number sent as
    // text, so "900" in quotes counts as missing later on.
    return {
        object.value("device_code").toString(),
        object.value("user_code").toString(),
        object.value("verification_uri").toString(),
        object.value("expires_in").toInt(),
        object.value("interval").toInt(),
        object.value("error").toString(),
        object.value("error_description").toString(),
    };
}

AuthenticationResponse parseAuthenticationResponse(const QByteArray &data)
{
    const QJsonObject object = replyObject(data, "Failed to parse device authentication response due to err:",
                                           "Device authentication response is not an object");
    return {
        object.value("access_token").toString(),
        object.value("token_type").toString(),
        object.value("refresh_token").toString(),
        object.value("expires_in").toInt(),
        object.value("error").toString(),
        object.value("error_description").toString(),
        object.toVariantMap(),
    };
}

// A form post to the login host; the second member receives the reply body.
QPair<shared_qobject_ptr<Net::Upload>, QByteArray *> formPost(const QString &path,
                                                              const QList<QPair<QString, QString>> &fields)
{
    QUrlQuery query;
    for (const auto &[key, value] : fields)
        query.addQueryItem(key, value);
    // The fields travel in the body, not in the address. Full encoding turns the space within the
    // scope into %20.
    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::msaLogin(), path);
    auto post = Net::Upload::makeByteArray(url, query.query(QUrl::FullyEncoded).toUtf8());
    post.first->addHeaderProxy(new Net::RawHeaderProxy({
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Accept", "application/json"},
    }));
    return post;
}

}  // namespace

// The client id is read once, so the code request, the polls and the stored account all use the
// same one.
MSADeviceCodeStep::MSADeviceCodeStep(AccountData *data) : AuthStep(data), m_clientId(AuthRequest::msaClientId())
{
    m_pollTimer.setTimerType(Qt::VeryCoarseTimer);
    // Single shot, because the next poll is scheduled only after the previous one was answered; a
    // repeating timer could start a second request while the first is still running.
    m_pollTimer.setSingleShot(true);
    m_expireTimer.setTimerType(Qt::VeryCoarseTimer);
    m_expireTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &MSADeviceCodeStep::authenticateUser);
    // An expired code takes the same way out as a cancelled sign-in and is reported as FailedHard
    // with "Task aborted".
    connect(&m_expireTimer, &QTimer::timeout, this, &MSADeviceCodeStep::abort);
}

QString MSADeviceCodeStep::describe()
{
    return tr("Logging in with Microsoft account(device code).");
}

void MSADeviceCodeStep::setInterval(int seconds)
{
    // Keeps the delay between 1 and 60 seconds: a negative value becomes 1, and 58 raised by 5
    // becomes 60.
    m_interval = qBound(minInterval, seconds, maxInterval);
}

void MSADeviceCodeStep::perform()
{
    // Runs at the start of the step and again from startPoolTimer() when the current code is about
    // to run out.
    auto [request, response] = formPost(QStringLiteral("/consumers/oauth2/v2.0/devicecode"),
                                        {{"client_id", m_clientId}, {"scope", kScope}});
    m_request = request;
    m_request->enableAutoRetry(true);
    m_job = AuthRequest::run(QStringLiteral("MSADeviceCodeStep"), m_request, this,
                             [this, response = response] { deviceAuthorizationFinished(response); });
}

void MSADeviceCodeStep::deviceAuthorizationFinished(QByteArray *response)
{
    // abort() has already reported the end of the step, so a late answer must not report another.
    if (m_isAborted)
        return;
    if (!m_request->wasSuccessful() || m_request->error() != QNetworkReply::NoError) {
        qWarning() << "Device authorization failed:" << AuthRequest::errorName(m_request->error())
                   << m_request->errorString();
        emit finished(AccountTaskState::FailedHard, tr("Device authorization failed: %1").arg(m_request->errorString()));
        return;
    }
    const DeviceAuthorizationResponse reply = parseDeviceAuthorizationResponse(*response);
    // The description is preferred for the user's message because it is written as text; the short
    // error code stands in when there is none.
    if (!reply.error.isEmpty() || !reply.error_description.isEmpty()) {
        qWarning() << "Device authorization failed:" << reply.error;
        emit finished(AccountTaskState::FailedHard,
                      tr("Device authorization failed: %1")
                          .arg(reply.error_description.isEmpty() ? reply.error : reply.error_description));
        return;
    }
    if (reply.device_code.isEmpty() || reply.user_code.isEmpty() || reply.verification_uri.isEmpty()
        || reply.expires_in <= 0) {
        qWarning() << "Device authorization failed: required fields missing";
        emit finished(AccountTaskState::FailedHard, tr("Device authorization failed: required fields missing"));
        return;
    }
    // Zero means the service named no interval. The current one then stays: 5 seconds at first, or
    // a slower pace reached while polling an earlier code.
    if (reply.interval != 0)
        setInterval(reply.interval);
    m_deviceCode = reply.device_code;
    // 900 seconds are used as they are, while 86400 are cut to 3600. The cap also keeps the
    // conversion to milliseconds well within an int.
    const int lifetime = qMin(reply.expires_in, maxCodeLifetime);
    emit authorizeWithBrowser(reply.verification_uri, reply.user_code, lifetime);
    m_expireTimer.start(lifetime * 1000);
    startPoolTimer();
}

void MSADeviceCodeStep::startPoolTimer()
{
    if (m_isAborted)
        return;
    // With less than one interval left, the code would expire before the next poll, so a new one
    // is requested. At an interval of 5, this happens once under 5000 ms remain.
    if (m_expireTimer.remainingTime() < m_interval * 1000) {
        perform();
        return;
    }
    m_pollTimer.start(m_interval * 1000);
}

void MSADeviceCodeStep::authenticateUser()
{
    auto [request, response] = formPost(QStringLiteral("/consumers/oauth2/v2.0/token"),
                                        {{"client_id", m_clientId},
                                         {"grant_type", "urn:ietf:params:oauth:grant-type:device_code"},
                                         {"device_code", m_deviceCode}});
    m_request = request;
    // This request runs without a NetJob, so it needs its network manager set by hand. It gets no
    // automatic retry either, since the polling loop repeats it anyway.
    m_request->setNetwork(AuthRequest::network());
    connect(m_request.get(), &Task::finished, this, [this, response = response] { authenticationFinished(response); });
    m_request->start();
}

void MSADeviceCodeStep::authenticationFinished(QByteArray *response)
{
    if (m_isAborted)
        return;
    if (m_request->error() == QNetworkReply::TimeoutError) {
        // Backs off when the service does not answer in time: 5 seconds grow to 10, 20, 40 and
        // then stay at 60.
        setInterval(m_interval * 2);
        startPoolTimer();
        return;
    }
    // The body is read before the request's success is checked, because the device grant reports a
    // pending approval as an HTTP error with a JSON body. Testing success first would hide it.
    const AuthenticationResponse reply = parseAuthenticationResponse(*response);
    if (reply.error == QLatin1String("slow_down")) {
        // The device grant asks for 5 more seconds on this and later polls, so the longer interval
        // is kept.
        setInterval(m_interval + 5);
        startPoolTimer();
        return;
    }
    if (reply.error == QLatin1String("authorization_pending")) {
        startPoolTimer();
        return;
    }
    // Other errors are final, such as the user declining or the code having expired, so polling
    // stops.
    if (!reply.error.isEmpty() || !reply.error_description.isEmpty()) {
        qWarning() << "Device Access failed:" << reply.error;
        emit finished(AccountTaskState::FailedHard,
                      tr("Device Access failed: %1")
                          .arg(reply.error_description.isEmpty() ? reply.error : reply.error_description));
        return;
    }
    if (m_request->wasSuccessful() && m_request->error() == QNetworkReply::NoError) {
        // A 200 answer without a token is not a sign-in.
        if (reply.access_token.isEmpty()) {
            qWarning() << "Device Access failed: the token reply holds no access token";
            emit finished(AccountTaskState::FailedHard, tr("Device Access failed: %1").arg(tr("the reply holds no access token")));
            return;
        }
        // Left running, this timer would later call abort() and report a failure for a sign-in
        // that had succeeded.
        m_expireTimer.stop();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_data->clientId = m_clientId;
        m_data->microsoftToken.issueTime = now;
        // A negative lifetime is treated as zero, which makes the token expire at its issue time.
        m_data->microsoftToken.expiry = now.addSecs(qMax(reply.expires_in, 0));
        m_data->microsoftToken.extra = reply.extra;
        m_data->microsoftToken.refreshToken = reply.refresh_token;
        m_data->microsoftToken.token = reply.access_token;
        emit finished(AccountTaskState::Working, tr("Got MSA token"));
        return;
    }
    // Reached when the request failed without an OAuth error in its body, such as a dropped
    // connection. The code may still be approved, so polling goes on.
    startPoolTimer();
}

void MSADeviceCodeStep::abort()
{
    if (m_isAborted)
        return;
    // Set first: aborting the request reports its end, which must not schedule another poll.
    m_isAborted = true;
    m_expireTimer.stop();
    m_pollTimer.stop();
    // No request exists if abort() comes before perform().
    if (m_request)
        m_request->abort();
    emit finished(AccountTaskState::FailedHard, tr("Task aborted"));
}
