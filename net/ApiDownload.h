#pragma once

#include "ApiHeaderProxy.h"
#include "Download.h"
#include "MetaEntry.h"

// Downloads from the mod-platform services: the plain factories with the API headers attached.
namespace Net::ApiDownload {

Download::Ptr makeCached(QUrl url, MetaEntry::Ptr entry, Net::NetRequest::Options options = Net::NetRequest::Option::NoOptions);
QPair<Download::Ptr, QByteArray *> makeByteArray(QUrl url, Net::NetRequest::Options options = Net::NetRequest::Option::NoOptions);
Download::Ptr makeFile(QUrl url, QString path, Net::NetRequest::Options options = Net::NetRequest::Option::NoOptions,
                       ModrinthDownloadMeta meta = {});

}  // namespace Net::ApiDownload
