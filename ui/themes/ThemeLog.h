#pragma once

#include <QDebug>

// The streams every message of the theme code goes through. Each line opens with "[Theme]" so
// a player's uploaded log shows at a glance which lines come from the look of the launcher.
namespace ThemeLog {

QDebug debug();
QDebug warning();

}  // namespace ThemeLog
