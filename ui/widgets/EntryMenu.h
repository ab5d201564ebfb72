#pragma once

#include <QList>

#include "core/MenuEntry.h"

class QMenu;
class QObject;

// Builds the menus the logic describes as entries: one action per entry, separators with
// their section titles, exclusive groups. The builders the interface installs at start-up.
class EntryMenu {
public:
    static void fill(QMenu *menu, const QList<MenuEntry> &entries);
    // The menu belongs to `parent`, a widget.
    static QMenu *make(QObject *parent, const QList<MenuEntry> &entries);
};
