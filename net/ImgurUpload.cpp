/*
 * Sends one screenshot file as a multipart form and stores the host's answer in the same
 * screenshot object. The request copies the file's path information when it is made, while its
 * sink shares the screenshot and fills it in at the end. The delete hash stored there is what
 * ImgurAlbumCreation later sends, and both requests identify themselves through the same client
 * id.
 */
#include "ImgurUpload.h"

#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "RawHeaderProxy.h"

QString ImgurUpload::clientId()
{
    auto *application = ApplicationServices::instance();
    // Without an application there are no settings to ask, and the built-in id is used.
    auto settings = application ? application->settings() : nullptr;
    if (settings && settings->contains(GlobalSettingKeys::ImgurClientID)) {
        const QString configured = settings->get(GlobalSettingKeys::ImgurClientID);
        // A setting that exists but is blank counts as not set.
        if (!configured.isEmpty())
            return configured;
    }
    return BuildConfig.imageUploadClientId;
}

// All three fields are set together, and only once the host reports success; until then the
// screenshot keeps its earlier values.
Task::State ImgurUpload::Sink::finalize(QNetworkReply &)
{
    QJsonParseError jsonError;
    const QJsonDocument doc = QJsonDocument::fromJson(output, &jsonError);
    if (jsonError.error != QJsonParseError::NoError) {
        qDebug() << "imgur server did not reply with JSON" << jsonError.errorString();
        m_failReason = QStringLiteral("Invalid json reply");
        return Task::State::Failed;
    }
    const QJsonObject object = doc.object();
    if (!object.value(QStringLiteral("success")).toBool()) {
        qDebug() << "Screenshot upload not successful:" << doc;
        m_failReason = QStringLiteral("Screenshot was not uploaded successfully");
        return Task::State::Failed;
    }
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    m_shot->m_imgurId = data.value(QStringLiteral("id")).toString();
    m_shot->m_url = data.value(QStringLiteral("link")).toString();
    m_shot->m_imgurDeleteHash = data.value(QStringLiteral("deletehash")).toString();
    return Task::State::Succeeded;
}

Net::NetRequest::Ptr ImgurUpload::make(ScreenShot::Ptr m_shot)
{
    // The constructor is protected, so the object is made with new and handed to the pointer on
    // return.
    auto *up = new ImgurUpload(m_shot->m_file);
    up->setUrl(QUrl(BuildConfig.imageUploadBaseUrl + QStringLiteral("image")));
    up->m_sink = std::make_unique<Sink>(m_shot);
    up->addHeaderProxy(new Net::RawHeaderProxy({
        { "Authorization", QStringLiteral("Client-ID %1").arg(clientId()).toUtf8() },
        { "Accept", "application/json" },
    }));
    return NetRequest::Ptr(up);
}

// The file is opened here, not in make, so one that vanished in between fails the request at this
// point.
QNetworkReply *ImgurUpload::getReply(QNetworkRequest &request)
{
    auto *file = new QFile(m_fileInfo.absoluteFilePath(), this);
    if (!file->open(QFile::ReadOnly)) {
        // The message needs the file's error text, so the file is deleted only afterwards. The
        // failure is already reported when null is returned.
        emitFailed(tr("Could not open file %1 for reading: %2").arg(m_fileInfo.absoluteFilePath(), file->errorString()));
        delete file;
        return nullptr;
    }

    // The body is read from the file while it is being sent, so form and file must outlive this
    // call. The request owns the form and the form owns the file, as setBodyDevice takes no
    // ownership.
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);
    file->setParent(multipart);

    // Only the name goes to the host, not where the file lives on this machine; a quote would
    // end the header value early.
    QString filename = m_fileInfo.fileName();
    // A file named a"b.png is sent as a%22b.png.
    filename.replace(QLatin1Char('"'), QStringLiteral("%22"));
    QHttpPart filePart;
    filePart.setBodyDevice(file);
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"image\"; filename=\"%1\"").arg(filename));
    multipart->append(filePart);

    QHttpPart typePart;
    typePart.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"type\""));
    typePart.setBody("file");
    multipart->append(typePart);

    QHttpPart namePart;
    namePart.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"title\""));
    // baseName stops at the first dot: "shot.1.png" gets the title "shot".
    namePart.setBody(m_fileInfo.baseName().toUtf8());
    multipart->append(namePart);

    return m_network->post(request, multipart);
}
