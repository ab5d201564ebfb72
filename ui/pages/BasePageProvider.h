#pragma once

#include "ui/pages/BasePage.h"

#include <QList>
#include <QString>

// A source of pages for a page container; the container owns the pages it gets.
class BasePageProvider {
public:
    virtual ~BasePageProvider() = default;
    virtual QList<BasePage *> getPages() = 0;
    virtual QString dialogTitle() = 0;
};
