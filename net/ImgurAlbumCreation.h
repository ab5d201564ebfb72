#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

#include "ByteArraySink.h"
#include "NetRequest.h"
#include "ScreenShot.h"

// Gathers uploaded screenshots, named by their delete hashes, into one album at the image host.
class ImgurAlbumCreation : public Net::NetRequest {
    Q_OBJECT
public:
    struct Result {
        QString deleteHash;
        QString albumId;
    };

    // Gathers the JSON answer; only its reading is the host's own.
    class Sink : public Net::ByteArraySink {
    public:
        explicit Sink(std::shared_ptr<Result> result) : m_result(std::move(result)) {}
        Task::State finalize(QNetworkReply &reply) override;

    private:
        std::shared_ptr<Result> m_result;
    };

    static NetRequest::Ptr make(std::shared_ptr<Result> output, QList<ScreenShot::Ptr> screenshots);

protected:
    explicit ImgurAlbumCreation(QList<ScreenShot::Ptr> screenshots) : m_screenshots(std::move(screenshots)) {}
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QList<ScreenShot::Ptr> m_screenshots;
};
