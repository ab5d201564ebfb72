#pragma once

#include <QString>

// A Java version as a runtime reports it (the java.version property, a stored setting) or as
// built from the numbers of a downloadable runtime. Plain value type.
class JavaVersion {
public:
    JavaVersion() = default;
    JavaVersion(const QString &rhs);  // NOLINT(google-explicit-constructor): texts convert freely
    JavaVersion(int major, int minor, int security, int build = 0, QString name = {});

    JavaVersion &operator=(const QString &rhs);

    bool operator<(const JavaVersion &rhs) const;
    bool operator==(const JavaVersion &rhs) const;
    bool operator>(const JavaVersion &rhs) const;

    bool requiresPermGen() const;
    bool defaultsToUtf8() const;
    bool isModular() const;

    QString toString() const;
    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int security() const { return m_security; }
    QString versionName() const { return m_versionName; }
    bool isParseable() const { return m_parseable; }
    QString prerelease() const { return m_prerelease; }

private:
    QString m_string;
    int m_major = 0;
    int m_minor = 0;
    int m_security = 0;
    QString m_versionName;
    bool m_parseable = false;
    QString m_prerelease;
};
