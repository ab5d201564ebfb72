#pragma once

#include <QJsonDocument>
#include <QStringList>

#include <optional>

#include "modplatform/ResourceAPI.h"

class QByteArray;

// What the update checks, the metadata discovery and the dependency resolution do alike with
// the platforms' replies.
namespace PlatformTasks {

// One request for the projects: a single-project request with the retry prompt for one id, a
// batch request for several. The reply's shape differs between the two.
ResourceAPI::Request requestProjects(const ResourceAPI &api, const QStringList &addonIds);

// The reply as JSON; nothing when it is none, after two warnings: `what` (the leading words of
// the first) with the parser's offset and text, then the reply itself. `error` gets the
// parser's text.
std::optional<QJsonDocument> parseReply(const QByteArray &reply, const char *what, QString *error = nullptr);

// How many hashers run at once: the setting "NumberOfConcurrentTasks".
int concurrentTasks();

}  // namespace PlatformTasks
