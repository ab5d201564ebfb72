#pragma once

#include "ui/newinstance/PlatformPackPage.h"

namespace Flame {
class ListModel;
}

// The CurseForge modpacks of the new-instance dialog. Offered only when a CurseForge key is
// known.
class FlamePage final : public PlatformPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlamePage)
public:
    FlamePage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~FlamePage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override { return true; }

protected:
    ResourceAPI::Request categoriesRequest() const override;
    QList<ModPlatform::Category> readCategories(const QByteArray &reply) const override;
    void loadDetails(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row) override;
    QString descriptionBody() const override { return m_description; }
    QVariant versionValue(const ModPlatform::IndexedVersion &version) const override { return version.downloadUrl; }

private:
    // The description HTML of the selected pack, once it came.
    QString m_description;
    Task::Ptr m_descriptionJob;
};
