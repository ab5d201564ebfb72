#pragma once

#include "ui/download/TexturePackResourceModel.h"

namespace ResourceDownload {

// CurseForge texture packs: searched for the instance's own game version, and only versions
// with a download address are offered.
class FlameTexturePackModel final : public TexturePackResourceModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameTexturePackModel)

public:
    explicit FlameTexturePackModel(const BaseInstance &instance);

    QString debugName() const override { return QStringLiteral("Flame (Model)"); }
    QString metaEntryBase() const override { return QStringLiteral("FlameMods"); }
    bool optedOut(const ModPlatform::IndexedVersion &version) const override { return version.downloadUrl.isEmpty(); }

public slots:
    ResourceAPI::SearchArgs createSearchArguments() override;
    ResourceAPI::VersionSearchArgs createVersionsArguments(const QModelIndex &entry) override;
};

}  // namespace ResourceDownload
