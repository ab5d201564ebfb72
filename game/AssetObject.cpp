#include "AssetObject.h"

#include "AssetUpdateTask.h"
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

QUrl AssetObject::getUrl() const
{
    return QUrl(AssetUpdateTask::resourceUrl() + getRelPath(), QUrl::TolerantMode);
}

Net::NetRequest::Ptr AssetObject::getDownloadAction() const
{
    // The hash comes from a downloaded index and names the object's file.
    if (!hash.isEmpty() && !GamePaths::isPlainName(hash))
        return nullptr;
    const QFileInfo info(getLocalPath());
    if (info.isFile() && info.size() == size)
        return nullptr;
    auto download = Net::ApiDownload::makeFile(getUrl(), getLocalPath());
    if (!hash.isEmpty())
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, hash));
    download->setProgress(download->getProgress(), size);
    return download;
}
