#pragma once

#include <QString>

// The addresses a user types over the built-in servers (meta-data, assets, legacy FML
// libraries, the paste service), brought to the form they are stored in.
namespace ServiceUrlOverride {

// A server base: the path gains a trailing "/" so relative file names resolve under it, and
// http becomes https unless the host is this machine. Empty stays empty (the built-in server).
QString normaliseServerBase(const QString &typed);

// A paste service base: only the https rule; the path is the user's.
QString normalisePasteBase(const QString &typed);

}  // namespace ServiceUrlOverride
