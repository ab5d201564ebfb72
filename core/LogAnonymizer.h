#pragma once

#include <QString>

// Replaces personal data (the user's name in home-folder paths, the home folder itself,
// session ids, refresh tokens, device codes) in a log text before it leaves the program, by
// upload or by the clipboard. Text without such data is left unchanged.
void anonymizeLog(QString &log);
