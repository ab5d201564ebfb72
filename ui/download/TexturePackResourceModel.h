#pragma once

#include <memory>

#include "core/Version.h"
#include "ui/download/ResourcePackResourceModel.h"

namespace Meta {
class VersionList;
}

namespace ResourceDownload {

// Blocks the caller in a nested event loop until the list has loaded or 4 seconds passed.
void waitOnVersionListLoad(const std::shared_ptr<Meta::VersionList> &list);

// Texture packs are resource packs for the game versions up to 1.6: the versions come from
// the meta-data server's game list, shared by every texture-pack model once loaded.
class TexturePackResourceModel : public ResourcePackResourceModel {
    Q_OBJECT

public:
    TexturePackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase);

public slots:
    // A search while the game's versions are awaited is dropped; a model deleted meanwhile
    // searches nothing.
    void search() override;
    ResourceAPI::SearchArgs createSearchArguments() override;
    ResourceAPI::VersionSearchArgs createVersionsArguments(const QModelIndex &entry) override;

protected:
    std::shared_ptr<Meta::VersionList> m_version_list;
    Task::Ptr m_version_list_load;

private:
    bool m_waitingForVersions = false;
};

}  // namespace ResourceDownload
