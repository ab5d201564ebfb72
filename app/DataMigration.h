#pragma once

#include <QString>

#include "core/PathFilter.h"

// The data of an older launcher found beside the data folder: asked about once, copied on a
// worker thread while a progress dialog shows the files, or refused for good with a marker
// file in the data folder.
namespace DataMigration {

// Offers the data in `oldData` (the launcher called `name`, whose settings file was
// `configFile`) for `currentData`. True when no further older launcher should be looked at.
bool offer(const QString &currentData, const QString &oldData, const QString &name, const QString &configFile);

// The files and folders taken from an older launcher whose settings file was `configFile`.
PathFilter selection(const QString &configFile);

}  // namespace DataMigration
