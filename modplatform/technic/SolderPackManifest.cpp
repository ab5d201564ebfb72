/*
 * Turns a Solder server's JSON into plain records, checking the type of each required member as it
 * goes. Entries are appended to the lists, so a record that is filled twice keeps its old entries
 * in front.
 */
#include "SolderPackManifest.h"

#include <QJsonArray>

#include "core/Json.h"

namespace TechnicSolder {

void loadPack(Pack &pack, QJsonObject &obj)
{
    pack.recommended = Json::requireIsType<QString>(obj, QStringLiteral("recommended"));
    pack.latest = Json::requireIsType<QString>(obj, QStringLiteral("latest"));
    const auto builds = Json::requireIsType<QJsonArray>(obj, QStringLiteral("builds"));
    for (const QJsonValue &build : builds)
        pack.builds.append(Json::requireIsType<QString>(build));
}

namespace {

PackBuildEntry loadPackBuildEntry(const QJsonObject &modObject)
{
    PackBuildEntry entry;
    entry.name = Json::requireIsType<QString>(modObject, QStringLiteral("name"));
    // The one optional member: toString() gives an empty string when it is missing or of another
    // type.
    entry.version = modObject.value(QStringLiteral("version")).toString();
    // The key must be present even when its text is empty.
    entry.md5 = Json::requireIsType<QString>(modObject, QStringLiteral("md5"));
    entry.url = Json::requireIsType<QString>(modObject, QStringLiteral("url"));
    return entry;
}

}  // namespace

void loadPackBuild(PackBuild &packBuild, QJsonObject &obj)
{
    packBuild.minecraft = Json::requireIsType<QString>(obj, QStringLiteral("minecraft"));
    const auto mods = Json::requireIsType<QJsonArray>(obj, QStringLiteral("mods"));
    for (const QJsonValue &mod : mods)
        packBuild.mods.append(loadPackBuildEntry(Json::requireIsType<QJsonObject>(mod)));
}

}  // namespace TechnicSolder
