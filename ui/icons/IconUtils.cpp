#include "IconUtils.h"

#include <QDirIterator>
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

}  // namespace IconUtils
