#pragma once

#include <QObject>

// The launcher's view of a self-update framework: start a check, and read and write the
// automatic-check settings that the framework keeps in its own storage.
class ExternalUpdater : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void checkForUpdates() = 0;
    virtual bool getAutomaticallyChecksForUpdates() = 0;
    // In seconds.
    virtual double getUpdateCheckInterval() = 0;
    virtual bool getBetaAllowed() = 0;
    virtual void setAutomaticallyChecksForUpdates(bool check) = 0;
    virtual void setUpdateCheckInterval(double seconds) = 0;
    virtual void setBetaAllowed(bool allowed) = 0;

signals:
    // True when a check can be started now.
    void canCheckForUpdatesChanged(bool canCheck);
};
