/*
 * Supplies the address, the load task and the loaded test shared by meta-data files.
 */
#include "BaseEntity.h"

#include "BaseEntityLoadTask.h"

#include "core/GameServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"

namespace Meta {

BaseEntity::~BaseEntity() = default;

QUrl BaseEntity::url() const
{
    const QString override = GameServices::settingText(GlobalSettingKeys::MetaURLOverride);
    const QUrl base(override.isEmpty() ? BuildConfig.metaUrl : override, QUrl::TolerantMode);
    // QUrl::resolved replaces whatever follows the last slash, so the base must end in one: with
    // /v1/ index.json becomes /v1/index.json, with /v1 just /index.json.
    return base.resolved(QUrl(localFilename(), QUrl::TolerantMode));
}

Task::Ptr BaseEntity::loadTask(Net::Mode mode, bool force)
{
    if (m_task && m_task->isRunning())
        return m_task;
    m_task = makeShared<BaseEntityLoadTask>(this, mode, force);
    return m_task;
}

bool BaseEntity::isLoaded() const
{
    // Without a published checksum, only a load from the server counts.
    if (m_sha256.isEmpty())
        return m_load_status == LoadState::LoadedFromServer;
    return m_load_status != LoadState::Unloaded && m_sha256 == m_file_sha256;
}

}  // namespace Meta
