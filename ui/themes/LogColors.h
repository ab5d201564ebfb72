#pragma once

#include <QColor>
#include <QMap>

#include "launch/MessageLevel.h"

// The colours a widget theme gives log lines. A level without an entry keeps the log view's
// own colour, so a theme can colour only the levels it cares about.
struct LogColors {
    QMap<MessageLevel::Enum, QColor> background;
    QMap<MessageLevel::Enum, QColor> foreground;
};
