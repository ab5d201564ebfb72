/*
 * Holds the update settings as plain members for the life of the object, with the beta switch
 * expressed through the set of allowed channels. Asking for a check only writes a warning.
 */
#include "MacAppUpdater.h"

#include <QDebug>

MacAppUpdater::MacAppUpdater() : ExternalUpdater(nullptr) {}

MacAppUpdater::~MacAppUpdater() = default;

void MacAppUpdater::checkForUpdates()
{
    qWarning() << "Self-update is not supported on this system; no update check was made.";
}

bool MacAppUpdater::getAutomaticallyChecksForUpdates()
{
    return m_automaticChecks;
}

double MacAppUpdater::getUpdateCheckInterval()
{
    return m_checkInterval;
}

bool MacAppUpdater::getBetaAllowed()
{
    return getAllowedChannels().contains(QStringLiteral("beta"));
}

void MacAppUpdater::setAutomaticallyChecksForUpdates(bool check)
{
    m_automaticChecks = check;
}

void MacAppUpdater::setUpdateCheckInterval(double seconds)
{
    m_checkInterval = seconds;
}

// Beta is not a flag of its own: either call replaces the whole set, so other channels set earlier
// are dropped too.
void MacAppUpdater::setBetaAllowed(bool allowed)
{
    if (allowed)
        setAllowedChannel(QStringLiteral("beta"));
    else
        clearAllowedChannels();
}

QSet<QString> MacAppUpdater::getAllowedChannels() const
{
    return m_allowedChannels;
}

void MacAppUpdater::clearAllowedChannels()
{
    m_allowedChannels.clear();
}

void MacAppUpdater::setAllowedChannel(const QString &channel)
{
    // The set ends up with this one channel, or with none when the name is empty.
    m_allowedChannels.clear();
    if (!channel.isEmpty())
        m_allowedChannels.insert(channel);
}

void MacAppUpdater::setAllowedChannels(const QSet<QString> &channels)
{
    m_allowedChannels = channels;
}
