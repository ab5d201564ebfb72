#pragma once

#include <QString>

#include <memory>

// The server or world a launch joins straight after the game starts.
struct MinecraftTarget {
    using Ptr = std::shared_ptr<MinecraftTarget>;

    // The server host as written (a name, an IPv4 address, or an IPv6 address without its
    // brackets); empty for a world target.
    QString address;
    // 25565 when the text names none; 0 for a world target.
    quint16 port = 0;
    // The world to open; empty for a server target.
    QString world;

    // With useWorld the text is a world name; otherwise a server address with an optional port:
    // "host:port", "[v6 address]:port" or a bare host.
    static MinecraftTarget parse(const QString &text, bool useWorld);

    // A host that may go into the launch script: an IP literal, or a DNS name of letters,
    // digits, hyphens and underscores in dot-separated labels.
    static bool isValidHost(const QString &host);
};
