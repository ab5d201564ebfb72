#include "ThumbnailRunnable.h"

#include <QDateTime>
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

namespace {

// What a file's picture is made from: when it differs after the read, the file was written
// meanwhile, and what was read may be half of it.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp &other) const { return size == other.size && modified == other.modified; }
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// A file being written while it is read is read again a few times; a screenshot is written in
// one go, so the next read normally finds it whole.
constexpr int readsOfAChangingFile = 4;

}  // namespace

void ThumbnailRunnable::run()
{
    // Every job reports one outcome for its path, so that nobody waits for a row that never ends.
    const QFileInfo info(m_path);
    if (info.isDir() || info.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0) {
        emit m_resultEmitter.resultsFailed(m_path);
        return;
    }
    // Another job stored a fresh picture meanwhile: it stands for this one too.
    if (!m_cache->needsRefresh(m_path)) {
        emit m_resultEmitter.resultsReady(m_path);
        return;
    }
    QImage image;
    for (int read = 0; read < readsOfAChangingFile; ++read) {
        const FileStamp before = stampOf(m_path);
        image = QImage(m_path);
        if (stampOf(m_path) == before)
            break;
        image = QImage();
    }
    if (image.isNull()) {
        emit m_resultEmitter.resultsFailed(m_path);
        qDebug().nospace() << "Error loading screenshot (perhaps too large?):" << m_path;
        return;
    }
    m_cache->put(m_path, QIcon(QPixmap::fromImage(squareThumbnail(image))));
    emit m_resultEmitter.resultsReady(m_path);
}
