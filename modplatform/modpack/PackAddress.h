#pragma once

#include <QString>
#include <QUrl>

// Addresses and cache names built from text a pack or a server gave: each such text is one
// path segment and never more.
namespace PackAddress {

// `text` percent-encoded so that it stays one segment of a URL path ("/", "?", "#", "%" and
// "." runs included).
QString urlSegment(const QString &text);

// `text` as one cleaned segment of a cache path: invalid file-name characters (the separators
// among them) become "-". Empty when nothing usable is left ("", "." or "..").
QString cacheSegment(const QString &text);

}  // namespace PackAddress
