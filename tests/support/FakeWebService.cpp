/*
 * Answers HTTP requests on the loopback address from a table of routes and keeps a record of what
 * was asked. The nested Server turns each parsed request into a RecordedRequest and passes it to
 * answer(), which stores it, signals it and picks a handler. The FakeReply that comes back is
 * written to the socket by deliver(), at once or from a timer. The reply text is put together by
 * hand so that it can be cut short, withheld or dropped.
 */
#include "FakeWebService.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The enum's key is upper-cased to match the form route() stores, so Get becomes "GET". A value
// without a key gives a null pointer, hence the fallback.
QByteArray methodName(QHttpServerRequest::Method method)
{
    const QMetaEnum meta = QMetaEnum::fromType<QHttpServerRequest::Method>();
    const char *key = meta.valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// HTTP allows no body for 1xx, 204 and 304. deliver() uses this both for the Content-Length header
// and for the body itself, so the two agree.
bool statusHasBody(int status)
{
    return status >= 200 && status != 204 && status != 304;
}

void deliver(QTcpSocket *socket, const FakeReply &reply, bool headRequest)
{
    // abort() closes at once and discards unsent data, so the client sees the connection end
    // without a status line.
    if (reply.delivery == FakeReply::Delivery::Dropped) {
        socket->abort();
        return;
    }
    if (reply.delivery == FakeReply::Delivery::Silent)
        return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasLength = false;
    for (const auto &[name, value] : reply.headers) {
        // A length set by the route takes precedence, which lets a test announce a size that
        // differs from the body.
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            hasLength = true;
        out += name + ": " + value + "\r\n";
    }
    // Always the length of the whole body, also for HEAD and for truncated replies. With a body of
    // 10 bytes and truncateAt 4 the client is promised 10 and gets 4. For normal replies the
    // connection stays open, so this length tells the client where the body ends.
    if (!hasLength && statusHasBody(reply.status))
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "\r\n";
    if (!headRequest && statusHasBody(reply.status)) {
        if (reply.delivery == FakeReply::Delivery::Truncated)
            out += reply.body.left(reply.truncateAt);
        else
            out += reply.body;
    }
    socket->write(out);
    if (reply.delivery == FakeReply::Delivery::Truncated) {
        // disconnectFromHost() still waits for pending bytes to be written, unlike abort(), so the
        // announced part of the body arrives before the close.
        socket->flush();
        socket->disconnectFromHost();
    }
}

}  // namespace

class FakeWebService::Server final : public QAbstractHttpServer {
public:
    explicit Server(FakeWebService *owner) : m_owner(owner) {}

protected:
    // Returns true in every case, also for replies that are dropped or never sent, to tell the
    // base class that the request has been dealt with here. Unknown paths get their 404 from
    // answer().
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        RecordedRequest recorded;
        recorded.method = methodName(request.method());
        recorded.path = request.url().path();
        recorded.query = request.query();
        recorded.headers = request.headers();
        recorded.body = request.body();

        // The handler runs now, even for a delayed reply: the delay holds back only the sending,
        // so a route changed in the meantime does not affect this reply.
        const FakeReply reply = m_owner->answer(recorded);
        const bool head = recorded.method == "HEAD";
        if (reply.delayMs <= 0) {
            deliver(socket, reply, head);
            return true;
        }
        QPointer<QTcpSocket> guarded(socket);
        // A timer rather than a sleep keeps the event loop free to serve other connections
        // meanwhile. The socket is the timer's context, so nothing is sent if the client's socket
        // is deleted before the time is up. The reply is captured by value because the local one
        // is gone by then.
        QTimer::singleShot(reply.delayMs, socket, [guarded, reply, head] {
            if (guarded)
                deliver(guarded, reply, head);
        });
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override
    {
        deliver(socket, FakeReply::statusOnly(404), false);
    }

private:
    FakeWebService *m_owner;
};

