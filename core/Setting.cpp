/*
 * Reads ask the owning settings object and fall back to the default; writes and resets reach that
 * object before the setting's own signal goes out.
 */
#include "Setting.h"

#include "SettingsObject.h"

Setting::Setting(QStringList synonyms, QVariant defVal) : m_synonyms(std::move(synonyms)), m_defaultValue(std::move(defVal)) {}

QVariant Setting::get() const
{
    if (!m_storage)
        return defValue();
    const QVariant stored = m_storage->retrieveValue(*this);
    if (!stored.isValid())
        return defValue();
    return stored;
}

void Setting::set(QVariant value)
{
    // With nothing stored, get() gives the default, so writing the default stores nothing.
    if (value == get())
        return;
    // The storage first, as its listeners and this setting's expect the stored value.
    if (m_storage)
        m_storage->settingChanged(*this, value);
    emit SettingChanged(*this, value);
}

void Setting::reset()
{
    if (m_storage)
        m_storage->settingWasReset(*this);
    emit settingReset(*this);
}
