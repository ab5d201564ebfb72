#pragma once

#include <QDebug>
#include <QFileInfo>
#include <QObject>

// The kind of a resource file.
enum class ResourceType {
    UNKNOWN,     // not yet known or not understood
    ZIPFILE,     // an archive file
    SINGLEFILE,  // one plain file
    FOLDER,      // a folder
    LITEMOD,     // a litemod archive
};

QDebug operator<<(QDebug debug, ResourceType type);

// A file of a resource folder: where it is, what kind it is and whether it is enabled.
class Resource : public QObject {
    Q_OBJECT
public:
    Resource(const QFileInfo &file, ResourceType type, bool enabled, QObject *parent = nullptr);

    QFileInfo fileinfo() const { return m_file; }
    ResourceType type() const { return m_type; }
    bool enabled() const { return m_enabled; }

protected:
    QFileInfo m_file;
    ResourceType m_type;
    bool m_enabled;
};
