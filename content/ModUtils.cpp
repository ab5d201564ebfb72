/*
 * Reads a mod's own metadata out of its jar, litemod or folder and turns it into a ModDetails, and
 * loads the icon that metadata names. process() picks a walker by the mod's resource type; the
 * walker finds a known metadata file, hands its bytes to the matching Read function and stores the
 * result with setDetails(). The Read functions touch no files and keep no state, so they work on
 * bytes from anywhere; a field they cannot find stays empty. Icon loading relies on
 * details.icon_file, so the metadata has to be set on the mod before loadIconFile() is called.
 */
#include "ModUtils.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "Mod.h"
#include "ResourceFiles.h"
#include "core/Toml.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/INIFile.h"
#include "core/Json.h"
#include "core/QDCSS.h"
#include "core/archive/ArchiveReader.h"

namespace {

// Compared against the whole version string, so a version that merely contains this text is kept
// as it stands.
const QString jarVersionPlaceholder = QStringLiteral("${file.jarVersion}");
// The two-character ending comes first because alternatives are tried from left to right;
// otherwise each "\r\n" would count as two breaks and yield an empty line in between.
const QRegularExpression lineSplit(QStringLiteral("\r\n|\n|\r"));

// An empty address stays empty, so a mod without a homepage does not end up with a bare scheme
// that looks like a link.
QString addScheme(const QString &address)
{
    if (address.isEmpty() || address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"))
        || address.startsWith(QLatin1String("ftp://")))
        return address;
    return QStringLiteral("http://") + address;
}

// A missing key and a value of another type both give an empty string: a version written as the
// number 2 reads as empty, not as "2".
QString text(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

// Malformed JSON and a root that is not an object both give an empty object, so callers look up
// their keys without checking and end up with empty fields.
QJsonObject parseObject(const QByteArray &contents)
{
    return QJsonDocument::fromJson(contents).object();
}

// ---- mcmod.info

void mcmodDependency(QString entry, QStringList &dependencies)
{
    if (entry == QLatin1String("mod_MinecraftForge") || entry == QLatin1String("Forge"))
        return;
    // Cuts an entry down to the bare id, front first and then back: "after:mod_foo@[1.2,)" becomes
    // "mod_foo@[1.2,)", then "mod_foo", then "foo". An entry without these marks passes through
    // unchanged.
    if (const qsizetype colon = entry.indexOf(u':'); colon >= 0)
        entry = entry.mid(colon + 1);
    if (const qsizetype at = entry.indexOf(u'@'); at >= 0)
        entry = entry.left(at);
    // mcmodEntry() strips the same prefix from the mod's own id; both sides have to agree or a
    // dependency would not match the mod it names.
    if (entry.startsWith(QLatin1String("mod_")))
        entry.remove(0, 4);
    dependencies.append(entry);
}

// Only the first element of the list is read, so a file that describes several mods is represented
// by its first one. An empty list or a first element that is not an object gives blank details.
ModDetails mcmodEntry(const QJsonArray &list)
{
    ModDetails details;
    if (list.isEmpty() || !list.at(0).isObject())
        return details;
    const QJsonObject entry = list.at(0).toObject();
    details.mod_id = text(entry, QStringLiteral("modid"));
    const QString name = text(entry, QStringLiteral("name"));
    // The name of an unedited template says nothing about the mod, so it is left empty.
    if (name != QLatin1String("Example Mod"))
        details.name = name;
    details.version = text(entry, QStringLiteral("version"));
    // Trimmed before the scheme test: a leading space would hide an existing scheme and a second
    // one would be put in front of it.
    details.homepage = addScheme(text(entry, QStringLiteral("url")).trimmed());
    details.description = text(entry, QStringLiteral("description"));

    // The older or newer key is chosen by content here: an empty "authorList" still falls through
    // to "authors".
    QJsonArray authors = entry.value(QLatin1String("authorList")).toArray();
    if (authors.isEmpty())
        authors = entry.value(QLatin1String("authors")).toArray();
    for (const QJsonValue &author : authors)
        details.authors.append(author.toString());

    if (entry.contains(QLatin1String("logoFile")))
        details.icon_file = text(entry, QStringLiteral("logoFile"));
    if (details.mod_id.startsWith(QLatin1String("mod_")))
        details.mod_id.remove(0, 4);

    // Chosen by presence, unlike the authors: a "requiredMods" that is there but empty means no
    // dependencies, and "dependencies" is then not consulted.
    const QJsonArray dependencies = entry.contains(QLatin1String("requiredMods"))
                                        ? entry.value(QLatin1String("requiredMods")).toArray()
                                        : entry.value(QLatin1String("dependencies")).toArray();
    for (const QJsonValue &dependency : dependencies)
        mcmodDependency(dependency.toString(), details.dependencies);
    return details;
}

// ---- mods.toml

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

QString tomlString(const QVariant &value)
{
    return isText(value) ? value.toString() : QString();
}

// The root's value when it is a string there, else the mod table's, else empty.
QString rootFirst(const QVariantMap &root, const QVariantMap &mod, const QString &key)
{
    // An empty string in the root is still a string and wins over the mod table; only a missing or
    // non-string root value falls through.
    if (const QVariant value = root.value(key); isText(value))
        return value.toString();
    return tomlString(mod.value(key));
}

// Ids that are the loader or the game itself and not mods in the folder, plus the empty id. The
// comparison is exact, including case.
bool neverListed(const QString &modId)
{
    static const QStringList excluded{QString(), QStringLiteral("forge"), QStringLiteral("neoforge"),
                                      QStringLiteral("minecraft")};
    return excluded.contains(modId);
}

// "dependencies" as one array, or as a table of arrays by mod id where the mod's own (else the
// first) is taken.
QVariantList tomlDependencyArray(const QVariantMap &root, const QString &modId)
{
    const QVariant dependencies = root.value(QStringLiteral("dependencies"));
    if (dependencies.typeId() == QMetaType::QVariantList)
        return dependencies.toList();
    if (dependencies.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap byMod = dependencies.toMap();
    QString key = modId;
    // QVariantMap is sorted by key, so the first table is the alphabetically first and not the
    // first in the file: with tables "beta" and "alpha" and a mod id of "gamma", the list of
    // "alpha" is used. An empty map keeps the mod's own id, finds nothing and ends as an empty
    // list.
    if (!byMod.contains(key) && !byMod.isEmpty())
        key = byMod.firstKey();
    const QVariant list = byMod.value(key);
    return list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList();
}

// ---- fabric.mod.json and quilt.mod.json

void addLicenses(const QJsonValue &value, QList<ModLicense> &licenses)
{
    const auto fromObject = [](const QJsonObject &object) {
        return ModLicense(text(object, QStringLiteral("name")), text(object, QStringLiteral("id")),
                          text(object, QStringLiteral("url")), text(object, QStringLiteral("description")));
    };
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            if (element.isObject())
                licenses.append(fromObject(element.toObject()));
            else if (element.isString())
                licenses.append(ModLicense(element.toString()));
        }
    } else if (value.isString()) {
        licenses.append(ModLicense(value.toString()));
    } else if (value.isObject()) {
        licenses.append(fromObject(value.toObject()));
    }
}

// A path, or a map from sizes ("16", "32x32") to paths, of which the largest is taken.
QString iconPath(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isObject())
        return {};
    const QJsonObject sizes = value.toObject();
    int largest = 0;
    QString largestKey;
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        // The part before the "x" is the size, so "32x32" counts as 32 and "16" as 16. A key that
        // is not a number converts to 0, which can never beat the starting value of 0.
        const int size = it.key().split(u'x').first().toInt();
        if (size > largest) {
            largest = size;
            largestKey = it.key();
        }
    }
    // With "16" and "128x128" the path under "128x128" is returned. When no key holds a positive
    // size, the first entry in key order serves instead, and an empty map gives no icon.
    if (largest >= 1)
        return text(sizes, largestKey);
    return sizes.isEmpty() ? QString() : sizes.begin().value().toString();
}

