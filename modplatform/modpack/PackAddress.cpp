#include "PackAddress.h"

#include "core/FileSystem.h"

namespace PackAddress {

QString urlSegment(const QString &text)
{
    // "." and ".." alone would be resolved away by the URL; encoded they stay names.
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        return QString(text).replace(QLatin1Char('.'), QLatin1String("%2E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString cacheSegment(const QString &text)
{
    const QString cleaned = FS::RemoveInvalidFilenameChars(text);
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String(".."))
        return {};
    return cleaned;
}

}  // namespace PackAddress
