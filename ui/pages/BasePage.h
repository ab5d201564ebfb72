#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class BasePageContainer;

// One page of a paged window or dialog. Mixed into a widget class as its second base; the
// container reaches the widget by a dynamic cast.
class BasePage {
public:
    virtual ~BasePage() = default;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QIcon icon() const = 0;
    // False means the page refuses: saving or closing the window stops there.
    virtual bool apply() { return true; }
    // Asked again on every refresh of the container's list.
    virtual bool shouldDisplay() const { return true; }
    // Empty: the page has no help.
    virtual QString helpPage() const { return QString(); }
    virtual void openedImpl() {}
    virtual void closedImpl() {}
    virtual void setParentContainer(BasePageContainer *container) { ownerContainer = container; }
    virtual void retranslate() {}

    // Run by the container when it shows the page and when it leaves it.
    void opened()
    {
        pageOpen = true;
        openedImpl();
    }
    void closed()
    {
        pageOpen = false;
        closedImpl();
    }

    // Written by the container that holds the page.
    int stackPosition = -1;
    int listPosition = -1;
    // Set by the container: called with the page's own id and a text to show after its title in
    // the header; ignored unless the page is the one shown.
    std::function<void(const QString &pageId, const QString &extra)> headerInfoCallback;
    // Not owned.
    BasePageContainer *ownerContainer = nullptr;
    bool pageOpen = false;
};
