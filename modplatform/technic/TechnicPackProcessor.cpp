/*
 * Builds an instance from a pack that already lies extracted on disk, by working out which
 * components it needs. run() looks at bin/modpack.jar first: a jar holding a version.json supplies
 * that JSON, and a jar without one is installed as a jar mod, with Forge taken from
 * forgeversion.properties when present. Without the jar, bin/version.json is used, and without
 * either the instance gets just the game. Both JSON cases meet in readVersionJson(), which sets
 * the game version and then looks for a loader among the libraries. The final save comes right
 * before succeeded(); a failure emits failed() and returns at once.
 */
#include "TechnicPackProcessor.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include "core/FileSystem.h"
#include "core/INIFile.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "core/archive/ArchiveReader.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"

namespace Technic {

namespace {

// Library-name prefix -> component, searched in key order; the prefixes exclude each other.
const QMap<QString, QString> &loaderTable()
{
    // Each key ends in a colon, so a prefix matches the whole artifact name and not a longer one
    // that merely begins the same.
    static const QMap<QString, QString> table{
        { QStringLiteral("net.fabricmc:fabric-loader:"), QStringLiteral("net.fabricmc.fabric-loader") },
        { QStringLiteral("net.minecraftforge:minecraftforge:"), QStringLiteral("net.minecraftforge") },
        { QStringLiteral("org.quiltmc:quilt-loader:"), QStringLiteral("org.quiltmc.quilt-loader") },
    };
    return table;
}

// Everything after the second colon of a Maven coordinate; empty when there is none.
QString afterSecondColon(const QString &name)
{
    // For net.fabricmc:fabric-loader:0.14.9 this gives 0.14.9. The section runs to the end of the
    // text, so a classifier after a third colon would stay in the result.
    return name.section(QLatin1Char(':'), 2);
}

// The version stands in the game arguments as the element after its flag: "--fml.neoForgeVersion",
// "20.4.80" gives 20.4.80. Elements that are not strings read as empty text and match no flag. The
// result is empty when neither flag occurs or the flag comes last.
QString neoForgeVersion(const QJsonObject &root)
{
    const QJsonArray arguments = root.value(QStringLiteral("arguments")).toObject().value(QStringLiteral("game")).toArray();
    bool next = false;
    for (const QJsonValue &value : arguments) {
        const QString argument = value.toString();
        if (next)
            return argument;
        next = argument == QLatin1String("--fml.neoForgeVersion") || argument == QLatin1String("--fml.forgeVersion");
    }
    return {};
}

// The game version and the loader components from a launcher version JSON.
void readVersionJson(PackProfile &components, const QByteArray &data, const QString &fmlMinecraftVersion)
{
    const QJsonObject root =
        Json::requireObject(Json::requireDocument(data, QStringLiteral("Document")), QStringLiteral("version.json"));
    QString minecraftVersion = root.value(QStringLiteral("inheritsFrom")).toString();
    // inheritsFrom wins over the version from the jar's fmlversion.properties. For a loose
    // bin/version.json that fallback is always empty, so there inheritsFrom is required.
    if (minecraftVersion.isEmpty()) {
        if (fmlMinecraftVersion.isEmpty())
            throw Json::JsonException(QStringLiteral("inheritsFrom is missing"));
        minecraftVersion = fmlMinecraftVersion;
    }
    components.setComponentVersion(QStringLiteral("net.minecraft"), minecraftVersion, true);

    for (const QJsonValue &value : root.value(QStringLiteral("libraries")).toArray()) {
        if (!value.isObject())
            continue;
        const QString name = value.toObject().value(QStringLiteral("name")).toString();
        if (name.startsWith(QLatin1String("net.neoforged.fancymodloader:"))) {
            // The matched library only shows that the loader is NeoForge; the version comes from
            // the launch arguments. The search ends here either way, so no later library can add a
            // second loader.
            const QString version = neoForgeVersion(root);
            if (!version.isEmpty())
                components.setComponentVersion(QStringLiteral("net.neoforged"), version);
            return;
        }
        if ((name.startsWith(QLatin1String("net.minecraftforge:forge:")) ||
             name.startsWith(QLatin1String("net.minecraftforge:fmlloader:"))) &&
            name.contains(QLatin1Char('-'))) {
            // Old 1.7.10 builds carry the game version on both sides: 1.7.10-<forge>-1.7.10.
            const QString forgeVersion = afterSecondColon(name).startsWith(QLatin1String("1.7.10-"))
                                             ? name.section(QLatin1Char('-'), 1, 1)
                                             : name.section(QLatin1Char('-'), 1);
            // net.minecraftforge:forge:1.12.2-14.23.5.2847 gives 14.23.5.2847, everything after
            // the first dash. With 1.7.10-10.13.4.1614-1.7.10 only the part between the first two
            // dashes is taken, which gives 10.13.4.1614.
            components.setComponentVersion(QStringLiteral("net.minecraftforge"), forgeVersion);
            return;
        }
        const auto &table = loaderTable();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (name.startsWith(it.key())) {
                components.setComponentVersion(it.value(), afterSecondColon(name));
                // Leaves only the table search: the libraries that follow are still looked at,
                // unlike after a Forge or NeoForge match.
                break;
            }
        }
    }
}

}  // namespace

