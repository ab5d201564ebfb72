#include "MenuEntry.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(menuLogC, "launcher.menu")

struct Builders {
    MenuEntry::Filler filler;
    MenuEntry::Maker maker;
};

Builders &builders()
{
    static Builders installed;
    return installed;
}
}  // namespace

void MenuEntry::setBuilders(Filler filler, Maker maker)
{
    builders() = {std::move(filler), std::move(maker)};
}

bool MenuEntry::fill(QMenu *menu, const QList<MenuEntry> &entries)
{
    if (!builders().filler) {
        qCWarning(menuLogC) << "No menu builder is installed; the menu stays as it is.";
        return false;
    }
    builders().filler(menu, entries);
    return true;
}

QMenu *MenuEntry::makeMenu(QObject *parent, const QList<MenuEntry> &entries)
{
    if (!builders().maker) {
        qCWarning(menuLogC) << "No menu builder is installed; there is no menu to show.";
        return nullptr;
    }
    return builders().maker(parent, entries);
}
