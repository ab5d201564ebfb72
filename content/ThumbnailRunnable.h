#pragma once

#include <QIcon>
#include <QImage>
#include <QRunnable>
#include <QString>

#include <memory>

#include "RWStorage.h"
#include "ThumbnailingResult.h"

using ThumbnailCache = RWStorage<QString, QIcon>;

// Renders one screenshot's square thumbnail on a pool thread into the shared cache. Made on
// the GUI thread, so its result object lives there; it goes once it has run, or unstarted with
// the pool's queue.
class ThumbnailRunnable final : public QRunnable {
public:
    static constexpr int thumbnailSize = 256;

    ThumbnailRunnable(QString path, std::shared_ptr<ThumbnailCache> cache);

    void run() override;
    // The object whose signals report this job's outcome.
    ThumbnailingResult *result() { return &m_resultEmitter; }

    // The image scaled in two steps (fast to 512 on its long side, then smooth to 256) and
    // centred on a transparent square of 256 pixels.
    static QImage squareThumbnail(const QImage &image);

private:
    QString m_path;
    std::shared_ptr<ThumbnailCache> m_cache;
    ThumbnailingResult m_resultEmitter;
};
