#pragma once

#include <memory>

#include "Setting.h"

// Reads like an override setting, but writes and resets always reach the wrapped setting too.
// Without a gate it is a plain alias of the wrapped setting.
class PassthroughSetting : public Setting {
    Q_OBJECT
public:
    // The gate may be null.
    PassthroughSetting(std::shared_ptr<Setting> overriden, std::shared_ptr<Setting> gate);

    QVariant defValue() const override;
    QVariant get() const override;
    void set(QVariant value) override;
    void reset() override;

    bool isOverriding() const;

protected:
    std::shared_ptr<Setting> m_other;
    std::shared_ptr<Setting> m_gate;
};
