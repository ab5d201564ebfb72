#pragma once

#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

#include "modindex/ModIndex.h"

// Instance folders of the FTB desktop app, read for import.
namespace FTBImportAPP {

struct Modpack {
    // The folder that was read; empty when it held no readable instance.
    QString path;
    QString uuid;
    int id = 0;
    int versionId = 0;
    QString name;
    QString version;
    QString mcVersion;
    // Milliseconds; long-played instances pass what 32 bits hold.
    qint64 totalPlayTime = 0;
    // Invalid when the instance names none.
    QVariant jvmArgs;
    std::optional<ModPlatform::ModLoaderType> loaderType;
    QString loaderVersion;
    QIcon icon;
};

// The FTB app's data folder: ".ftba" in the user's application support folder.
QString getFTBRoot();
// The instance folder the app's settings file names ("instanceLocation"), read only; empty when
// the file is missing or unreadable. The file under "storage" wins over the older one under "bin".
QString getDynamicPath();

// Reads instance.json (and the older version files, the logo) of one app instance folder.
// Never throws; an unreadable folder gives a record with an empty path.
Modpack parseDirectory(QString path);
// Fills the loader from .ftbapp/version.json or version.json when one names a known loader;
// otherwise leaves both as they are.
void legacyInstanceParsing(QString path, std::optional<ModPlatform::ModLoaderType> *loaderType, QString *loaderVersion);
// The app's logo file: one type byte, then the image. An empty icon when there is none.
QIcon loadFTBIcon(const QString &imagePath);

}  // namespace FTBImportAPP

Q_DECLARE_METATYPE(FTBImportAPP::Modpack)
