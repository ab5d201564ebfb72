/*
 * Signs the user in to the site through the browser and keeps the session between runs. signIn
 * sends a hash of a random verifier and gets a request id, which the opened page carries;
 * pollSignIn then repeats id and verifier until the site confirms or refuses, or time runs out.
 * The confirmed token is held in memory and saved through SecretStore, where restoreSession finds
 * it at the next construction. Profile and game session requests send that token, and signOut
 * forgets it. Timers and finished replies drive the steps, so an event loop must be running.
 */
#include "VarnoAuth.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

#include "VarnoSite.h"
#include "core/Config.h"
#include "core/SecretStore.h"

// Nothing that identifies the session (token, verifier, request id) is ever written here.
Q_LOGGING_CATEGORY(varnoAuthLog, "launcher.branded.auth")

namespace {

constexpr int LauncherRequestTimeoutMs = 15000;
constexpr int ProfileRequestTimeoutMs = 12000;
constexpr int PollDelayMs = 2000;
constexpr int PollRetryDelayMs = 5000;
constexpr qint64 MaxRequestLifetimeS = 600;
constexpr qint64 MaxSessionLifetimeS = 2592000;
constexpr qint64 MaxSessionTimerMs = 86400000;
constexpr int MaxAccountNameLength = 60;
const QString RecordAccount = QStringLiteral("Torvella ID");

// The patterns of the site's replies. Anchored at the very end, so that a trailing line break
// does not slip through with an otherwise valid value.
const QRegularExpression &requestIdPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{43}")));
    return pattern;
}
const QRegularExpression &codePattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{3} [0-9]{3}")));
    return pattern;
}
const QRegularExpression &nicknamePattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]{3,16}")));
    return pattern;
}
const QRegularExpression &gameTokenPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{43}")));
    return pattern;
}

// Reading drains the reply, so this works once per reply. A body that is not a JSON object gives
// an empty object, whose missing fields then fail the callers' checks.
QJsonObject bodyObject(QNetworkReply *reply)
{
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// Gives 0 when no HTTP answer arrived, for example after a timeout, so a network failure matches
// none of the status codes tested for.
int httpStatus(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Line breaks and runs of spaces become single spaces before the cut, and a value that is not a
// string gives an empty name.
QString accountNameFrom(const QJsonValue &value)
{
    return value.toString().simplified().left(MaxAccountNameLength);
}

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

VarnoAuth::VarnoAuth(QObject *parent) : VarnoAuth(SecretStore::systemBackend(), parent) {}

VarnoAuth::VarnoAuth(SecretStore::Backend backend, QObject *parent)
    : VarnoAuth(std::make_unique<SecretStore>(serviceIdentifier(), RecordAccount, backend, SecretStore::defaultFilePath()), parent)
{}

VarnoAuth::VarnoAuth(std::unique_ptr<SecretStore> store, QObject *parent) : QObject(parent), m_store(std::move(store))
{
    m_requestExpiryTimer.setSingleShot(true);
    m_pollTimer.setSingleShot(true);
    m_sessionTimer.setSingleShot(true);
    connect(&m_requestExpiryTimer, &QTimer::timeout, this, &VarnoAuth::onRequestExpired);
    connect(&m_pollTimer, &QTimer::timeout, this, &VarnoAuth::pollSignIn);
    connect(&m_sessionTimer, &QTimer::timeout, this, &VarnoAuth::onSessionTimer);
    // Has to come last: a restored session starts m_sessionTimer, which must already be
    // single-shot and connected.
    restoreSession();
}

VarnoAuth::~VarnoAuth()
{
    // Replies in flight belong to the network manager; they must not call back into a
    // destroyed object nor stay open.
    dropReply(m_signInReply);
    dropReply(m_profileReply);
}

// Checks the form only: the prefix and 43 characters, 51 in all. Whatever passes is plain ASCII
// without line breaks, so toLatin1 loses nothing when the token goes into a header.
bool VarnoAuth::isSessionToken(const QString &token)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("varnoid_[A-Za-z0-9_-]{43}")));
    return pattern.match(token).hasMatch();
}

// Refuses at the first failed check, in the order network, status, token. `reason` may be null and
// is left untouched on success.
std::optional<VarnoAuth::GameSession> VarnoAuth::parseGameSession(int status, bool networkError, const QByteArray &body,
                                                                  QString *reason)
{
    const auto refuse = [reason](const QString &why) -> std::optional<GameSession> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (networkError)
        return refuse(QStringLiteral("the request failed"));
    if (status != 200)
        return refuse(QStringLiteral("the site answered with status %1").arg(status));
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    GameSession session{answer.value(QStringLiteral("accessToken")).toString(), answer.value(QStringLiteral("nickname")).toString()};
    if (!gameTokenPattern().match(session.accessToken).hasMatch())
        return refuse(QStringLiteral("the answer carries no game session token"));
    return session;
}

