#pragma once

#include <QString>

// One icon theme folder: an index.theme and its pictures, in the layout Qt's icon loader reads.
class IconTheme {
public:
    IconTheme() = default;
    IconTheme(const QString &id, const QString &path) : m_id(id), m_path(path) {}

    // Reads the display name from index.theme; false when the file or its "Name" is missing.
    bool load();

    QString id() const { return m_id; }
    QString path() const { return m_path; }
    QString name() const { return m_name; }

private:
    QString m_id;
    QString m_path;
    QString m_name;
};
