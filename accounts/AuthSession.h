#pragma once

#include <QString>

#include <memory>

// What one launch hands to the game about the player.
struct AuthSession {
    using Ptr = std::shared_ptr<AuthSession>;

    QString session;      // "token:<access token>:<profile id>", or "-" without a token
    QString accessToken;  // "0" in an offline session
    QString playerName;
    QString uuid;         // 32 hexadecimal digits, no braces or hyphens
    QString userType;     // "msa", "offline" or "unknown"
    qint32 launchMode = 0;
    bool networkAllowed = false;
    QString authAgentPath;

    QString serializeUserProperties() const;
    // Turns the session into an offline one for `name`; uuid and user type stay.
    bool MakeOffline(const QString &name);
};
