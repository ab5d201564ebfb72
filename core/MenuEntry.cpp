/*
 * Hands menu descriptions to the builders that the interface installed, so that code describing a
 * menu needs no widgets. setBuilders puts both functions into file-wide seams, and fill and
 * makeMenu look there on each call; without a builder they log a line and report failure instead
 * of calling.
 */
#include "MenuEntry.h"

#include <QLoggingCategory>

#include "core/Seam.h"

namespace {
Q_LOGGING_CATEGORY(menuLogC, "launcher.menu")

Seam<MenuEntry::Filler> installedFiller("MenuEntry::filler");
Seam<MenuEntry::Maker> installedMaker("MenuEntry::maker");
}  // namespace

void MenuEntry::setBuilders(Filler filler, Maker maker)
{
    installedFiller.install(std::move(filler));
    installedMaker.install(std::move(maker));
}

bool MenuEntry::fill(QMenu *menu, const QList<MenuEntry> &entries)
{
    if (!installedFiller.isInstalled()) {
        qCWarning(menuLogC) << "No menu builder is installed; the menu stays as it is.";
        return false;
    }
    installedFiller.get()(menu, entries);
    return true;
}

QMenu *MenuEntry::makeMenu(QObject *parent, const QList<MenuEntry> &entries)
{
    if (!installedMaker.isInstalled()) {
        qCWarning(menuLogC) << "No menu builder is installed; there is no menu to show.";
        return nullptr;
    }
    return installedMaker.get()(parent, entries);
}
