/*
 * Writes a credential setting and tells whether it was kept, by reading it back, then names the
 * refused ones in a single warning box. Both functions hold no state of their own.
 */
#include "CredentialSettings.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "core/SettingsObject.h"
#include "ui/messagebox/CustomMessageBox.h"

namespace CredentialSettings {

bool store(SettingsObject &settings, const SettingKey<QString> &key, const QString &value)
{
    settings.set(key, value);
    // The store's answer is seen in what reads back: a refused write keeps the old value.
    return settings.get(key) == value;
}

void reportNotStored(QWidget *parent, const QStringList &names)
{
    // With no failed names no box appears, so an empty list is a valid argument.
    if (names.isEmpty())
        return;
    const QString text = QCoreApplication::translate("CredentialSettings",
                                                     "These could not be saved in the credential store and keep their previous values: "
                                                     "%1.\n\nCheck that the system's keyring is unlocked, then apply the settings again.")
                             .arg(names.join(QStringLiteral(", ")));
    QMessageBox *box = CustomMessageBox::selectable(parent, QCoreApplication::translate("CredentialSettings", "Credentials not saved"), text,
                                                    QMessageBox::Warning);
    box->exec();
    // exec() has returned by now; deletion waits for the event loop.
    box->deleteLater();
}

}  // namespace CredentialSettings
