#pragma once

#include <QMutex>

#include "Resource.h"

enum class ShaderPackFormat : qint32 { VALID, INVALID };

// An entry of a shader-pack folder; valid once its reader found a "shaders" folder in it.
class ShaderPack : public Resource {
    Q_OBJECT
public:
    explicit ShaderPack(const QFileInfo &file) : Resource(file) {}

    void setPackFormat(ShaderPackFormat format)
    {
        const QMutexLocker locker(&m_dataLock);
        m_packFormat = format;
    }
    ShaderPackFormat packFormat() const { return m_packFormat; }
    bool valid() const override { return m_packFormat != ShaderPackFormat::INVALID; }

private:
    QMutex m_dataLock;
    ShaderPackFormat m_packFormat = ShaderPackFormat::INVALID;
};
