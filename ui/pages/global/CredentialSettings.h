#pragma once

#include <QString>

#include "core/SettingKey.h"

class QWidget;
class SettingsObject;

// The credential settings (proxy password, platform keys) as the settings pages write them.
// The global settings keep them in the secret store; a store that refuses the write leaves the
// previous value, and the page says so instead of closing as if it had been saved.
namespace CredentialSettings {

// Writes the value; false when the settings do not hold it afterwards.
bool store(SettingsObject &settings, const SettingKey<QString> &key, const QString &value);

// Tells the user which credentials were not saved; `names` are their labels as the page shows them.
void reportNotStored(QWidget *parent, const QStringList &names);

}  // namespace CredentialSettings
