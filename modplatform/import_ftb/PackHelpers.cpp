/*
 * Reads instance folders of the FTB desktop app into a Modpack record. parseDirectory takes the
 * fields from instance.json, turns to legacyInstanceParsing when that file gives no known loader,
 * and picks the icon last, from folder.jpg or through loadFTBIcon. getDynamicPath is a separate
 * entry that finds where the app keeps its instances, starting from getFTBRoot. Errors thrown
 * while reading JSON are caught in the function that reads and logged, so callers see an empty
 * result or an untouched loader.
 */
#include "PackHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPixmap>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Json.h"

Q_LOGGING_CATEGORY(ftbImportC, "launcher.modplatform.ftbapp")

namespace FTBImportAPP {

namespace {

// Names match exactly and in lower case only, so a caller with mixed-case text must lower it
// first. No value means the name is not a known loader, which is also how a game entry such as
// "minecraft" is passed over.
std::optional<ModPlatform::ModLoaderType> loaderOfName(const QString &name)
{
    if (name == QLatin1String("neoforge"))
        return ModPlatform::NeoForge;
    if (name == QLatin1String("forge"))
        return ModPlatform::Forge;
    if (name == QLatin1String("fabric"))
        return ModPlatform::Fabric;
    if (name == QLatin1String("quilt"))
        return ModPlatform::Quilt;
    return std::nullopt;
}

// The app counts play time in milliseconds, past what 32 bits hold.
qint64 requireInteger64(const QJsonObject &object, const QString &key)
{
    const QString what = QLatin1Char('\'') + key + QLatin1Char('\'');
    const double value = Json::requireIsType<double>(object, key);
    // Doubles hold whole numbers exactly up to 2^53, about 9.007e15; the limits stay just below
    // that, so the cast loses nothing. 90000000000 passes, while 1.5 differs from its floor of 1
    // and throws.
    if (value != std::floor(value) || value < -9.0e15 || value > 9.0e15)
        throw Json::JsonException(what + QStringLiteral(" is not an integer"));
    return qint64(value);
}

const QHash<int, QByteArray> &imageTypes()
{
    static const QHash<int, QByteArray> types{ { 0, "png" }, { 1, "jpg" }, { 2, "gif" }, { 3, "webp" } };
    return types;
}

bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

}  // namespace

Modpack parseDirectory(QString path)
{
    // Sets path, the first member, and leaves the rest at their defaults. The failure exits return
    // a fresh record instead, so a half-read one does not get out.
    Modpack modpack{ path };
    const QString instanceFile = FS::PathCombine(path, QStringLiteral("instance.json"));
    if (!isFile(instanceFile))
        return {};
    try {
        const auto doc = Json::requireDocument(instanceFile, QStringLiteral("FTB_APP instance JSON file"));
        const auto root = doc.object();
        modpack.uuid = Json::requireIsType<QString>(root, QStringLiteral("uuid"));
        modpack.id = Json::requireIsType<int>(root, QStringLiteral("id"));
        modpack.versionId = Json::requireIsType<int>(root, QStringLiteral("versionId"));
        modpack.name = Json::requireIsType<QString>(root, QStringLiteral("name"));
        modpack.version = Json::requireIsType<QString>(root, QStringLiteral("version"));
        modpack.mcVersion = Json::requireIsType<QString>(root, QStringLiteral("mcVersion"));
        modpack.jvmArgs = root.value(QStringLiteral("jvmArgs")).toVariant();
        // An absent key must leave an invalid variant: the install task tests isValid() before it
        // overrides the Java arguments.
        if (!root.contains(QStringLiteral("jvmArgs")))
            modpack.jvmArgs = QVariant();
        modpack.totalPlayTime = requireInteger64(root, QStringLiteral("totalPlayTime"));

        const QString modLoader = Json::requireIsType<QString>(root, QStringLiteral("modLoader"));
        if (!modLoader.isEmpty()) {
            // "Forge-47.2.0" splits into "Forge" and "47.2.0", which gives the Forge type after
            // lowering. Text without a dash leaves the type unset, so the version files are tried
            // below.
            const QStringList parts = modLoader.split(QLatin1Char('-'));
            if (parts.size() >= 2) {
                modpack.loaderVersion = parts.at(1).trimmed();
                modpack.loaderType = loaderOfName(parts.at(0).toLower());
            }
        }
    } catch (const Exception &e) {
        qCDebug(ftbImportC) << "Couldn't load ftb instance json:" << e.cause();
        return {};
    }
    if (!modpack.loaderType)
        legacyInstanceParsing(path, &modpack.loaderType, &modpack.loaderVersion);

    const QString folderJpg = FS::PathCombine(path, QStringLiteral("folder.jpg"));
    if (isFile(folderJpg))
        modpack.icon = QIcon(folderJpg);
    else
        modpack.icon = loadFTBIcon(FS::PathCombine(path, QStringLiteral(".ftbapp"), QStringLiteral("logo")));
    return modpack;
}

void legacyInstanceParsing(QString path, std::optional<ModPlatform::ModLoaderType> *loaderType, QString *loaderVersion)
{
    QString versionFile = FS::PathCombine(path, QStringLiteral(".ftbapp"), QStringLiteral("version.json"));
    if (!isFile(versionFile))
        versionFile = FS::PathCombine(path, QStringLiteral("version.json"));
    if (!isFile(versionFile)) {
        qCDebug(ftbImportC) << "Couldn't find ftb version json";
        return;
    }
    try {
        const auto doc = Json::requireDocument(versionFile, QStringLiteral("FTB_APP version JSON file"));
        const auto targets = Json::requireIsType<QJsonArray>(doc.object(), QStringLiteral("targets"));
        for (const QJsonValue &value : targets) {
            const auto target = Json::requireIsType<QJsonObject>(value, QStringLiteral("target"));
            const QString name = Json::requireIsType<QString>(target, QStringLiteral("name"));
            const QString version = Json::requireIsType<QString>(target, QStringLiteral("version"));
            // The first known loader wins, and type and version are written together, so the
            // caller's values are either both replaced or both kept. An earlier entry that lacks a
            // name or version throws and ends the search.
            if (const auto type = loaderOfName(name)) {
                *loaderType = type;
                *loaderVersion = version;
                return;
            }
        }
    } catch (const Exception &e) {
        qCDebug(ftbImportC) << "Couldn't load ftb version json:" << e.cause();
    }
}

QString getFTBRoot()
{
    return FS::PathCombine(FS::PathCombine(QDir::homePath(), QStringLiteral("Library/Application Support")), QStringLiteral(".ftba"));
}

QString getDynamicPath()
{
    QString settingsPath = FS::PathCombine(getFTBRoot(), QStringLiteral("storage"), QStringLiteral("settings.json"));
    // Existence alone decides: if the file under storage is there but cannot be parsed, the result
    // is empty and the one under bin is not tried.
    if (!QFileInfo::exists(settingsPath))
        settingsPath = FS::PathCombine(getFTBRoot(), QStringLiteral("bin"), QStringLiteral("settings.json"));
    if (!QFileInfo::exists(settingsPath)) {
        qCWarning(ftbImportC) << "The ftb app setings doesn't exist.";
        return {};
    }
    try {
        const QJsonObject settings = Json::requireObject(Json::requireDocument(FS::read(settingsPath)));
        return Json::requireIsType<QString>(settings, QStringLiteral("instanceLocation"));
    } catch (const Exception &e) {
        qCCritical(ftbImportC) << "Could not read ftb settings file:" << e.cause();
    }
    return {};
}

QIcon loadFTBIcon(const QString &imagePath)
{
    QFile file(imagePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    char type = 0;
    // Reading the type byte moves the file position to 1, where the image data starts; the image
    // reader below carries on from there.
    if (!file.getChar(&type)) {
        qCDebug(ftbImportC) << "Missing FTB image type header at" << imagePath;
        return {};
    }
    // char may be signed, so the byte goes through quint8 first: 0xFF is looked up as 255, not -1.
    const auto format = imageTypes().constFind(int(quint8(type)));
    if (format == imageTypes().cend()) {
        qCDebug(ftbImportC).noquote() << "Don't recognize FTB image type 0x" + QString::number(qint8(type), 16);
        return {};
    }
    QImageReader reader(&file, format.value());
    const QImage image = reader.read();
    if (image.isNull()) {
        qCDebug(ftbImportC) << "The FTB image at" << imagePath << "is not valid";
        return {};
    }
    // QPixmap needs a running QGuiApplication, so parseDirectory needs one too when it gets a
    // valid logo from here.
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace FTBImportAPP
