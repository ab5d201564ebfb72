/*
 * Decides which packs of one list are shown and in what order, both from the Modpack that packAt
 * reads for a source row. The search term drives filterAcceptsRow, the current sorting drives
 * lessThan.
 */
#include "LegacyFtbFilterModel.h"

#include <QLoggingCategory>

#include "core/StringUtils.h"
#include "core/Version.h"
#include "modplatform/legacy_ftb/PackHelpers.h"

Q_LOGGING_CATEGORY(legacyFtbFilterLogC, "launcher.newinstance.legacyftb")

namespace LegacyFTB {

FilterModel::FilterModel(QObject *parent) : SortingFilterModel(parent, SortByGameVersion)
{
    m_sortings.insert(tr("Sort by Name"), SortByName);
    m_sortings.insert(tr("Sort by Game Version"), SortByGameVersion);
}

bool FilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QString &term = searchTerm();
    if (term.isEmpty())
        return true;
    const auto pack = packAt<Modpack>(sourceRow, sourceParent);
    // The term "#abc" lets through just the packs whose code is exactly "abc", case included.
    if (term.startsWith(u'#'))
        return pack.packCode == term.mid(1);
    return pack.name.contains(term, Qt::CaseInsensitive);
}

bool FilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto leftPack = packAt<Modpack>(left);
    const auto rightPack = packAt<Modpack>(right);
    switch (getCurrentSorting()) {
    case SortByName:
        // Reversed because the view sorts in descending order: "Alpha" has to count as greater
        // than "Beta" to come first.
        return StringUtils::naturalCompare(leftPack.name, rightPack.name, Qt::CaseSensitive) > 0;
    case SortByGameVersion:
        return Version(leftPack.mcVersion) < Version(rightPack.mcVersion);
    }
    qCWarning(legacyFtbFilterLogC) << "Invalid sorting set!";
    return true;
}

}  // namespace LegacyFTB
