/*
 * Reads, writes and deletes one TOML metadata file per resource, in packwiz's layout with the
 * launcher's own keys added. A slug becomes a file name, which must pass isPlainFileName before
 * the index folder is touched; findExistingMetadataFile then settles its letter case. From there
 * readFile fills a Mod, or updateModIndex checks the record and writes the text that document
 * builds. createModFormat makes such a record from platform data without touching a file. Lookups
 * answer a failure with a default Mod, writing and deleting with false.
 */
#include "Packwiz.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Toml.h"

#include "core/FileSystem.h"
#include "core/PSaveFile.h"
#include "core/Version.h"

namespace Packwiz::V1 {

namespace {

const QString metadataSuffix = QStringLiteral(".pw.toml");

// Our own keys beside packwiz's. Files written before the dependencies and version numbers were
// kept name the loaders, game versions and (as a number) the release type without the launcher's
// name; those keys are still read when the new ones are missing.
const QString loadersKey = QStringLiteral("x-quarnlauncher-loaders");
const QString mcVersionsKey = QStringLiteral("x-quarnlauncher-mc-versions");
const QString releaseTypeKey = QStringLiteral("x-quarnlauncher-release-type");
const QString versionNumberKey = QStringLiteral("x-quarnlauncher-version-number");
const QString dependenciesKey = QStringLiteral("x-quarnlauncher-dependencies");
const QString oldLoadersKey = QStringLiteral("x-loaders");
const QString oldMcVersionsKey = QStringLiteral("x-mc-versions");
const QString oldReleaseTypeKey = QStringLiteral("x-release-type");

// Takes a bare slug or a whole file name: "foo" and "foo.pw.toml" both give "foo.pw.toml". The
// suffix test respects letter case, so "foo.PW.TOML" would get a second suffix.
QString metadataFileName(const QString &slug)
{
    return slug.endsWith(metadataSuffix) ? slug : slug + metadataSuffix;
}

// The name under which the folder holds `wanted`, ignoring letter case; with `mustFind`, empty
// (logged) when it holds none, else `wanted` itself then.
QString findExistingMetadataFile(const QDir &indexDir, const QString &wanted, bool mustFind)
{
    // Trying the exact name first saves listing the folder, and picks the right file where two
    // names differ only in case. On a file system that ignores case this already succeeds with the
    // wanted spelling, whatever spelling is stored.
    if (QFileInfo(indexDir.filePath(wanted)).isFile())
        return wanted;
    const QStringList entries = indexDir.entryList(QDir::Files, QDir::Unsorted);
    const auto match = std::find_if(entries.cbegin(), entries.cend(),
                                    [&wanted](const QString &entry) { return entry.compare(wanted, Qt::CaseInsensitive) == 0; });
    if (match != entries.cend())
        return *match;
    if (mustFind) {
        qCritical() << "Could not find a match for a valid metadata file!";
        qCritical() << "File:" << wanted;
        return {};
    }
    return wanted;
}

// Game versions in play order; equal versions written differently keep a fixed order.
bool lessByGameVersion(const QString &a, const QString &b)
{
    // When Version ranks two spellings as equal, the plain text decides. Different texts therefore
    // have a definite order, and identical ones end up side by side, as std::unique in
    // sortedGameVersions needs.
    const auto order = Version(a) <=> Version(b);
    if (order != 0)
        return order < 0;
    return a < b;
}

QStringList sortedGameVersions(QStringList versions)
{
    std::sort(versions.begin(), versions.end(), lessByGameVersion);
    // unique compares the texts themselves, so only exact repeats go: "1.20.1", "1.19", "1.19"
    // becomes "1.19", "1.20.1".
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return versions;
}

bool isTable(const QVariantMap &parent, const QString &key)
{
    // A missing key gives an invalid variant, whose type is not a map either, so absent and
    // mistyped sections are refused alike.
    return parent.value(key).typeId() == QMetaType::QVariantMap;
}

QString readStringProperty(const QVariantMap &table, const QString &key)
{
    if (!table.contains(key)) {
        qDebug() << "Failed to read str property '" + key + "' in mod metadata.";
        return {};
    }
    const QVariant value = table.value(key);
    // No conversion takes place: a number 5 under this key gives an empty text, not "5". Unlike a
    // missing key, a wrong type is not logged.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Zero doubles as the answer for a missing, mistyped or unfitting value, so callers cannot tell
// these from a stored 0. providerTable likewise treats an id of 0 as missing.
int readIntProperty(const QVariantMap &table, const QString &key)
{
    if (!table.contains(key)) {
        qDebug() << "Failed to read int property '" + key + "' in mod metadata.";
        return 0;
    }
    const QVariant value = table.value(key);
    switch (value.typeId()) {
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        // The range is tested before the cast: 4294967297 gives 0, where narrowing it to 32 bits
        // would leave 1, another id.
        return number >= INT_MIN && number <= INT_MAX ? int(number) : 0;
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Whole numbers pass and others do not: 12.0 gives 12, 12.5 gives 0. The finite and range
        // tests have to precede the cast, which is undefined for a double that int cannot hold.
        if (std::isfinite(number) && std::trunc(number) == number && number >= INT_MIN && number <= INT_MAX)
            return int(number);
        return 0;
    }
    default:
        return 0;
    }
}

// The string elements of an array; other elements are left out.
QStringList strings(const QVariant &array)
{
    QStringList list;
    // For a missing key the variant is invalid and its list empty, so the result is an empty list
    // and no error.
    for (const QVariant &element : array.toList()) {
        if (element.typeId() == QMetaType::QString)
            list.append(element.toString());
    }
    return list;
}

ModPlatform::IndexedVersionType releaseTypeOf(const QVariantMap &root)
{
    // Once the new key is present it alone decides. A wrong type or an unknown word there gives
    // Unknown, and the old key is not consulted.
    if (root.contains(releaseTypeKey)) {
        const QVariant value = root.value(releaseTypeKey);
        return ModPlatform::IndexedVersionType::fromString(value.typeId() == QMetaType::QString ? value.toString() : QString());
    }
    // Older files hold the number of the type.
    const QVariant old = root.value(oldReleaseTypeKey);
    ModPlatform::IndexedVersionType type;
    // The bounds are those of VersionType, so the cast yields a named value: 2 becomes Beta, while
    // 7 leaves the type Unknown.
    if (old.typeId() == QMetaType::LongLong && old.toLongLong() >= 0 && old.toLongLong() <= 3)
        type.type = ModPlatform::IndexedVersionType::VersionType(old.toLongLong());
    return type;
}

QList<ModPlatform::Dependency> dependenciesOf(const QVariantMap &root)
{
    QList<ModPlatform::Dependency> dependencies;
    // Elements that are no tables are passed over. A table lacking its id or type still yields a
    // dependency, with an empty id or the type UNKNOWN.
    for (const QVariant &element : root.value(dependenciesKey).toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap table = element.toMap();
        ModPlatform::Dependency dependency;
        dependency.addonId = readStringProperty(table, QStringLiteral("addonId"));
        // The version is optional, so its presence is tested first; otherwise each dependency
        // without one would log a failed read.
        if (table.contains(QStringLiteral("version")))
            dependency.version = readStringProperty(table, QStringLiteral("version"));
        dependency.type = ModPlatform::DependencyTypeUtils::fromString(readStringProperty(table, QStringLiteral("type")));
        dependencies.append(dependency);
    }
    return dependencies;
}

std::optional<Mod> readFile(const QString &path, const QString &wanted)
{
    QFile file(path);
    QString error;
    // Stays empty when the file cannot be opened and when parsing fails, so the single branch
    // below reports both, with the reason in `error`.
    std::optional<QVariantMap> document;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        document = Toml::parse(file.readAll(), &error);
    if (!document) {
        qWarning() << QStringLiteral("Could not open file %1!").arg(wanted);
        qWarning() << "Reason: " << error;
        return std::nullopt;
    }
    const QVariantMap &root = *document;

    Mod mod;
    mod.name = readStringProperty(root, QStringLiteral("name"));
    mod.filename = readStringProperty(root, QStringLiteral("filename"));
    // The file name becomes a path in the resource folder.
    if (!isPlainFileName(mod.filename)) {
        qWarning() << "Metadata file" << path << "names no plain file name; ignoring it";
        return std::nullopt;
    }
    mod.side = ModPlatform::SideUtils::fromString(readStringProperty(root, QStringLiteral("side")));
    mod.releaseType = releaseTypeOf(root);
    // The key is chosen by its presence, not its content: an empty new array is not filled up from
    // the old key. A name that is no known loader gives 0, which leaves the set as it was.
    for (const QString &loader : strings(root.value(root.contains(loadersKey) ? loadersKey : oldLoadersKey)))
        mod.loaders |= ModPlatform::getModLoaderFromString(loader);
    QStringList versions = strings(root.value(root.contains(mcVersionsKey) ? mcVersionsKey : oldMcVersionsKey));
    // An empty text is no game version and would otherwise be sorted in among the real ones.
    versions.removeAll(QString());
    mod.mcVersions = sortedGameVersions(versions);
    // Read directly instead of through readStringProperty, so files that lack this key do not log
    // a failed read.
    const QVariant versionNumber = root.value(versionNumberKey);
    mod.version_number = versionNumber.typeId() == QMetaType::QString ? versionNumber.toString() : QString();

    // Both this section and "update" are required. Without either one the whole record is given
    // up, including the fields already filled in.
    if (!isTable(root, QStringLiteral("download"))) {
        qCritical() << "No [download] section found on mod metadata!";
        return std::nullopt;
    }
    const QVariantMap download = root.value(QStringLiteral("download")).toMap();
    mod.mode = readStringProperty(download, QStringLiteral("mode"));
    mod.url = QUrl(readStringProperty(download, QStringLiteral("url")));
    mod.hash_format = readStringProperty(download, QStringLiteral("hash-format"));
    mod.hash = readStringProperty(download, QStringLiteral("hash"));

    if (!isTable(root, QStringLiteral("update"))) {
        qCritical() << "No [update] section found on mod metadata!";
        return std::nullopt;
    }
    const QVariantMap update = root.value(QStringLiteral("update")).toMap();
    // Asked first, so a file with both provider tables counts as CurseForge's. The ids become ints
    // here and texts for Modrinth, the difference sameId depends on.
    if (isTable(update, QStringLiteral("curseforge"))) {
        const QVariantMap curseforge = update.value(QStringLiteral("curseforge")).toMap();
        mod.provider = ModPlatform::ResourceProvider::FLAME;
        mod.file_id = readIntProperty(curseforge, QStringLiteral("file-id"));
        mod.project_id = readIntProperty(curseforge, QStringLiteral("project-id"));
    } else if (isTable(update, QStringLiteral("modrinth"))) {
        const QVariantMap modrinth = update.value(QStringLiteral("modrinth")).toMap();
        mod.provider = ModPlatform::ResourceProvider::MODRINTH;
        mod.project_id = readStringProperty(modrinth, QStringLiteral("mod-id"));
        mod.file_id = readStringProperty(modrinth, QStringLiteral("version"));
    } else {
        qCritical() << "No mod provider on mod metadata!";
        return std::nullopt;
    }

    mod.dependencies = dependenciesOf(root);
    return mod;
}

// Modrinth's ids are texts, CurseForge's numbers; QVariant alone would take "123" for 123.
bool sameId(const QVariant &a, const QVariant &b)
{
    // Only the split between text and non-text is strict. Two numeric ids of different widths
    // still compare by value, so an int 123 equals a 64-bit 123, but not the text "123".
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    return aText == bText && a == b;
}

// The "update" table's provider entry, or nothing when an id is missing.
std::optional<QVariantMap> providerTable(const Mod &mod)
{
    if (mod.provider == ModPlatform::ResourceProvider::FLAME) {
        // Only what the reader takes back: a number past 32 bits would wrap to another id.
        const auto id = [](const QVariant &value) {
            bool ok = false;
            // toLongLong also accepts digits held as text, so "123" is written as the number 123.
            // Text that is no number and values out of range both come out as 0, which counts as
            // missing below.
            const qlonglong number = value.toLongLong(&ok);
            return ok && number >= INT_MIN && number <= INT_MAX ? int(number) : 0;
        };
        const int fileId = id(mod.file_id);
        const int projectId = id(mod.project_id);
        if (fileId == 0 || projectId == 0)
            return std::nullopt;
        return QVariantMap{{QStringLiteral("file-id"), fileId}, {QStringLiteral("project-id"), projectId}};
    }
    const QString projectId = mod.project_id.toString();
    const QString fileId = mod.file_id.toString();
    // An id that was not set is an invalid variant, whose text is empty, so it is refused here as
    // well.
    if (projectId.isEmpty() || fileId.isEmpty())
        return std::nullopt;
    return QVariantMap{{QStringLiteral("mod-id"), projectId}, {QStringLiteral("version"), fileId}};
}

// Lays out the keys that readFile looks for. The provider table comes in ready made, so that
// missing ids are found before the caller touches a file.
QByteArray document(const Mod &mod, const QVariantMap &provider)
{
    QVariantList loaders;
    // The list has a fixed order, so the same set gives the same array on each write. It leaves
    // DataPack out, so that flag is not stored.
    for (const auto type : ModPlatform::modLoaderTypesToList(mod.loaders))
        loaders.append(ModPlatform::getModLoaderAsString(type));
    QVariantList dependencies;
    for (const ModPlatform::Dependency &dependency : mod.dependencies) {
        QVariantMap table{{QStringLiteral("addonId"), dependency.addonId.toString()},
                          {QStringLiteral("type"), ModPlatform::DependencyTypeUtils::toString(dependency.type)}};
        // Written only when set, which matches dependenciesOf: there a missing key leaves the
        // version empty.
        if (!dependency.version.isEmpty())
            table.insert(QStringLiteral("version"), dependency.version);
        dependencies.append(table);
    }
    const QVariantMap download{{QStringLiteral("mode"), mod.mode},
                               {QStringLiteral("url"), mod.url.isEmpty() ? QString() : mod.url.toString()},
                               {QStringLiteral("hash-format"), mod.hash_format},
                               {QStringLiteral("hash"), mod.hash}};
    // Becomes the key of the table inside "update"; "curseforge" and "modrinth" are the two that
    // readFile looks for.
    const QString providerName = ModPlatform::ProviderCapabilities::name(mod.provider);
    // A QVariantMap sorts its entries by key, so reordering the lines here does not change the
    // file.
    const QVariantMap root{{QStringLiteral("name"), mod.name},
                           {QStringLiteral("filename"), mod.filename},
                           {QStringLiteral("side"), ModPlatform::SideUtils::toString(mod.side)},
                           {loadersKey, loaders},
                           {mcVersionsKey, QVariant(QVariantList(mod.mcVersions.cbegin(), mod.mcVersions.cend()))},
                           {releaseTypeKey, mod.releaseType.toString()},
                           {versionNumberKey, mod.version_number},
                           {dependenciesKey, dependencies},
                           {QStringLiteral("download"), download},
                           {QStringLiteral("update"), QVariantMap{{providerName, provider}}}};
    return Toml::write(root);
}

}  // namespace

// Dots matter only as the whole name: ".." is refused, "..a" passes. Both slashes are refused on
// every platform, so the same metadata gets the same answer everywhere.
bool isPlainFileName(const QString &name)
{
    // A leading ":" makes a Qt resource path of the name, which QDir never joins to its folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.startsWith(QLatin1Char(':')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

Mod getIndexForMod(const QDir &indexDir, QString slug)
{
    const QString wanted = metadataFileName(slug);
    if (!isPlainFileName(wanted)) {
        qWarning() << "Refusing metadata outside the index folder:" << slug;
        return {};
    }
    // A missing file is an error for a lookup by slug, so the search logs it and answers with an
    // empty name.
    const QString found = findExistingMetadataFile(indexDir, wanted, true);
    if (found.isEmpty())
        return {};
    // The spelling found on disk is opened; `wanted` serves only the log text.
    std::optional<Mod> mod = readFile(QFileInfo(indexDir.filePath(found)).absoluteFilePath(), wanted);
    if (!mod)
        return {};
    // The scan of the index folder passes file names; the resources know their slug without
    // the suffix, and writing or deleting with it reaches the same file.
    mod->slug = slug.endsWith(metadataSuffix) ? slug.chopped(metadataSuffix.size()) : slug;
    return *mod;
}

// Parses the metadata files one after another in name order until one matches, so the first by
// name wins if two hold the same id. The id must have the provider's kind, text for Modrinth and a
// number for CurseForge, or sameId matches nothing.
Mod getIndexForMod(const QDir &indexDir, const QVariant &projectId)
{
    for (const QString &entry : indexDir.entryList(QDir::Files, QDir::Name)) {
        // Save files in progress and anything else that is no metadata.
        if (!entry.endsWith(metadataSuffix))
            continue;
        const Mod mod = getIndexForMod(indexDir, entry);
        if (mod.isValid() && sameId(mod.project_id, projectId))
            return mod;
    }
    return {};
}

Mod createModFormat(const QDir &, const ModPlatform::IndexedPack &project, const ModPlatform::IndexedVersion &version)
{
    Mod mod;
    mod.slug = project.slug;
    mod.name = project.name;
    mod.filename = version.fileName;
    // A side stated by the version wins; NoSide there means it says nothing, and the project's
    // side is used.
    mod.side = version.side != ModPlatform::NoSide ? version.side : project.side;
    mod.loaders = version.loaders;
    mod.mcVersions = sortedGameVersions(version.mcVersion);
    mod.releaseType = version.version_type;
    mod.provider = project.provider;
    if (project.provider == ModPlatform::ResourceProvider::FLAME) {
        // No address is kept for CurseForge, even when the version has one, so document writes an
        // empty url for these records.
        mod.mode = QStringLiteral("metadata:curseforge");
    } else {
        mod.mode = QStringLiteral("url");
        mod.url = QUrl(version.downloadUrl);
    }
    mod.hash_format = version.hash_type;
    mod.hash = version.hash;
    // Both ids keep the type the platform data gave them; providerTable converts them when the
    // record is written.
    mod.file_id = version.fileId;
    mod.project_id = project.addonId;
    // Without a number of its own the version is recorded under its name, so the field is empty
    // only when both are.
    mod.version_number = version.version_number.isEmpty() ? version.version : version.version_number;
    mod.dependencies = version.dependencies;
    return mod;
}

bool updateModIndex(const QDir &indexDir, const Mod &mod)
{
    if (!mod.isValid()) {
        qCritical() << "Tried to update metadata of an invalid mod!";
        return false;
    }
    const QString wanted = metadataFileName(mod.slug);
    // A slug or file name from a server would otherwise place files outside the folders. The
    // slug names a new file: it must be a name the file-name rule keeps as it is.
    if (!isPlainFileName(wanted) || FS::RemoveInvalidFilenameChars(wanted) != wanted || !isPlainFileName(mod.filename)) {
        qCritical() << "Refusing metadata whose slug or file name leaves the index folder:" << mod.slug << mod.filename;
        return false;
    }
    // Everything is checked before the old file is touched: a refused record keeps it.
    const std::optional<QVariantMap> provider = providerTable(mod);
    if (!provider) {
        qCritical() << QStringLiteral("Did not write file %1 because missing information!").arg(wanted);
        return false;
    }
    // mkpath also creates missing parent folders, so a first write works in an instance that has
    // none of them yet.
    if (!indexDir.exists() && !QDir().mkpath(indexDir.absolutePath())) {
        qCritical() << "Could not create the index folder" << indexDir.absolutePath();
        return false;
    }
    const QString path = indexDir.filePath(wanted);
    // Finding nothing is normal for a first write: the search then returns `wanted` itself, and
    // the rename below is skipped.
    const QString found = findExistingMetadataFile(indexDir, wanted, false);
    // An old "Foo.pw.toml" is renamed to "foo.pw.toml" before writing; otherwise a file system
    // that respects case would end up with two files for one slug. A failed rename is only logged,
    // and the write goes on.
    if (found != wanted && !QFile::rename(indexDir.filePath(found), path))
        qWarning() << "Could not rename" << found << "to" << wanted;
    // Through a save file: the folder scan reads these files on the pool while we write.
    PSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical() << "Could not open file" << wanted << "error:" << file.errorString();
        return false;
    }
    const QByteArray data = document(mod, *provider);
    // The order of the tests matters: after a short write, commit is not called, so incomplete
    // data is not put in place.
    if (file.write(data) != data.size() || !file.commit()) {
        qCritical() << "Could not write metadata file" << wanted << "error:" << file.errorString();
        return false;
    }
    return true;
}

bool deleteModIndex(const QDir &indexDir, const QString &slug)
{
    const QString wanted = metadataFileName(slug);
    if (!isPlainFileName(wanted)) {
        qWarning() << "Refusing to delete metadata outside the index folder:" << slug;
        return false;
    }
    // With no match this returns `wanted`, so the existence test below handles the miss with one
    // warning instead of the search's critical messages.
    const QString found = findExistingMetadataFile(indexDir, wanted, false);
    QFile file(indexDir.filePath(found));
    if (!file.exists()) {
        qWarning() << QStringLiteral("Tried to delete non-existent mod metadata for %1!").arg(slug);
        return false;
    }
    // A file that was not there and one that could not be removed both give false; only the log
    // tells them apart.
    if (!file.remove()) {
        qWarning() << QStringLiteral("Failed to remove metadata for mod %1!").arg(slug);
        return false;
    }
    return true;
}

}  // namespace Packwiz::V1
