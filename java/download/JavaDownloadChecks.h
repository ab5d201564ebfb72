#pragma once

#include <QString>
#include <QUrl>

namespace Net {
class Validator;
}

namespace Java {

// The checks both runtime downloads make before they fetch anything. Empty when the download
// may go ahead, else the reason it may not.
QString refuseDownload(const QUrl &url, const QString &checksumType, const QString &checksumHash);

// The validator for the manifest or archive: SHA-256 for "sha256", SHA-1 for any other type.
Net::Validator *makeChecksumValidator(const QString &checksumType, const QString &checksumHash);

}  // namespace Java
