/*
 * Holds the one installed icon picker and answers two questions for the dialogs: which picture a
 * key has, and which key the player chose.
 */
#include "IconPicking.h"

#include "core/GameServices.h"
#include "core/Seam.h"

namespace IconPicking {

namespace {
Seam<Picker> installedPicker("IconPicking::picker");
}  // namespace

void setPicker(Picker picker)
{
    installedPicker.install(std::move(picker));
}

QIcon iconFor(const QString &key)
{
    QIcon icon = GameServices::instance() ? GameServices::instance()->instanceIcon(key) : QIcon();
    // Covers both a missing service object and a library that has no picture for the key.
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/icons/ostrevo/128x128/instances/grass.png"));
    return icon;
}

std::optional<QString> pick(QWidget *parent, const QString &currentKey)
{
    if (const Picker &picker = installedPicker.get())
        return picker(parent, currentKey);
    return std::nullopt;
}

}  // namespace IconPicking
