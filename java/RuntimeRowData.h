#pragma once

#include "versions/BaseVersionList.h"

#include <QList>
#include <QModelIndex>
#include <QVariant>

#include <memory>

namespace Java {

// One cell of a list of Java runtimes, the ones found on this machine or the ones offered for
// download: the roles every such list answers alike come from here, any other from
// `ownRole(entry, role)`. Empty for a row out of range or not of kind `Entry`.
template <typename Entry, typename OwnRole>
QVariant runtimeRowData(const QList<BaseVersion::Ptr> &rows, const QModelIndex &index, int role, OwnRole &&ownRole)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size())
        return {};
    const BaseVersion::Ptr &row = rows.at(index.row());
    const auto entry = std::dynamic_pointer_cast<Entry>(row);
    if (!entry)
        return {};
    switch (role) {
    case BaseVersionList::SortRole: return -index.row();
    case BaseVersionList::VersionPointerRole: return QVariant::fromValue<BaseVersion::Ptr>(row);
    case BaseVersionList::VersionIdRole: return entry->descriptor();
    case BaseVersionList::VersionRole: return entry->version.toString();
    case BaseVersionList::RecommendedRole: return false;
    default: return ownRole(*entry, role);
    }
}

}  // namespace Java
