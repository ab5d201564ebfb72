#pragma once

#include <optional>

class BaseInstance;

// Which of the main window's instance commands can be used for the selection. The window
// switches its actions to these and nothing else decides them.
struct InstanceActionStates {
    // The instance tool bar and the seven commands that need a selected instance (edit, group,
    // folder, export, delete, copy, shortcut).
    bool instanceCommands = false;
    // Launch and kill follow the instance; without a selection they are left as they are, the
    // tool bar that holds them being off.
    std::optional<bool> launch;
    std::optional<bool> kill;

    // Null: no selection.
    static InstanceActionStates of(const BaseInstance *selected);
};
