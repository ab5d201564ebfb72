/*
 * Looks up a server's SRV record as a launch step and stores the host and port in a target shared
 * with other steps. The address and the output pointer have to be set before the step runs;
 * executeTask() starts the lookup, and its finished signal leads to resolve(), which ends the
 * step. A failed, empty or refused answer does not fail the launch: the given address with port
 * 25565 is used instead. The step works once, as resolve() gives up the lookup object.
 */
#include "LookupServerAddress.h"

LookupServerAddress::LookupServerAddress(LaunchTask *parent) : LaunchStep(parent), m_dnsLookup(new QDnsLookup(this))
{
    m_dnsLookup->setType(QDnsLookup::SRV);
    connect(m_dnsLookup, &QDnsLookup::finished, this, &LookupServerAddress::on_dnsLookupFinished);
}

void LookupServerAddress::setLookupAddress(const QString &lookupAddress)
{
    m_lookupAddress = lookupAddress;
    // For "example.com" this asks for "_minecraft._tcp.example.com", the service name under which
    // such a record is published.
    m_dnsLookup->setName(QStringLiteral("_minecraft._tcp.%1").arg(lookupAddress));
}

void LookupServerAddress::executeTask()
{
    m_dnsLookup->lookup();
}

void LookupServerAddress::on_dnsLookupFinished()
{
    // After abort() the step has already reported its end, and a late answer must not report a
    // second one or change the target.
    if (isFinished())
        return;
    if (m_dnsLookup->error() != QDnsLookup::NoError) {
        emit logLine(QStringLiteral("Failed to resolve server address (this is NOT an error!) %1: %2\n")
                         .arg(m_dnsLookup->name(), m_dnsLookup->errorString()),
                     MessageLevel::Launcher);
        resolve(m_lookupAddress, 25565);
        return;
    }
    const auto records = m_dnsLookup->serviceRecords();
    if (records.isEmpty()) {
        emit logLine(QStringLiteral("Failed to resolve server address %1: the DNS lookup succeeded, but no records were returned.\n")
                         .arg(m_dnsLookup->name()),
                     MessageLevel::Warning);
        resolve(m_lookupAddress, 25565);
        return;
    }
    // QDnsLookup orders service records by priority and weight, so the first is the preferred one.
    const auto &record = records.first();
    QString target = record.target();
    // DNS names may end with the root's dot; the game wants the plain name.
    if (target.endsWith(QLatin1Char('.')))
        target.chop(1);
    // The answer goes into the launch script: only a plain host name or address may.
    if (!MinecraftTarget::isValidHost(target) || record.port() == 0) {
        // The name comes from the DNS answer, so only its first 255 characters are put into the
        // log.
        emit logLine(QStringLiteral("Ignoring the server address %1 that %2 named: it is not a valid host and port.\n")
                         .arg(target.left(255), m_dnsLookup->name()),
                     MessageLevel::Warning);
        resolve(m_lookupAddress, 25565);
        return;
    }
    emit logLine(QStringLiteral("Resolved server address %1 to %2 with port %3\n").arg(m_dnsLookup->name(), target, QString::number(record.port())),
                 MessageLevel::Launcher);
    resolve(target, record.port());
}

void LookupServerAddress::resolve(const QString &address, quint16 port)
{
    // Writes through the shared pointer, so whoever else holds the target sees the new address.
    if (m_output) {
        m_output->address = address;
        m_output->port = port;
    }
    // This runs inside the lookup's own finished signal, where deleting it directly would destroy
    // the sender in the middle of its call. The null pointer tells abort() that there is nothing
    // left to cancel.
    m_dnsLookup->deleteLater();
    m_dnsLookup = nullptr;
    emitSucceeded();
}

bool LookupServerAddress::abort()
{
    // Ended first: a cancelled lookup may report its end at once, and must not resolve anything.
    emitAborted();
    if (m_dnsLookup)
        m_dnsLookup->abort();
    return true;
}