// The suffix gives the test profile a record of its own, so its sign-in does not replace the
// ordinary one.
QString VarnoAuth::serviceIdentifier()
{
    return BuildConfig.testProfile ? BuildConfig.reverseDnsId + QStringLiteral(".qa") : BuildConfig.reverseDnsId;
}

// Compares with the clock instead of relying on m_sessionTimer, so an expired token stops counting
// even before the timer fires.
bool VarnoAuth::hasSession() const
{
    return !m_token.isEmpty() && QDateTime::currentDateTimeUtc() < m_expiry;
}

void VarnoAuth::dropReply(QPointer<QNetworkReply> &reply)
{
    if (!reply)
        return;
    QNetworkReply *dropped = reply;
    // abort() emits finished at once. Clearing the member and disconnecting first keeps the
    // handler from running for a dropped reply, or from finding it still in the member.
    reply.clear();
    disconnect(dropped, nullptr, this, nullptr);
    dropped->abort();
    dropped->deleteLater();
}

// Null means that nothing was sent and no finished signal will follow, so callers have to deal
// with it on the spot. Otherwise the caller sees to deleting the reply.
QNetworkReply *VarnoAuth::sendLauncherRequest(const QString &action, const QJsonObject &body, bool withToken)
{
    const QUrl url = VarnoSite::address(QStringLiteral("/api/launcher/") + action + QLatin1Char('/'));
    QNetworkAccessManager *manager = VarnoSite::network();
    if (!url.isValid() || !manager) {
        qCWarning(varnoAuthLog) << "Not sending" << action << "to the site: its address is not https or there is no network";
        return nullptr;
    }
    QNetworkRequest request = VarnoSite::request(url, LauncherRequestTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (withToken)
        request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
    return manager->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

void VarnoAuth::signIn()
{
    if (hasSession())
        return;
    // A request the site has given is opened again; one still being asked for is waited on.
    if (!m_requestId.isEmpty()) {
        openSignInPage();
        return;
    }
    if (m_signInReply)
        return;

    // generate() fills whole 32-bit words, so the size must stay a multiple of four; 32 bytes are
    // eight words and become a verifier of 43 characters.
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(random.data()),
                                         reinterpret_cast<quint32 *>(random.data() + random.size()));
    m_verifier = base64Url(random);
    // The hash is taken over the verifier's text, not the raw bytes, as in the S256 method of
    // PKCE. Only the hash leaves now; the verifier follows with the polls and shows that they come
    // from whoever started the request.
    const QString challenge = base64Url(QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256));
    QNetworkReply *reply = sendLauncherRequest(QStringLiteral("start"), {{QStringLiteral("challenge"), challenge}}, false);
    if (!reply) {
        clearSignIn();
        emit failed(tr("Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз."));
        return;
    }
    m_signInReply = reply;
    emit exchangingCode();
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onStartFinished(reply); });
}

void VarnoAuth::openSignInPage()
{
    if (QDesktopServices::openUrl(m_signInUrl)) {
        emit waitingForBrowser();
        // The page may be opened again while polling goes on. Starting the timer only when no poll
        // is waiting or in flight keeps it to a single chain of polls.
        if (!m_signInReply && !m_pollTimer.isActive())
            m_pollTimer.start(PollDelayMs);
        return;
    }
    cancel();
    emit failed(tr("Не удалось открыть браузер. Проверьте браузер по умолчанию."));
}

void VarnoAuth::onStartFinished(QNetworkReply *reply)
{
    // Must be empty before openSignInPage, which starts polling only when no reply is in flight.
    // The reply itself stays readable, as deleteLater waits for the event loop.
    m_signInReply.clear();
    reply->deleteLater();
    const QJsonObject body = bodyObject(reply);
    const QString requestId = body.value(QStringLiteral("request")).toString();
    const QString code = body.value(QStringLiteral("code")).toString();
    const qint64 expiresIn = body.value(QStringLiteral("expires_in")).toInteger();
    // A missing field reads as an empty string or 0 and is refused here. The upper limit of 600 s
    // also keeps the conversion to milliseconds, at most 600,000, within int.
    const bool accepted = reply->error() == QNetworkReply::NoError && requestIdPattern().match(requestId).hasMatch() &&
                          codePattern().match(code).hasMatch() && expiresIn >= 1 && expiresIn <= MaxRequestLifetimeS;
    if (!accepted) {
        clearSignIn();
        emit failed(tr("Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз."));
        return;
    }
    m_requestId = requestId;
    m_code = code;
    m_signInUrl = QUrl(VarnoSite::baseUrl() + QStringLiteral("/launcher/sign-in/"));
    // Browsers do not send the fragment to the server, so the request id stays out of the page
    // request itself.
    m_signInUrl.setFragment(m_requestId);
    m_requestExpiryTimer.start(int(expiresIn * 1000));
    openSignInPage();
}

