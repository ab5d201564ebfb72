#pragma once

#include <QHostInfo>
#include <QMap>
#include <QStringList>

#include "LaunchStep.h"

// Resolves the service hosts the game needs and prints their addresses to the launch log, so
// that a log shows at once when a name does not resolve.
class PrintServers final : public LaunchStep {
    Q_OBJECT

public:
    PrintServers(LaunchTask *parent, const QStringList &servers);

    QStringList servers() const { return m_servers; }
    bool canAbort() const override { return true; }

protected:
    void executeTask() override;

private:
    void resolved(const QHostInfo &info, const QString &host);

    // Distinct names in the order given: the answers are counted by name.
    QStringList m_servers;
    QMap<QString, QString> m_answers;
};
