/*
 * Assembles jobs that first change the skin, then the cape where needed, and last refresh the
 * account. Requests go through addChange(), which also remembers them so that changed() can judge
 * them apart from the refresh.
 */
#include "SkinChange.h"

#include <algorithm>

#include "CapeChange.h"
#include "SkinDelete.h"
#include "SkinUpload.h"

SkinChange::SkinChange(const QString &name, QNetworkAccessManager *network) : NetJob(name, network, 1) {}

SkinChange::Ptr SkinChange::upload(const MinecraftAccount::Ptr &account, const QString &path, const QString &variant,
                                   const QString &capeId, QNetworkAccessManager *network)
{
    Ptr job(new SkinChange(tr("Change skin"), network));
    const QString token = account->accountData().accessToken();
    job->addChange(SkinUpload::make(token, path, variant));
    // Compared with the cape in the stored profile: an equal id costs no request.
    if (capeId != account->accountData().profile.cape)
        job->addChange(CapeChange::make(token, capeId));
    job->addTask(account->refresh());
    return job;
}

SkinChange::Ptr SkinChange::reset(const MinecraftAccount::Ptr &account, QNetworkAccessManager *network)
{
    Ptr job(new SkinChange(tr("Reset skin"), network));
    job->addChange(SkinDelete::make(account->accountData().accessToken()));
    job->addTask(account->refresh());
    return job;
}

void SkinChange::addChange(Net::NetRequest::Ptr request)
{
    // Has to come before the move below, after which `request` must not be read.
    m_changes.append(request);
    addNetAction(std::move(request));
}

bool SkinChange::changed() const
{
    return std::all_of(m_changes.cbegin(), m_changes.cend(), [](const Net::NetRequest::Ptr &request) { return request->wasSuccessful(); });
}
