/*
 * Orders Java runtimes by architecture, then version, then path, comparing both texts in natural
 * order without regard to case. The overloads that take a BaseVersion cast it to JavaInstall first
 * and pass the call on to the typed operators.
 */
#include "JavaInstall.h"

#include "core/StringUtils.h"

bool JavaInstall::operator<(const JavaInstall &rhs) const
{
    const int archCompare = StringUtils::naturalCompare(architecture, rhs.architecture, Qt::CaseInsensitive);
    if (archCompare != 0)
        return archCompare < 0;
    // Tested in both directions, because only versions that are neither less nor greater may go on
    // to the path.
    if (version < rhs.version)
        return true;
    if (version > rhs.version)
        return false;
    return StringUtils::naturalCompare(path, rhs.path, Qt::CaseInsensitive) < 0;
}

bool JavaInstall::operator==(const JavaInstall &rhs) const
{
    return architecture == rhs.architecture && version == rhs.version && path == rhs.path;
}

bool JavaInstall::operator>(const JavaInstall &rhs) const
{
    return !operator<(rhs) && !operator==(rhs);
}

bool JavaInstall::operator<(BaseVersion &rhs)
{
    if (const auto *other = dynamic_cast<const JavaInstall *>(&rhs))
        return operator<(*other);
    return BaseVersion::operator<(rhs);
}

bool JavaInstall::operator>(BaseVersion &rhs)
{
    if (const auto *other = dynamic_cast<const JavaInstall *>(&rhs))
        return operator>(*other);
    return BaseVersion::operator>(rhs);
}
