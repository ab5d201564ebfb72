#pragma once

#include <QSet>
#include <QString>

// Makes the base pack's game folder look and behave as the server wants before each launch:
// the authentication agent, the skin mod and its texture addresses, the main-menu layout with
// the server button, the loading screen, the menu art and a few mod and language settings.
// Every file is brought to its expected content and written only when it differs; paths the
// server's pack manifest manages are left to the pack.
namespace VarnoGameBranding {

// Relative to the game folder, "/" separated.
inline constexpr auto AuthAgentPath = "config/torvella-auth/authlib-injector-1.2.8.jar";
inline constexpr auto DockIconPath = "config/torvella-dock.png";

// `packManagedPaths` are relative paths already case-folded by the caller. Synchronous, on the
// GUI thread (it draws). False, with a warning in the log, when the artwork cannot be read, a
// file cannot be written (the run stops there) or an existing file could not be read (that
// file is left alone and the run goes on).
bool apply(const QString &gameFolder, const QString &serverAddress, const QSet<QString> &packManagedPaths);

}  // namespace VarnoGameBranding