// ---- archive walk

QString manifestVersion(const QByteArray &manifest)
{
    static const QString key = QStringLiteral("Implementation-Version: ");
    QString version;
    for (const QString &line : QString::fromUtf8(manifest).split(lineSplit)) {
        if (line.startsWith(key, Qt::CaseInsensitive)) {
            version = QString(line).remove(key, Qt::CaseInsensitive);
            break;
        }
    }
    if (version.isEmpty() || version.contains(QLatin1String("task ':jar' property 'archiveVersion'")))
        return QStringLiteral("NONE");
    return version;
}

QString bareName(const QString &path)
{
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and the whole name is
    // returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

void warnIcon(const Mod &mod, const QString &reason)
{
    qWarning() << "Mod at" << mod.fileInfo().filePath() << "does not have a valid icon:" << reason;
}

}  // namespace

namespace ModUtils {

// The file comes in two shapes: a bare array of mods, or an object that carries a format version
// and wraps the same array. Anything else, unparsable bytes included, gives blank details.
ModDetails ReadMCModInfo(QByteArray contents)
{
    const QJsonDocument document = QJsonDocument::fromJson(contents);
    if (document.isArray())
        return mcmodEntry(document.array());
    if (!document.isObject())
        return {};
    const QJsonObject root = document.object();
    const QJsonValue versionValue = root.contains(QLatin1String("modinfoversion")) ? root.value(QLatin1String("modinfoversion"))
                                                                                   : root.value(QLatin1String("modListVersion"));
    // The version may be a number or a string. The number 2 is taken directly; "2" is not a
    // number, so it gives -1 and is parsed as text below. A missing version ends as 0.
    int version = versionValue.toInt(-1);
    if (version < 0)
        version = versionValue.toString().toInt();
    // An unexpected version is only logged; the list is read all the same, since its layout may
    // still fit.
    if (version != 2) {
        qWarning() << QStringLiteral("The value of 'modListVersion' is \"%1\" (expected \"2\")! The file may be corrupted.")
                          .arg(version);
        qWarning() << "The contents of 'mcmod.info' are as follows:";
        qWarning() << contents;
    }
    const QJsonValue list = root.contains(QLatin1String("modlist")) ? root.value(QLatin1String("modlist"))
                                                                    : root.value(QLatin1String("modList"));
    if (list.isArray())
        return mcmodEntry(list.toArray());
    return {};
}

// Only the first [[mods]] table is used. Bytes that do not parse, or a "mods" that is not a
// non-empty array starting with a table, give blank details. Authors, links, license and logo may
// stand in the root or in the mod's table, which is why they go through rootFirst() while id,
// version, name and description do not.
ModDetails ReadMCModTOML(QByteArray contents)
{
    ModDetails details;
    const auto document = Toml::parse(contents);
    if (!document)
        return {};
    const QVariantMap &root = *document;
    const QVariant mods = root.value(QStringLiteral("mods"));
    if (mods.typeId() != QMetaType::QVariantList) {
        qWarning() << "Corrupted mods.toml? Couldn't find [[mods]] array!";
        return {};
    }
    const QVariantList modList = mods.toList();
    if (modList.isEmpty()) {
        qWarning() << "Corrupted mods.toml? [[mods]] didn't have an element at index 0!";
        return {};
    }
    if (modList.first().typeId() != QMetaType::QVariantMap) {
        qWarning() << "Corrupted mods.toml? [[mods]] was not a table!";
        return {};
    }
    const QVariantMap mod = modList.first().toMap();
    details.mod_id = tomlString(mod.value(QStringLiteral("modId")));
    // May still be the jar version placeholder at this point; processZIP() replaces it, since the
    // manifest with the real value is another entry of the archive.
    details.version = tomlString(mod.value(QStringLiteral("version")));
    details.name = tomlString(mod.value(QStringLiteral("displayName")));
    details.description = tomlString(mod.value(QStringLiteral("description")));

    if (const QString authors = rootFirst(root, mod, QStringLiteral("authors")); !authors.isEmpty())
        details.authors.append(authors);
    details.homepage = addScheme(rootFirst(root, mod, QStringLiteral("displayURL")));
    details.issue_tracker = rootFirst(root, mod, QStringLiteral("issueTrackerURL"));
    if (const QString license = rootFirst(root, mod, QStringLiteral("license")); !license.isEmpty())
        details.licenses.append(ModLicense(license));
    details.icon_file = rootFirst(root, mod, QStringLiteral("logoFile"));

    // details.mod_id must be set before this, as it selects which dependency table is read.
    for (const QVariant &element : tomlDependencyArray(root, details.mod_id)) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap dependency = element.toMap();
        const QVariant modId = dependency.value(QStringLiteral("modId"));
        if (!isText(modId))
            continue;
        const QString id = modId.toString();
        if (neverListed(id))
            continue;
        // Two ways of marking a dependency are understood, and either is enough: type = "required"
        // or mandatory = true. An entry with neither is treated as optional and left out.
        bool required = false;
        if (const QVariant type = dependency.value(QStringLiteral("type")); isText(type))
            required = type.toString() == QLatin1String("required");
        if (!required) {
            const QVariant mandatory = dependency.value(QStringLiteral("mandatory"));
            // The type check matters because QVariant turns most non-empty strings into true, so
            // mandatory = "no" would otherwise count as required.
            required = mandatory.typeId() == QMetaType::Bool && mandatory.toBool();
        }
        if (required)
            details.dependencies.append(id);
    }
    return details;
}

