#pragma once

#include <QString>

#include <memory>

class SettingsObject;

// What the content folders need of the game instance that owns them. The game instance
// implements it; tests and tools can pass their own.
class ResourceOwner {
public:
    virtual ~ResourceOwner() = default;
    // The instance folder; resources under a link from elsewhere are flagged against it.
    virtual QString instanceRoot() const = 0;
    // The version of the "net.minecraft" component; empty when the instance has none.
    virtual QString gameVersion() const = 0;
    virtual bool isRunning() const = 0;
    // The platform word of the instance's first mod loader ("fabric", "forge", ...); empty
    // when it has none.
    virtual QString modLoader() const { return {}; }
    // The instance's own settings, where the folder pages keep their column layout; null when
    // the owner has none.
    virtual std::shared_ptr<SettingsObject> instanceSettings() const { return {}; }
};
