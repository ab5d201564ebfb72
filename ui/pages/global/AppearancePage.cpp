/*
 * Sets the page's margins: 6 pixels on the right, none elsewhere.
 */
#include "AppearancePage.h"

#include <QLayout>

AppearancePage::AppearancePage(QWidget *parent) : AppearanceWidget(false, parent)
{
    layout()->setContentsMargins(0, 0, 6, 0);
}