ModDetails ReadFabricModInfo(QByteArray contents)
{
    ModDetails details;
    const QJsonObject root = parseObject(contents);
    // A missing, non-numeric or zero schemaVersion marks the basic form, from which only id,
    // version, name and description are taken.
    const bool extended = root.contains(QLatin1String("schemaVersion")) && root.value(QLatin1String("schemaVersion")).toInt(0) > 0;
    details.mod_id = text(root, QStringLiteral("id"));
    details.version = text(root, QStringLiteral("version"));
    // The id stands in only when the "name" key is absent.
    details.name = root.contains(QLatin1String("name")) ? text(root, QStringLiteral("name")) : details.mod_id;
    details.description = text(root, QStringLiteral("description"));
    if (!extended)
        return details;

    // An author is either a plain string or an object with a "name"; both forms may occur in the
    // same array.
    for (const QJsonValue &author : root.value(QLatin1String("authors")).toArray())
        details.authors.append(author.isObject() ? text(author.toObject(), QStringLiteral("name")) : author.toString());
    if (root.contains(QLatin1String("contact"))) {
        const QJsonObject contact = root.value(QLatin1String("contact")).toObject();
        if (contact.contains(QLatin1String("homepage")))
            details.homepage = text(contact, QStringLiteral("homepage"));
        if (contact.contains(QLatin1String("issues")))
            details.issue_tracker = text(contact, QStringLiteral("issues"));
    }
    if (root.contains(QLatin1String("license")))
        addLicenses(root.value(QLatin1String("license")), details.licenses);
    if (root.contains(QLatin1String("icon")))
        details.icon_file = iconPath(root.value(QLatin1String("icon")));
    if (const QJsonValue depends = root.value(QLatin1String("depends")); depends.isObject()) {
        // The keys are the mod ids; the version ranges held as values are not read. The loader,
        // the game and ids beginning with "fabric-", such as "fabric-api-base", are passed over.
        for (const QString &id : depends.toObject().keys()) {
            if (id == QLatin1String("fabricloader") || id == QLatin1String("minecraft") || id.startsWith(QLatin1String("fabric-")))
                continue;
            details.dependencies.append(id);
        }
    }
    return details;
}

