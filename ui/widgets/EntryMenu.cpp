/*
 * Turns a list of menu entries into the actions of a QMenu, in list order. Each action gets its
 * state and its exclusive group first and is connected to the entry's callback last. The menu is
 * the parent of the groups it needs and the receiver of the connections, so both end with it.
 */
#include "EntryMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QMenu>

void EntryMenu::fill(QMenu *menu, const QList<MenuEntry> &entries)
{
    QHash<QString, QActionGroup *> groups;
    for (const MenuEntry &entry : entries) {
        if (entry.separator) {
            menu->addSeparator()->setText(entry.text);
            continue;
        }
        auto *action = menu->addAction(entry.text);
        action->setCheckable(entry.checkable);
        // Set before the connection below, so giving an action its first state does not call the
        // entry's callback.
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(entry.shortcut);
        if (!entry.exclusiveGroup.isEmpty()) {
            // A reference to the slot in the hash: a new name starts as null and is filled here,
            // and later entries with that name join the same group. Groups last for one call, so
            // two fills never share one.
            QActionGroup *&group = groups[entry.exclusiveGroup];
            if (!group) {
                group = new QActionGroup(menu);
                group->setExclusive(true);
            }
            group->addAction(action);
        }
        if (!entry.chosen)
            continue;
        // A checkable entry follows its state, so a change made any way reaches the logic;
        // a plain one is chosen by triggering it.
        if (entry.checkable)
            QObject::connect(action, &QAction::toggled, menu, entry.chosen);
        else
            QObject::connect(action, &QAction::triggered, menu, entry.chosen);
    }
}

QMenu *EntryMenu::make(QObject *parent, const QList<MenuEntry> &entries)
{
    // A parent that is no widget casts to null; the menu then has no parent and the caller must
    // delete it.
    auto *menu = new QMenu(qobject_cast<QWidget *>(parent));
    fill(menu, entries);
    return menu;
}
