#include "AssetObject.h"

#include "versions/GamePaths.h"

#include "net/ChecksumValidator.h"
#include "net/ApiDownload.h"

#include <QFileInfo>

QString AssetObject::getRelPath() const
{
    return hash.left(2) + QLatin1Char('/') + hash;
}

QString AssetObject::getLocalPath() const
{
    return QStringLiteral("assets/objects/") + getRelPath();
}

Net::NetRequest::Ptr AssetObject::getDownloadAction(const QString &baseUrl) const
{
    // The hash comes from a downloaded index and names the object's file. One that names none
    // (empty too) is never fetched: its file would have no name and its content no check.
    if (!GamePaths::isPlainName(hash))
        return nullptr;
    const QString relPath = getRelPath();
    const QString localPath = QStringLiteral("assets/objects/") + relPath;
    const QFileInfo info(localPath);
    if (info.isFile() && info.size() == size)
        return nullptr;
    auto download = Net::ApiDownload::makeFile(QUrl(baseUrl + relPath, QUrl::TolerantMode), localPath);
    download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, hash));
    download->setProgress(download->getProgress(), size);
    return download;
}
