#pragma once

#include "ui/newinstance/PlatformPackPage.h"

// The Modrinth modpacks of the new-instance dialog. A pack's details (links, donations,
// status, long description) are fetched once per pack and kept in its row.
class ModrinthPage final : public PlatformPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthPage)
public:
    ModrinthPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~ModrinthPage() override;

    PageInfo info() const override;

protected:
    ResourceAPI::Request categoriesRequest() const override;
    QList<ModPlatform::Category> readCategories(const QByteArray &reply) const override;
    void loadDetails(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row) override;
    QString descriptionBody() const override;
    QString versionText(const ModPlatform::IndexedVersion &version, bool cached) const override;
    QVariant versionValue(const ModPlatform::IndexedVersion &version) const override { return version.fileId.toString(); }

private:
    Task::Ptr m_infoJob;
};