void TechnicPackProcessor::run(SettingsObjectPtr globalSettings, const QString &instName, const QString &instIcon,
                               const QString &stagingPath, const QString &minecraftVersion, bool isSolder)
{
    Q_UNUSED(isSolder)
    const QString minecraftPath = FS::PathCombine(stagingPath, QStringLiteral("minecraft"));
    const QString configPath = FS::PathCombine(stagingPath, QStringLiteral("instance.cfg"));
    MinecraftInstance instance(std::move(globalSettings), std::make_unique<INISettingsObject>(configPath), stagingPath);

    instance.setName(instName);
    // An icon named "default" is not written as a key, so the instance keeps whatever it has
    // without one.
    if (instIcon != QLatin1String("default"))
        instance.setIconKey(instIcon);

    PackProfile &components = *instance.getPackProfile();
    components.buildingFromScratch();

    const QString modpackJar = FS::PathCombine(minecraftPath, QStringLiteral("bin"), QStringLiteral("modpack.jar"));
    const QString versionJson = FS::PathCombine(minecraftPath, QStringLiteral("bin"), QStringLiteral("version.json"));
    QByteArray data;
    QString fmlMinecraftVersion;

    if (QFile::exists(modpackJar)) {
        KVLZip::ArchiveReader jar(modpackJar, 10240);
        if (!jar.collectFiles(true)) {
            emit failed(tr("Unable to open \"bin/modpack.jar\" file!"));
            return;
        }
        if (jar.exists(QStringLiteral("/version.json"))) {
            // Read before version.json because its game version is the fallback for a missing
            // inheritsFrom. A file without the key yields an empty text, which counts as no
            // fallback.
            if (jar.exists(QStringLiteral("/fmlversion.properties"))) {
                auto entry = jar.goToFile(QStringLiteral("fmlversion.properties"));
                if (!entry) {
                    emit failed(tr("Unable to open \"fmlversion.properties\"!"));
                    return;
                }
                INIFile properties;
                properties.loadFile(entry->readAll());
                fmlMinecraftVersion = properties.get(QStringLiteral("fmlbuild.mcversion"), QString()).toString();
            }
            auto entry = jar.goToFile(QStringLiteral("version.json"));
            if (!entry) {
                emit failed(tr("Unable to open \"version.json\"!"));
                return;
            }
            data = entry->readAll();
        } else {
            // Nothing else read in this branch names the game version, so the caller has to supply
            // it. The check comes before any component is set.
            if (minecraftVersion.isEmpty()) {
                emit failed(tr("Could not find \"version.json\" inside \"bin/modpack.jar\", but Minecraft version is unknown"));
                return;
            }
            components.setComponentVersion(QStringLiteral("net.minecraft"), minecraftVersion, true);
            // An instance without the pack's jar would start the bare game.
            if (!components.installJarMods({ modpackJar })) {
                emit failed(tr("Unable to install \"bin/modpack.jar\" as a jar mod."));
                return;
            }

            if (jar.exists(QStringLiteral("/forgeversion.properties"))) {
                auto entry = jar.goToFile(QStringLiteral("forgeversion.properties"));
                if (!entry) {
                    emit failed(tr("Unable to open \"forgeversion.properties\""));
                    return;
                }
                INIFile properties;
                properties.loadFile(entry->readAll());
                QStringList parts;
                // The order of the keys is the order of the version's parts: 14, 23, 5 and 2847
                // become 14.23.5.2847.
                for (const char *key : { "forge.major.number", "forge.minor.number", "forge.revision.number", "forge.build.number" })
                    parts << properties.get(QString::fromLatin1(key), QString()).toString();
                // A missing key reads as empty, and joining it would give a malformed version such
                // as 14.23..2847, so one gap refuses the whole file.
                if (std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part.isEmpty(); })) {
                    emit failed(tr("Invalid \"forgeversion.properties\"!"));
                    return;
                }
                components.setComponentVersion(QStringLiteral("net.minecraftforge"), parts.join(QLatin1Char('.')));
            }
            // The jar mod case ends here, as it has no version JSON for the shared step below.
            components.saveNow();
            emit succeeded();
            return;
        }
    } else {
        // Neither file is there: the pack brings no loader, and the instance consists of the game
        // component alone.
        if (!QFile::exists(versionJson)) {
            components.setComponentVersion(QStringLiteral("net.minecraft"), minecraftVersion, true);
            components.saveNow();
            emit succeeded();
            return;
        }
        QFile file(versionJson);
        if (!file.open(QIODevice::ReadOnly)) {
            emit failed(tr("Unable to open \"version.json\": %1").arg(file.errorString()));
            return;
        }
        data = file.readAll();
        file.close();
    }

    // The game version may already be set on the components when a JSON error is thrown; returning
    // from the handler skips saveNow() for them.
    try {
        readVersionJson(components, data, fmlMinecraftVersion);
    } catch (const Json::JsonException &e) {
        emit failed(tr("Could not understand \"version.json\":\n") + e.cause());
        return;
    }
    components.saveNow();
    emit succeeded();
}

}  // namespace Technic
