#pragma once

#include <QString>

// What a page may ask of the container that shows it.
class BasePageContainer {
public:
    virtual ~BasePageContainer() = default;
    // False for an unknown id.
    virtual bool selectPage(const QString &pageId) = 0;
    virtual void refreshContainer() = 0;
};
