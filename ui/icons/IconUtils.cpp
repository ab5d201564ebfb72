#include "IconUtils.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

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
    QImageReader reader(path, "png");
    // with the format named and no guessing, the built-in reader takes it without the plugins
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace IconUtils
