#include "FlameModel.h"

#include <QRegularExpression>

#include "modplatform/flame/FlameAPI.h"

namespace {

// The CurseForge client without the description of a looked-up project: that one waits for its
// reply in a nested event loop, inside the lookup's own reply handler. The page fetches the
// description itself, without waiting.
class PackListClient final : public FlameAPI {
public:
    void loadExtraPackInfo(ModPlatform::IndexedPack &, const QJsonObject &) const override {}
};

}  // namespace

namespace Flame {

ListModel::ListModel(QObject *parent)
    : PlatformPackListModel(parent, QStringLiteral("FlamePacks"), QStringLiteral("Flame Icon Download %1"))
{
}

ListModel::~ListModel() = default;

const ResourceAPI &ListModel::client()
{
    static const PackListClient api;
    return api;
}

QString ListModel::lookupIdOf(const QString &term) const
{
    static const QRegularExpression projectId(QStringLiteral("^\\#[0-9]+$"));
    return projectId.match(term).hasMatch() ? term.mid(1) : QString();
}

std::optional<ResourceAPI::SortingMethod> ListModel::sortingOf(int index) const
{
    return ResourceAPI::SortingMethod{index + 1, QString(), QString()};
}

void ListModel::setLookupId(ModPlatform::IndexedPack &pack, const QString &id) const
{
    pack.addonId = id;
    pack.provider = ModPlatform::ResourceProvider::FLAME;
}

}  // namespace Flame
