#pragma once

#include "core/Setting.h"

#include <memory>

// A read-only flag that is on while either of two settings is on; both are read each time.
// Writes and resets do nothing.
class OrSetting final : public Setting {
    Q_OBJECT
public:
    // Neither setting may be null.
    OrSetting(QString id, std::shared_ptr<Setting> a, std::shared_ptr<Setting> b);

    QVariant get() const override;
    void set(QVariant value) override { Q_UNUSED(value) }
    void reset() override {}

private:
    std::shared_ptr<Setting> m_a;
    std::shared_ptr<Setting> m_b;
};
