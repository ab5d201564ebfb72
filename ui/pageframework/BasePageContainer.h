#pragma once

#include <QString>

class BasePage;

// What a page may ask of the container that shows it.
class BasePageContainer {
public:
    virtual ~BasePageContainer() = default;
    // True when a page is shown afterwards.
    virtual bool selectPage(const QString &pageId) = 0;
    // Null when no page is shown.
    virtual BasePage *selectedPage() const = 0;
    // The page with that id, listed or not; null when there is none.
    virtual BasePage *getPage(const QString &pageId)
    {
        Q_UNUSED(pageId)
        return nullptr;
    }
    // Re-asks every page whether it is listed.
    virtual void refreshContainer() = 0;
    // A page asks that its window be closed; true when the window agreed.
    virtual bool requestClose() = 0;
};
