/*
 * Defines the log categories of the network code and small helpers that sort reply errors and
 * decide what may be logged. The helpers keep no state beyond constant lookup sets, each built on
 * first use.
 */
#include "Logging.h"

#include <QSet>
#include <QUrl>

// The dotted names let one rule cover a group: "launcher.task.net.*" matches downloads, uploads
// and both cache categories, but not the skins category.
Q_LOGGING_CATEGORY(taskNetLogC, "launcher.task.net")
Q_LOGGING_CATEGORY(taskDownloadLogC, "launcher.task.net.download")
Q_LOGGING_CATEGORY(taskUploadLogC, "launcher.task.net.upload")
Q_LOGGING_CATEGORY(taskMCSkinsLogC, "launcher.task.minecraft.skins")
Q_LOGGING_CATEGORY(taskMetaCacheLogC, "launcher.task.net.metacache")
Q_LOGGING_CATEGORY(taskHttpMetaCacheLogC, "launcher.task.net.metacache.http")

namespace Net {

bool isServerAnsweredError(QNetworkReply::NetworkError error)
{
    // Errors not listed, such as a timeout, an unknown host or NoError, give false.
    static const QSet<QNetworkReply::NetworkError> answered = {
        QNetworkReply::ProxyAuthenticationRequiredError,
        QNetworkReply::ContentAccessDenied,
        QNetworkReply::ContentOperationNotPermittedError,
        QNetworkReply::ContentNotFoundError,
        QNetworkReply::AuthenticationRequiredError,
        QNetworkReply::ContentConflictError,
        QNetworkReply::ContentGoneError,
        QNetworkReply::UnknownContentError,
        QNetworkReply::ProtocolInvalidOperationError,
        QNetworkReply::InternalServerError,
        QNetworkReply::OperationNotImplementedError,
        QNetworkReply::ServiceUnavailableError,
        QNetworkReply::UnknownServerError,
    };
    return answered.contains(error);
}

bool isServerSideError(QNetworkReply::NetworkError error)
{
    // Each of these is also in the answered set, so a server-side error always counts as answered;
    // keep that when adding one.
    static const QSet<QNetworkReply::NetworkError> serverSide = {
        QNetworkReply::InternalServerError,
        QNetworkReply::OperationNotImplementedError,
        QNetworkReply::ServiceUnavailableError,
        QNetworkReply::UnknownServerError,
    };
    return serverSide.contains(error);
}

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}

bool isCredentialHeader(const QByteArray &name)
{
    // Header names ignore case, so the lookup lowers the name first; entries must be lower-case or
    // they never match.
    static const QSet<QByteArray> credentials = {
        "authorization", "proxy-authorization", "x-api-key", "cookie", "client-id",
    };
    return credentials.contains(name.toLower());
}

}  // namespace Net
