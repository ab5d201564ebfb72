#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the desktop trash into a folder of the test for as long as it lives, so that trashed
// files never reach the user's own trash.
class TrashInTempDir {
public:
    TrashInTempDir() : m_oldDataHome(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", m_home.path().toUtf8()); }
    ~TrashInTempDir()
    {
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }
    TrashInTempDir(const TrashInTempDir &) = delete;
    TrashInTempDir &operator=(const TrashInTempDir &) = delete;

private:
    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
};

