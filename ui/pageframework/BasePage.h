#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class BasePageContainer;

// What a page is, as its container lists it and titles it.
struct PageInfo {
    // Unique among the pages of one container; selectPage and getPage find the page by it.
    QString id;
    // The title in the side list and in the header.
    QString name;
    // A null icon leaves the row's icon place empty.
    QIcon icon;
    // The page on the help site; empty: the page has no help.
    QString helpPage;
};

// One page of a paged window or dialog, mixed into a widget class as its second base (the
// container reaches the widget by a dynamic cast). A page says what it is once, in info(),
// and overrides only what it does differently from the defaults:
//
//     class WorldsPage final : public QWidget, public BasePage {
//         Q_OBJECT
//     public:
//         PageInfo info() const override
//         {
//             return {QStringLiteral("worlds"), tr("Worlds"), QIcon::fromTheme(QStringLiteral("worlds")),
//                     QStringLiteral("Worlds")};
//         }
//         bool apply() override;      // only a page with something to save
//     };
//
// info() is asked each time the container shows the texts, so tr() in it follows a change of
// language. openedImpl/closedImpl run when the container shows and leaves the page,
// attachedImpl once the container has taken it over.
class BasePage {
public:
    virtual ~BasePage() = default;

    virtual PageInfo info() const = 0;
    QString id() const { return info().id; }
    QString displayName() const { return info().name; }
    QIcon icon() const { return info().icon; }
    QString helpPage() const { return info().helpPage; }

    // False means the page refuses: saving or closing the window stops there.
    virtual bool apply() { return true; }
    // Asked again on every refresh of the container's list; false keeps the page out of it.
    virtual bool shouldDisplay() const { return true; }
    // The language changed: the page re-reads the texts it set itself.
    virtual void retranslate() {}

    // The container that holds the page; null until one has taken it over.
    BasePageContainer *parentContainer() const { return m_container; }
    // Whether the container shows this page now.
    bool isOpened() const { return m_opened; }

protected:
    virtual void openedImpl() {}
    virtual void closedImpl() {}
    virtual void attachedImpl() {}

    // Shows `extra` after the page's title in the header, while this page is the one shown.
    void setHeaderInfo(const QString &extra) const
    {
        if (m_headerInfo)
            m_headerInfo(extra);
    }

private:
    // The container's side of the page: only the container writes these, and the launcher's
    // log window, which shows its one page without a container.
    friend class PageContainer;
    friend class ViewLogWindow;

    void attach(BasePageContainer *container, int listIndex, int stackIndex,
                std::function<void(const QString &extra)> headerInfo)
    {
        m_container = container;
        m_listIndex = listIndex;
        m_stackIndex = stackIndex;
        m_headerInfo = std::move(headerInfo);
        attachedImpl();
    }
    void opened()
    {
        m_opened = true;
        openedImpl();
    }
    void closed()
    {
        m_opened = false;
        closedImpl();
    }

    // Not owned.
    BasePageContainer *m_container = nullptr;
    // The page's row in the container's list of every page, and its place in the page area;
    // -1 for a page that is no widget.
    int m_listIndex = -1;
    int m_stackIndex = -1;
    std::function<void(const QString &extra)> m_headerInfo;
    bool m_opened = false;
};
