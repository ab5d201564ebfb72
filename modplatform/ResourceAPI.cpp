#include "ResourceAPI.h"

#include <QUrl>

#include "core/ApplicationServices.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"

ResourceAPI::Request ResourceAPI::getProject(const QString &addonId, bool askRetry) const
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->network())
        return {};

    auto response = std::make_shared<QByteArray>();
    auto [download, output] = Net::ApiDownload::makeByteArray(QUrl(getInfoURL(addonId)));
    NetJob::Ptr job(new NetJob(QStringLiteral("Project %1").arg(addonId), application->network()));
    job->setAskRetry(askRetry);
    job->addNetAction(download);
    // Connected before any caller's handler, so the buffer is filled when they run.
    QObject::connect(job.get(), &Task::succeeded, job.get(), [response, output = output] { *response = *output; });
    return {job, response};
}
