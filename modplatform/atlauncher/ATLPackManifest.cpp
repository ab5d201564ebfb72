/*
 * Turns the JSON description of one pack version into a PackVersion record. loadVersion fills it
 * from the top down, handing loader, library and mod objects to helpers that return or fill one
 * record apiece. Two kinds of helper set the tone: the required ones throw when a value is missing
 * or has the wrong type, the optional ones fall back to an empty string or false. Nothing catches
 * those exceptions here, so one bad mod or library ends the whole read and the caller sees a
 * JsonException. Download and mod types the code does not know become Unknown and are left for
 * later code to handle.
 */
#include "ATLPackManifest.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "core/Digest.h"
#include "core/Json.h"

namespace ATLauncher {

namespace {

QString required(const QJsonObject &obj, const QString &key)
{
    return Json::requireIsType<QString>(obj, key);
}

// Missing, null and wrongly typed values all read as an empty string: a number 5 under the key
// gives "", not "5". Use it where later code can live with an empty text.
QString optionalString(const QJsonObject &obj, const QString &key)
{
    return obj.value(key).toString();
}

// A checksum the pack gives must name a digest: an empty or cut-off text is no "unchecked".
QString digest(const QJsonObject &obj, const QString &key, QCryptographicHash::Algorithm algorithm, const QString &what)
{
    // A missing key throws here before the digest test runs, so a caller whose checksum is
    // optional has to test for the key first, as loadMod does for "md5".
    const QString text = required(obj, key);
    // The length depends on the algorithm: 32 hexadecimal digits for MD5, 40 for SHA-1. The
    // algorithm passed in must therefore match the key being read.
    if (!Digest::isWholeHex(text, algorithm))
        throw Json::JsonException(QCoreApplication::translate("ATLauncher", "The checksum \"%1\" of %2 is not a whole %3 digest.")
                                      .arg(text, what, algorithm == QCryptographicHash::Md5 ? QStringLiteral("MD5") : QStringLiteral("SHA-1")));
    return text;
}

// Takes a JSON true and nothing else for true: the string "true" or the number 1 reads as false,
// and no error is raised.
bool optionalBool(const QJsonObject &obj, const QString &key)
{
    return obj.value(key).toBool(false);
}

// Each element must be an object with a "base" and a "target".
template <typename Entry>
QList<Entry> pathEntries(const QJsonObject &obj, const QString &key)
{
    QList<Entry> out;
    // An absent list is fine and gives an empty result, but a list that is present must be well
    // formed: one entry without "base" or "target" throws and the entries gathered so far are
    // lost.
    if (!obj.contains(key))
        return out;
    const QJsonArray array = Json::requireIsType<QJsonArray>(obj, key);
    for (const QJsonValue &value : array) {
        const QJsonObject entryObj = Json::requireIsType<QJsonObject>(value);
        Entry entry;
        entry.base = required(entryObj, QStringLiteral("base"));
        entry.target = required(entryObj, QStringLiteral("target"));
        out.append(entry);
    }
    return out;
}

// Every member value must be a string; a member that is no object counts as empty.
QMap<QString, QString> stringMap(const QJsonObject &obj, const QString &key)
{
    QMap<QString, QString> out;
    const QJsonObject map = obj.value(key).toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out.insert(it.key(), Json::requireIsType<QString>(it.value(), it.key()));
    return out;
}

// The type and the "metadata" object are mandatory once a loader is given; the flags inside
// default to false.
void loadLoader(VersionLoader &loader, const QJsonObject &obj)
{
    loader.type = required(obj, QStringLiteral("type"));
    loader.choose = optionalBool(obj, QStringLiteral("choose"));
    const QJsonObject metadata = Json::requireIsType<QJsonObject>(obj, QStringLiteral("metadata"));
    loader.latest = optionalBool(metadata, QStringLiteral("latest"));
    loader.recommended = optionalBool(metadata, QStringLiteral("recommended"));
    // The key that holds the version depends on the loader: with type "fabric" and metadata
    // {"loader": "1.2"} the version becomes "1.2", while a "version" key there would be ignored.
    // For any other type the version stays empty, and it can also be empty here when the key is
    // missing.
    if (loader.type == QLatin1String("forge") || loader.type == QLatin1String("neoforge"))
        loader.version = optionalString(metadata, QStringLiteral("version"));
    else if (loader.type == QLatin1String("fabric"))
        loader.version = optionalString(metadata, QStringLiteral("loader"));
}

VersionLibrary loadLibrary(const QJsonObject &obj)
{
    VersionLibrary library;
    library.url = required(obj, QStringLiteral("url"));
    library.file = required(obj, QStringLiteral("file"));
    library.server = optionalString(obj, QStringLiteral("server"));
    library.md5 = required(obj, QStringLiteral("md5"));
    library.downloadText = required(obj, QStringLiteral("download"));
    // The raw text is kept beside the parsed value because Unknown no longer tells what the pack
    // wrote. Mods follow the same pattern for their type fields.
    library.download = parseDownloadType(library.downloadText);
    return library;
}

VersionMod loadMod(const QJsonObject &obj)
{
    VersionMod mod;
    mod.name = required(obj, QStringLiteral("name"));
    mod.version = required(obj, QStringLiteral("version"));
    mod.url = required(obj, QStringLiteral("url"));
    mod.file = required(obj, QStringLiteral("file"));
    // A mod may come without a checksum; one that names it must name a digest.
    if (obj.contains(QStringLiteral("md5")))
        mod.md5 = digest(obj, QStringLiteral("md5"), QCryptographicHash::Md5, mod.file);
    mod.downloadText = required(obj, QStringLiteral("download"));
    mod.download = parseDownloadType(mod.downloadText);

    mod.typeText = required(obj, QStringLiteral("type"));
    mod.type = parseModType(mod.typeText);
    // Packs list the Forge installer jar as a jar mod; the launcher installs Forge itself.
    if (mod.name == QLatin1String("Minecraft Forge") && mod.type == ModType::Jar) {
        // Text and enum change together so that code reading either one sees the same type. The
        // test needs both the exact name and the jar type, so a mod called "Minecraft Forge" with
        // type "mods" keeps its own type.
        mod.typeText = QStringLiteral("forge");
        mod.type = ModType::Forge;
    }

    if (obj.contains(QStringLiteral("extractTo"))) {
        mod.extractToText = required(obj, QStringLiteral("extractTo"));
        mod.extractTo = parseModType(mod.extractToText);
        // The marker stands for a path separator in pack data: "config%s%sub" becomes
        // "config/sub". The folder may be missing, which leaves it empty, whereas "extractTo"
        // itself must be a string once its key is present.
        mod.extractFolder = optionalString(obj, QStringLiteral("extractFolder")).replace(QLatin1String("%s%"), QLatin1String("/"));
    }
    if (obj.contains(QStringLiteral("decompType"))) {
        mod.decompTypeText = required(obj, QStringLiteral("decompType"));
        mod.decompType = parseModType(mod.decompTypeText);
        // Naming a "decompType" makes "decompFile" mandatory; a mod with the first and not the
        // second is refused.
        mod.decompFile = required(obj, QStringLiteral("decompFile"));
    }

    mod.description = optionalString(obj, QStringLiteral("description"));
    mod.optional = optionalBool(obj, QStringLiteral("optional"));
    mod.recommended = optionalBool(obj, QStringLiteral("recommended"));
    mod.selected = optionalBool(obj, QStringLiteral("selected"));
    mod.hidden = optionalBool(obj, QStringLiteral("hidden"));
    mod.library = optionalBool(obj, QStringLiteral("library"));
    mod.group = optionalString(obj, QStringLiteral("group"));
    if (obj.contains(QStringLiteral("depends"))) {
        const QJsonArray depends = Json::requireIsType<QJsonArray>(obj, QStringLiteral("depends"));
        for (const QJsonValue &value : depends)
            mod.depends.append(Json::requireIsType<QString>(value));
    }
    mod.colour = optionalString(obj, QStringLiteral("colour"));
    mod.warning = optionalString(obj, QStringLiteral("warning"));
    mod.client = optionalBool(obj, QStringLiteral("client"));
    // Derived from two flags read above, so it has to come after them: a mod with hidden false and
    // library true is still effectively hidden.
    mod.effectivelyHidden = mod.hidden || mod.library;
    return mod;
}

}  // namespace

// The comparison is exact and case-sensitive: "direct" gives Direct, "Direct" gives Unknown. An
// unknown text does not throw, so one odd entry does not stop the pack from being read.
DownloadType parseDownloadType(const QString &text)
{
    if (text == QLatin1String("server"))
        return DownloadType::Server;
    if (text == QLatin1String("browser"))
        return DownloadType::Browser;
    if (text == QLatin1String("direct"))
        return DownloadType::Direct;
    return DownloadType::Unknown;
}

ModType parseModType(const QString &text)
{
    // Built once, on the first call, and then shared by later calls.
    static const QMap<QString, ModType> types {
        { QStringLiteral("root"), ModType::Root },
        { QStringLiteral("forge"), ModType::Forge },
        { QStringLiteral("jar"), ModType::Jar },
        { QStringLiteral("mods"), ModType::Mods },
        { QStringLiteral("flan"), ModType::Flan },
        { QStringLiteral("dependency"), ModType::Dependency },
        // A misspelling that published packs carry.
        { QStringLiteral("depandency"), ModType::Dependency },
        { QStringLiteral("ic2lib"), ModType::Ic2Lib },
        { QStringLiteral("denlib"), ModType::DenLib },
        { QStringLiteral("coremods"), ModType::Coremods },
        { QStringLiteral("mcpc"), ModType::MCPC },
        { QStringLiteral("plugins"), ModType::Plugins },
        { QStringLiteral("extract"), ModType::Extract },
        { QStringLiteral("decomp"), ModType::Decomp },
        { QStringLiteral("texturepack"), ModType::TexturePack },
        { QStringLiteral("resourcepack"), ModType::ResourcePack },
        { QStringLiteral("shaderpack"), ModType::ShaderPack },
        { QStringLiteral("texturepackextract"), ModType::TexturePackExtract },
        { QStringLiteral("resourcepackextract"), ModType::ResourcePackExtract },
        { QStringLiteral("millenaire"), ModType::Millenaire },
    };
    // The lookup with a default adds nothing to the table. Matching is case-sensitive, so "Mods"
    // or an empty text comes back as Unknown.
    return types.value(text, ModType::Unknown);
}

// Only the pack version and the Minecraft version are mandatory. Sections guarded by a contains()
// test may be absent but are checked strictly when present, while colours, warnings, messages,
// keeps and deletes are fetched leniently.
void loadVersion(PackVersion &version, QJsonObject &obj)
{
    version.version = required(obj, QStringLiteral("version"));
    version.minecraft = required(obj, QStringLiteral("minecraft"));
    version.noConfigs = optionalBool(obj, QStringLiteral("noConfigs"));

    // Without this section both strings stay empty. Inside it neither member is mandatory, so
    // later code can meet a "depends" with no main class or the reverse.
    if (obj.contains(QStringLiteral("mainClass"))) {
        const QJsonObject main = Json::requireIsType<QJsonObject>(obj, QStringLiteral("mainClass"));
        version.mainClass.mainClass = optionalString(main, QStringLiteral("mainClass"));
        version.mainClass.depends = optionalString(main, QStringLiteral("depends"));
    }
    if (obj.contains(QStringLiteral("extraArguments"))) {
        const QJsonObject extra = Json::requireIsType<QJsonObject>(obj, QStringLiteral("extraArguments"));
        version.extraArguments.arguments = optionalString(extra, QStringLiteral("arguments"));
        version.extraArguments.depends = optionalString(extra, QStringLiteral("depends"));
    }
    if (obj.contains(QStringLiteral("loader")))
        loadLoader(version.loader, Json::requireIsType<QJsonObject>(obj, QStringLiteral("loader")));

    if (obj.contains(QStringLiteral("libraries"))) {
        const QJsonArray libraries = Json::requireIsType<QJsonArray>(obj, QStringLiteral("libraries"));
        for (const QJsonValue &value : libraries)
            version.libraries.append(loadLibrary(Json::requireIsType<QJsonObject>(value)));
    }
    if (obj.contains(QStringLiteral("mods"))) {
        const QJsonArray mods = Json::requireIsType<QJsonArray>(obj, QStringLiteral("mods"));
        for (const QJsonValue &value : mods)
            version.mods.append(loadMod(Json::requireIsType<QJsonObject>(value)));
    }
    // When the section is present both size and checksum are needed; when it is absent the size
    // stays 0 and the checksum empty. The noConfigs flag is not consulted, so a version that sets
    // it and still carries "configs" gets the same checks.
    if (obj.contains(QStringLiteral("configs"))) {
        const QJsonObject configs = Json::requireIsType<QJsonObject>(obj, QStringLiteral("configs"));
        version.configs.filesize = Json::requireIsType<int>(configs, QStringLiteral("filesize"));
        version.configs.sha1 = digest(configs, QStringLiteral("sha1"), QCryptographicHash::Sha1, QStringLiteral("Configs.zip"));
    }

    version.colours = stringMap(obj, QStringLiteral("colours"));
    version.warnings = stringMap(obj, QStringLiteral("warnings"));

    // A missing "messages" turns into an empty object, which makes both texts empty without a
    // separate test.
    const QJsonObject messages = obj.value(QStringLiteral("messages")).toObject();
    version.messages.install = optionalString(messages, QStringLiteral("install"));
    version.messages.update = optionalString(messages, QStringLiteral("update"));

    const QJsonObject keeps = obj.value(QStringLiteral("keeps")).toObject();
    // The entry type must be spelled out because it appears only in the return type and cannot be
    // deduced. With no "keeps" object the lookup runs on an empty one and yields an empty list; a
    // malformed list inside an existing object still throws.
    version.keeps.files = pathEntries<VersionKeep>(keeps, QStringLiteral("files"));
    version.keeps.folders = pathEntries<VersionKeep>(keeps, QStringLiteral("folders"));
    const QJsonObject deletes = obj.value(QStringLiteral("deletes")).toObject();
    version.deletes.files = pathEntries<VersionDelete>(deletes, QStringLiteral("files"));
    version.deletes.folders = pathEntries<VersionDelete>(deletes, QStringLiteral("folders"));
}

}  // namespace ATLauncher
