#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the instance dialogs let the player choose an instance icon: the icon picker that the
// interface installs at start-up, replaceable by tests. Without one the icon stays as it is.
namespace IconPicking {

// The chosen icon key, or nothing when the player cancelled.
using Picker = std::function<std::optional<QString>(QWidget *parent, const QString &currentKey)>;

void setPicker(Picker picker);
// The picture of an instance icon key from the icon library; the built-in grass without one.
QIcon iconFor(const QString &key);
// Nothing when no picker is installed or the player cancelled.
std::optional<QString> pick(QWidget *parent, const QString &currentKey);

}  // namespace IconPicking
