#include "IconProxy.h"

#include <QIcon>
#include <QWidget>

IconProxy::IconProxy(QWidget *parentWidget) : QIdentityProxyModel(parentWidget), m_parentWidget(parentWidget)
{
    connect(parentWidget, &QObject::destroyed, this, &IconProxy::widgetGone);
}

void IconProxy::widgetGone()
{
    m_parentWidget = nullptr;
}

QVariant IconProxy::data(const QModelIndex &proxyIndex, int role) const
{
    const QVariant value = QIdentityProxyModel::data(proxyIndex, role);
    if (role != Qt::DecorationRole || proxyIndex.column() != 0 || !m_parentWidget)
        return value;
    const QString word = value.toString();
    if (word == QLatin1String("warning"))
        return QIcon::fromTheme(QStringLiteral("status-yellow"));
    if (word == QLatin1String("error"))
        return QIcon::fromTheme(QStringLiteral("status-bad"));
    return QIcon::fromTheme(QStringLiteral("status-good"));
}
