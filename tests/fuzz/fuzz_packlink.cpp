// A link handed to the launcher from outside (the command line, the desktop, another
// instance of the launcher), and the cache name a download of it is kept under.
#include "FuzzSupport.h"
#include "modplatform/PackLink.h"
#include "net/SecureAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QUrl link(QString::fromUtf8(Fuzz::bytes(data, size)), QUrl::TolerantMode);
    const PackLink read = PackLink::read(link, QStringLiteral("quarnlauncher"));
    // Only the web, and in the clear only this machine, is ever fetched.
    if (read.kind == PackLink::Kind::Download && !SecureAddress::isHttpsOrLoopback(read.address))
        __builtin_trap();
    if (read.kind == PackLink::Kind::Refused && read.error.isEmpty())
        __builtin_trap();
    // One file name inside the cache folder, short enough for every file system.
    const QString name = PackLink::cacheFileName(link);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.toUtf8().size() > 128)
        __builtin_trap();
    PackLink::forLog(link);
    return 0;
}
