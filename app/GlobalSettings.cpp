#include "GlobalSettings.h"

#include <QDebug>

#include "core/Setting.h"

GlobalSettings::GlobalSettings(QStringList paths, QString credentialStorePath, QStringList credentialIds, QObject *parent)
    : INISettingsObject(std::move(paths), parent), m_store(std::move(credentialStorePath)),
      m_credentialIds(credentialIds.cbegin(), credentialIds.cend())
{}

void GlobalSettings::removeFromFile(const Setting &setting)
{
    if (INISettingsObject::retrieveValue(setting).isValid())
        INISettingsObject::resetSetting(setting);
}

void GlobalSettings::moveCredentialsToStore()
{
    for (const QString &id : m_credentialIds) {
        const auto setting = getSetting(id);
        if (!setting)
            continue;
        const QVariant inFile = INISettingsObject::retrieveValue(*setting);
        if (!inFile.isValid())
            continue;
        const QString value = inFile.toString();
        // The file copy goes only once the store holds the value, so nothing is lost.
        if (value.isEmpty() || m_store.set(id, value))
            removeFromFile(*setting);
    }
}

void GlobalSettings::changeSetting(const Setting &setting, QVariant value)
{
    if (!isCredential(setting)) {
        INISettingsObject::changeSetting(setting, value);
        return;
    }
    const QString text = value.toString();
    const bool stored = text.isEmpty() ? m_store.remove(setting.id()) : m_store.set(setting.id(), text);
    if (!stored)
        qWarning() << "The setting" << setting.id() << "could not be stored; it keeps its previous value.";
    removeFromFile(setting);
}

void GlobalSettings::resetSetting(const Setting &setting)
{
    if (!isCredential(setting)) {
        INISettingsObject::resetSetting(setting);
        return;
    }
    m_store.remove(setting.id());
    removeFromFile(setting);
}

QVariant GlobalSettings::retrieveValue(const Setting &setting)
{
    if (!isCredential(setting))
        return INISettingsObject::retrieveValue(setting);
    const QString stored = m_store.get(setting.id());
    if (!stored.isNull())
        return stored;
    // Before the move at start, a value may still sit in the file under an older key.
    return INISettingsObject::retrieveValue(setting);
}

bool GlobalSettings::isCredential(const Setting &setting) const
{
    return m_credentialIds.contains(setting.id());
}
