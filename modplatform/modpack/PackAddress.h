#pragma once

#include <QString>
#include <QUrl>

// Addresses and cache names built from text a pack or a server gave: each such text is one
// path segment and never more.
namespace PackAddress {

// `text` percent-encoded so that it stays one segment of a URL path ("/", "?", "#", "%" and
// "." runs included). "." and ".." reach the server as the names "%2E" and "%2E%2E": no address
// keeps a dot encoded, and as dots they would name another place.
QString urlSegment(const QString &text);

// `text` as one cleaned segment of a cache path: invalid file-name characters (the separators
// among them) become "-". Empty when nothing usable is left ("", "." or "..").
QString cacheSegment(const QString &text);

// Whether a pack may name `url` as the address of one of its files: https with a host, or plain
// http to this machine when it is among the trusted pack hosts, where only a test override of
// the download host puts it. A local file (`file:`) and every other scheme are refused.
bool isAcceptedDownload(const QUrl &url);

// Whether `url` is accepted and on one of the trusted pack hosts, so that the player need not
// confirm the file it names.
bool isTrustedDownload(const QUrl &url);

}  // namespace PackAddress
