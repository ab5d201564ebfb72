#include "Packwiz.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>

#include <sstream>
#include <toml++/toml.h>

#include "core/PSaveFile.h"

namespace Packwiz::V1 {

namespace {

const QString metadataSuffix = QStringLiteral(".pw.toml");

QString withSuffix(QString name)
{
    if (!name.endsWith(metadataSuffix))
        name += metadataSuffix;
    return name;
}

template <typename View>
QString text(const View &node)
{
    return QString::fromStdString(node.value_or(std::string()));
}

ModPlatform::Side sideFromString(const QString &side)
{
    if (side == QLatin1String("client"))
        return ModPlatform::ClientSide;
    if (side == QLatin1String("server"))
        return ModPlatform::ServerSide;
    return ModPlatform::UniversalSide;
}

ModPlatform::ModLoaderTypes loaderFromString(const QString &name)
{
    for (const auto type : ModPlatform::modLoaderTypesToList(ModPlatform::ModLoaderTypes(0x7f))) {
        if (ModPlatform::getModLoaderAsString(type) == name)
            return type;
    }
    return {};
}

Mod readFile(const QString &path)
{
    Mod mod;
    toml::table table;
    try {
        table = toml::parse_file(path.toStdString());
    } catch (const toml::parse_error &error) {
        qWarning() << "Could not read metadata file" << path << ":" << error.description().data();
        return {};
    }
    mod.name = text(table["name"]);
    mod.filename = text(table["filename"]);
    mod.side = sideFromString(text(table["side"]));
    if (const auto *loaders = table["x-loaders"].as_array()) {
        for (const auto &loader : *loaders)
            mod.loaders |= loaderFromString(QString::fromStdString(loader.value_or(std::string())));
    }
    if (const auto *versions = table["x-mc-versions"].as_array()) {
        for (const auto &version : *versions)
            mod.mcVersions.append(QString::fromStdString(version.value_or(std::string())));
    }
    mod.releaseType.type = ModPlatform::IndexedVersionType::VersionType(table["x-release-type"].value_or(0));
    mod.mode = text(table["download"]["mode"]);
    mod.url = text(table["download"]["url"]);
    mod.hash_format = text(table["download"]["hash-format"]);
    mod.hash = text(table["download"]["hash"]);
    if (const auto *curseforge = table["update"]["curseforge"].as_table()) {
        mod.provider = ModPlatform::ResourceProvider::FLAME;
        mod.file_id = qint64((*curseforge)["file-id"].value_or(int64_t(0)));
        mod.project_id = qint64((*curseforge)["project-id"].value_or(int64_t(0)));
    } else if (const auto *modrinth = table["update"]["modrinth"].as_table()) {
        mod.provider = ModPlatform::ResourceProvider::MODRINTH;
        mod.project_id = QString::fromStdString((*modrinth)["mod-id"].value_or(std::string()));
        mod.file_id = QString::fromStdString((*modrinth)["version"].value_or(std::string()));
    }
    mod.slug = QFileInfo(path).fileName().chopped(metadataSuffix.size());
    if (!isPlainFileName(mod.filename)) {
        qWarning() << "Metadata file" << path << "names no plain file name; ignoring it";
        return {};
    }
    return mod;
}

}  // namespace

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

Mod getIndexForMod(const QDir &indexDir, const QVariant &projectId)
{
    for (const QString &entry : indexDir.entryList(QDir::Files, QDir::Name)) {
        if (!entry.endsWith(metadataSuffix))
            continue;
        const Mod mod = readFile(indexDir.filePath(entry));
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
    if (!isPlainFileName(withSuffix(mod.slug)) || !isPlainFileName(mod.filename)) {
        qCritical() << "Refusing metadata whose slug or file name leaves the index folder:" << mod.slug << mod.filename;
        return false;
    }
    toml::array loaders;
    for (const auto type : ModPlatform::modLoaderTypesToList(mod.loaders))
        loaders.push_back(ModPlatform::getModLoaderAsString(type).toStdString());
    toml::array versions;
    for (const QString &version : mod.mcVersions)
        versions.push_back(version.toStdString());
    toml::table update;
    if (mod.provider == ModPlatform::ResourceProvider::FLAME) {
        update.insert("curseforge", toml::table{{"file-id", int64_t(mod.file_id.toLongLong())},
                                                {"project-id", int64_t(mod.project_id.toLongLong())}});
    } else {
        update.insert("modrinth", toml::table{{"mod-id", mod.project_id.toString().toStdString()},
                                              {"version", mod.file_id.toString().toStdString()}});
    }
    toml::table download{{"mode", mod.mode.toStdString()},
                         {"hash-format", mod.hash_format.toStdString()},
                         {"hash", mod.hash.toStdString()}};
    if (!mod.url.isEmpty())
        download.insert("url", mod.url.toStdString());
    const toml::table table{{"name", mod.name.toStdString()},
                            {"filename", mod.filename.toStdString()},
                            {"side", ModPlatform::SideUtils::toString(mod.side).toStdString()},
                            {"x-loaders", loaders},
                            {"x-mc-versions", versions},
                            {"x-release-type", int64_t(mod.releaseType.type)},
                            {"download", download},
                            {"update", update}};
    std::ostringstream out;
    out << table << '\n';

    if (!indexDir.exists() && !QDir().mkpath(indexDir.absolutePath())) {
        qCritical() << "Could not create the index folder" << indexDir.absolutePath();
        return false;
    }
    PSaveFile file(indexDir.filePath(withSuffix(mod.slug)));
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical() << "Could not open metadata file" << file.fileName() << "for writing:" << file.errorString();
        return false;
    }
    const QByteArray data = QByteArray::fromStdString(out.str());
    if (file.write(data) != data.size() || !file.commit()) {
        qCritical() << "Could not write metadata file" << file.fileName() << ":" << file.errorString();
        return false;
    }
    return true;
}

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
