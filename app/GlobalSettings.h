#pragma once

#include <QStringList>

#include <map>

#include "core/INISettingsObject.h"
#include "core/SecretStore.h"

// The launcher's global settings file, with the credential settings routed to a protected
// store instead of the file. Callers see the credentials as ordinary settings.
class GlobalSettings final : public INISettingsObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalSettings)

public:
    GlobalSettings(QStringList paths, QString credentialStorePath, QStringList credentialIds, QObject *parent = nullptr);

    // Moves credential values that an older version left in the settings file (under the id or
    // an older key) into the store and removes them from the file. Call once everything is
    // registered.
    void moveCredentialsToStore();

protected slots:
    void changeSetting(const Setting &setting, QVariant value) override;
    void resetSetting(const Setting &setting) override;

protected:
    QVariant retrieveValue(const Setting &setting) override;

private:
    // Null when the setting is not a credential.
    SecretStore *credential(const Setting &setting);
    void removeFromFile(const Setting &setting);

    // Each credential is a secret of the store's file, under the setting's id.
    std::map<QString, SecretStore> m_credentials;
};
