/*
 * Reads, writes and deletes the small TOML files that tie a content file on disk to its project
 * and version at a provider. Lookups by name or project id go through readFile, whose helpers
 * answer with an empty value where a key is missing or mistyped; updateModIndex builds the same
 * table from a Mod, so both sides must agree on keys and value types. A Mod that fails isValid()
 * stands for "nothing found". Nothing is cached, so a repeated lookup reads the disk again.
 */
#include "Packwiz.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>

#include <climits>

#include "content/Toml.h"

#include "core/PSaveFile.h"

namespace Packwiz::V1 {

namespace {

const QString metadataSuffix = QStringLiteral(".pw.toml");

// Adds the suffix only when it is absent, so callers may pass a slug or a whole file name: "abc"
// and "abc.pw.toml" both give "abc.pw.toml". The check minds letter case.
QString withSuffix(QString name)
{
    if (!name.endsWith(metadataSuffix))
        name += metadataSuffix;
    return name;
}

// The type is checked first because QVariant would turn a number or a boolean into text; such a
// value counts as missing here.
QString text(const QVariantMap &table, const QString &key)
{
    const QVariant value = table.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// toMap() gives an empty map for a missing key or another type, so lookups can be chained without
// checks.
QVariantMap table(const QVariantMap &parent, const QString &key)
{
    return parent.value(key).toMap();
}

// Tells a table that is present but empty from a missing one, which table() cannot do.
bool hasTable(const QVariantMap &parent, const QString &key)
{
    return parent.value(key).typeId() == QMetaType::QVariantMap;
}

// Only a value held as an integer counts: 42 gives 42, while the quoted text "42", like a missing
// key, gives 0.
qint64 integer(const QVariantMap &table, const QString &key)
{
    const QVariant value = table.value(key);
    return value.typeId() == QMetaType::LongLong ? value.toLongLong() : 0;
}

// An element that is no text becomes an empty string instead of being dropped, so the list keeps
// its length.
QStringList texts(const QVariantMap &table, const QString &key)
{
    QStringList list;
    for (const QVariant &element : table.value(key).toList())
        list.append(element.typeId() == QMetaType::QString ? element.toString() : QString());
    return list;
}

ModPlatform::Side sideFromString(const QString &side)
{
    if (side == QLatin1String("client"))
        return ModPlatform::ClientSide;
    if (side == QLatin1String("server"))
        return ModPlatform::ServerSide;
    return ModPlatform::UniversalSide;
}

// Compares against the names that updateModIndex writes, which come from the same
// getModLoaderAsString. An unknown name gives no flags, so the caller's |= leaves the set as it
// was.
ModPlatform::ModLoaderTypes loaderFromString(const QString &name)
{
    for (const auto type : ModPlatform::modLoaderTypesToList(ModPlatform::ModLoaderTypes(0x7f))) {
        if (ModPlatform::getModLoaderAsString(type) == name)
            return type;
    }
    return {};
}

// Each failure yields a default Mod, whose empty slug makes isValid() false.
Mod readFile(const QString &path)
{
    Mod mod;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Could not read metadata file" << path << ":" << file.errorString();
        return {};
    }
    QString error;
    const auto document = Toml::parse(file.readAll(), &error);
    if (!document) {
        qWarning() << "Could not read metadata file" << path << ":" << error;
        return {};
    }
    const QVariantMap &root = *document;
    mod.name = text(root, QStringLiteral("name"));
    mod.filename = text(root, QStringLiteral("filename"));
    mod.side = sideFromString(text(root, QStringLiteral("side")));
    for (const QString &loader : texts(root, QStringLiteral("x-loaders")))
        mod.loaders |= loaderFromString(loader);
    mod.mcVersions = texts(root, QStringLiteral("x-mc-versions"));
    const qint64 releaseType = integer(root, QStringLiteral("x-release-type"));
    // The range is checked on the 64-bit value first, since a cast to int could wrap a huge number
    // into some other release type; out of range counts as 0.
    mod.releaseType.type = ModPlatform::IndexedVersionType::VersionType(releaseType >= INT_MIN && releaseType <= INT_MAX ? int(releaseType) : 0);
    const QVariantMap download = table(root, QStringLiteral("download"));
    mod.mode = text(download, QStringLiteral("mode"));
    mod.url = text(download, QStringLiteral("url"));
    mod.hash_format = text(download, QStringLiteral("hash-format"));
    mod.hash = text(download, QStringLiteral("hash"));
    const QVariantMap update = table(root, QStringLiteral("update"));
    // The "curseforge" table wins when both are there. With neither, project_id stays null and the
    // record is invalid.
    if (hasTable(update, QStringLiteral("curseforge"))) {
        const QVariantMap curseforge = table(update, QStringLiteral("curseforge"));
        mod.provider = ModPlatform::ResourceProvider::FLAME;
        mod.file_id = integer(curseforge, QStringLiteral("file-id"));
        mod.project_id = integer(curseforge, QStringLiteral("project-id"));
    } else if (hasTable(update, QStringLiteral("modrinth"))) {
        const QVariantMap modrinth = table(update, QStringLiteral("modrinth"));
        mod.provider = ModPlatform::ResourceProvider::MODRINTH;
        mod.project_id = text(modrinth, QStringLiteral("mod-id"));
        mod.file_id = text(modrinth, QStringLiteral("version"));
    }
    // The slug comes from the file's name, not its content: "abc.pw.toml" gives "abc". Cutting a
    // fixed length relies on callers passing only names that end in the suffix, in whatever letter
    // case.
    mod.slug = QFileInfo(path).fileName().chopped(metadataSuffix.size());
    if (!isPlainFileName(mod.filename)) {
        qWarning() << "Metadata file" << path << "names no plain file name; ignoring it";
        return {};
    }
    return mod;
}

}  // namespace

// Backslashes are refused on every platform, though only some treat them as separators, and a null
// character because system calls would end the name there.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

Mod getIndexForMod(const QDir &indexDir, QString fileName)
{
    fileName = withSuffix(fileName);
    if (!isPlainFileName(fileName))
        return {};
    QString path = indexDir.filePath(fileName);
    if (!QFileInfo(path).isFile()) {
        // Names that differ only in letter case stand for the same metadata.
        const auto entries = indexDir.entryList(QDir::Files);
        path.clear();
        for (const QString &entry : entries) {
            if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
                path = indexDir.filePath(entry);
                break;
            }
        }
        if (path.isEmpty())
            return {};
    }
    return readFile(path);
}

