/*
 * Posts a local skin image and its arm model to the Minecraft profile service as a multipart form.
 * make() is the way to get a ready upload: the constructor only stores the two values and the log
 * category, while make() adds the address, the sink and the bearer token. The form itself is put
 * together in getReply(), so the file is read when a request goes out, not when the task is made.
 */
#include "SkinUpload.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>

#include "ProfileRequest.h"
#include "accounts/AuthEndpoints.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "net/DummySink.h"
#include "net/Logging.h"

SkinUpload::SkinUpload(QString path, QString variant) : m_path(std::move(path)), m_variant(std::move(variant))
{
    m_logCategory = taskMCSkinsLogC;
}

SkinUpload::Ptr SkinUpload::make(QString token, QString path, QString variant)
{
    Ptr upload(new SkinUpload(std::move(path), std::move(variant)));
    upload->setUrl(AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile/skins")));
    upload->setObjectName(QStringLiteral("BYTES:") + upload->url().toString());
    upload->m_sink = std::make_unique<Net::DummySink>();
    upload->addHeaderProxy(ProfileRequest::bearer(token));
    return upload;
}

QNetworkReply *SkinUpload::getReply(QNetworkRequest &request)
{
    QByteArray image;
    try {
        image = FS::read(m_path);
    } catch (const Exception &e) {
        // A file that cannot be read ends the task here. The null reply means that nothing was
        // sent.
        emitFailed(e.cause());
        return nullptr;
    }
    // Built anew for each attempt: a retry or a redirect sends the whole body again.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, this);

    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    // The fixed file name keeps the user's local path and file name out of the request.
    file.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\"; filename=\"skin.png\""));
    file.setBody(image);

    QHttpPart variant;
    variant.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"variant\""));
    variant.setBody(m_variant.toUtf8());

    multiPart->append(file);
    multiPart->append(variant);

    setStatus(tr("Uploading skin"));
    // This overload of post() takes the multipart content type and its boundary from multiPart, so
    // neither is set on the request by hand.
    QNetworkReply *reply = m_network->post(request, multiPart);
    // The body lives as long as the reply that sends it.
    connect(reply, &QObject::destroyed, multiPart, &QObject::deleteLater);
    return reply;
}
