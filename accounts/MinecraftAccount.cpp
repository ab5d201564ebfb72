/*
 * Creates accounts, runs their sign-in flows and derives from their data what the menu and a
 * launch need. startFlow makes a flow the current one and connects its endings to authSucceeded
 * and authFailed, which drop it again and announce the change. The flow writes directly into this
 * object's data, so the account has to outlive it. The use count ties in with refreshing: an
 * account in use is not refreshed.
 */
#include "MinecraftAccount.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPainter>

namespace {

QString hexUuid(const QUuid &uuid)
{
    return uuid.toString(QUuid::Id128);
}

}  // namespace

MinecraftAccount::MinecraftAccount(QObject *parent) : QObject(parent)
{
    // Every new object starts with a random id of its own, whatever kind of account it becomes.
    data.internalId = hexUuid(QUuid::createUuid());
}

MinecraftAccount::Ptr MinecraftAccount::loadFromJsonV3(const QJsonObject &json)
{
    Ptr account(new MinecraftAccount());
    if (!account->data.resumeStateFromV3(json))
        return nullptr;
    return account;
}

MinecraftAccount::Ptr MinecraftAccount::createBlankMSA()
{
    Ptr account(new MinecraftAccount());
    account->data.type = AccountKind::MSA;
    return account;
}

MinecraftAccount::Ptr MinecraftAccount::createOffline(const QString &username)
{
    Ptr account(new MinecraftAccount());
    account->data.type = AccountKind::Offline;
    Token &game = account->data.gameToken;
    game.token = QStringLiteral("0");
    game.certainty = Certainty::Confirmed;
    game.issueTime = QDateTime::currentDateTimeUtc();
    game.extra["userName"] = username;
    game.extra["clientToken"] = hexUuid(QUuid::createUuid());
    // Derived from the name, so the same name yields the same profile id each time, unlike the
    // random client token above.
    account->data.profile.id = hexUuid(uuidFromUsername(username));
    account->data.profile.name = username;
    account->data.profile.certainty = Certainty::Confirmed;
    return account;
}

MinecraftAccount::Ptr MinecraftAccount::createVarno(const QString &username, const QString &accessToken,
                                                    const QString &agentPath)
{
    Ptr account = createOffline(username);
    // Replaces the placeholder token that createOffline has set; the account keeps the offline
    // type and the name-based id.
    account->data.gameToken.token = accessToken;
    account->data.gameToken.saveToFile = false;
    account->m_authAgentPath = agentPath;
    return account;
}