// When a header was sent more than once, the first value is returned. An empty result can also
// mean a header sent with an empty value; hasHeader() tells the two apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Appends without looking for an earlier header of that name, so a name can be sent twice. The
// reference returned allows chained calls.
FakeReply &FakeReply::header(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

FakeReply FakeReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.header("Content-Type", contentType);
    return reply;
}

FakeReply FakeReply::json(const QJsonDocument &document, int status)
{
    return json(document.toJson(QJsonDocument::Compact), status);
}

FakeReply FakeReply::json(const QByteArray &body, int status)
{
    return text(body, status, "application/json");
}

FakeReply FakeReply::statusOnly(int status)
{
    FakeReply reply;
    reply.status = status;
    return reply;
}

FakeWebService::FakeWebService(QObject *parent) : QObject(parent), m_server(std::make_unique<Server>(this)) {}

FakeWebService::~FakeWebService() = default;

// Calling it again after a success changes nothing, so the port stays the same and the connection
// counters are not hooked up twice. listen() gives 0 on failure, which leaves m_port ready for
// another try.
bool FakeWebService::start()
{
    if (m_port != 0)
        return true;
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    for (QTcpServer *server : m_server->servers())
        connect(server, &QTcpServer::newConnection, this, [this, server] {
            ++m_connections;
            // The server has taken the new socket by now; closed ones linger until deleted.
            int open = 0;
            // Counting only when a connection arrives is enough for a maximum, since the number of
            // open connections cannot rise at any other moment.
            for (const QTcpSocket *socket : server->findChildren<QTcpSocket *>())
                open += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
            m_mostAtOnce = qMax(m_mostAtOnce, open);
        });
    return m_port != 0;
}

quint16 FakeWebService::port() const
{
    return m_port;
}

QUrl FakeWebService::url(const QString &path) const
{
    return QUrl(baseUrl() + (path.startsWith(u'/') ? path : u'/' + path));
}

// Holds the real port only after start(); before that the address ends in ":0".
QString FakeWebService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeWebService::route(const QByteArray &method, const QString &path, const FakeReply &reply)
{
    route(method, path, [reply](const RecordedRequest &) { return reply; });
}

// The method is compared and stored in upper case, so "get" and "GET" name the same route. The
// path is compared as text, including a final "*".
void FakeWebService::route(const QByteArray &method, const QString &path, Handler handler)
{
    // A later route for the same method and path replaces the earlier one.
    for (Route &existing : m_routes) {
        if (existing.method == method.toUpper() && existing.path == path) {
            existing.handler = std::move(handler);
            return;
        }
    }
    m_routes.append({method.toUpper(), path, std::move(handler)});
}

void FakeWebService::clearRoutes()
{
    m_routes.clear();
}

QList<RecordedRequest> FakeWebService::requests() const
{
    return m_requests;
}

// The path is compared literally, so a "*" is no wildcard here, and the query plays no part.
QList<RecordedRequest> FakeWebService::requests(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.method == method.toUpper() && request.path == path)
            matching.append(request);
    }
    return matching;
}

int FakeWebService::requestCount() const
{
    return int(m_requests.size());
}

void FakeWebService::clearRequests()
{
    m_requests.clear();
}

FakeReply FakeWebService::answer(const RecordedRequest &request)
{
    // Recorded before a handler is chosen, so a handler that looks at requests() finds its own
    // request there, and a directly connected slot runs before the reply is made.
    m_requests.append(request);
    emit requestReceived(request);

    // Exact routes win over prefix routes; among prefixes the longest wins.
    const Route *best = nullptr;
    qsizetype bestLength = -1;
    for (const Route &route : m_routes) {
        if (route.method != request.method)
            continue;
        // Returns at once, even if a prefix route found earlier in the loop is already held in
        // best.
        if (route.path == request.path)
            return route.handler(request);
        if (route.path.endsWith(u'*')) {
            const QStringView prefix = QStringView(route.path).chopped(1);
            if (request.path.startsWith(prefix) && prefix.size() > bestLength) {
                best = &route;
                bestLength = prefix.size();
            }
        }
    }
    if (best)
        return best->handler(request);
    return FakeReply::statusOnly(404);
}
