/*
 * Builds POST requests whose reply collects in a ByteArraySink, and sends the stored body as JSON
 * unless the request already has a Content-Type.
 */
#include "Upload.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "ByteArraySink.h"
#include "Logging.h"

namespace Net {

Upload::Upload()
{
    m_logCategory = taskUploadLogC;
}

QPair<Upload::Ptr, QByteArray *> Upload::makeByteArray(QUrl url, QByteArray postData)
{
    Ptr upload(new Upload());
    upload->setUrl(url);
    upload->m_post_data = std::move(postData);
    auto sink = std::make_unique<ByteArraySink>();
    // Taken before the move; the sink object stays at its address when its unique_ptr changes
    // hands.
    QByteArray *output = &sink->output;
    upload->m_sink = std::move(sink);
    return { upload, output };
}

QNetworkReply *Upload::getReply(QNetworkRequest &request)
{
    if (!request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return m_network->post(request, m_post_data);
}

}  // namespace Net
