/*
 * Signs a Microsoft account in through the OAuth 2.0 authorization code flow, or renews its token
 * without the user when built as silent. The constructor chooses between the program's URL scheme
 * and a local listener for the redirect and wires the flow's signals to this step; perform() then
 * starts the refresh or the browser grant. In the browser case, redirects pass through
 * onRedirect(), which compares their state before the flow sees them. onGranted() stores the new
 * token, the failure handlers turn errors into a task state, and finish() lets only the first
 * outcome out.
 */
#include "MSAStep.h"

#include "AuthRequest.h"
#include "CustomOAuthOobReplyHandler.h"
#include "LoggingOAuthHttpServerReplyHandler.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QRandomGenerator>

namespace {

const QString kScope = QStringLiteral("XboxLive.SignIn XboxLive.offline_access");

// `bytes` must be a multiple of 4, because the buffer is filled in whole 32-bit words and a
// remainder would stay uninitialised. 32 bytes give 43 characters and 16 give 22, since the
// padding is left off.
QString randomUrlSafe(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The hash is taken over the verifier's text, not over the random bytes behind it, because the
// server hashes the text it receives and compares.
QString pkceChallenge(const QString &verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Started from a temporary mount (a self-mounting bundle), the program's scheme cannot be
// registered with the system, so the redirect comes to a local listener instead.
bool wantsLocalListener()
{
    // "local" or "scheme" in the variable decides outright. Other values, or none, leave it to the
    // program's path, so "/tmp/.mount_abc/usr/bin/app" gets the listener.
    const QString forced = qEnvironmentVariable("TORVELLAHOLD_MSA_REDIRECT");
    if (forced == QLatin1String("local"))
        return true;
    if (forced == QLatin1String("scheme"))
        return false;
    return QCoreApplication::applicationFilePath().startsWith(QLatin1String("/tmp/.mount_"));
}

QString localReplyPage()
{
    // The single arg() call fills both %1 places: the script redirects at once, and the refresh
    // tag serves browsers without scripting.
    return QStringLiteral(R"XXX(
    <noscript>
      <meta http-equiv="Refresh" content="0; URL=%1" />
    </noscript>
    Login Successful, redirecting...
    <script>
      window.location.replace("%1");
    </script>
    )XXX")
        .arg(AuthEndpoints::loginSuccessPage());
}

}  // namespace

MSAStep::MSAStep(AccountData *data, bool silent) : AuthStep(data), m_silent(silent)
{
    m_clientId = AuthRequest::msaClientId();

    m_localListener = wantsLocalListener();
    if (m_localListener) {
        auto *handler = new LoggingOAuthHttpServerReplyHandler(this);
        handler->setCallbackText(localReplyPage());
        connect(handler, &LoggingOAuthHttpServerReplyHandler::tokenRequestFailed, this, &MSAStep::onTokenRequestFailed);
        m_replyHandler = handler;
    } else {
        auto *handler = new CustomOAuthOobReplyHandler(this);
        connect(handler, &CustomOAuthOobReplyHandler::tokenRequestFailed, this, &MSAStep::onTokenRequestFailed);
        m_replyHandler = handler;
    }
    m_oauth2.setReplyHandler(m_replyHandler);

    const QUrl login = AuthEndpoints::msaLogin();
    m_oauth2.setAuthorizationUrl(AuthEndpoints::withPath(login, QStringLiteral("/consumers/oauth2/v2.0/authorize")));
    m_oauth2.setAccessTokenUrl(AuthEndpoints::withPath(login, QStringLiteral("/consumers/oauth2/v2.0/token")));
    m_oauth2.setScope(kScope);
    // Set before clientIdentifierChanged is connected below. In the other order the signal would
    // overwrite the account's stored id, and the comparison in perform() could no longer notice a
    // change.
    m_oauth2.setClientIdentifier(m_clientId);
    m_oauth2.setNetworkAccessManager(AuthRequest::network());

    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::granted, this, &MSAStep::onGranted);
    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::authorizeWithBrowser, this, &MSAStep::authorizeWithBrowser);
    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::requestFailed, this, &MSAStep::onRequestFailed);
    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::error, this, &MSAStep::onOAuthError);
    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::extraTokensChanged, this,
            [this](const QVariantMap &tokens) { m_data->microsoftToken.extra = tokens; });
    connect(&m_oauth2, &QOAuth2AuthorizationCodeFlow::clientIdentifierChanged, this,
            [this](const QString &clientId) { m_data->clientId = clientId; });
}

QString MSAStep::describe()
{
    return tr("Logging in with Microsoft account.");
}