// The required fields are read through helpers that throw, and the catch below returns whatever
// was filled in up to then. If the version is missing, for instance, the result holds the mod id
// and nothing more, so the order of the reads decides what survives a bad file.
ModDetails ReadQuiltModInfo(QByteArray contents)
{
    ModDetails details;
    try {
        const QJsonObject root = Json::requireObject(QJsonDocument::fromJson(contents), QStringLiteral("quilt.mod.json"));
        // Only schema version 1 is understood; any other value, or none, gives blank details
        // without a warning.
        if (root.value(QLatin1String("schema_version")).toInt(0) != 1)
            return details;
        const auto loader = Json::requireIsType<QJsonObject>(root, QStringLiteral("quilt_loader"), QStringLiteral("Quilt mod info"));
        details.mod_id = Json::requireIsType<QString>(loader, QStringLiteral("id"), QStringLiteral("Mod ID"));
        details.version = Json::requireIsType<QString>(loader, QStringLiteral("version"), QStringLiteral("Mod version"));

        const QJsonObject metadata = loader.value(QLatin1String("metadata")).toObject();
        const QJsonValue name = metadata.value(QLatin1String("name"));
        details.name = name.isString() ? name.toString() : details.mod_id;
        details.description = text(metadata, QStringLiteral("description"));
        // The contributors are an object keyed by name, so its keys are the authors, in sorted
        // order; the values are not read.
        details.authors = metadata.value(QLatin1String("contributors")).toObject().keys();

        const QJsonObject contact = metadata.value(QLatin1String("contact")).toObject();
        // A homepage that is present but not a string throws here, and the license, icon and
        // dependencies that follow are then not read.
        if (contact.contains(QLatin1String("homepage")))
            details.homepage = Json::requireIsType<QString>(contact, QStringLiteral("homepage"), QStringLiteral("Value"));
        if (contact.contains(QLatin1String("issues")))
            details.issue_tracker = Json::requireIsType<QString>(contact, QStringLiteral("issues"), QStringLiteral("Value"));

        if (metadata.contains(QLatin1String("license")))
            addLicenses(metadata.value(QLatin1String("license")), details.licenses);
        if (metadata.contains(QLatin1String("icon")))
            details.icon_file = iconPath(metadata.value(QLatin1String("icon")));

        for (const QJsonValue &dependency : loader.value(QLatin1String("depends")).toArray()) {
            QString id;
            if (dependency.isObject()) {
                const QJsonObject object = dependency.toObject();
                // Optional dependencies are left out, so the list holds just what the mod cannot
                // do without. A value that is not a boolean counts as not optional.
                if (object.contains(QLatin1String("optional")) && object.value(QLatin1String("optional")).toBool(false))
                    continue;
                id = text(object, QStringLiteral("id"));
            } else if (dependency.isString()) {
                id = dependency.toString();
            } else {
                continue;
            }
            // The game and ids beginning with "quilt_", such as "quilt_loader", are not mods to
            // look for in the folder.
            if (id == QLatin1String("minecraft") || id.startsWith(QLatin1String("quilt_")))
                continue;
            details.dependencies.append(id);
        }
    } catch (const Exception &e) {
        qWarning() << "Unable to parse mod info:" << e.cause();
    }
    return details;
}

