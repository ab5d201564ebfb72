#pragma once

#include <QString>

// The markers a separate updater program leaves in the data folder: a lock while an update
// runs, a failure marker and a success marker, with its log in logs/. Looked at once at start,
// in that order. Returns false when the user chose to stop the start (the markers stay);
// true when the start goes on (answered markers are deleted).
bool handleUpdateMarkers(const QString &dataPath);
