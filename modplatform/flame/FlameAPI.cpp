#include "FlameAPI.h"

#include <QUrl>

#include "core/Config.h"

QString FlameAPI::getInfoURL(const QString &addonId) const
{
    return QStringLiteral("%1/mods/%2").arg(BuildConfig.curseForgeApiUrl, QString::fromLatin1(QUrl::toPercentEncoding(addonId)));
}
