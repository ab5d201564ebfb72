#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

// Where the FTB pages' list models meet the shared pack logo cache. Until the cache is wired in,
// rows show the placeholder and no logo file is offered as the new instance's icon.
namespace PackLogoHook {

inline QIcon icon(const QString &base, const QString &key, const QStringList &urls)
{
    Q_UNUSED(base)
    Q_UNUSED(key)
    Q_UNUSED(urls)
    return QIcon::fromTheme(QStringLiteral("screenshot-placeholder"));
}

inline void fetch(const QString &base, const QString &key, const QString &url, std::function<void(const QString &)> callback)
{
    Q_UNUSED(base)
    Q_UNUSED(key)
    Q_UNUSED(url)
    Q_UNUSED(callback)
}

}  // namespace PackLogoHook
