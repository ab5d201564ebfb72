#pragma once

#include <QLoggingCategory>
#include <QNetworkReply>

// Categories of the network layer, so downloads, uploads and the cache can be silenced or
// turned up separately with Qt's logging rules.
Q_DECLARE_LOGGING_CATEGORY(taskNetLogC)
Q_DECLARE_LOGGING_CATEGORY(taskDownloadLogC)
Q_DECLARE_LOGGING_CATEGORY(taskUploadLogC)
Q_DECLARE_LOGGING_CATEGORY(taskMCSkinsLogC)
Q_DECLARE_LOGGING_CATEGORY(taskMetaCacheLogC)
Q_DECLARE_LOGGING_CATEGORY(taskHttpMetaCacheLogC)

namespace Net {

// The server was reached and gave an answer (as opposed to an unreachable or silent service).
bool isServerAnsweredError(QNetworkReply::NetworkError error);
// The server answered that it is itself at fault.
bool isServerSideError(QNetworkReply::NetworkError error);

// A URL as it may appear in a log line: any password in its user information is removed.
QString loggableUrl(const QUrl &url);
// Whether a request header carries a credential (authorisation, API keys, cookies).
bool isCredentialHeader(const QByteArray &name);

}  // namespace Net
