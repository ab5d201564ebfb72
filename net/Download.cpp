/*
 * Creates GET requests that differ in the sink receiving the response: memory, a file or the meta
 * cache. Each public factory goes through make() for the address, options and log name, then
 * installs its sink before returning the request.
 */
#include "Download.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>

#include "ByteArraySink.h"
#include "ChecksumValidator.h"
#include "FileSink.h"
#include "Logging.h"
#include "MetaCacheSink.h"
#include "MetaEntry.h"

namespace Net {

Download::Download()
{
    m_logCategory = taskDownloadLogC;
}

Download::Ptr Download::make(const QString &prefix, const QUrl &url, Options options)
{
    Ptr download(new Download());
    // The object name can show up in logs, so the password is left out; the request itself gets
    // the full address.
    download->setObjectName(prefix + url.toString(QUrl::RemovePassword));
    download->setUrl(url);
    download->m_options = options;
    return download;
}

QPair<Download::Ptr, QByteArray *> Download::makeByteArray(QUrl url, Options options)
{
    Ptr download = make(QStringLiteral("BYTES:"), url, options);
    auto sink = std::make_unique<ByteArraySink>();
    // The address is taken before the sink is moved away. Moving the unique_ptr does not move the
    // sink, so the pointer stays valid.
    QByteArray *output = &sink->output;
    download->m_sink = std::move(sink);
    return { download, output };
}

Download::Ptr Download::makeFile(QUrl url, QString path, Options options)
{
    Ptr download = make(QStringLiteral("FILE:"), url, options);
    download->m_sink = std::make_unique<FileSink>(path);
    return download;
}

Download::Ptr Download::makeCached(QUrl url, std::shared_ptr<MetaEntry> entry, Options options)
{
    Ptr download = make(QStringLiteral("CACHE:"), url, options);
    // This validator has no expected digest: it computes the MD5 and refuses nothing.
    download->m_sink = std::make_unique<MetaCacheSink>(std::move(entry), new ChecksumValidator(QCryptographicHash::Md5),
                                                       options.testFlag(Option::EternalCacheEntry));
    return download;
}

QNetworkReply *Download::getReply(QNetworkRequest &request)
{
    return m_network->get(request);
}

}  // namespace Net