// Name, id and homepage are fixed, as the properties file supplies nothing but the version
// numbers. If it cannot be loaded, the details come back with an empty version.
ModDetails ReadForgeInfo(QByteArray contents)
{
    ModDetails details;
    details.name = QStringLiteral("Minecraft Forge");
    details.mod_id = QStringLiteral("Forge");
    details.homepage = QStringLiteral("http://www.minecraftforge.net/forum/");
    INIFile ini;
    if (!ini.loadFile(contents))
        return details;
    QStringList parts;
    for (const char *key : {"forge.major.number", "forge.minor.number", "forge.revision.number", "forge.build.number"})
        parts.append(ini.get(QString::fromLatin1(key), QStringLiteral("0")).toString());
    details.version = parts.join(u'.');
    return details;
}

ModDetails ReadLiteModInfo(QByteArray contents)
{
    ModDetails details;
    const QJsonObject root = parseObject(contents);
    // The format is read without a separate id, so the name fills both fields; without a name both
    // stay empty.
    if (root.contains(QLatin1String("name"))) {
        details.name = text(root, QStringLiteral("name"));
        details.mod_id = details.name;
    }
    // "revision" is used only when there is no "version" key at all.
    details.version = root.contains(QLatin1String("version")) ? text(root, QStringLiteral("version"))
                                                              : text(root, QStringLiteral("revision"));
    details.game_version = text(root, QStringLiteral("mcversion"));
    if (const QString author = text(root, QStringLiteral("author")); !author.isEmpty())
        details.authors.append(author);
    details.description = text(root, QStringLiteral("description"));
    details.homepage = text(root, QStringLiteral("url"));
    return details;
}

// The id comes from the file name and not from the contents: "example.nilmod.css" gives "example".
// The caller has to pass the name without its directories, or they would become part of the id.
ModDetails ReadNilModInfo(QByteArray contents, QString fileName)
{
    ModDetails details;
    const QDCSS css(QString::fromUtf8(contents));
    if (const auto name = css.get(QStringLiteral("@nilmod.name")))
        details.name = *name;
    if (const auto description = css.get(QStringLiteral("@nilmod.description")))
        details.description = *description;
    if (const auto authors = css.get(QStringLiteral("@nilmod.authors")))
        details.authors.append(*authors);
    // Unlike the other fields, a missing version is shown as "?" and not left empty.
    details.version = css.get(QStringLiteral("@nilmod.version")).value_or(QStringLiteral("?"));
    details.mod_id = fileName.remove(QStringLiteral(".nilmod.css"));
    return details;
}

