#pragma once

#include <QUrl>

// Where the launcher may send credentials or fetch code from.
namespace SecureAddress {

// True for https, and for plain http only to this machine (localhost or a loopback address), so
// that tests can talk to a local fake without opening the door to the network in the clear.
bool isHttpsOrLoopback(const QUrl &url);

// True for a strictly well-formed http or https address with a host: the only kind of link the
// launcher shows or follows from text it did not write (pack descriptions, paste replies).
bool isWebLink(const QString &link);

}  // namespace SecureAddress
