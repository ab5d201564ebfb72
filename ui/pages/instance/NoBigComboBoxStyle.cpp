#include "NoBigComboBoxStyle.h"

#include <QApplication>
#include <QDebug>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

NoBigComboBoxStyle::NoBigComboBoxStyle(QStyle *style) : QProxyStyle(style) {}

int NoBigComboBoxStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                  QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

NoBigComboBoxStyle *NoBigComboBoxStyle::getInstance(QStyle *style)
{
    static QMutex s_singleton_instances_mutex_;
    static QMap<QStyle *, NoBigComboBoxStyle *> s_singleton_instances_;
    QMutexLocker locker(&s_singleton_instances_mutex_);
    if (NoBigComboBoxStyle *found = s_singleton_instances_.value(style))
        return found;
    auto *proxy = new NoBigComboBoxStyle(style);
    // QProxyStyle takes its base style over; the base stays the widget's own, so it is given
    // back to nobody and lives as long as the proxy, which lives as long as the application.
    proxy->setParent(qApp);
    s_singleton_instances_.insert(style, proxy);
    qDebug() << "QProxyStyle NoBigComboBox created for" << style->objectName() << style;
    return proxy;
}
