#pragma once

#include <optional>

#include "ui/download/ResourceModel.h"

class BaseInstance;

namespace ResourceDownload {

// What the search models of the pack kinds share: one kind of resource, no filters, nothing
// known to be installed; requests carry the kind, the paging, the term and the sort.
class PackResourceModel : public ResourceModel {
    Q_OBJECT

public:
    QString debugName() const override { return m_debugName; }
    QString metaEntryBase() const override { return m_entryBase; }

    // Restarts only when the term (null and empty differ) or the sort changed.
    void searchWithTerm(const QString &term, unsigned int sort) { restartIfChanged(term, sort, false); }

public slots:
    ResourceAPI::SearchArgs createSearchArguments() override;
    ResourceAPI::VersionSearchArgs createVersionsArguments(const QModelIndex &entry) override;
    ResourceAPI::ProjectInfoArgs createInfoArguments(const QModelIndex &entry) override { return {m_packs.value(entry.row())}; }

protected:
    // `loaders`: what every request names as loader, if anything.
    PackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase,
                      ModPlatform::ResourceType type, std::optional<ModPlatform::ModLoaderTypes> loaders = std::nullopt);

    const BaseInstance &m_base_instance;

private:
    QString m_debugName;
    QString m_entryBase;
    ModPlatform::ResourceType m_type;
    std::optional<ModPlatform::ModLoaderTypes> m_loaders;
};

}  // namespace ResourceDownload
