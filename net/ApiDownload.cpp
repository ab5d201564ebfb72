/*
 * Wraps the plain Download factories and attaches an ApiHeaderProxy of its own to each request
 * before handing it out, so the headers are in place before a caller can start it.
 */
#include "ApiDownload.h"

#include "MetaEntry.h"

namespace Net::ApiDownload {

Download::Ptr makeCached(QUrl url, MetaEntry::Ptr entry, Net::NetRequest::Options options)
{
    auto download = Download::makeCached(std::move(url), std::move(entry), options);
    download->addHeaderProxy(new ApiHeaderProxy());
    return download;
}

QPair<Download::Ptr, QByteArray *> makeByteArray(QUrl url, Net::NetRequest::Options options)
{
    auto pair = Download::makeByteArray(std::move(url), options);
    pair.first->addHeaderProxy(new ApiHeaderProxy());
    return pair;
}

Download::Ptr makeFile(QUrl url, QString path, Net::NetRequest::Options options, ModrinthDownloadMeta meta)
{
    auto download = Download::makeFile(std::move(url), std::move(path), options);
    // Only file downloads carry metadata; the other two factories leave it empty, and the proxy
    // then adds no metadata header.
    download->addHeaderProxy(new ApiHeaderProxy(std::move(meta)));
    return download;
}

}  // namespace Net::ApiDownload
