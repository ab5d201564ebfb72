/*
 * Writes resource types to debug output by name, and sets up a resource from the file, type and
 * enabled state it is given.
 */
#include "Resource.h"

QDebug operator<<(QDebug debug, ResourceType type)
{
    QDebugStateSaver saver(debug);
    switch (type) {
        case ResourceType::UNKNOWN: return debug.noquote() << "UNKNOWN";
        case ResourceType::ZIPFILE: return debug.noquote() << "ZIPFILE";
        case ResourceType::SINGLEFILE: return debug.noquote() << "SINGLEFILE";
        case ResourceType::FOLDER: return debug.noquote() << "FOLDER";
        case ResourceType::LITEMOD: return debug.noquote() << "LITEMOD";
    }
    // Reached only by a value outside the enum, which prints as its number.
    return debug.noquote() << int(type);
}

Resource::Resource(const QFileInfo &file, ResourceType type, bool enabled, QObject *parent)
    : QObject(parent), m_file(file), m_type(type), m_enabled(enabled)
{}
