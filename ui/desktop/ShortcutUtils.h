#pragma once

#include <QString>
#include <QStringList>

#include "instances/ShortcutData.h"

class BaseInstance;
class QWidget;

// Launchable shortcuts to one instance: on the desktop, in the applications folder, or where
// the user picks. Each tells the user how it went and registers what it made with the instance.
namespace ShortcutUtils {

struct Shortcut {
    BaseInstance *instance = nullptr;  // not owned; null makes every function return false
    QString name;
    QString targetLabel;  // "instance", "world" or "server", translated, for the messages
    QWidget *parentWidget = nullptr;
    QStringList extraArguments;  // after the instance argument
    QString iconKey;             // empty: the instance's own icon
    ShortcutTarget target = ShortcutTarget::Desktop;
};

// `filePath` is without extension.
bool createInstanceShortcut(const Shortcut &shortcut, const QString &filePath);
bool createInstanceShortcutOnDesktop(const Shortcut &shortcut);
bool createInstanceShortcutInApplications(const Shortcut &shortcut);
bool createInstanceShortcutInOther(const Shortcut &shortcut);

}  // namespace ShortcutUtils
