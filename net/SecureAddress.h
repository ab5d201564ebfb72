#pragma once

#include <QUrl>

// Where the launcher may send credentials or fetch code from.
namespace SecureAddress {

// True for https, and for plain http only to this machine (localhost or a loopback address), so
// that tests can talk to a local fake without opening the door to the network in the clear.
bool isHttpsOrLoopback(const QUrl &url);

}  // namespace SecureAddress
