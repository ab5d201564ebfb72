#pragma once

#include <QList>
#include <QString>

#include "accounts/MinecraftAccount.h"
#include "net/NetJob.h"

// A change of the player's skin on the profile service, then a refresh of the account so that
// its profile shows the change: the upload of a PNG with its arm model, together with the cape
// that skin goes with when the account wears another; or the reset to the service's default.
class SkinChange final : public NetJob {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinChange)
public:
    using Ptr = shared_qobject_ptr<SkinChange>;

    // `variant` is the arm model as the service spells it; an empty `capeId` takes the cape off.
    static Ptr upload(const MinecraftAccount::Ptr &account, const QString &path, const QString &variant, const QString &capeId,
                      QNetworkAccessManager *network);
    static Ptr reset(const MinecraftAccount::Ptr &account, QNetworkAccessManager *network);

    // True once the service took every change, also when the refresh after them failed.
    bool changed() const;

private:
    SkinChange(const QString &name, QNetworkAccessManager *network);
    void addChange(Net::NetRequest::Ptr request);

    QList<Net::NetRequest::Ptr> m_changes;
};
