#include "HintOverrideProxyStyle.h"

#include <QIcon>

HintOverrideProxyStyle::HintOverrideProxyStyle(QStyle *style) : QProxyStyle(style)
{
    // Code that asks which style is in force reads the object name; it must be the drawing style's.
    setObjectName(baseStyle()->objectName());
}

int HintOverrideProxyStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                      QStyleHintReturn *returnData) const
{
    switch (hint) {
    case QStyle::SH_ItemView_ActivateItemOnSingleClick:
        return 0;
    case QStyle::SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton | Qt::MiddleButton;
    case QStyle::SH_Slider_PageSetButtons:
        return Qt::RightButton;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QIcon HintOverrideProxyStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    QString name;
    switch (standardIcon) {
    case QStyle::SP_MessageBoxCritical:
        name = QStringLiteral("status-bad");
        break;
    case QStyle::SP_MessageBoxWarning:
        name = QStringLiteral("status-yellow");
        break;
    case QStyle::SP_MessageBoxInformation:
        name = QStringLiteral("about");
        break;
    case QStyle::SP_MessageBoxQuestion:
        name = QStringLiteral("help");
        break;
    default:
        break;
    }
    // The theme's picture is looked up when drawn, so it follows a change of icon theme.
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
