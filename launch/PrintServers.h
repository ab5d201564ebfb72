#pragma once

#include <QHostInfo>
#include <QStringList>

#include "LaunchStep.h"

// Resolves the service hosts the game needs and prints their addresses to the launch log, so
// that a log shows at once when a name does not resolve.
class PrintServers final : public LaunchStep {
    Q_OBJECT

public:
    PrintServers(LaunchTask *parent, const QStringList &servers);

    QStringList servers() const { return m_servers; }

protected:
    void executeTask() override;

private:
    void resolveNext();

    QStringList m_servers;
    qsizetype m_next = 0;
};
