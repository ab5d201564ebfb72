/*
 * Computes the flag from two other settings' values, converted to bool, and stores no value
 * itself.
 */
#include "OrSetting.h"

OrSetting::OrSetting(QString id, std::shared_ptr<Setting> a, std::shared_ptr<Setting> b)
    : Setting({ std::move(id) }, false), m_a(std::move(a)), m_b(std::move(b))
{}

QVariant OrSetting::get() const
{
    const bool a = m_a->get().toBool();
    const bool b = m_b->get().toBool();
    return a || b;
}
