/*
 * Asks the site for the game server's state and turns its JSON answer into one line of text.
 * refresh() sends the request, and updated() later carries the line that fromReply() works out
 * from the error flag and the body. m_inFlight is set before either path of refresh() and cleared
 * just before the signal, so a slot of updated() can call refresh() again.
 */
#include "VarnoServerStatus.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "VarnoSite.h"

namespace {

constexpr int StatusTimeoutMs = 10000;

}  // namespace

VarnoServerStatus::VarnoServerStatus(QNetworkAccessManager *network, QObject *parent) : QObject(parent), m_network(network) {}

VarnoServerStatus::~VarnoServerStatus() = default;

VarnoServerStatus::Status VarnoServerStatus::fromReply(bool networkError, const QByteArray &body)
{
    const QString unknown = tr("○  Статус неизвестен");
    if (networkError)
        return {Reach::Unknown, unknown};
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QJsonValue online = object.value(QStringLiteral("online"));
    // A body that is not a JSON object parses to an empty one, so it ends here too: the result is
    // unknown, not offline.
    if (!online.isBool())
        return {Reach::Unknown, unknown};
    if (!online.toBool())
        return {Reach::Offline, tr("○  Сервер недоступен")};
    // Anything but an integer counts 0.
    const auto count = [&object](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isDouble() ? value.toInteger(0) : 0;
    };
    return {Reach::Online, tr("●  Онлайн  ·  %1 / %2 игроков").arg(count("players")).arg(count("maxPlayers"))};
}

void VarnoServerStatus::refresh()
{
    if (m_inFlight)
        return;
    m_inFlight = true;
    const QUrl url = VarnoSite::address(QStringLiteral("/api/status/"));
    QNetworkAccessManager *network = m_network;
    if (!url.isValid() || !network) {
        QTimer::singleShot(0, this, [this] {
            m_inFlight = false;
            emit updated(fromReply(true, {}));
        });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(StatusTimeoutMs);
    QNetworkReply *reply = network->get(request);
    // The reply is its own context here, so it is freed even if this object is gone by then. The
    // deletion waits for the event loop, so the slot below can still read the reply.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        m_inFlight = false;
        emit updated(fromReply(reply->error() != QNetworkReply::NoError, reply->readAll()));
    });
}
