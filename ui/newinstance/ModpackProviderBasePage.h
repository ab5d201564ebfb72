#pragma once

#include <QString>

#include "ui/pageframework/BasePage.h"

// A pack browser page of the new instance dialog, whose search term the dialog carries from
// one such page to the next.
class ModpackProviderBasePage : public BasePage {
public:
    ~ModpackProviderBasePage() override = default;
    virtual void setSearchTerm(QString term) = 0;
    // The text in the page's search field.
    virtual QString getSerachTerm() const = 0;
};
