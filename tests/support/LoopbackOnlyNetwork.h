#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "net/NetworkThreads.h"

// A network manager that notes the address of every request made through it and lets only
// those to this machine through: any other is answered at once with an error, without a byte
// leaving the machine. So a test sees whether the program asked for an address at all, which a
// failed request elsewhere cannot tell it.
class LoopbackOnlyNetwork final : public QNetworkAccessManager {
public:
    // Downloads run on managers of the network threads: those are of this class too, and
    // note what they were asked for here.
    LoopbackOnlyNetwork()
    {
        Net::NetworkThreads::setFactory(this, [notes = QPointer<LoopbackOnlyNetwork>(this)] { return new LoopbackOnlyNetwork(notes); });
    }

    // Every address asked for, in order.
    QList<QUrl> requested;

    static bool onThisMachine(const QUrl &url)
    {
        const QString host = url.host().toLower();
        return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    }

    // The addresses asked for that are not on this machine (an empty one names no place).
    QList<QUrl> requestedElsewhere() const
    {
        QList<QUrl> out;
        for (const QUrl &url : requested) {
            if (!url.isEmpty() && !onThisMachine(url))
                out << url;
        }
        return out;
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        note(request.url());
        if (onThisMachine(request.url()))
            return QNetworkAccessManager::createRequest(op, request, data);
        // No handler knows this scheme: the reply fails with ProtocolUnknownError, from the
        // event loop as any failure does.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("not-on-this-machine:") + request.url().host()));
        return QNetworkAccessManager::createRequest(op, refused, data);
    }

private:
    explicit LoopbackOnlyNetwork(QPointer<LoopbackOnlyNetwork> notes) : m_notes(std::move(notes)) {}

    // Before the request's end is reported on the thread of the notes.
    void note(const QUrl &url)
    {
        if (!m_notes) {
            requested << url;
            return;
        }
        QMetaObject::invokeMethod(m_notes.data(), [notes = m_notes, url] {
            if (notes)
                notes->requested << url;
        });
    }

    QPointer<LoopbackOnlyNetwork> m_notes;
};
