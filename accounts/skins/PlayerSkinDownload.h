#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "accounts/AccountData.h"
#include "net/NetJob.h"

// Fetches the skin of another player by name: looks the name up for its profile id at the game
// services, reads that profile from the session server, and downloads its skin texture into a
// file. Each request waits for the reply before it; a reply that cannot be used ends the job.
// Whether the file holds a usable skin is for the caller to judge.
class PlayerSkinDownload final : public NetJob {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerSkinDownload)
public:
    using Ptr = shared_qobject_ptr<PlayerSkinDownload>;

    // The texture lands in `target`; the job does not ask to retry a failed request.
    static Ptr make(const QString &name, const QString &target, QNetworkAccessManager *network);

    // The profile the session server gave: the skin's address and arm model, the worn cape.
    // Empty until it was read.
    const MinecraftProfile &profile() const { return m_profile; }
    // Why the job found no skin, as a phrase to follow "because"; empty when no step failed.
    QString problem() const { return m_problem; }

    // The profile id in the reply of a lookup by name: 32 hex digits, since it becomes part of
    // the next address. Empty with `problem` set for a reply that is not JSON, has no id or
    // has any other id.
    static QString parseLookup(const QByteArray &reply, QString *problem);
    // The profile in the session server's reply; nothing for a reply it cannot read.
    static std::optional<MinecraftProfile> parseProfile(QByteArray reply);

private:
    PlayerSkinDownload(const QString &name, const QString &target, QNetworkAccessManager *network);

    MinecraftProfile m_profile;
    QString m_problem;
};
