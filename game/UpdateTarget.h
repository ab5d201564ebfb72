#pragma once

#include "versions/RuntimeContext.h"
#include "versions/UpdateProfile.h"

#include <QString>

#include <memory>

// What the game-file update tasks read of a game instance. The game instance implements it; the
// tasks hold a plain pointer and never own the instance.
class UpdateTarget {
public:
    virtual ~UpdateTarget() = default;

    // The instance's name, at the head of its log lines.
    virtual QString name() const = 0;
    virtual QString gameRoot() const = 0;
    // The instance's own "libraries/" and "jarmods/" folders, and the game folder's "lib".
    virtual QString getLocalLibraryPath() const = 0;
    virtual QString jarModsDir() const = 0;
    virtual QString libDir() const = 0;
    virtual RuntimeContext runtimeContext() const = 0;
    // Null when the components could not be resolved into a launch profile.
    virtual std::shared_ptr<const UpdateProfile> updateProfile() = 0;
    // Empty when there is no component with that uid.
    virtual QString getComponentVersion(const QString &uid) const = 0;
    virtual bool hasComponent(const QString &uid) const = 0;
};