// True means that a metadata file was found and its details stored on the mod, not that they are
// complete: a malformed file can still yield blank details. When it returns false the mod's
// details are left untouched.
bool process(Mod &mod, ProcessingLevel level)
{
    switch (mod.type()) {
        case ResourceType::ZIPFILE: return processZIP(mod, level);
        case ResourceType::LITEMOD: return processLitemod(mod, level);
        case ResourceType::FOLDER: return processFolder(mod, level);
        default: qWarning() << "Invalid type" << mod.type() << "for mod parse task!"; return false;
    }
}

bool processFolder(Mod &mod, ProcessingLevel)
{
    // Only "mcmod.info" directly inside the folder is looked for. A missing, unreadable or empty
    // file counts as no metadata.
    const auto contents = ResourceFiles::readFile(FS::PathCombine(mod.fileInfo().filePath(), QStringLiteral("mcmod.info")));
    if (!contents || contents->isEmpty())
        return false;
    mod.setDetails(ReadMCModInfo(*contents));
    return true;
}

// Walks the archive once, in the order of its entries, and sets stop as soon as the details are
// settled. Most formats settle them with one file; mods.toml may need the manifest for its
// version, and a nil mod needs two entries. These pairs can come in either order, so what has been
// seen is kept in the locals that the callback captures by reference.
bool processZIP(Mod &mod, ProcessingLevel)
{
    ModDetails details;
    bool found = false;
    bool modsTomlSeen = false;
    bool opened = false;
    // The manifest's version, empty until the manifest has been read.
    QString version;
    bool nilMod = false;
    QByteArray nilCss;
    QString nilCssName;

    auto archive = ResourceFiles::openArchive(mod.fileInfo().filePath());
    archive.parse([&](KVLZip::ArchiveReader::File *file, bool &stop) {
        opened = true;
        const QString name = file->filename();
        // An entry too large to be metadata reads as empty, which the readers turn into nothing.
        const auto read = [file] { return ResourceFiles::readEntry(file).value_or(QByteArray()); };
        if (name == QLatin1String("META-INF/mods.toml") || name == QLatin1String("META-INF/neoforge.mods.toml")) {
            details = ReadMCModTOML(read());
            found = true;
            modsTomlSeen = true;
            // Handles a manifest that came before mods.toml: its version, say "1.4.2", replaces
            // the placeholder at once and the walk can stop.
            if (details.version == jarVersionPlaceholder && !version.isEmpty())
                details.version = version;
            // With the placeholder still in place the walk goes on, because the manifest is yet to
            // come. If it never does, the details keep the placeholder.
            stop = details.version != jarVersionPlaceholder;
        } else if (name == QLatin1String("META-INF/MANIFEST.MF")) {
            version = manifestVersion(read());
            // Handles the manifest coming after mods.toml. The walk only gets this far when the
            // version was still the placeholder, so a version written out in mods.toml is not
            // overwritten.
            if (modsTomlSeen) {
                details.version = version;
                stop = true;
            }
        } else if (name == QLatin1String("mcmod.info")) {
            details = ReadMCModInfo(read());
            found = stop = true;
        } else if (name == QLatin1String("quilt.mod.json")) {
            details = ReadQuiltModInfo(read());
            found = stop = true;
        } else if (name == QLatin1String("fabric.mod.json")) {
            details = ReadFabricModInfo(read());
            found = stop = true;
        } else if (name == QLatin1String("forgeversion.properties")) {
            details = ReadForgeInfo(read());
            found = stop = true;
        } else if (name == QLatin1String("META-INF/nil/mappings.json")) {
            // The presence of this entry alone marks a nil mod, so its contents are not read. The
            // walk may stop only once the stylesheet has been found too.
            nilMod = true;
            file->skip();
            stop = !nilCssName.isEmpty();
        } else if (name.endsWith(QLatin1String(".nilmod.css")) && name != QLatin1String("nilloader.nilmod.css")) {
            // The loader's own stylesheet is excluded above, as it does not describe the mod. The
            // contents are kept aside and not parsed yet, since a stylesheet without the mappings
            // entry does not make a nil mod.
            nilCss = read();
            nilCssName = name;
            stop = nilMod;
        } else {
            file->skip();
        }
        return true;
    });
    // A damaged archive is read up to the damage; one that never opened has told nothing.
    if (!opened)
        return false;
    // Parsed after the walk, when both entries have had their chance to appear. The result
    // replaces details gathered from another format.
    if (nilMod) {
        details = ReadNilModInfo(nilCss, bareName(nilCssName));
        found = true;
    }
    if (!found)
        return false;
    mod.setDetails(details);
    return true;
}

