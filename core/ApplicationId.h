#pragma once

#include <QString>

// Names one running launcher for the single-instance peer: its local socket and lock file.
class ApplicationId {
public:
    // "ql" and 12 hexadecimal digits of the SHA-1 of "<dataPath>-<version>".
    static ApplicationId fromPathAndVersion(const QString &dataPath, const QString &version);
    // From the running executable's path and the user id.
    static ApplicationId fromTraditionalApp();
    static ApplicationId fromCustomId(const QString &id);
    static ApplicationId fromRawString(const QString &id);

    QString toString() const { return m_id; }

private:
    explicit ApplicationId(QString id) : m_id(std::move(id)) {}
    QString m_id;
};
