/*
 * Sends one authorised DELETE to the active-skin address of the game services: make() fills in
 * address, sink and token header, and getReply() issues the call once the request runs.
 */
#include "SkinDelete.h"

#include <QNetworkAccessManager>

#include "ProfileRequest.h"
#include "accounts/AuthEndpoints.h"
#include "net/DummySink.h"
#include "net/Logging.h"

SkinDelete::SkinDelete()
{
    m_logCategory = taskMCSkinsLogC;
}

SkinDelete::Ptr SkinDelete::make(QString token)
{
    Ptr request(new SkinDelete());
    request->setUrl(AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile/skins/active")));
    request->m_sink = std::make_unique<Net::DummySink>();
    request->addHeaderProxy(ProfileRequest::bearer(token));
    return request;
}

QNetworkReply *SkinDelete::getReply(QNetworkRequest &request)
{
    setStatus(tr("Deleting skin"));
    return m_network->deleteResource(request);
}
