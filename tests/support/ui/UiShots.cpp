#include "UiShots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace UiShots {

QString folder(const QString &area)
{
    const QString path = QDir::cleanPath(QStringLiteral(TH_BIN_DIR "/../ui-shots/") + area);
    QDir().mkpath(path);
    return path;
}

bool save(QWidget *widget, const QString &area, const QString &name)
{
    return widget && widget->grab().save(QDir(folder(area)).filePath(name + QStringLiteral(".png")));
}

}  // namespace UiShots
