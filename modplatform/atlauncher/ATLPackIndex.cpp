/*
 * Reads two kinds of ATLauncher JSON objects, a pack list entry and a share-code reply, into plain
 * records. Required members go through the Json helpers, which throw when one is missing or has
 * the wrong type, so a record may be half filled when an exception leaves a reader. Optional
 * members are read so that their absence does no harm.
 */
#include "ATLPackIndex.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/Json.h"

namespace ATLauncher {

namespace {

// Item models carry whole packs in variants.
[[maybe_unused]] const int indexedPackMetaType = qRegisterMetaType<IndexedPack>("ATLauncher::IndexedPack");

const QRegularExpression &notLetterOrDigit()
{
    static const QRegularExpression pattern(QStringLiteral("[^A-Za-z0-9]"));
    return pattern;
}

}  // namespace

void loadIndexedPack(IndexedPack &pack, QJsonObject &obj)
{
    pack.id = Json::requireIsType<int>(obj, QStringLiteral("id"));
    pack.position = Json::requireIsType<int>(obj, QStringLiteral("position"));
    pack.name = Json::requireIsType<QString>(obj, QStringLiteral("name"));
    // The member must be present, but any text other than "private" counts as public.
    pack.type = Json::requireIsType<QString>(obj, QStringLiteral("type")) == QLatin1String("private") ? PackType::Private
                                                                                                        : PackType::Public;
    const QJsonArray versions = Json::requireIsType<QJsonArray>(obj, QStringLiteral("versions"));
    for (const QJsonValue &value : versions) {
        const QJsonObject versionObj = Json::requireIsType<QJsonObject>(value);
        IndexedVersion version;
        version.version = Json::requireIsType<QString>(versionObj, QStringLiteral("version"));
        version.minecraft = Json::requireIsType<QString>(versionObj, QStringLiteral("minecraft"));
        pack.versions.append(version);
    }
    // Both members are optional: a missing or mistyped one becomes false or an empty string.
    pack.system = obj.value(QStringLiteral("system")).toBool(false);
    pack.description = obj.value(QStringLiteral("description")).toString();

    // Works on a copy, since remove changes the string in place and the display name must stay
    // whole. "My Pack 2!" becomes "mypack2.png".
    QString safe = Json::requireIsType<QString>(obj, QStringLiteral("name"));
    pack.safeName = safe.remove(notLetterOrDigit()).toLower() + QStringLiteral(".png");
}

void loadShareCodeResponse(ShareCodeResponse &response, QJsonObject &obj)
{
    response.error = Json::requireIsType<bool>(obj, QStringLiteral("error"));
    response.code = Json::requireIsType<int>(obj, QStringLiteral("code"));
    // A null message counts as none, because the typed read below would throw on it.
    if (obj.contains(QStringLiteral("message")) && !obj.value(QStringLiteral("message")).isNull())
        response.message = Json::requireIsType<QString>(obj, QStringLiteral("message"));
    // A reply that reports an error need not carry "data", and requiring it would throw away the
    // code and message just read.
    if (response.error)
        return;

    const QJsonObject data = Json::requireIsType<QJsonObject>(obj, QStringLiteral("data"));
    response.data.pack = Json::requireIsType<QString>(data, QStringLiteral("pack"));
    response.data.version = Json::requireIsType<QString>(data, QStringLiteral("version"));
    const QJsonObject mods = Json::requireIsType<QJsonObject>(data, QStringLiteral("mods"));
    const QJsonArray optional = Json::requireIsType<QJsonArray>(mods, QStringLiteral("optional"));
    for (const QJsonValue &value : optional) {
        const QJsonObject modObj = Json::requireIsType<QJsonObject>(value);
        ShareCodeMod mod;
        mod.selected = Json::requireIsType<bool>(modObj, QStringLiteral("selected"));
        mod.name = Json::requireIsType<QString>(modObj, QStringLiteral("name"));
        response.data.mods.optional.append(mod);
    }
}

}  // namespace ATLauncher
