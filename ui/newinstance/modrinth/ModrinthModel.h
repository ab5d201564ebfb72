#pragma once

#include <QPointer>

#include "ui/newinstance/PlatformPackListModel.h"

class QWidget;

namespace Modrinth {

// Modrinth modpacks: the sort-box index picks one of Modrinth's sort keys, and a term that
// begins with "#" looks the project after it up. A too old API version and a failed network
// are told to the player.
class ModpackListModel final : public PlatformPackListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModpackListModel)
public:
    // `page` is the parent, and names the platform in the messages.
    explicit ModpackListModel(QWidget *page);
    ~ModpackListModel() override;

    static QString debugName() { return QStringLiteral("Modrinth"); }
    // The one Modrinth client of the program's pack pages.
    static const ResourceAPI &client();

protected:
    const ResourceAPI &api() const override { return client(); }
    QString lookupIdOf(const QString &term) const override;
    std::optional<ResourceAPI::SortingMethod> sortingOf(int index) const override;
    void reportFailure(int status) override;
    void setLookupId(ModPlatform::IndexedPack &pack, const QString &id) const override;

private:
    QPointer<QWidget> m_ownerPage;
};

}  // namespace Modrinth
