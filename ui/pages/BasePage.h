#pragma once

#include <QIcon>
#include <QString>

class BasePageContainer;

// One page of a paged window or dialog.
class BasePage {
public:
    virtual ~BasePage() = default;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QIcon icon() const = 0;
    // False keeps the window open.
    virtual bool apply() { return true; }
    virtual bool shouldDisplay() const { return true; }
    virtual QString helpPage() const { return {}; }
    void opened()
    {
        isOpened = true;
        openedImpl();
    }
    void closed()
    {
        isOpened = false;
        closedImpl();
    }
    virtual void openedImpl() {}
    virtual void closedImpl() {}
    // The container that took the page; not owned.
    virtual void setParentContainer(BasePageContainer *container) { m_container = container; }
    virtual void retranslate() {}

    bool isOpened = false;

protected:
    BasePageContainer *m_container = nullptr;
};
