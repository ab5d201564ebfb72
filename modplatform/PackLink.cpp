#include "PackLink.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/FileSystem.h"
#include "net/SecureAddress.h"

namespace {

// The launcher's scheme as the link builders of every release spell it.
const QString fixedScheme = QStringLiteral("quarnlauncher");

bool isDecimalId(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    return digits.match(text).hasMatch();
}

// With the digest in front, a cache name stays within 128 bytes, as the pack icon names do:
// file systems stop at 255, and a download adds a suffix of its own while it runs.
constexpr qsizetype maxTailBytes = 128 - 41;
constexpr qsizetype maxSuffixBytes = 16;

// The start of `text` that takes at most `bytes` bytes in UTF-8, never half a character.
QString utf8Prefix(const QString &text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype size = text.mid(end, width).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += width;
    }
    return text.left(end);
}

// A long name cut in its middle part, keeping its suffix: the cache entry's kind is seen by it.
QString shortenedName(const QString &name)
{
    if (name.toUtf8().size() <= maxTailBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 && name.mid(dot).toUtf8().size() <= maxSuffixBytes ? name.mid(dot) : QString();
    return utf8Prefix(name.left(name.size() - suffix.size()), maxTailBytes - suffix.toUtf8().size()) + suffix;
}

PackLink skipped(const QString &debugLine = QString())
{
    PackLink link;
    link.debugLine = debugLine;
    return link;
}

PackLink refused(const QString &error)
{
    PackLink link;
    link.kind = PackLink::Kind::Refused;
    link.error = error;
    return link;
}

PackLink download(const QUrl &address, bool askFirst)
{
    // Only the web, and in the clear only to this machine: a pack link never reaches a file or
    // another scheme.
    if (!SecureAddress::isHttpsOrLoopback(address))
        return refused(PackLink::tr("Only secure (https) addresses can be downloaded: %1").arg(PackLink::forLog(address)));
    PackLink link;
    link.kind = PackLink::Kind::Download;
    link.address = address;
    link.askFirst = askFirst;
    return link;
}

PackLink readCurseForge(const QUrl &url, const QString &scheme)
{
    const QUrlQuery query(url);
    if (url.scheme() == scheme) {
        const QString platform = query.queryItemValue(QStringLiteral("platform"), QUrl::FullyDecoded);
        if (platform.toLower() != QLatin1String("curseforge"))
            return skipped(QStringLiteral("Invalid mod distribution platform: ") + platform);
    }
    const QStringList addonIds = query.allQueryItemValues(QStringLiteral("addonId"), QUrl::FullyDecoded);
    const QStringList fileIds = query.allQueryItemValues(QStringLiteral("fileId"), QUrl::FullyDecoded);
    // The ids become a path of the CurseForge API: anything but a number could reach another
    // address there.
    if (addonIds.isEmpty() || fileIds.isEmpty() || !isDecimalId(addonIds.first()) || !isDecimalId(fileIds.first()))
        return skipped(QStringLiteral("Invalid curseforge link: ") + PackLink::forLog(url));
    PackLink link;
    link.kind = PackLink::Kind::CurseForge;
    link.addonId = addonIds.first();
    link.fileId = fileIds.first();
    return link;
}

PackLink readImport(const QUrl &url)
{
    QString text = QUrlQuery(url).queryItemValue(QStringLiteral("url"), QUrl::FullyEncoded);
    if (text.isEmpty()) {
        const QString path = url.path(QUrl::FullyEncoded);
        QString rest;
        if (path.startsWith(QLatin1String("/import/"), Qt::CaseInsensitive))
            rest = path.mid(8);
        else if (url.host().toLower() == QLatin1String("import") && path.startsWith(QLatin1Char('/')))
            rest = path.mid(1);
        if (!rest.isEmpty() && rest != QLatin1String("/import"))
            text = rest;
    }
    if (text.isEmpty())
        return refused(PackLink::tr("Invalid import link: missing 'url' parameter."));
    const QUrl address = QUrl::fromUserInput(QUrl::fromPercentEncoding(text.toUtf8()).trimmed());
    if (!address.isValid() || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http")))
        return refused(PackLink::tr("Invalid import link: URL must be http(s)."));
    return download(address, true);
}

}  // namespace

PackLink PackLink::read(const QUrl &link, const QString &scheme)
{
    if (link.isEmpty() || link.toString().trimmed().isEmpty())
        return skipped();
    QUrl url = link;
    if (url.scheme().isEmpty())
        url.setScheme(QStringLiteral("file"));
    if (url.isLocalFile()) {
        PackLink local;
        local.kind = Kind::LocalFile;
        local.localPath = url.toLocalFile();
        return local;
    }
    const bool launcherScheme = url.scheme() == scheme || url.scheme() == fixedScheme;
    const bool looksLikeImport = launcherScheme && (url.host().toLower() == QLatin1String("import") ||
                                                    url.path().startsWith(QLatin1String("/import"), Qt::CaseInsensitive));
    const bool install = url.scheme() == QLatin1String("curseforge") || (url.scheme() == scheme && url.host() == QLatin1String("install"));
    if (install)
        return readCurseForge(url, scheme);
    if (url.scheme() == scheme && !looksLikeImport) {
        PackLink reply;
        reply.kind = Kind::SignIn;
        const QUrlQuery query(url);
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            reply.replyItems.insert(name, value);
        return reply;
    }
    if (!looksLikeImport)
        return download(url, false);
    return readImport(url);
}

QString PackLink::forLog(const QUrl &link)
{
    return link.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

QString PackLink::cacheFileName(const QUrl &link)
{
    const QByteArray digest = QCryptographicHash::hash(link.toEncoded(), QCryptographicHash::Sha1).toHex();
    const QString last = shortenedName(safeFileName(link.fileName(QUrl::FullyDecoded)));
    return last.isEmpty() ? QString::fromLatin1(digest) : QString::fromLatin1(digest) + QLatin1Char('-') + last;
}

QString PackLink::safeFileName(const QString &name)
{
    QString safe = FS::RemoveInvalidFilenameChars(name);
    safe.remove(QRegularExpression(QStringLiteral("^[.]+")));
    return safe;
}
