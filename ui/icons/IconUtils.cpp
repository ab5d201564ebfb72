#include "IconUtils.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

namespace IconUtils {

const QStringList &validIconSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("svg"), QStringLiteral("png"),  QStringLiteral("ico"), QStringLiteral("gif"),
                                         QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")};
    return suffixes;
}

bool isIconSuffix(const QString &suffix)
{
    return validIconSuffixes().contains(suffix, Qt::CaseSensitive);
}

QString getIconFilter()
{
    return QStringLiteral("(*.") + validIconSuffixes().join(QStringLiteral(" *.")) + u')';
}

QString findBestIconIn(const QString &folder, const QString &key)
{
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if ((file.completeBaseName() == key || file.fileName() == key) && isIconSuffix(file.suffix()))
            return file.absoluteFilePath();
    }
    return QString();
}

QImage readOwnPng(const QString &path)
{
    // A resource never changes while the program runs, so each is decoded once: the program's
    // icon is asked for by the branded window's header picture and again for the application's
    // icon.
    static QMutex mutex;
    static QHash<QString, QImage> resources;
    const bool resource = path.startsWith(QLatin1String(":/"));
    if (resource) {
        QMutexLocker locker(&mutex);
        if (const auto found = resources.constFind(path); found != resources.cend())
            return *found;
    }
    QImageReader reader(path, "png");
    // with the format named and no guessing, the built-in reader takes it without the plugins
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (resource) {
        QMutexLocker locker(&mutex);
        resources.insert(path, image);
    }
    return image;
}

}  // namespace IconUtils
