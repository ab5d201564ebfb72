#pragma once

#include <memory>

#include "modindex/Packwiz.h"
#include "ui/download/ResourceModel.h"
#include "ui/widgets/ModFilterWidget.h"

class BaseInstance;

namespace ResourceDownload {

// False only when one side is client and the other server: both, unset and equal sides pass.
bool checkSide(ModPlatform::Side filterSide, ModPlatform::Side value);

// The search model of the mod pages: requests follow the instance's mod loaders and the page's
// filter, and installed mods are known by their platform metadata.
class ModModel final : public ResourceModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModModel)

public:
    ModModel(BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase);

    QString debugName() const override { return m_debugName; }
    QString metaEntryBase() const override { return m_entryBase; }

    // The filter record the page's filter widget edits; shared with the page.
    void setFilter(std::shared_ptr<ModFilterWidget::Filter> filter) { m_filter = std::move(filter); }

    // Restarts only when the term (null and empty differ), the sort or the filter changed.
    void searchWithTerm(const QString &term, unsigned int sort, bool filterChanged);

    QVariant getInstalledPackVersion(ModPlatform::IndexedPack::Ptr pack) const override;
    bool checkFilters(ModPlatform::IndexedPack::Ptr pack) override;
    bool checkVersionFilters(const ModPlatform::IndexedVersion &version) override;
    bool isPackInstalled(ModPlatform::IndexedPack::Ptr pack) const override;

public slots:
    ResourceAPI::SearchArgs createSearchArguments() override;
    ResourceAPI::VersionSearchArgs createVersionsArguments(const QModelIndex &entry) override;
    ResourceAPI::ProjectInfoArgs createInfoArguments(const QModelIndex &entry) override;

private:
    // The filter's loaders when it has any, else the profile's (none without a loader).
    std::optional<ModPlatform::ModLoaderTypes> effectiveLoaders() const;
    std::optional<QList<Version>> filterVersions() const;
    // The file id recorded for the first installed mod of that project; nothing when none.
    std::optional<QVariant> installedFileId(const ModPlatform::IndexedPack::Ptr &pack) const;

    BaseInstance &m_base_instance;
    std::shared_ptr<ModFilterWidget::Filter> m_filter;
    QString m_debugName;
    QString m_entryBase;
    // Provider and project id -> the file id of the first mod installed from it, taken from
    // the mods folder when first asked and again after each change of the folder: every row
    // asks when it is painted.
    mutable std::optional<QHash<QString, QVariant>> m_installed;
    mutable bool m_watchingFolder = false;
};

}  // namespace ResourceDownload
