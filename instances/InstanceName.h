#pragma once

#include <QString>

// The names of an instance being made: the pack's own name and version, and the name the user
// chose, if any.
class InstanceName {
public:
    InstanceName() = default;
    InstanceName(QString name, QString version) : m_original_name(std::move(name)), m_original_version(std::move(version)) {}

    // What to show: the chosen name, else "name version", else the name.
    QString name() const;
    // The chosen name, else the pack's name; never with the version. Folder names come from it.
    QString modifiedName() const;
    QString originalName() const { return m_original_name; }
    QString version() const { return m_original_version; }

    void setName(const QString &name) { m_modified_name = name; }
    void setName(const InstanceName &other) { *this = other; }

private:
    QString m_original_name;
    QString m_original_version;
    QString m_modified_name;
};
