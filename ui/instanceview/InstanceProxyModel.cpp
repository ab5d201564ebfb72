#include "InstanceProxyModel.h"

#include "core/StringUtils.h"

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "ui/ApplicationLists.h"
#include "ui/icons/IconList.h"

namespace {

// The C locale's collator compares code points and ignores the numeric mode, which would put
// "Pack 10" before "Pack 2" on a system without a configured language; English collates the
// way such a user still expects.
QLocale collationLocale()
{
    const QLocale system = QLocale::system();
    return system.language() == QLocale::C ? QLocale(QLocale::English) : system;
}

}  // namespace

InstanceProxyModel::InstanceProxyModel(QObject *parent, IconList *icons, std::shared_ptr<SettingsObject> settings)
    : QSortFilterProxyModel(parent), m_naturalSort(collationLocale()), m_icons(icons), m_settings(std::move(settings))
{
    m_naturalSort.setNumericMode(true);
    m_naturalSort.setCaseSensitivity(Qt::CaseInsensitive);
}

InstanceProxyModel::~InstanceProxyModel() = default;

IconList *InstanceProxyModel::icons() const
{
    return m_icons ? m_icons.data() : ApplicationLists::icons();
}

QString InstanceProxyModel::sortMode() const
{
    // Read at every comparison: the settings page may change it while the list stays sorted,
    // and the views sort again after the settings dialog closes.
    std::shared_ptr<SettingsObject> settings = m_settings;
    if (!settings) {
        if (auto *application = ApplicationServices::instance())
            settings = application->settings();
    }
    return settings ? settings->get(GlobalSettingKeys::InstSortMode) : QString();
}

QVariant InstanceProxyModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = QSortFilterProxyModel::data(index, role);
    if (role != Qt::DecorationRole)
        return value;
    IconList *list = icons();
    return list ? QVariant(list->getIcon(value.toString())) : value;
}

bool InstanceProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QString leftGroup = left.model() ? left.data(InstanceList::GroupRole).toString() : QString();
    const QString rightGroup = right.model() ? right.data(InstanceList::GroupRole).toString() : QString();
    if (leftGroup == rightGroup)
        return subSortLessThan(left, right);
    // As a person reads them: "alpha" before "Zeta", "Group 2" before "Group 10".
    const int order = StringUtils::naturalCompare(leftGroup, rightGroup, Qt::CaseInsensitive);
    if (order == 0)
        return subSortLessThan(left, right);
    return order < 0;
}

bool InstanceProxyModel::subSortLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *first = static_cast<const BaseInstance *>(left.internalPointer());
    const auto *second = static_cast<const BaseInstance *>(right.internalPointer());
    if (!first || !second)
        return false;
    if (sortMode() == QLatin1String("LastLaunch"))
        return first->lastLaunch() > second->lastLaunch();
    return m_naturalSort.compare(first->name(), second->name()) < 0;
}
