#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

#include <memory>

#include "ImgurAlbumCreation.h"
#include "ScreenShot.h"
#include "core/Task.h"

class QNetworkAccessManager;

// The upload of screenshots to the image host: one file as a single image; several as their
// images and then one album of them, made only after every image has its delete hash.
class ScreenshotUpload final {
public:
    // `files` must not be empty.
    ScreenshotUpload(const QList<QFileInfo> &files, QNetworkAccessManager *network);

    // The work to run, once.
    Task::Ptr task() const { return m_task; }
    bool isAlbum() const { return m_screenshots.size() > 1; }
    // After the task succeeded: the web address of the image or the album; empty when the host
    // answered none that may be shown and followed.
    QString link() const;

    // The host the upload goes to, as the player is told before it starts.
    static QString host();

private:
    QList<ScreenShot::Ptr> m_screenshots;
    std::shared_ptr<ImgurAlbumCreation::Result> m_album;
    Task::Ptr m_task;
};