// Parses file after file until one matches, so the cost grows with the folder. Sorting by name
// makes the outcome fixed when two files carry the same id.
Mod getIndexForMod(const QDir &indexDir, const QVariant &projectId)
{
    for (const QString &entry : indexDir.entryList(QDir::Files, QDir::Name)) {
        if (!entry.endsWith(metadataSuffix))
            continue;
        const Mod mod = readFile(indexDir.filePath(entry));
        // Comparing as text lets the integer 42 from a file match an id passed as "42".
        if (mod.isValid() && mod.project_id.toString() == projectId.toString())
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
    mod.side = version.side;
    mod.loaders = version.loaders;
    mod.mcVersions = version.mcVersion;
    mod.releaseType = version.version_type;
    mod.provider = project.provider;
    // A CurseForge record carries no address here, so updateModIndex leaves out the "url" key for
    // it.
    if (project.provider == ModPlatform::ResourceProvider::FLAME) {
        mod.mode = QStringLiteral("metadata:curseforge");
    } else {
        mod.mode = QStringLiteral("url");
        mod.url = version.downloadUrl;
    }
    mod.hash_format = version.hash_type;
    mod.hash = version.hash;
    mod.file_id = version.fileId;
    mod.project_id = project.addonId;
    mod.dependencies = version.dependencies;
    return mod;
}

bool updateModIndex(const QDir &indexDir, const Mod &mod)
{
    if (!mod.isValid()) {
        qCritical() << "Tried to write invalid metadata for" << mod.name;
        return false;
    }
    // The file name gets the same test that readFile applies; otherwise a file could be written
    // here that no later lookup accepts.
    if (!isPlainFileName(withSuffix(mod.slug)) || !isPlainFileName(mod.filename)) {
        qCritical() << "Refusing metadata whose slug or file name leaves the index folder:" << mod.slug << mod.filename;
        return false;
    }
    QVariantList loaders;
    for (const auto type : ModPlatform::modLoaderTypesToList(mod.loaders))
        loaders.append(ModPlatform::getModLoaderAsString(type));
    QVariantMap update;
    if (mod.provider == ModPlatform::ResourceProvider::FLAME) {
        // These ids go out as integers because integer() reads text as 0.
        update.insert(QStringLiteral("curseforge"), QVariantMap{{QStringLiteral("file-id"), qint64(mod.file_id.toLongLong())},
                                                                {QStringLiteral("project-id"), qint64(mod.project_id.toLongLong())}});
    } else {
        update.insert(QStringLiteral("modrinth"), QVariantMap{{QStringLiteral("mod-id"), mod.project_id.toString()},
                                                              {QStringLiteral("version"), mod.file_id.toString()}});
    }
    QVariantMap download{{QStringLiteral("mode"), mod.mode},
                         {QStringLiteral("hash-format"), mod.hash_format},
                         {QStringLiteral("hash"), mod.hash}};
    if (!mod.url.isEmpty())
        download.insert(QStringLiteral("url"), mod.url);
    const QVariantMap document{{QStringLiteral("name"), mod.name},
                               {QStringLiteral("filename"), mod.filename},
                               {QStringLiteral("side"), ModPlatform::SideUtils::toString(mod.side)},
                               {QStringLiteral("x-loaders"), loaders},
                               {QStringLiteral("x-mc-versions"), QVariant(QVariantList(mod.mcVersions.cbegin(), mod.mcVersions.cend()))},
                               {QStringLiteral("x-release-type"), qint64(mod.releaseType.type)},
                               {QStringLiteral("download"), download},
                               {QStringLiteral("update"), update}};

    if (!indexDir.exists() && !QDir().mkpath(indexDir.absolutePath())) {
        qCritical() << "Could not create the index folder" << indexDir.absolutePath();
        return false;
    }
    PSaveFile file(indexDir.filePath(withSuffix(mod.slug)));
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical() << "Could not open metadata file" << file.fileName() << "for writing:" << file.errorString();
        return false;
    }
    const QByteArray data = Toml::write(document);
    // A short write never reaches commit(), the step that puts the data in place.
    if (file.write(data) != data.size() || !file.commit()) {
        qCritical() << "Could not write metadata file" << file.fileName() << ":" << file.errorString();
        return false;
    }
    return true;
}

// Takes a slug with or without the suffix. A missing file and a failed removal differ only in the
// message; both return false.
bool deleteModIndex(const QDir &indexDir, const QString &slug)
{
    const QString name = withSuffix(slug);
    if (!isPlainFileName(name)) {
        qWarning() << "Refusing to delete metadata outside the index folder:" << slug;
        return false;
    }
    QFile file(indexDir.filePath(name));
    if (!file.exists()) {
        qWarning() << QString("Tried to delete non-existent mod metadata for %1!").arg(slug);
        return false;
    }
    if (!file.remove()) {
        qWarning() << QString("Failed to remove metadata for mod %1!").arg(slug);
        return false;
    }
    return true;
}

}  // namespace Packwiz::V1
