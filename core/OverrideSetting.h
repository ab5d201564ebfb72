#pragma once

#include <memory>

#include "Setting.h"

// An instance setting laid over a global one: while the gate is on, the instance's own stored
// value counts, falling back to the global value; while it is off, the global value counts.
// Writes and resets only ever touch the instance's own storage.
class OverrideSetting : public Setting {
    Q_OBJECT
public:
    // The gate is required.
    OverrideSetting(std::shared_ptr<Setting> overriden, std::shared_ptr<Setting> gate);

    QVariant defValue() const override;
    QVariant get() const override;
    void set(QVariant value) override;
    void reset() override;

    bool isOverriding() const;

protected:
    std::shared_ptr<Setting> m_other;
    std::shared_ptr<Setting> m_gate;
};