// Goes straight to the single entry it needs instead of walking the archive. An entry that cannot
// be read is treated as empty bytes, which still stores blank details and returns true; only a
// missing entry returns false.
bool processLitemod(Mod &mod, ProcessingLevel)
{
    auto archive = ResourceFiles::openArchive(mod.fileInfo().filePath());
    const auto file = archive.goToFile(QStringLiteral("litemod.json"));
    if (!file)
        return false;
    mod.setDetails(ReadLiteModInfo(ResourceFiles::readEntry(file.get()).value_or(QByteArray())));
    return true;
}

// Parses into a Mod of its own, so nothing the caller holds changes. Both tests are needed,
// because process() also succeeds on metadata that yielded blank details.
bool validate(QFileInfo file)
{
    Mod mod(file);
    return process(mod, ProcessingLevel::BASIC) && mod.valid();
}

// pixmap must point to an object; it is written only on success, so after a failure it still holds
// its former value.
bool processIconPNG(const Mod &mod, QByteArray &&rawData, QPixmap *pixmap)
{
    const QImage image = ResourceFiles::decodeImage(rawData);
    if (image.isNull()) {
        qWarning() << "Failed to parse mod logo:" << mod.details().icon_file << "from" << mod.name();
        return false;
    }
    *pixmap = mod.setIcon(image);
    return true;
}

// Needs the icon name from parsed metadata, so process() has to have run on this mod first. For an
// archive the name is looked up as an entry, for a folder as a file below it. Each failure is
// logged and returns false with pixmap unchanged.
bool loadIconFile(const Mod &mod, QPixmap *pixmap)
{
    const QString iconFile = mod.details().icon_file;
    if (iconFile.isEmpty()) {
        qWarning() << "No Iconfile set, be sure to parse the mod first";
        return false;
    }
    switch (mod.type()) {
        case ResourceType::ZIPFILE: {
            auto archive = ResourceFiles::openArchive(mod.fileInfo().filePath());
            const auto file = archive.goToFile(iconFile);
            if (!file) {
                warnIcon(mod, "Failed to set '" + iconFile + "' as current file in zip archive");
                return false;
            }
            // The image limit is passed explicitly in place of the default used for metadata. The
            // test below checks data before moving from it, so a failed read never reaches the
            // decoder.
            auto data = ResourceFiles::readEntry(file.get(), ResourceFiles::maxImageSize);
            if (!data || !processIconPNG(mod, std::move(*data), pixmap)) {
                warnIcon(mod, QStringLiteral("invalid png image"));
                return false;
            }
            return true;
        }
        case ResourceType::LITEMOD: warnIcon(mod, QStringLiteral("litemods do not have icons")); return false;
        case ResourceType::FOLDER: {
            // The name comes from the mod's metadata: it must not lead out of the mod's folder.
            const QString iconPath = ResourceFiles::pathInside(mod.fileInfo().filePath(), iconFile);
            // Used for the message only: when the name was refused, the joined path shows in the
            // log what the metadata asked for.
            const QString shown = iconPath.isEmpty() ? FS::PathCombine(mod.fileInfo().filePath(), iconFile) : iconPath;
            if (iconPath.isEmpty() || !QFileInfo(iconPath).isFile()) {
                warnIcon(mod, "file '" + shown + "' does not exists or is not a file");
                return false;
            }
            auto data = ResourceFiles::readFile(iconPath, ResourceFiles::maxImageSize);
            if (!data) {
                warnIcon(mod, "failed to open file " + iconPath);
                return false;
            }
            if (!processIconPNG(mod, std::move(*data), pixmap)) {
                warnIcon(mod, QStringLiteral("invalid png image"));
                return false;
            }
            return true;
        }
        default: warnIcon(mod, QStringLiteral("Invalid type for mod, can not load icon.")); return false;
    }
}

}  // namespace ModUtils