QUuid MinecraftAccount::uuidFromUsername(const QString &username)
{
    QByteArray digest = QCryptographicHash::hash(QStringLiteral("OfflinePlayer:%1").arg(username).toUtf8(),
                                                 QCryptographicHash::Md5);
    // Keeps the low four bits and sets the high four to 3: a byte 0xAB becomes 0x3B.
    digest[6] = char((digest[6] & 0x0f) | 0x30);  // version 3
    // Keeps the low six bits and sets the top two to binary 10: a byte 0xFF becomes 0xBF.
    digest[8] = char((digest[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return QUuid::fromRfc4122(digest);
}

QJsonObject MinecraftAccount::saveToJson() const
{
    return data.saveState();
}

shared_qobject_ptr<AuthFlow> MinecraftAccount::startFlow(AuthFlow::Action action)
{
    // Replaces any earlier flow as the current one. A late ending of the earlier flow is then
    // recognised by isStaleFlow and ignored.
    m_currentTask.reset(new AuthFlow(&data, action));
    AuthFlow *flow = m_currentTask.get();
    connect(flow, &Task::succeeded, this, &MinecraftAccount::authSucceeded);
    connect(flow, &Task::failed, this, &MinecraftAccount::authFailed);
    // An abort carries no reason, so it is passed on as a failure with a fixed text; authFailed
    // tells the cases apart by the flow's state.
    connect(flow, &Task::aborted, this, [this] { authFailed(tr("Aborted")); });
    emit activityChanged(true);
    return m_currentTask;
}

shared_qobject_ptr<AuthFlow> MinecraftAccount::login(bool useDeviceCode)
{
    return startFlow(useDeviceCode ? AuthFlow::Action::DeviceCode : AuthFlow::Action::Login);
}

shared_qobject_ptr<AuthFlow> MinecraftAccount::refresh()
{
    // Callers that ask while a flow is current share it, so two refreshes do not compete over the
    // same tokens.
    if (m_currentTask)
        return m_currentTask;
    return startFlow(AuthFlow::Action::Refresh);
}

bool MinecraftAccount::isStaleFlow() const
{
    // A flow that was replaced by a newer sign-in must not end the newer one.
    auto *flow = qobject_cast<AuthFlow *>(sender());
    // Without a flow as sender, as in a direct call, nothing counts as stale.
    return flow && flow != m_currentTask.get();
}

void MinecraftAccount::authSucceeded()
{
    if (isStaleFlow())
        return;
    // Dropped before the signals, so that isActive already answers false in their handlers.
    m_currentTask.reset();
    emit changed();
    emit activityChanged(false);
}

void MinecraftAccount::authFailed(QString reason)
{
    Q_UNUSED(reason)  // the flow already stored it as the account's last error
    if (isStaleFlow() || !m_currentTask)
        return;
    // Reads the state the flow ended in. An aborted flow is normally still at Working, because
    // abort does not go through changeState.
    switch (m_currentTask->taskState()) {
    case AccountTaskState::Working:
        // Only the flow's own mark is taken back: another flow over the same data (the
        // device-code sign-in beside the browser one) may have finished the sign-in meanwhile.
        if (data.state == AccountState::Working)
            data.state = AccountState::Unchecked;
        break;
    case AccountTaskState::FailedHard:
        // A hard failure means the session is no longer valid, so the credential it rests on is
        // erased: the Microsoft tokens for an MSA account, the game token otherwise.
        if (data.type == AccountKind::MSA) {
            data.microsoftToken.token.clear();
            data.microsoftToken.refreshToken.clear();
            data.microsoftToken.certainty = Certainty::Absent;
        } else {
            data.gameToken.token.clear();
            data.gameToken.certainty = Certainty::Absent;
        }
        // With Absent, shouldRefresh answers false, which stops further automatic attempts until a
        // sign-in succeeds.
        data.certainty = Certainty::Absent;
        emit changed();
        break;
    case AccountTaskState::FailedGone:
        data.certainty = Certainty::Absent;
        emit changed();
        break;
    // Softer failures, such as being offline, keep the tokens so that a later refresh can use
    // them.
    default:
        break;
    }
    m_currentTask.reset();
    emit activityChanged(false);
}

QString MinecraftAccount::displayName() const
{
    switch (data.state) {
    case AccountState::Unchecked:
    case AccountState::Offline:
    case AccountState::Working:
    case AccountState::Ready:
        return data.profileName();
    // The remaining states, such as Expired or Gone, need the player's attention and get the
    // warning sign.
    default:
        return QStringLiteral("⚠ %1").arg(data.profileName());
    }
}

QImage MinecraftAccount::getFace(int width, int height) const
{
    QImage skin;
    if (!skin.loadFromData(data.profile.skin.data, "PNG"))
        return {};
    QImage face(8, 8, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    {
        QPainter painter(&face);
        // The face is the 8 by 8 square at (8, 8) of the skin. The hat layer at (40, 8) goes on
        // top, and its transparent pixels let the face show through.
        painter.drawImage(0, 0, skin.copy(8, 8, 8, 8));
        painter.drawImage(0, 0, skin.copy(40, 8, 8, 8));
    }
    // Fast transformation keeps the pixels sharp-edged. The face stays square: a request for 64 by
    // 32 gives 32 by 32.
    return face.scaled(width, height, Qt::KeepAspectRatio, Qt::FastTransformation);
}

bool MinecraftAccount::shouldRefresh() const
{
    if (m_useCount != 0)
        return false;
    switch (data.certainty) {
    case Certainty::Absent:
        return false;
    case Certainty::Stored:
        return true;
    case Certainty::Confirmed:
        break;
    }
    QDateTime limit = data.gameToken.expiry;
    // Without a known expiry the token is taken to last a day from its issue.
    if (!limit.isValid())
        limit = data.gameToken.issueTime.addSecs(86400);
    // Refreshes once less than 12 hours remain: 11 hours left is 39600 seconds and gives true, 13
    // hours is 46800 and gives false. A limit already passed is negative and gives true.
    return QDateTime::currentDateTimeUtc().secsTo(limit) < 43200;
}

void MinecraftAccount::fillSession(AuthSession::Ptr session) const
{
    session->accessToken = data.accessToken();
    session->playerName = data.profileName();
    session->uuid = data.profileId();
    // An account without a profile id gets the same name-based id an offline account would have.
    if (session->uuid.isEmpty())
        session->uuid = hexUuid(uuidFromUsername(session->playerName));
    switch (data.type) {
    case AccountKind::MSA: session->userType = QStringLiteral("msa"); break;
    case AccountKind::Offline: session->userType = QStringLiteral("offline"); break;
    default: session->userType = QStringLiteral("unknown"); break;
    }
    session->authAgentPath = m_authAgentPath;
    if (!session->accessToken.isEmpty())
        session->session = QStringLiteral("token:%1:%2").arg(data.accessToken(), data.profileId());
    else
        session->session = QStringLiteral("-");
}

void MinecraftAccount::incrementUses()
{
    // Read before counting up, so that only the step from 0 to 1 is announced, not a second game
    // on the same account.
    const bool wasUnused = m_useCount == 0;
    Usable::incrementUses();
    if (wasUnused) {
        emit changed();
        qWarning() << "Profile" << data.profileId() << "is now in use.";
    }
}

void MinecraftAccount::decrementUses()
{
    if (m_useCount == 0) {
        // Going below zero would mark the account as in use for good and stop its refreshes.
        qWarning() << "Profile" << data.profileId() << "released more often than it was used.";
        return;
    }
    Usable::decrementUses();
    if (m_useCount == 0) {
        emit changed();
        qWarning() << "Profile" << data.profileId() << "is no longer in use.";
    }
}
