#include "GlobalSettings.h"

#include <QDebug>

#include "core/Setting.h"

GlobalSettings::GlobalSettings(QStringList paths, QString credentialStorePath, QStringList credentialIds, QObject *parent)
    : INISettingsObject(std::move(paths), parent)
{
    for (const QString &id : credentialIds)
        m_credentials.try_emplace(id, QString(), id, SecretStore::Backend::File, credentialStorePath);
}

void GlobalSettings::removeFromFile(const Setting &setting)
{
    if (INISettingsObject::retrieveValue(setting).isValid())
        INISettingsObject::resetSetting(setting);
}

void GlobalSettings::moveCredentialsToStore()
{
    for (auto &[id, secret] : m_credentials) {
        const auto setting = getSetting(id);
        if (!setting)
            continue;
        const QVariant inFile = INISettingsObject::retrieveValue(*setting);
        if (!inFile.isValid())
            continue;
        const QString value = inFile.toString();
        // The file copy goes only once the store holds the value, so nothing is lost.
        if (value.isEmpty() || secret.write(value.toUtf8()))
            removeFromFile(*setting);
    }
}

void GlobalSettings::changeSetting(const Setting &setting, QVariant value)
{
    SecretStore *secret = credential(setting);
    if (!secret) {
        INISettingsObject::changeSetting(setting, value);
        return;
    }
    const QString text = value.toString();
    const bool stored = text.isEmpty() ? secret->remove() : secret->write(text.toUtf8());
    if (!stored) {
        // The file copy stays: it may be the only one left of the previous value.
        qWarning() << "The setting" << setting.id() << "could not be stored; it keeps its previous value.";
        return;
    }
    removeFromFile(setting);
}

void GlobalSettings::resetSetting(const Setting &setting)
{
    SecretStore *secret = credential(setting);
    if (!secret) {
        INISettingsObject::resetSetting(setting);
        return;
    }
    secret->remove();
    removeFromFile(setting);
}

QVariant GlobalSettings::retrieveValue(const Setting &setting)
{
    SecretStore *secret = credential(setting);
    if (!secret)
        return INISettingsObject::retrieveValue(setting);
    if (const auto stored = secret->read(); stored && !stored->isEmpty())
        return QString::fromUtf8(*stored);
    // Before the move at start, a value may still sit in the file under an older key.
    return INISettingsObject::retrieveValue(setting);
}

SecretStore *GlobalSettings::credential(const Setting &setting)
{
    const auto found = m_credentials.find(setting.id());
    return found == m_credentials.end() ? nullptr : &found->second;
}
