#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CredentialStore;

// One secret record of the launcher (service and account name it), kept in the system's store
// of secrets. On Linux that is the Secret Service on the session bus, through libsecret, when
// the bus offers one; otherwise an owner-only file in the data folder stands in for it.
class SecretStore {
public:
    enum class Backend { SecretService, File };

    // `filePath` is used by the file form only.
    SecretStore(QString service, QString account, Backend backend, QString filePath);
    ~SecretStore();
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
    // False when the store refused the record; whatever was stored before stays.
    bool write(const QByteArray &secret);
    // True when nothing is stored afterwards, also when nothing was stored before.
    bool remove();

    // Why the last call failed, for the log. Never holds the secret.
    QString lastError() const { return m_lastError; }

private:
    QString fileKey() const;

    QString m_service;
    QString m_account;
    Backend m_backend;
    QString m_filePath;
    std::unique_ptr<CredentialStore> m_file;
    QString m_lastError;
};
