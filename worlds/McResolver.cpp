/*
 * Looks for a service record first and falls back to the given host and port when there is none or
 * that lookup fails. Both ways end in pingWithDomainA, whose answer decides between succeeded and
 * failed. The lookups are asynchronous, so the object has to live on after ping returns.
 */
#include "McResolver.h"

#include <QDebug>
#include <QDnsLookup>
#include <QHostAddress>
#include <QHostInfo>

McResolver::McResolver(QObject *parent, QString domain, int port)
    : QObject(parent), m_constrDomain(std::move(domain)), m_constrPort(port)
{}

void McResolver::ping()
{
    pingWithDomainSRV(m_constrDomain, m_constrPort);
}

void McResolver::pingWithDomainSRV(const QString &domain, int port)
{
    // An address literal has no service records; asking the name servers for
    // "_minecraft._tcp.<address>" would only cost a round trip that ends in the same fallback.
    if (!QHostAddress(domain).isNull()) {
        pingWithDomainA(domain, port);
        return;
    }

    auto *lookup = new QDnsLookup(this);
    lookup->setName(QStringLiteral("_minecraft._tcp.%1").arg(domain));
    lookup->setType(QDnsLookup::SRV);
    // The lookup object is still in use while its own signal runs, so its deletion is left to the
    // event loop.
    connect(lookup, &QDnsLookup::finished, this, [this, lookup] {
        lookup->deleteLater();
        // A host without a service record can also end here, so this does not fail the whole
        // resolution.
        if (lookup->error() != QDnsLookup::NoError) {
            qDebug() << QStringLiteral("Warning: SRV record lookup failed (%1), trying A record lookup").arg(lookup->errorString());
            pingWithDomainA(m_constrDomain, m_constrPort);
            return;
        }
        const auto records = lookup->serviceRecords();
        if (records.isEmpty()) {
            qDebug() << "Warning: no SRV entries found for domain, trying A record lookup";
            pingWithDomainA(m_constrDomain, m_constrPort);
            return;
        }
        // Qt sorts service records by priority and weight, so the first is the one to try. Its
        // port replaces the given one.
        const auto &record = records.first();
        pingWithDomainA(record.target(), record.port());
    });
    lookup->lookup();
}

void McResolver::pingWithDomainA(const QString &host, int port)
{
    // The resolver is the context: once it is gone, a late answer is dropped.
    QHostInfo::lookupHost(host, this, [this, port](const QHostInfo &info) {
        if (info.error() != QHostInfo::NoError) {
            emitFail(QStringLiteral("A record lookup failed"));
            return;
        }
        const auto addresses = info.addresses();
        if (addresses.isEmpty()) {
            emitFail(QStringLiteral("No A entries found for domain"));
            return;
        }
        emitSucceed(addresses.first().toString(), port);
    });
}

void McResolver::emitSucceed(const QString &ip, int port)
{
    emit succeeded(ip, port);
    emit finished();
}

void McResolver::emitFail(const QString &error)
{
    qDebug() << "DNS resolver error:" << error;
    emit failed(error);
    emit finished();
}
