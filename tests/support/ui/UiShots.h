#pragma once

#include <QString>

class QWidget;

// Pictures of the windows the interface tests open, for a person to look at:
// <build>/ui-shots/<area>/<name>.png.
namespace UiShots {

// The folder of an area, made when missing.
QString folder(const QString &area);
// False when the picture could not be written.
bool save(QWidget *widget, const QString &area, const QString &name);

}  // namespace UiShots
