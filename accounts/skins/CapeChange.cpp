/*
 * Sends one authorised request to the active-cape address of the game services: make() prepares
 * address, sink and token header, and getReply() picks the HTTP verb from the id alone.
 */
#include "CapeChange.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "ProfileRequest.h"
#include "accounts/AuthEndpoints.h"
#include "net/DummySink.h"
#include "net/Logging.h"

CapeChange::CapeChange(QString capeId) : m_capeId(std::move(capeId))
{
    m_logCategory = taskMCSkinsLogC;
}

CapeChange::Ptr CapeChange::make(QString token, QString capeId)
{
    Ptr request(new CapeChange(std::move(capeId)));
    request->setUrl(AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile/capes/active")));
    // Reads the address back, so it has to follow setUrl().
    request->setObjectName(QStringLiteral("BYTES:") + request->url().toString());
    request->m_sink = std::make_unique<Net::DummySink>();
    request->addHeaderProxy(ProfileRequest::bearer(token));
    return request;
}

QNetworkReply *CapeChange::getReply(QNetworkRequest &request)
{
    // An id "abc" goes out as a PUT of {"capeId":"abc"}, an empty id as a DELETE without a body.
    if (m_capeId.isEmpty()) {
        setStatus(tr("Removing cape"));
        return m_network->deleteResource(request);
    }
    setStatus(tr("Equipping cape"));
    // Built as JSON, not pasted into a text, so that no id can change the body's shape.
    const QByteArray body = QJsonDocument(QJsonObject{{"capeId", m_capeId}}).toJson(QJsonDocument::Compact);
    return m_network->put(request, body);
}
