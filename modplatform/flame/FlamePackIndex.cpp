/*
 * Reads a CurseForge pack manifest into a Manifest, and writes one from an instance's component
 * list. Reading walks the JSON from the root down: a required key that is missing or of the wrong
 * type throws, an optional one falls back to a default, and version strings that end up in paths
 * are checked before they are accepted. Writing takes the game and loader versions from the
 * PackProfile and the remaining fields from ManifestExport. The two directions meet in the loader
 * id, a prefix followed by a version, which loaderId() builds and loadManifest() takes in without
 * splitting.
 */
#include "FlamePackIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/PackPaths.h"
#include "game/PackProfile.h"

namespace {

// Optional keys are lenient: a value of the wrong type reads as the default.
QString stringOr(const QJsonObject &object, const QString &key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

bool boolOr(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

// A whole number within the range of int, else 0.
int wholeNumberOrZero(const QJsonValue &value)
{
    // The text "4096" is a string in JSON, not a number, so it gives 0 here.
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 4096.0 passes and 4096.5 gives 0. The bounds are compared as doubles before the cast,
    // because converting a double outside the range of int is undefined behaviour.
    if (std::trunc(number) != number || number < double(std::numeric_limits<int>::min()) ||
        number > double(std::numeric_limits<int>::max()))
        return 0;
    return int(number);
}

// The number under `key`, which must be whole; its range is the caller's to judge.
double wholeNumber(const QJsonObject &object, const QString &key)
{
    const double number = Json::requireIsType<double>(object, key);
    // Only a fraction is refused here: 12.5 throws, while 3000000000 is returned unchanged, so the
    // caller can still show it in an error message.
    if (std::trunc(number) != number)
        throw Json::JsonException(QStringLiteral("'%1' is not an integer").arg(key));
    return number;
}

bool isPositiveInt(double number)
{
    // Must run before a cast to int: 1 and 2147483647 pass, 0 and 2147483648 do not.
    return number >= 1 && number <= double(std::numeric_limits<int>::max());
}

QList<QJsonObject> objectsOf(const QJsonValue &value)
{
    // A missing key or a value that is not an array reads as an empty list, since toArray() then
    // gives an empty array. An element that is not an object throws instead.
    QList<QJsonObject> objects;
    for (const QJsonValue &element : value.toArray())
        objects.append(Json::requireIsType<QJsonObject>(element, QStringLiteral("Value")));
    return objects;
}

// The version the list holds for a component, as it was set, not as it resolved.
QString storedVersion(const PackProfile &components, const QString &uid, bool *present)
{
    // An empty result can mean a missing component or one with an empty version; `present` tells
    // the two apart.
    const ComponentPtr component = components.getComponent(uid);
    *present = bool(component);
    return component ? component->m_version : QString();
}

// Of the loaders a CurseForge manifest can name, the first the instance has wins.
QString loaderId(const PackProfile &components)
{
    bool hasGame = false;
    const QString game = storedVersion(components, QStringLiteral("net.minecraft"), &hasGame);

    struct Loader {
        const char *uid;
        const char *prefix;
    };
    // The order decides: an instance holding both Quilt and Fabric is exported with its Quilt
    // version.
    static const Loader loaders[] = {{"org.quiltmc.quilt-loader", "quilt-"},
                                     {"net.fabricmc.fabric-loader", "fabric-"},
                                     {"net.minecraftforge", "forge-"},
                                     {"net.neoforged", "neoforge-"}};
    for (const Loader &loader : loaders) {
        bool present = false;
        const QString version = storedVersion(components, QString::fromLatin1(loader.uid), &present);
        if (!present)
            continue;
        // NeoForge 47.1.79 on game version 1.20.1 becomes "neoforge-1.20.1-47.1.79", while 21.1.5
        // on 1.21.1 becomes "neoforge-21.1.5".
        QString id = QString::fromLatin1(loader.prefix);
        // NeoForge's first versions were made for 1.20.1 only and carry the game version.
        if (QLatin1String(loader.uid) == QLatin1String("net.neoforged") && hasGame && game == QLatin1String("1.20.1"))
            id += game + QLatin1Char('-');
        return id + version;
    }
    return {};
}

}  // namespace

namespace Flame {

void loadManifest(Manifest &manifest, const QString &path)
{
    const QJsonObject root = Json::requireObject(Json::requireDocument(FS::read(path), QStringLiteral("Document")),
                                                 QStringLiteral("Document"));

    manifest.manifestType = Json::requireIsType<QString>(root, QStringLiteral("manifestType"));
    if (manifest.manifestType != QLatin1String("minecraftModpack"))
        throw Json::JsonException(QStringLiteral("Not a modpack manifest!"));

    manifest.manifestVersion = Json::requireIsType<int>(root, QStringLiteral("manifestVersion"));
    // Checked before the rest is read, because the keys below are those of manifest version 1.
    if (manifest.manifestVersion != 1)
        throw Json::JsonException(QStringLiteral("Unknown manifest version (%1)").arg(manifest.manifestVersion));

    const QJsonObject minecraft = Json::requireIsType<QJsonObject>(root, QStringLiteral("minecraft"));
    manifest.minecraft.version = Json::requireIsType<QString>(minecraft, QStringLiteral("version"));
    // Versions become parts of the paths of the meta-data and the libraries. Trailing dots are
    // a known slip of pack makers, which the creation drops.
    static const QRegularExpression trailingDots(QStringLiteral("[.]+$"));
    // The dots are removed from a copy: "1.20.1." is checked as "1.20.1", while the manifest keeps
    // the string as the pack gave it.
    if (!PackPaths::staysOnePart(QString(manifest.minecraft.version).remove(trailingDots)))
        throw Json::JsonException(QStringLiteral("The Minecraft version \"%1\" is no version: it holds a separator or \"..\".")
                                      .arg(manifest.minecraft.version));
    manifest.minecraft.libraries = stringOr(minecraft, QStringLiteral("libraries"), QString());
    // A pack without mod loaders may leave the key out; the loop then does not run.
    for (const QJsonObject &element : objectsOf(minecraft.value(QStringLiteral("modLoaders")))) {
        ManifestModLoader loader;
        loader.id = Json::requireIsType<QString>(element, QStringLiteral("id"));
        if (!PackPaths::staysOnePart(loader.id))
            throw Json::JsonException(
                QStringLiteral("The mod loader \"%1\" is no version: it holds a separator or \"..\".").arg(loader.id));
        loader.primary = boolOr(element, QStringLiteral("primary"), false);
        // Loaders are appended and files are inserted, with nothing cleared first, so `manifest`
        // should come in freshly made. Loading twice into one object would leave the first pack's
        // loaders in the list.
        manifest.minecraft.modLoaders.append(loader);
    }
    manifest.minecraft.recommendedRam = wholeNumberOrZero(minecraft.value(QStringLiteral("recommendedRam")));

    manifest.name = stringOr(root, QStringLiteral("name"), QStringLiteral("Unnamed"));
    manifest.version = stringOr(root, QStringLiteral("version"), QString());
    manifest.author = stringOr(root, QStringLiteral("author"), QStringLiteral("Anonymous"));

    for (const QJsonObject &element : objectsOf(root.value(QStringLiteral("files")))) {
        ManifestFile file;
        // Both ids stay doubles until they have passed the range check, so the message below can
        // print a value that does not fit an int.
        const double projectId = wholeNumber(element, QStringLiteral("projectID"));
        const double fileId = wholeNumber(element, QStringLiteral("fileID"));
        // An id the platform never gives would be asked for as it is, or wrap into another one.
        if (!isPositiveInt(projectId) || !isPositiveInt(fileId))
            throw Json::JsonException(QStringLiteral("A file of the manifest has project id %1 and file id %2; both must be "
                                                     "positive whole numbers.")
                                          .arg(QString::number(projectId, 'f', 0), QString::number(fileId, 'f', 0)));
        file.projectId = int(projectId);
        file.fileId = int(fileId);
        file.required = boolOr(element, QStringLiteral("required"), true);
        // QMap::insert replaces an entry with the same key, so of two entries with one file id the
        // later one stays.
        manifest.files.insert(file.fileId, file);
    }

    manifest.overrides = stringOr(root, QStringLiteral("overrides"), QStringLiteral("overrides"));
    // Reached only when nothing above threw, so it marks a manifest that was read to its end.
    manifest.loaded = true;
}

QByteArray writeManifest(const PackProfile &components, const ManifestExport &pack)
{
    QJsonObject root{{QStringLiteral("manifestType"), QStringLiteral("minecraftModpack")},
                     {QStringLiteral("manifestVersion"), 1},
                     {QStringLiteral("name"), pack.name},
                     {QStringLiteral("version"), pack.version},
                     {QStringLiteral("author"), pack.author},
                     {QStringLiteral("overrides"), QStringLiteral("overrides")}};

    QJsonObject minecraft;
    bool hasGame = false;
    const QString game = storedVersion(components, QStringLiteral("net.minecraft"), &hasGame);
    // Without a game component the key is left out, not written as an empty string.
    if (hasGame)
        minecraft.insert(QStringLiteral("version"), game);

    QJsonArray loaders;
    const QString loader = loaderId(components);
    if (!loader.isEmpty())
        loaders.append(QJsonObject{{QStringLiteral("id"), loader}, {QStringLiteral("primary"), true}});
    // Inserted even when no loader was found, so the key is then present with an empty array.
    minecraft.insert(QStringLiteral("modLoaders"), loaders);
    if (pack.recommendedMemory > 0)
        minecraft.insert(QStringLiteral("recommendedRam"), pack.recommendedMemory);
    root.insert(QStringLiteral("minecraft"), minecraft);

    QJsonArray files;
    // A disabled file is written with "required" false only if the export allows optional files.
    // With optionalFiles off the second half of the condition is true, and the file is listed as
    // required like the enabled ones.
    for (const ManifestExport::File &file : pack.files)
        files.append(QJsonObject{{QStringLiteral("projectID"), file.projectId},
                                 {QStringLiteral("fileID"), file.fileId},
                                 {QStringLiteral("required"), file.enabled || !pack.optionalFiles}});
    root.insert(QStringLiteral("files"), files);

    // QJsonObject keeps its keys sorted, so the order of the inserts above does not show in the
    // output.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

}  // namespace Flame
