#pragma once

#include <QList>
#include <QString>

#include "instances/ShortcutData.h"

// One shortcut file that went to the trash together with its instance.
struct TrashedShortcut {
    ShortcutData data;
    QString trashPath;
};

// What one trash of an instance did, so that it can be undone during the same run.
struct TrashRecord {
    QString id;
    QString path;
    QString trashPath;
    QString groupName;
    QList<TrashedShortcut> shortcuts;
};