void MSAStep::perform()
{
    if (m_silent) {
        // A refresh token belongs to the client id it was issued to, so after a change of id the
        // account needs a new browser sign-in.
        if (m_data->clientId != m_clientId) {
            finish(AccountTaskState::Disabled,
                   tr("Microsoft user authentication failed - client identification has changed."));
            return;
        }
        if (m_data->microsoftToken.refreshToken.isEmpty()) {
            finish(AccountTaskState::Disabled, tr("Microsoft user authentication failed - refresh token is empty."));
            return;
        }
        m_oauth2.setRefreshToken(m_data->microsoftToken.refreshToken);
        // The outcome comes back through the signals connected in the constructor, as it does for
        // a browser sign-in.
        m_oauth2.refreshAccessToken();
        return;
    }

    // PKCE: the code alone is useless to whoever intercepts the redirect.
    m_codeVerifier = randomUrlSafe(32);
    const QString challenge = pkceChallenge(m_codeVerifier);
    // The authorization request carries only the hash, and the later token request carries the
    // verifier itself. The server can thus tell that both came from the same program.
    m_oauth2.setModifyParametersFunction(
        [this, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
            parameters->insert(QStringLiteral("prompt"), QStringLiteral("select_account"));
            if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
                parameters->insert(QStringLiteral("code_challenge"), challenge);
                parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
                parameters->insert(QStringLiteral("code_verifier"), m_codeVerifier);
            }
        });
    m_oauth2.setState(randomUrlSafe(16));

    // A new sign-in starts from a clean record. The internal id stays: it is how the account
    // list finds this account during the run (its refresh queue holds these ids).
    const QString internalId = m_data->internalId;
    *m_data = AccountData();
    m_data->internalId = internalId;
    m_data->clientId = m_clientId;
    // This has to come before the disconnect below: Qt joins the reply handler to the flow while
    // grant() prepares the authorization address, so an earlier disconnect would have nothing to
    // cut.
    m_oauth2.grant();

    // Every redirect passes our state check before the OAuth flow sees it, so a forged
    // redirect (another page opening our scheme) can neither sign in nor end this sign-in.
    disconnect(m_replyHandler, &QAbstractOAuthReplyHandler::callbackReceived, &m_oauth2, nullptr);
    connect(m_replyHandler, &QAbstractOAuthReplyHandler::callbackReceived, this, &MSAStep::onRedirect);
}

void MSAStep::onRedirect(const QVariantMap &data)
{
    // The local listener or the scheme can still deliver a redirect after the step has ended.
    if (m_finished)
        return;
    const QString state = QUrl::fromPercentEncoding(data.value(QStringLiteral("state")).toByteArray());
    // An empty state is refused on its own, so that a redirect without one can never match.
    // Ignoring a mismatch, and not failing, leaves the real redirect free to arrive later.
    if (state.isEmpty() || state != m_oauth2.state()) {
        qWarning() << "Ignoring a Microsoft sign-in redirect that does not belong to this sign-in.";
        return;
    }
    // Takes the place of the direct connection cut in perform(); the flow goes on from here to
    // request the token.
    emit m_oauth2.authorizationCallbackReceived(data);
}

void MSAStep::onGranted()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_data->clientId = m_oauth2.clientIdentifier();
    Token &token = m_data->microsoftToken;
    token.issueTime = now;
    // Stored in UTC like issueTime, so that the two can be compared without regard to the local
    // time zone.
    token.expiry = m_oauth2.expirationAt().toUTC();
    token.extra = m_oauth2.extraTokens();
    token.refreshToken = m_oauth2.refreshToken();
    token.token = m_oauth2.token();
    finish(AccountTaskState::Working, tr("Got MSA token"));
}

QString MSAStep::failureMessage() const
{
    return m_silent ? tr("Failed to refresh token.") : tr("Microsoft user authentication failed.");
}

void MSAStep::onRequestFailed(QAbstractOAuth::Error error)
{
    const QString message = failureMessage();
    qWarning().noquote() << message;
    // Only a browser sign-in that was never granted fails hard. A silent refresh, or a flow
    // already granted, ends as Offline on a network error and as FailedSoft otherwise.
    if (m_oauth2.status() == QAbstractOAuth::Status::Granted || m_silent) {
        finish(error == QAbstractOAuth::Error::NetworkError ? AccountTaskState::Offline : AccountTaskState::FailedSoft,
               message);
        return;
    }
    finish(AccountTaskState::FailedHard, message);
}

void MSAStep::onTokenRequestFailed(QNetworkReply::NetworkError error)
{
    const QString message = failureMessage();
    qWarning().noquote() << message;
    AccountTaskState state = AccountTaskState::FailedHard;
    // NoError means the reply arrived but could not be used, so it is not recorded as a network
    // error. In that case a silent refresh ends as FailedSoft and a browser sign-in as FailedHard.
    // stateForError() also stores the error in the account when it answers Offline.
    if (error != QNetworkReply::NoError && AuthRequest::stateForError(error, m_data) == AccountTaskState::Offline)
        state = AccountTaskState::Offline;
    else if (m_silent)
        state = AccountTaskState::FailedSoft;
    finish(state, message);
}

void MSAStep::onOAuthError(const QString &error, const QString &errorDescription, const QUrl &uri)
{
    Q_UNUSED(uri)
    qWarning() << "Failed to login because" << error << errorDescription;
    // Ends hard in silent mode too, unlike the two handlers above.
    finish(AccountTaskState::FailedHard, errorDescription);
}

void MSAStep::finish(AccountTaskState state, const QString &message)
{
    // The OAuth flow can report one failed request more than once (the reply's error and
    // its unusable body); the step ends once.
    if (m_finished)
        return;
    // Set before the signal, so that a handler which leads back into finish() finds the step
    // already ended.
    m_finished = true;
    emit finished(state, message);
}

// The way into this library for MSASignIn::makeStep, which loads it and looks this up by name.
extern "C" __attribute__((visibility("default"))) AuthStep *th_makeMSAStep(AccountData *data, bool silent)
{
    // The caller receives a newly allocated step. `data` is written while the sign-in runs, so it
    // must stay alive until the step is gone.
    return new MSAStep(data, silent);
}
