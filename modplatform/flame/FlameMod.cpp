#include "FlameMod.h"

#include <QJsonArray>

#include "core/Json.h"

void FlameMod::loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj)
{
    pack.provider = ModPlatform::ResourceProvider::FLAME;
    pack.addonId = Json::requireIsType<int>(obj, QStringLiteral("id"));
    pack.name = Json::requireIsType<QString>(obj, QStringLiteral("name"));
    pack.slug = Json::requireIsType<QString>(obj, QStringLiteral("slug"));
    pack.websiteUrl = obj.value(QStringLiteral("links")).toObject().value(QStringLiteral("websiteUrl")).toString();
    pack.description = obj.value(QStringLiteral("summary")).toString();

    const QJsonObject logo = obj.value(QStringLiteral("logo")).toObject();
    pack.logoName = logo.value(QStringLiteral("title")).toString();
    pack.logoUrl = logo.value(QStringLiteral("thumbnailUrl")).toString();

    pack.authors.clear();
    for (const QJsonValue &value : obj.value(QStringLiteral("authors")).toArray()) {
        const QJsonObject author = value.toObject();
        pack.authors.append({author.value(QStringLiteral("name")).toString(), author.value(QStringLiteral("url")).toString()});
    }
}
