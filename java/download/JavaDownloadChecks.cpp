/*
 * Decides whether a runtime download may start and builds the validator that later checks the
 * fetched bytes. The address is judged before the checksum, so a download failing both is refused
 * for its address.
 */
#include "JavaDownloadChecks.h"

#include "java/download/RuntimeFiles.h"
#include "net/ChecksumValidator.h"

#include <QCoreApplication>

namespace Java {

QString refuseDownload(const QUrl &url, const QString &checksumType, const QString &checksumHash)
{
    if (!isAllowedDownloadUrl(url))
        return QCoreApplication::translate("Java", "Refusing to download Java from %1: only https addresses are allowed.")
            .arg(url.toDisplayString());
    // What is downloaded here is run afterwards; nothing unchecked may get that far.
    if (checksumType.isEmpty() || checksumHash.isEmpty())
        return QCoreApplication::translate("Java", "The Java download %1 has no checksum to check it against.")
            .arg(url.toDisplayString());
    return {};
}

Net::Validator *makeChecksumValidator(const QString &checksumType, const QString &checksumHash)
{
    // The match is exact and case-sensitive: "sha256" selects SHA-256, while "SHA256" falls
    // through to SHA-1.
    const auto algorithm = checksumType == QLatin1String("sha256") ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1;
    return new Net::ChecksumValidator(algorithm, checksumHash);
}

}  // namespace Java
