#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QVariantMap>

// How a game account signs in.
enum class AccountKind : qint32 { MSA = 0, Offline = 1 };

// How far a token, a profile or a whole account is known to be good. Never stored: the
// accounts file gives Stored, a sign-in during this run gives Confirmed.
enum class Certainty : qint32 { Absent = 0, Stored = 1, Confirmed = 2 };

// What the last sign-in or refresh left the account in; run time only.
enum class AccountState : qint32 {
    Unchecked = 0,
    Offline = 1,
    Working = 2,
    Ready = 3,
    Disabled = 4,
    Errored = 5,
    Expired = 6,
    Gone = 7,
};

// One credential of the sign-in chain.
struct Token {
    QDateTime issueTime;
    QDateTime expiry;
    QString token;
    QString refreshToken;
    QVariantMap extra;
    Certainty certainty = Certainty::Absent;
    // The branded session account keeps its game token out of the accounts file.
    bool saveToFile = true;
};

struct ProfileSkin {
    QString id;
    QString url;
    QString variant;
    QByteArray data;
};

struct ProfileCape {
    QString id;
    QString url;
    QString alias;
    QByteArray data;
};

struct MinecraftProfile {
    QString id;
    QString name;
    ProfileSkin skin;
    QString cape;  // id of the worn cape, always a key of `capes` when set
    QMap<QString, ProfileCape> capes;
    Certainty certainty = Certainty::Absent;
};

// Everything known about one game account. The first seven fields are stored in the
// accounts file; the rest live for one run.
struct AccountData {
    AccountKind type = AccountKind::MSA;
    QString clientId;
    Token microsoftToken;
    Token xboxUserToken;
    Token xstsToken;
    Token gameToken;
    MinecraftProfile profile;

    Certainty certainty = Certainty::Absent;
    QString internalId;
    QString lastErrorText;
    qint32 lastNetworkError = 0;  // QNetworkReply::NetworkError of the last offline step
    AccountState state = AccountState::Unchecked;

    QJsonObject saveState() const;
    // False, leaving the record untouched, when the object has no usable "type".
    bool resumeStateFromV3(const QJsonObject &data);

    QString accessToken() const;
    QString profileId() const;
    // The player name, or the translated "No Minecraft profile" when there is none.
    QString profileName() const;
    QString lastError() const;

    // Last: the macro leaves the access at private.
    Q_DECLARE_TR_FUNCTIONS(AccountData)
};

QString getAccountStatus(AccountState state);

// The replies of the sign-in services are logged here only, at debug level, which is off unless
// qtlogging.ini switches it on; they pass through LogCensor first, as people switch every
// category on before they upload a log.
const QLoggingCategory &authCredentials();
