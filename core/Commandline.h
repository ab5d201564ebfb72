#pragma once

#include <QString>
#include <QStringList>

namespace Commandline {

// Splits a user-entered argument text at blanks. Single or double quotes group (and are
// dropped); inside quotes a backslash escapes the next character, outside it is kept, so
// Windows-style paths pass through as written.
QStringList splitArgs(QString args);

}  // namespace Commandline
