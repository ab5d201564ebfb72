#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// One named secret of the launcher (a service and an account name it), kept in the system's
// store of secrets. On Linux that is the Secret Service on the session bus, through libsecret
// (loaded on the first use of the service; where it cannot be loaded, the calls fail saying the
// service is not supported on this system), when the bus offers one; otherwise an owner-only file stands in for it. Several secrets share
// one file, each under "service/account", or under the account alone when the service is empty
// (the secret global settings, in the file beside the settings file).
class SecretStore {
public:
    enum class Backend { SecretService, File };

    // `filePath` is used by the file form only.
    SecretStore(QString service, QString account, Backend backend, QString filePath);
    SecretStore(const SecretStore &) = delete;
    SecretStore &operator=(const SecretStore &) = delete;

    // The Secret Service when the session bus has (or can start) one, the file otherwise.
    // TORVELLAHOLD_SECRET_STORE=file in the environment picks the file form.
    static Backend systemBackend();
    // The file form's file in the data folder (the working folder of the running launcher).
    static QString defaultFilePath();

    Backend backend() const { return m_backend; }

    // The stored bytes, empty when nothing is stored; no value when the store cannot be read.
    std::optional<QByteArray> read();
    // False when the store refused the secret; whatever was stored before stays.
    bool write(const QByteArray &secret);
    // True when nothing is stored afterwards, also when nothing was stored before.
    bool remove();

    // Why the last call failed, for the log. Never holds the secret.
    QString lastError() const { return m_lastError; }

private:
    QString fileKey() const;
    bool saveFile(const QJsonObject &values);

    QString m_service;
    QString m_account;
    Backend m_backend;
    QString m_filePath;
    // The file's secrets as this object last read or wrote them.
    QJsonObject m_fileValues;
    bool m_fileLoaded = false;
    QString m_lastError;
};
