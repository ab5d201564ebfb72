#include "IconPicking.h"

#include "core/GameServices.h"

namespace IconPicking {

namespace {
Picker &installedPicker()
{
    static Picker picker;
    return picker;
}
}  // namespace

void setPicker(Picker picker)
{
    installedPicker() = std::move(picker);
}

QIcon iconFor(const QString &key)
{
    QIcon icon = GameServices::instance() ? GameServices::instance()->instanceIcon(key) : QIcon();
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/ostrevo/128x128/instances/grass.png"));
    return icon;
}

std::optional<QString> pick(QWidget *parent, const QString &currentKey)
{
    if (const Picker &picker = installedPicker())
        return picker(parent, currentKey);
    return std::nullopt;
}

}  // namespace IconPicking
