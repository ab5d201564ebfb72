/*
 * Swaps an environment variable of the whole process for the path of a temporary folder and puts
 * the earlier value back on destruction.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Points XDG_RUNTIME_DIR at a fresh owner-only folder for as long as it lives.
class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder() : m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path()));
    }
    ~ScopedRuntimeFolder()
    {
        // qgetenv() gives a null array for an unset variable and a merely empty one for a variable
        // set to nothing, so each state is restored as it was.
        if (m_previous.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_previous);
    }
    ScopedRuntimeFolder(const ScopedRuntimeFolder &) = delete;
    ScopedRuntimeFolder &operator=(const ScopedRuntimeFolder &) = delete;

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
};
