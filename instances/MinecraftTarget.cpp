/*
 * Turns the text of a join target into a world name or a host and port, and separately checks
 * whether a host is well formed. parse() doesn't call isValidHost() and rejects nothing, so
 * whoever needs a checked address has to ask for that as a second step.
 */
#include "MinecraftTarget.h"

#include <QHostAddress>
#include <QStringList>

namespace {
constexpr quint16 defaultPort = 25565;
}

MinecraftTarget MinecraftTarget::parse(const QString &text, bool useWorld)
{
    MinecraftTarget target;
    if (useWorld) {
        target.world = text;
        return target;
    }

    QStringList parts = text.split(u':');
    // The colons inside an IPv6 address would split it apart, so brackets are resolved first. In
    // "[::1]:25566" closing is 4, host becomes "::1" and rest ":25566", which leaves the parts
    // "::1" and "25566".
    if (text.startsWith(u'[')) {
        const qsizetype closing = text.indexOf(u']');
        if (closing != -1) {
            const QString host = text.mid(1, closing - 1);
            const QString rest = text.mid(closing + 1).trimmed();
            if (rest.startsWith(u':') && !host.isEmpty())
                parts = QStringList{host, rest.mid(1)};
            else
                parts = QStringList{host};
        }
    }
    // Two or more colons without brackets: a bare IPv6 address, or nonsense; either way no port.
    if (parts.size() > 2)
        parts = QStringList{text};

    target.address = parts.first();
    target.port = defaultPort;
    if (parts.size() >= 2) {
        bool ok = false;
        const uint port = parts.at(1).toUInt(&ok);
        // A number that does not fit a port is no port at all rather than a wrapped one.
        if (ok && port <= 0xFFFF)
            target.port = static_cast<quint16>(port);
    }
    return target;
}

bool MinecraftTarget::isValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    QHostAddress address;
    // Tried before the labels because the colons of an IPv6 literal would fail the character test
    // below.
    if (address.setAddress(host))
        return true;
    const QStringList labels = host.split(u'.');
    for (const QString &label : labels) {
        // The empty-label test also refuses "a..b" and a trailing dot as in "host.".
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                            c == u'_';
            if (!ok)
                return false;
        }
    }
    return true;
}
