#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

// The one-line status of the game server, from the branded site's status address. At most one
// request is in flight.
class VarnoServerStatus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoServerStatus)

public:
    // What the site said of the server: nothing usable yet, or that it is up or down.
    enum class Reach { Unknown, Online, Offline };
    Q_ENUM(Reach)

    struct Status {
        Reach reach = Reach::Unknown;
        QString text;
    };

    // The requests go through `network` (the application's; null: none can be made).
    explicit VarnoServerStatus(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~VarnoServerStatus() override;

    void refresh();
    bool inFlight() const { return m_inFlight; }

    // The status line for a reply body; a reply with a network error has no usable body.
    static Status fromReply(bool networkError, const QByteArray &body);

signals:
    void updated(const VarnoServerStatus::Status &status);

private:
    QPointer<QNetworkAccessManager> m_network;
    bool m_inFlight = false;
};
