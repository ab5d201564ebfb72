#pragma once

#include <QObject>
#include <QString>

// Resolves a game server's host name to an address and port: first the "_minecraft._tcp"
// service record, then a plain address lookup. One-shot: emits succeeded or failed, then
// finished; the owner deletes it after finished.
class McResolver final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(McResolver)

public:
    McResolver(QObject *parent, QString domain, int port);

    void ping();

signals:
    void succeeded(QString ip, int port);
    void failed(QString error);
    void finished();

private:
    void pingWithDomainSRV(const QString &domain, int port);
    void pingWithDomainA(const QString &host, int port);
    void emitSucceed(const QString &ip, int port);
    void emitFail(const QString &error);

    QString m_constrDomain;
    int m_constrPort;
};
