#pragma once

#include <QByteArray>
#include <QFileInfo>

#include "ByteArraySink.h"
#include "NetRequest.h"
#include "ScreenShot.h"

// Uploads one screenshot to the image host and records its link, id and delete hash.
class ImgurUpload : public Net::NetRequest {
    Q_OBJECT
public:
    // Gathers the JSON answer; only its reading is the host's own.
    class Sink : public Net::ByteArraySink {
    public:
        explicit Sink(ScreenShot::Ptr shot) : m_shot(std::move(shot)) {}
        Task::State finalize(QNetworkReply &reply) override;

    private:
        ScreenShot::Ptr m_shot;
    };

    static NetRequest::Ptr make(ScreenShot::Ptr m_shot);

    // The program's client id at the image host: the setting "ImgurClientID" when the
    // application has it, else the built-in one.
    static QString clientId();

protected:
    explicit ImgurUpload(QFileInfo info) : m_fileInfo(std::move(info)) {}
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QFileInfo m_fileInfo;
};
