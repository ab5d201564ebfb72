#pragma once

#include "versions/RuntimeContext.h"

#include <QString>

// What a component list reads of the instance that owns it. The game instance implements it;
// the list holds a plain pointer to its owner, which outlives it.
class ComponentListOwner {
public:
    virtual ~ComponentListOwner() = default;

    // The instance's name, at the head of the list's log lines.
    virtual QString name() const = 0;
    virtual QString instanceRoot() const = 0;
    virtual RuntimeContext runtimeContext() const = 0;
    // The instance's "jarmods/" folder, absolute.
    virtual QString jarModsDir() const = 0;
    // The instance's own "libraries/" folder, absolute.
    virtual QString getLocalLibraryPath() const = 0;
    virtual bool isRunning() const = 0;
};
