/*
 * Gives the sign-in steps their shared access to the application's network and client id, their
 * JSON headers, a way to run one request as a job, and one mapping from network errors to step
 * results.
 */
#include "AuthRequest.h"

#include "accounts/AccountData.h"
#include "core/ApplicationServices.h"
#include "net/Logging.h"

#include <QMetaEnum>

namespace AuthRequest {

QNetworkAccessManager *network()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

QString msaClientId()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->getMSAClientID() : QString();
}

QList<Net::HeaderPair> jsonHeaders(const QList<Net::HeaderPair> &more)
{
    QList<Net::HeaderPair> headers = {
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
    };
    headers.append(more);
    return headers;
}

NetJob::Ptr run(const QString &name, const Net::NetRequest::Ptr &request, QObject *context, std::function<void()> done)
{
    NetJob::Ptr job(new NetJob(name, network(), -1));
    job->setAskRetry(false);
    job->addNetAction(request);
    // Connected before start() so that an early end is not missed. `finished` comes after failure
    // too, so `done` has to check the request's error itself.
    QObject::connect(job.get(), &Task::finished, context, std::move(done));
    job->start();
    return job;
}

AccountTaskState stateForError(QNetworkReply::NetworkError error, AccountData *data)
{
    // For example, an unknown host or a 500 answer gives Offline, and a 403 gives FailedSoft
    // without touching lastNetworkError.
    if (!Net::isServerAnsweredError(error) || Net::isServerSideError(error)) {
        data->lastNetworkError = qint32(error);
        return AccountTaskState::Offline;
    }
    return AccountTaskState::FailedSoft;
}

QString errorName(QNetworkReply::NetworkError error)
{
    // valueToKey() returns null for a value outside the enum, which becomes an empty string here.
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}

}  // namespace AuthRequest
