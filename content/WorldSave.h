#pragma once

#include <QMutex>

#include "Resource.h"

enum class WorldSaveFormat : qint32 {
    SINGLE,  // the world folder lies at the top of the folder or archive
    MULTI,   // it lies inside a "saves" folder
    INVALID,
};

// A world found in a folder or an archive.
class WorldSave : public Resource {
    Q_OBJECT
public:
    explicit WorldSave(const QFileInfo &file) : Resource(file) {}

    void setSaveFormat(WorldSaveFormat format)
    {
        const QMutexLocker locker(&m_dataLock);
        m_saveFormat = format;
    }
    void setSaveDirName(const QString &name)
    {
        const QMutexLocker locker(&m_dataLock);
        m_saveDirName = name;
    }
    WorldSaveFormat saveFormat() const { return m_saveFormat; }
    QString saveDirName() const { return m_saveDirName; }
    bool valid() const override { return m_saveFormat != WorldSaveFormat::INVALID; }

private:
    QMutex m_dataLock;
    WorldSaveFormat m_saveFormat = WorldSaveFormat::INVALID;
    QString m_saveDirName;
};
