#pragma once

#include "ui/pageframework/BasePage.h"

#include <QList>
#include <QString>

// A source of pages for a page container.
class BasePageProvider {
public:
    // New pages without a parent, in the order they are listed; the container that asks for
    // them takes them over.
    virtual QList<BasePage *> getPages() = 0;
    // The window title of a page dialog over these pages.
    virtual QString dialogTitle() = 0;
    virtual ~BasePageProvider() = default;
};
