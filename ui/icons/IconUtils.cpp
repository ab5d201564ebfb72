#include "IconUtils.h"

#include <QDir>
#include <QFileInfo>

namespace IconUtils {

const QStringList &validIconSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("svg"), QStringLiteral("png"),  QStringLiteral("ico"), QStringLiteral("gif"),
                                         QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")};
    return suffixes;
}

bool isIconSuffix(const QString &suffix)
{
    return validIconSuffixes().contains(suffix.toLower());
}

QString findBestIconIn(const QString &folder, const QString &name)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    for (const QFileInfo &file : files) {
        if ((file.completeBaseName() == name || file.fileName() == name) && isIconSuffix(file.suffix()))
            return file.absoluteFilePath();
    }
    return QString();
}

}  // namespace IconUtils