void VarnoAuth::pollSignIn()
{
    QNetworkReply *reply = sendLauncherRequest(QStringLiteral("poll"),
                                               {{QStringLiteral("request"), m_requestId},
                                                {QStringLiteral("verifier"), m_verifier},
                                                {QStringLiteral("remember"), true}},
                                               false);
    if (!reply) {
        clearSignIn();
        emit failed(tr("Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз."));
        return;
    }
    m_signInReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onPollFinished(reply); });
}

void VarnoAuth::onPollFinished(QNetworkReply *reply)
{
    m_signInReply.clear();
    reply->deleteLater();
    const int status = httpStatus(reply);
    // Tested before the general error, because Qt reports these statuses as errors too and the
    // branch below would go on retrying a request that is over.
    if (status == 400 || status == 403 || status == 410) {
        clearSignIn();
        emit failed(tr("Запрос на вход больше не действует. Откройте страницу входа снова."));
        return;
    }
    const QJsonObject body = bodyObject(reply);
    // Other failures count as passing and are retried after a longer pause. There is no retry
    // counter; m_requestExpiryTimer ends the attempts.
    if (reply->error() != QNetworkReply::NoError) {
        m_pollTimer.start(PollRetryDelayMs);
        return;
    }
    // Any other status, or none at all, means that the user has not confirmed yet.
    if (body.value(QStringLiteral("status")).toString() != QLatin1String("confirmed")) {
        m_pollTimer.start(PollDelayMs);
        return;
    }
    const QString token = body.value(QStringLiteral("token")).toString();
    const qint64 expiresIn = body.value(QStringLiteral("expires_in")).toInteger();
    if (expiresIn < 1 || expiresIn > MaxSessionLifetimeS || !isSessionToken(token)) {
        cancel();
        emit failed(tr("Не удалось подтвердить вход. Попробуйте ещё раз."));
        return;
    }
    // Stops the expiry timer as well; left running, it would report a timed-out sign-in to a user
    // who is already signed in.
    clearSignIn();
    m_token = token;
    m_expiry = QDateTime::currentDateTimeUtc().addSecs(expiresIn);
    m_accountName = accountNameFrom(body.value(QStringLiteral("name")));
    // A failed save does not undo the sign-in: the session works from memory and is only missing
    // at the next start.
    if (!storeSessionRecord({{QStringLiteral("token"), m_token},
                             {QStringLiteral("expires"), m_expiry.toSecsSinceEpoch()},
                             {QStringLiteral("name"), m_accountName}}))
        qCWarning(varnoAuthLog) << "The Torvella ID session could not be saved; it lasts until the launcher closes:"
                                << m_store->lastError();
    armSessionTimeout();
    emit signedIn();
}

void VarnoAuth::onRequestExpired()
{
    cancel();
    emit failed(tr("Время ожидания истекло. Откройте страницу входа ещё раз."));
}

