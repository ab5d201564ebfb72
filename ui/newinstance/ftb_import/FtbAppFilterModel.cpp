/*
 * Decides which FTB app instances the import page shows and in what order, comparing packs fetched
 * through the base model by source row.
 */
#include "FtbAppFilterModel.h"

#include <QLoggingCategory>

#include "core/StringUtils.h"
#include "core/Version.h"
#include "modplatform/import_ftb/PackHelpers.h"

Q_LOGGING_CATEGORY(ftbAppFilterLogC, "launcher.newinstance.ftbapp")

namespace FTBImportAPP {

FilterModel::FilterModel(QObject *parent) : SortingFilterModel(parent, ByGameVersion)
{
    m_sortings.insert(tr("Sort by Name"), ByName);
    m_sortings.insert(tr("Sort by Game Version"), ByGameVersion);
}

bool FilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // An empty search term lets a row through without fetching its pack.
    return searchTerm().isEmpty() || packAt<Modpack>(sourceRow, sourceParent).name.contains(searchTerm(), Qt::CaseInsensitive);
}

bool FilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto leftPack = packAt<Modpack>(left);
    const auto rightPack = packAt<Modpack>(right);
    switch (getCurrentSorting()) {
    case ByName:
        // Reversed for the descending view: for Alpha and Beta the comparison is negative, so
        // Alpha is not less and ends up first.
        return StringUtils::naturalCompare(leftPack.name, rightPack.name, Qt::CaseInsensitive) > 0;
    case ByGameVersion:
        return Version(leftPack.mcVersion) < Version(rightPack.mcVersion);
    }
    qCWarning(ftbAppFilterLogC) << "Invalid sorting set!";
    return true;
}

}  // namespace FTBImportAPP
