/*
 * Decides which FTB packs are shown and in what order, reading whole packs from the source model.
 * The translated sort labels are the keys of the sortings, so the page can fill its box from them
 * and map a chosen label back.
 */
#include "FtbFilterModel.h"

#include <QLoggingCategory>

#include "core/StringUtils.h"
#include "modplatform/ftb/FTBPackManifest.h"

Q_LOGGING_CATEGORY(ftbFilterLogC, "launcher.newinstance.ftb")

namespace Ftb {

FilterModel::FilterModel(QObject *parent) : SortingFilterModel(parent, Plays)
{
    m_sortings.insert(tr("Sort by Plays"), Plays);
    m_sortings.insert(tr("Sort by Installs"), Installs);
    m_sortings.insert(tr("Sort by Name"), Name);
}

bool FilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return searchTerm().isEmpty() || packAt<FTB::Modpack>(sourceRow, sourceParent).name.contains(searchTerm(), Qt::CaseInsensitive);
}

bool FilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto leftPack = packAt<FTB::Modpack>(left);
    const auto rightPack = packAt<FTB::Modpack>(right);
    switch (getCurrentSorting()) {
    case Plays:
        return leftPack.plays < rightPack.plays;
    case Installs:
        return leftPack.installs < rightPack.installs;
    case Name:
        // Reversed on purpose: "Beta" counts as less than "Alpha", so the descending view puts
        // "Alpha" first.
        return StringUtils::naturalCompare(leftPack.name, rightPack.name, Qt::CaseSensitive) > 0;
    }
    qCWarning(ftbFilterLogC) << "Invalid sorting set!";
    return true;
}

}  // namespace Ftb