// Tells the site that the request is given up, then forgets it here. While the start request is
// still in flight there is no id to cancel, so its reply is just dropped. Emits nothing; callers
// report the reason themselves.
void VarnoAuth::cancel()
{
    if (!m_requestId.isEmpty()) {
        // Has to be sent before clearSignIn, which wipes the id and verifier it carries. The reply
        // is not kept in m_signInReply, so clearSignIn does not abort it, and it deletes itself
        // when finished.
        QNetworkReply *reply = sendLauncherRequest(
            QStringLiteral("cancel"), {{QStringLiteral("request"), m_requestId}, {QStringLiteral("verifier"), m_verifier}}, false);
        if (reply)
            connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    clearSignIn();
}

// Resets the sign-in attempt only; token, expiry and names of a session are left alone.
void VarnoAuth::clearSignIn()
{
    m_requestExpiryTimer.stop();
    m_pollTimer.stop();
    dropReply(m_signInReply);
    m_signInUrl.clear();
    m_requestId.clear();
    m_code.clear();
    m_verifier.clear();
}

// An empty record stands for deletion, so saving and forgetting share this one way to the store.
bool VarnoAuth::storeSessionRecord(const QJsonObject &record)
{
    if (record.isEmpty())
        return m_store->remove();
    return m_store->write(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

void VarnoAuth::armSessionTimeout()
{
    const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(m_expiry);
    // A session may last 30 days, or 2,592,000,000 ms, more than int holds. The wait is therefore
    // cut to one day and onSessionTimer arms the next. The lower bound of 1 turns an expiry
    // already past into an immediate timeout instead of a negative interval.
    m_sessionTimer.start(int(std::clamp<qint64>(left, 1, MaxSessionTimerMs)));
}

void VarnoAuth::onSessionTimer()
{
    if (hasSession()) {
        armSessionTimeout();
        return;
    }
    signOut();
    emit failed(tr("Сеанс Torvella ID закончился. Войдите снова."));
}

void VarnoAuth::restoreSession()
{
    QJsonObject record;
    if (const auto data = m_store->read()) {
        record = QJsonDocument::fromJson(*data).object();
    } else {
        qCWarning(varnoAuthLog) << "The saved Torvella ID session could not be read:" << m_store->lastError();
    }
    const QString token = record.value(QStringLiteral("token")).toString();
    // A missing expiry reads as 0, which is 1970, and so fails the check below.
    const QDateTime expiry = QDateTime::fromSecsSinceEpoch(record.value(QStringLiteral("expires")).toInteger(), Qt::UTC);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The upper limit refuses an expiry further ahead than the site may grant, as after the system
    // clock was set back.
    if (isSessionToken(token) && expiry > now && expiry <= now.addSecs(MaxSessionLifetimeS)) {
        m_token = token;
        m_accountName = accountNameFrom(record.value(QStringLiteral("name")));
        m_expiry = expiry;
        armSessionTimeout();
        return;
    }
    // The record is empty after a failed read, so a store that is unreadable for the moment does
    // not lose its session here.
    if (!record.isEmpty() && !storeSessionRecord({}))
        qCWarning(varnoAuthLog) << "An unusable saved Torvella ID session could not be deleted:" << m_store->lastError();
}

// Runs one request at a time. Without a session, or with a request under way, it returns without a
// signal; otherwise playerProfileLoaded carries an error text, empty on success.
void VarnoAuth::refreshPlayerProfile()
{
    if (!hasSession() || m_profileReply)
        return;
    const QUrl url = VarnoSite::address(QStringLiteral("/api/player/"));
    QNetworkAccessManager *manager = VarnoSite::network();
    if (!url.isValid() || !manager) {
        emit playerProfileLoaded(tr("Не удалось получить игровой профиль. Проверьте соединение и повторите попытку."));
        return;
    }
    QNetworkRequest request = VarnoSite::request(url, ProfileRequestTimeoutMs);
    request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
    QNetworkReply *reply = manager->get(request);
    m_profileReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onProfileFinished(reply); });
}

void VarnoAuth::onProfileFinished(QNetworkReply *reply)
{
    m_profileReply.clear();
    reply->deleteLater();
    const int status = httpStatus(reply);
    // The site no longer accepts the token, so the local session ends before its expiry.
    // m_profileReply is already cleared, so signOut does not abort the reply being handled.
    if (status == 401) {
        signOut();
        emit failed(tr("Сеанс Torvella ID закончился. Войдите снова."));
        return;
    }
    const QJsonValue nickname = bodyObject(reply).value(QStringLiteral("nickname"));
    // An explicit null is valid and means no nickname. A missing field is undefined, not null, so
    // an unreadable body is reported as a failure and the earlier nickname stays.
    const bool nicknameValid = nickname.isNull() || (nickname.isString() && nicknamePattern().match(nickname.toString()).hasMatch());
    if (status != 200 || reply->error() != QNetworkReply::NoError || !nicknameValid) {
        emit playerProfileLoaded(tr("Не удалось получить игровой профиль. Проверьте соединение и повторите попытку."));
        return;
    }
    m_nickname = nickname.isNull() ? QString() : nickname.toString();
    emit playerProfileLoaded(QString());
}

// The caller receives the reply, or null when nothing could be sent, and has to connect to it and
// delete it. The token is sent as it stands, without a check of its expiry.
QNetworkReply *VarnoAuth::requestMinecraftSession()
{
    return sendLauncherRequest(QStringLiteral("minecraft-session"), {}, true);
}

void VarnoAuth::signOut()
{
    m_sessionTimer.stop();
    dropReply(m_profileReply);
    bool forgotten = true;
    if (!m_token.isEmpty()) {
        // The saved record goes first, whether or not the site can be reached, so the next start
        // does not restore the session.
        forgotten = storeSessionRecord({});
        if (!forgotten)
            qCWarning(varnoAuthLog) << "The saved Torvella ID session could not be deleted:" << m_store->lastError();
        // Needs m_token for its header, so it must come before the clearing below. The reply is
        // not tracked and deletes itself.
        if (QNetworkReply *reply = sendLauncherRequest(QStringLiteral("logout"), {}, true))
            connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }
    m_token.clear();
    m_accountName.clear();
    m_nickname.clear();
    m_expiry = QDateTime();
    emit signedOut();
    // Reported after signedOut, when the session in memory is already gone: the user is signed out
    // here, but the record may be found again at the next start.
    if (!forgotten)
        emit failed(tr("Не удалось удалить сохранённый вход Torvella ID с этого компьютера. Проверьте доступ к хранилищу паролей."));
}
