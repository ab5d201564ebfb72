/*
 * Builds a plain in-memory upload and attaches the API header proxy before the caller receives it
 * and can start it.
 */
#include "ApiUpload.h"

#include "ApiHeaderProxy.h"

namespace Net::ApiUpload {

QPair<Upload::Ptr, QByteArray *> makeByteArray(QUrl url, QByteArray postData)
{
    auto pair = Upload::makeByteArray(std::move(url), std::move(postData));
    pair.first->addHeaderProxy(new ApiHeaderProxy());
    return pair;
}

}  // namespace Net::ApiUpload
