#pragma once

#include <QJsonObject>
#include <QString>

// Secrets of the global settings (proxy password, API key, token), kept out of the settings
// file in a file of their own that only the user can read. Linux offers no keychain that works
// without a desktop session, so this file is the protected store here.
class CredentialStore {
public:
    explicit CredentialStore(QString path);

    // A null text when nothing is stored under the key.
    QString get(const QString &key) const;
    // False when the store could not be written; the previous file then stays as it was.
    bool set(const QString &key, const QString &value);
    bool remove(const QString &key);
    QString path() const { return m_path; }

private:
    void load();
    bool save();

    QString m_path;
    QJsonObject m_values;
    bool m_loaded = false;
};
