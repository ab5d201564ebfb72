/*
 * Creates an album from screenshots that are already uploaded. The request is built with its
 * address, headers and sink; its body is put together from the screenshots' delete hashes when it
 * is posted, and the sink turns the JSON answer into the shared result. ImgurUpload's sink fills
 * in those hashes, so the uploads must have finished before this request is sent.
 */
#include "ImgurAlbumCreation.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

#include "core/Config.h"
#include "ImgurUpload.h"
#include "RawHeaderProxy.h"

// The result is written only after both checks pass, so a failure leaves the caller's object
// untouched. A missing "success", or JSON that is not an object, reads as false and fails too.
Task::State ImgurAlbumCreation::Sink::finalize(QNetworkReply &)
{
    QJsonParseError jsonError;
    const QJsonDocument doc = QJsonDocument::fromJson(output, &jsonError);
    if (jsonError.error != QJsonParseError::NoError) {
        qDebug() << jsonError.errorString();
        m_failReason = QStringLiteral("Invalid json reply");
        return Task::State::Failed;
    }
    const QJsonObject object = doc.object();
    if (!object.value(QStringLiteral("success")).toBool()) {
        qDebug() << doc;
        m_failReason = QStringLiteral("Failed to create album");
        return Task::State::Failed;
    }
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    m_result->deleteHash = data.value(QStringLiteral("deletehash")).toString();
    m_result->albumId = data.value(QStringLiteral("id")).toString();
    return Task::State::Succeeded;
}

Net::NetRequest::Ptr ImgurAlbumCreation::make(std::shared_ptr<Result> output, QList<ScreenShot::Ptr> screenshots)
{
    auto *up = new ImgurAlbumCreation(std::move(screenshots));
    up->setUrl(QUrl(BuildConfig.imageUploadBaseUrl + QStringLiteral("album")));
    up->m_sink = std::make_unique<Sink>(std::move(output));
    // The content type must match the form-encoded body that getReply builds.
    up->addHeaderProxy(new Net::RawHeaderProxy({
        { "Content-Type", "application/x-www-form-urlencoded" },
        { "Authorization", QStringLiteral("Client-ID %1").arg(ImgurUpload::clientId()).toUtf8() },
        { "Accept", "application/json" },
    }));
    return NetRequest::Ptr(up);
}

QNetworkReply *ImgurAlbumCreation::getReply(QNetworkRequest &request)
{
    // Each hash is a form value of its own, so it is escaped; the commas between them stay.
    QStringList hashes;
    for (const auto &shot : m_screenshots)
        hashes.append(QString::fromLatin1(QUrl::toPercentEncoding(shot->m_imgurDeleteHash)));
    // Hashes "ab" and "c+d" give "deletehashes=ab,c%2Bd&title=..."; unescaped, the plus would be
    // read as a space.
    const QString data = QStringLiteral("deletehashes=") + hashes.join(QLatin1Char(',')) +
                         QStringLiteral("&title=Minecraft%20Screenshots&privacy=hidden");
    return m_network->post(request, data.toUtf8());
}
