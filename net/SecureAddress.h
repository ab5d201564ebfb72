#pragma once

#include <QUrl>

#include <optional>

// Where the launcher may send credentials or fetch code from.
namespace SecureAddress {

// True for https, and for plain http only to this machine (localhost or a loopback address), so
// that tests can talk to a local fake without opening the door to the network in the clear.
bool isHttpsOrLoopback(const QUrl &url);

// True for an address that reaches this machine (localhost and the names below it, a loopback
// or the unspecified address), whatever the scheme.
bool isLoopback(const QUrl &url);

// True for a strictly well-formed http or https address with a host: the only kind of link the
// launcher shows or follows from text it did not write (pack descriptions, paste replies).
bool isWebLink(const QString &link);

// What a click on a link of outside rich text (a changelog) may open: a link with a scheme
// only when it is a web link; a relative link through its "remoteUrl" query item (the form
// in which rendered images carry their address), when that is a web link; nothing otherwise.
std::optional<QUrl> followableLink(const QUrl &link);

}  // namespace SecureAddress
