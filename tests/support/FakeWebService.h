#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QJsonDocument;

// One request as the fake received it.
struct RecordedRequest {
    QByteArray method;  // upper case: "GET", "POST", ...
    QString path;       // decoded path, without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;  // as sent, in order
    QByteArray body;

    // Header value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// What the fake answers. The delivery modes misbehave on purpose so that clients can be
// tested against slow, cut-off and vanished servers.
struct FakeReply {
    enum class Delivery {
        Normal,     // status line, headers, whole body
        Truncated,  // announces the whole body, sends `truncateAt` bytes, closes the connection
        Dropped,    // closes the connection without answering
        Silent,     // never answers and keeps the connection open (time-out tests)
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Delivery delivery = Delivery::Normal;
    int delayMs = 0;         // wait this long before answering
    qint64 truncateAt = 0;   // for Delivery::Truncated

    FakeReply &header(const QByteArray &name, const QByteArray &value);

    static FakeReply text(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/plain");
    static FakeReply json(const QJsonDocument &document, int status = 200);
    static FakeReply json(const QByteArray &body, int status = 200);
    static FakeReply statusOnly(int status);
};

// A web service on 127.0.0.1 with a port the system picks. Routes are matched by method and
// path; a path ending in "*" matches every path that starts with what comes before it.
// Unmatched requests get 404. Every request is recorded, matched or not.
class FakeWebService final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeWebService)

public:
    using Handler = std::function<FakeReply(const RecordedRequest &)>;

    explicit FakeWebService(QObject *parent = nullptr);
    ~FakeWebService() override;

    // Starts listening; false when no port could be opened.
    bool start();
    quint16 port() const;
    // Full address of a path on this service, e.g. url("/v1/index.json").
    QUrl url(const QString &path = QStringLiteral("/")) const;
    QString baseUrl() const;  // "http://127.0.0.1:<port>"

    void route(const QByteArray &method, const QString &path, const FakeReply &reply);
    void route(const QByteArray &method, const QString &path, Handler handler);
    void clearRoutes();

    QList<RecordedRequest> requests() const;
    // Recorded requests for one method and exact path.
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    int requestCount() const;
    void clearRequests();
    // TCP connections accepted since the start; a client that keeps its connections alive
    // opens few for many requests.
    int connectionCount() const { return m_connections; }
    // The most connections that were open at one time.
    int mostConnectionsAtOnce() const { return m_mostAtOnce; }

signals:
    void requestReceived(const RecordedRequest &request);

private:
    class Server;
    friend class Server;
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };

    FakeReply answer(const RecordedRequest &request);

    std::unique_ptr<Server> m_server;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    quint16 m_port = 0;
    int m_connections = 0;
    int m_mostAtOnce = 0;
};
