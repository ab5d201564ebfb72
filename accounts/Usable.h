#pragma once

#include <QtGlobal>

// A use counter for objects that running games hold on to.
class Usable {
public:
    virtual ~Usable() = default;

    quint64 useCount() const { return m_useCount; }

protected:
    virtual void decrementUses() { --m_useCount; }
    virtual void incrementUses() { ++m_useCount; }

    quint64 m_useCount = 0;
};
