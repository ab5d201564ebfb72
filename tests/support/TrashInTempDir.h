#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the desktop trash into a folder of the test for as long as it lives, so that trashed
// files never reach the user's own trash. In test mode Qt keeps its data below the home folder
// (".qttest/share") and, where that folder is missing, trashes into the working folder: the
// home moves into the test's folder too, and the data folder is made.
class TrashInTempDir {
public:
    TrashInTempDir() : m_oldDataHome(qgetenv("XDG_DATA_HOME")), m_oldHome(qgetenv("HOME"))
    {
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("HOME", m_home.path().toUtf8());
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    }
    ~TrashInTempDir()
    {
        restore("XDG_DATA_HOME", m_oldDataHome);
        restore("HOME", m_oldHome);
    }
    TrashInTempDir(const TrashInTempDir &) = delete;
    TrashInTempDir &operator=(const TrashInTempDir &) = delete;

    // The names of what lies in the trash.
    QStringList trashed() const
    {
        const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
        return QDir(files).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
    QByteArray m_oldHome;
};
