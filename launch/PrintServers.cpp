#include "PrintServers.h"

PrintServers::PrintServers(LaunchTask *parent, const QStringList &servers) : LaunchStep(parent), m_servers(servers) {}

void PrintServers::executeTask()
{
    m_next = 0;
    resolveNext();
}

void PrintServers::resolveNext()
{
    if (m_next >= m_servers.size()) {
        emitSucceeded();
        return;
    }
    const QString host = m_servers.at(m_next++);
    QHostInfo::lookupHost(host, this, [this, host](const QHostInfo &info) {
        if (info.error() != QHostInfo::NoError) {
            emit logLine(QStringLiteral("%1 failed to resolve: %2").arg(host, info.errorString()), MessageLevel::Warning);
        } else {
            QStringList addresses;
            for (const auto &address : info.addresses())
                addresses << address.toString();
            emit logLine(QStringLiteral("%1 resolves to:\n    [%2]").arg(host, addresses.join(QStringLiteral(", "))), MessageLevel::Launcher);
        }
        resolveNext();
    });
}
