/*
 * Chooses between the instance's value and the global one at each read, so a change of the gate
 * takes effect at once and leaves the stored value in place.
 */
#include "OverrideSetting.h"

// The base class is initialised before the members, so keyNames() is read while `other` still
// holds its pointer.
OverrideSetting::OverrideSetting(std::shared_ptr<Setting> other, std::shared_ptr<Setting> gate)
    : Setting(other->keyNames(), QVariant()), m_other(std::move(other)), m_gate(std::move(gate))
{}

bool OverrideSetting::isOverriding() const
{
    return m_gate->get().toBool();
}

QVariant OverrideSetting::defValue() const
{
    // The global setting's present value, not that setting's own default.
    return m_other->get();
}

QVariant OverrideSetting::get() const
{
    if (isOverriding())
        return Setting::get();
    return m_other->get();
}

void OverrideSetting::set(QVariant value)
{
    Setting::set(std::move(value));
}

void OverrideSetting::reset()
{
    Setting::reset();
}
