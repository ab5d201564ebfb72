/*
 * Builds project requests, parses platform replies and reads the concurrency setting for the tasks
 * that share these steps, keeping no state of its own.
 */
#include "PlatformTasks.h"

#include <QDebug>
#include <QJsonParseError>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"

ResourceAPI::Request PlatformTasks::requestProjects(const ResourceAPI &api, const QStringList &addonIds)
{
    if (addonIds.size() == 1)
        return api.getProject(addonIds.first(), true);
    return api.getProjects(addonIds);
}

// The whole reply goes to the log as well, because the offset means little without the text it
// points into.
std::optional<QJsonDocument> PlatformTasks::parseReply(const QByteArray &reply, const char *what, QString *error)
{
    QJsonParseError parseError{};
    QJsonDocument doc = QJsonDocument::fromJson(reply, &parseError);
    if (parseError.error == QJsonParseError::NoError)
        return doc;
    qWarning() << what << parseError.offset << "reason:" << parseError.errorString();
    qWarning() << reply;
    if (error)
        *error = parseError.errorString();
    return std::nullopt;
}

// Without application services or their settings the answer is a fixed 10.
int PlatformTasks::concurrentTasks()
{
    const ApplicationServices *app = ApplicationServices::instance();
    if (!app || !app->settings())
        return 10;
    return app->settings()->get(GlobalSettingKeys::NumberOfConcurrentTasks);
}
