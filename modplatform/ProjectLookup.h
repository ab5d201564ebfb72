#pragma once

#include <QStringList>

#include "modplatform/ResourceAPI.h"

namespace ProjectLookup {

// One request for the projects: a single-project request with the retry prompt for one id, a
// batch request for several. The reply's shape differs between the two.
ResourceAPI::Request request(const ResourceAPI &api, const QStringList &addonIds);

}  // namespace ProjectLookup
