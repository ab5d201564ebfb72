/*
 * Sends exactly one id as a single-project request, any other count as a batch.
 */
#include "ProjectLookup.h"

ResourceAPI::Request ProjectLookup::request(const ResourceAPI &api, const QStringList &addonIds)
{
    if (addonIds.size() == 1)
        return api.getProject(addonIds.first(), true);
    return api.getProjects(addonIds);
}
