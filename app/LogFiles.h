#pragma once

#include <QString>

// The launcher's own log files: a folder of numbered logs, the current run's being number 0.
// Logs end up in bug reports but hold paths, names and what the services answered, so the
// folder and every log in it are for the owner alone, like the settings file.
namespace LogFiles {

// The current run's log and four older ones.
constexpr int Kept = 5;

QString fileName(int number);

// Creates the folder, or takes the one there, owner-only; false when it is not a usable folder.
bool makeFolder(const QString &folder);

// Shifts every numbered log in the folder one number up, dropping the oldest, and leaves each
// one owner-only. Only logs that exist move, so a first start says nothing; a move that fails
// is a warning and leaves that log where it was.
void rotate(const QString &folder);

}  // namespace LogFiles
