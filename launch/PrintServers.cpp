/*
 * Starts one lookup for each distinct host and collects the answers by name as they arrive, in
 * whatever order. The log is written only when the last answer is in, and then in the order of the
 * given list.
 */
#include "PrintServers.h"

PrintServers::PrintServers(LaunchTask *parent, const QStringList &servers) : LaunchStep(parent)
{
    for (const QString &server : servers)
        if (!server.isEmpty() && !m_servers.contains(server))
            m_servers.append(server);
}

void PrintServers::executeTask()
{
    m_answers.clear();
    if (m_servers.isEmpty()) {
        emitSucceeded();
        return;
    }
    for (const QString &host : std::as_const(m_servers))
        QHostInfo::lookupHost(host, this, [this, host](const QHostInfo &info) { resolved(info, host); });
}

void PrintServers::resolved(const QHostInfo &info, const QString &host)
{
    // Lookups still pending when the step ends, for instance after an abort, must not log or
    // finish it again.
    if (!isRunning())
        return;
    QStringList addresses;
    for (const auto &address : info.addresses())
        addresses << address.toString();
    m_answers.insert(host, host + QStringLiteral(" resolves to:\n  ") +
                               (addresses.isEmpty() ? QStringLiteral("N/A") : addresses.join(QStringLiteral(", "))) +
                               QLatin1Char('\n'));
    // With two hosts, the first answer gives 1 < 2 and waits; the second prints both.
    if (m_answers.size() < m_servers.size())
        return;
    for (const QString &server : std::as_const(m_servers))
        emit logLine(m_answers.value(server), MessageLevel::Launcher);
    emitSucceeded();
}
