#pragma once

#include "ui/newinstance/PlatformPackListModel.h"

namespace Flame {

// CurseForge modpacks: the sort-box index plus one is CurseForge's sort field, and a term of
// "#" and digits alone looks that project up.
class ListModel final : public PlatformPackListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)
public:
    explicit ListModel(QObject *parent);
    ~ListModel() override;

    // The one CurseForge client of the program's pack pages.
    static const ResourceAPI &client();

protected:
    const ResourceAPI &api() const override { return client(); }
    QString lookupIdOf(const QString &term) const override;
    std::optional<ResourceAPI::SortingMethod> sortingOf(int index) const override;
    void setLookupId(ModPlatform::IndexedPack &pack, const QString &id) const override;
};

}  // namespace Flame
