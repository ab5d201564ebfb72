#include "KVLIcon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

IconType operator--(IconType &type, int)
{
    const IconType before = type;
    switch (type) {
    case FromFile: type = Intermediate; break;
    case Intermediate: type = BuiltIn; break;
    case BuiltIn: type = NoIcon; break;
    default: break;
    }
    return before;
}

QIcon IconVariant::builtInIcon() const
{
    if (builtIn.isNull()) {
        for (const QString &file : builtInFiles)
            builtIn.addFile(file);
    }
    return builtIn;
}

QIcon IconVariant::fileIcon() const
{
    if (icon.isNull() && !filePath.isEmpty())
        icon = readFile(filePath);
    return icon;
}

// One reader finds the format and reads every picture the file holds: asking it first whether it
// can read, and then handing the file to the icon, which opens and sniffs it again, read each
// file twice.
QIcon IconVariant::readFile(const QString &path)
{
    QIcon icon;
    QImageReader reader(path);
    // A drawing goes to Qt's SVG icon engine, which draws it sharp at every size; read as a
    // picture it would be one bitmap of the drawing's nominal size.
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz")
        return QIcon(path);
    QImage picture;
    while (reader.read(&picture)) {
        icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal, QIcon::Off);
        if (!reader.jumpToNextImage())
            break;
    }
    return icon;
}

QString KVLIcon::name() const
{
    return displayName.isEmpty() ? key : displayName;
}

bool KVLIcon::has(IconType type) const
{
    if (type >= TypeCount)
        return false;
    return variants[type].present();
}

QIcon KVLIcon::icon() const
{
    if (currentType == NoIcon)
        return QIcon();
    const IconVariant &current = variants[currentType];
    if (!current.icon.isNull())
        return current.icon;
    if (!current.filePath.isEmpty())
        return current.fileIcon();
    // As QIcon::fromTheme(name, fallback) decides, with the fallback made only when it shows.
    const QIcon themed = QIcon::fromTheme(current.themeName);
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    return current.builtInIcon();
}

void KVLIcon::raiseTo(IconType type)
{
    if (currentType == NoIcon || currentType < type)
        currentType = type;
}

void KVLIcon::replace(IconType type, const QIcon &icon, const QString &path)
{
    if (type >= TypeCount)
        return;
    variants[type] = IconVariant{icon, QString(), path, {}, QIcon()};
    raiseTo(type);
}

void KVLIcon::replace(IconType type, const QString &themeName, const QStringList &builtInFiles)
{
    if (type >= TypeCount)
        return;
    variants[type] = IconVariant{QIcon(), themeName, QString(), builtInFiles, QIcon()};
    raiseTo(type);
}

void KVLIcon::remove(IconType type)
{
    if (type >= TypeCount)
        return;
    variants[type].icon = QIcon();
    variants[type].filePath.clear();
    for (IconType rank = type; rank != NoIcon; rank--) {
        if (variants[rank].present()) {
            currentType = rank;
            return;
        }
    }
    currentType = NoIcon;
}

QString KVLIcon::getFilePath() const
{
    if (currentType == NoIcon)
        return QString();
    return variants[currentType].filePath;
}
