/*
 * Builds a cached file's full path from its base folder and relative path.
 */
#include "MetaEntry.h"

#include "core/FileSystem.h"

QString MetaEntry::getFullPath() const
{
    return FS::PathCombine(basePath, path);
}
