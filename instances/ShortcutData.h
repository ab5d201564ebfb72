#pragma once

#include <QString>

// Where a desktop shortcut of an instance was put; stored as an integer in instance.cfg.
enum class ShortcutTarget { Desktop = 0, Applications = 1, Other = 2 };

// One desktop shortcut made for an instance.
struct ShortcutData {
    QString name;
    // The shortcut file (or bundle) on disk.
    QString filePath;
    ShortcutTarget target = ShortcutTarget::Desktop;
};
