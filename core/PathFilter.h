#pragma once

#include <QString>

#include <functional>

// A predicate on a path relative to a root ("/" separators): true when the path matches.
// Tree operations take one together with a whitelist flag.
using PathFilter = std::function<bool(const QString &)>;
