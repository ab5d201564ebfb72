#pragma once

#include <QSet>
#include <QString>

#include "ExternalUpdater.h"

// The self-update framework of the launcher's home platform does not exist here. This layer
// keeps the settings the interface asks for in memory, checks nothing, and says so in the log;
// it never reports that a check can be started.
class MacAppUpdater final : public ExternalUpdater {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAppUpdater)

public:
    MacAppUpdater();
    ~MacAppUpdater() override;

    void checkForUpdates() override;
    bool getAutomaticallyChecksForUpdates() override;
    double getUpdateCheckInterval() override;
    bool getBetaAllowed() override;
    void setAutomaticallyChecksForUpdates(bool check) override;
    void setUpdateCheckInterval(double seconds) override;
    void setBetaAllowed(bool allowed) override;

    QSet<QString> getAllowedChannels() const;
    void clearAllowedChannels();
    void setAllowedChannel(const QString &channel);
    void setAllowedChannels(const QSet<QString> &channels);

private:
    QSet<QString> m_allowedChannels;
    bool m_automaticChecks = false;
    double m_checkInterval = 86400.0;
};
