#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;

// One entry of a menu that the logic describes and the interface builds with its own widgets:
// an action, or a separator with an optional section title.
struct MenuEntry {
    QString text;
    bool separator = false;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    QKeySequence shortcut;
    // Checkable entries that share a non-empty group exclude each other.
    QString exclusiveGroup;
    // Called when the entry is chosen; with the new state for a checkable entry.
    std::function<void(bool checked)> chosen;

    static MenuEntry separatorTitled(const QString &title)
    {
        MenuEntry entry;
        entry.text = title;
        entry.separator = true;
        return entry;
    }

    // How the interface turns entries into a menu: adds them to an existing menu, or makes a
    // new menu owned by `parent` (a widget). Installed at start-up.
    using Filler = std::function<void(QMenu *menu, const QList<MenuEntry> &entries)>;
    using Maker = std::function<QMenu *(QObject *parent, const QList<MenuEntry> &entries)>;
    static void setBuilders(Filler filler, Maker maker);

    // False, with a line in the log, when the interface installed no builder.
    static bool fill(QMenu *menu, const QList<MenuEntry> &entries);
    // Null, with a line in the log, when the interface installed no builder.
    static QMenu *makeMenu(QObject *parent, const QList<MenuEntry> &entries);
};
