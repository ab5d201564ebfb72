#pragma once

#include "Upload.h"

// Uploads to the mod-platform services: the plain factory with the API headers attached.
namespace Net::ApiUpload {

QPair<Upload::Ptr, QByteArray *> makeByteArray(QUrl url, QByteArray postData);

}  // namespace Net::ApiUpload
