#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

#include "core/Task.h"

// What every platform client offers the content folders: requests for a project's data.
class ResourceAPI {
public:
    using Request = std::pair<Task::Ptr, std::shared_ptr<QByteArray>>;

    virtual ~ResourceAPI() = default;

    // The job is not started; the buffer holds the response body once the job has succeeded.
    // A null job when the application offers no network.
    Request getProject(const QString &addonId, bool askRetry = true) const;

protected:
    virtual QString getInfoURL(const QString &addonId) const = 0;
};
