#include "ThumbnailRunnable.h"

#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

ThumbnailRunnable::ThumbnailRunnable(QString path, std::shared_ptr<ThumbnailCache> cache)
    : m_path(std::move(path)), m_cache(std::move(cache))
{}

QImage ThumbnailRunnable::squareThumbnail(const QImage &image)
{
    // The fast step bounds the image, so the smooth one works on a small picture even for a
    // very large screenshot.
    QImage scaled;
    if (image.width() > image.height())
        scaled = image.scaledToWidth(512, Qt::FastTransformation).scaledToWidth(thumbnailSize, Qt::SmoothTransformation);
    else
        scaled = image.scaledToHeight(512, Qt::FastTransformation).scaledToHeight(thumbnailSize, Qt::SmoothTransformation);
    QImage square(QSize(thumbnailSize, thumbnailSize), QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage(QPointF((thumbnailSize - scaled.width()) / 2, (thumbnailSize - scaled.height()) / 2), scaled);
    painter.end();
    return square;
}

void ThumbnailRunnable::run()
{
    const QFileInfo info(m_path);
    if (info.isDir())
        return;
    if (info.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
        return;
    if (!m_cache->needsRefresh(m_path))
        return;
    const QImage image(m_path);
    if (image.isNull()) {
        emit m_resultEmitter.resultsFailed(m_path);
        qDebug().nospace() << "Error loading screenshot (perhaps too large?):" << m_path;
        return;
    }
    m_cache->put(m_path, QIcon(QPixmap::fromImage(squareThumbnail(image))));
    emit m_resultEmitter.resultsReady(m_path);
}
