#include "ScreenshotUpload.h"

#include <QUrl>

#include "ImgurUpload.h"
#include "NetJob.h"
#include "SecureAddress.h"
#include "core/Config.h"
#include "core/SequentialTask.h"

ScreenshotUpload::ScreenshotUpload(const QList<QFileInfo> &files, QNetworkAccessManager *network)
{
    auto uploads = makeShared<NetJob>(QStringLiteral("Screenshot Upload"), network);
    for (const QFileInfo &file : files) {
        auto shot = std::make_shared<ScreenShot>(file);
        m_screenshots.append(shot);
        uploads->addNetAction(ImgurUpload::make(shot));
    }
    if (!isAlbum()) {
        m_task = uploads;
        return;
    }
    m_album = std::make_shared<ImgurAlbumCreation::Result>();
    auto album = makeShared<NetJob>(QStringLiteral("Imgur Album Creation"), network);
    album->addNetAction(ImgurAlbumCreation::make(m_album, m_screenshots));
    // The album request reads the delete hashes when it starts, after every upload filled them.
    auto both = makeShared<SequentialTask>();
    both->addTask(uploads);
    both->addTask(album);
    m_task = both;
}

QString ScreenshotUpload::link() const
{
    if (!isAlbum()) {
        // The host's own answer: it goes on the clipboard and into a box with a followable link.
        const QString link = m_screenshots.value(0) ? m_screenshots.first()->m_url : QString();
        return SecureAddress::isWebLink(link) ? link : QString();
    }
    if (!m_album || m_album->albumId.isEmpty())
        return {};
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(m_album->albumId));
    return BuildConfig.imageUploadSiteUrl + QStringLiteral("/a/%1").arg(id);
}

QString ScreenshotUpload::host()
{
    return QUrl(BuildConfig.imageUploadBaseUrl).host(QUrl::FullyDecoded);
}
