#pragma once

#include <QString>

// The managed Java folder's entries as the Java page removes them: one entry per runtime.
namespace ManagedJavaFolder {

// The path of the entry of `javaFolder` that holds the runtime whose executable is
// `installPath`: the folder (or link to one) whose canonical path, followed by a separator,
// begins it. Empty when no entry holds it.
QString entryHolding(const QString &javaFolder, const QString &installPath);

// Removes the entry itself: a folder with its contents, a link without what it points to.
bool removeEntry(const QString &entryPath);

}  // namespace ManagedJavaFolder
