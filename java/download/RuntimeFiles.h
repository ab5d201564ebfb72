#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Java {

// The path of `relative` under `root`, or else under the first immediate sub-folder of root
// (not hidden, names in case-insensitive order) that holds it; empty when none does.
QString findBinPath(const QString &root, const QString &relative);

// Whether the folder holds a runnable runtime: bin/java, or a bundle's Contents/Home/bin/java
// directly or one folder down.
bool holdsJavaRuntime(const QString &root);

// Runtime downloads come over https; plain http only from this machine (tests, local mirrors).
bool isAllowedDownloadUrl(const QUrl &url);

// Where `relative` really lands when the system follows it from `start`, link by link, as the
// tree is now; parts that do not exist yet are taken as plain names. Empty for a loop.
QString resolveReal(const QString &start, const QString &relative);

// Whether a real (canonical) path is the root or lies below it.
bool isInside(const QString &canonicalRoot, const QString &path);

// Symbolic links under root whose target leads out of it, as paths relative to root.
QStringList escapingLinks(const QString &root);

}  // namespace Java
