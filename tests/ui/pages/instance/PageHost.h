#pragma once

#include "ui/pageframework/PageContainer.h"

#include <memory>

// One page shown in a page container, the way the instance window holds its pages: opened
// when the host is made; leave() and open() go to no page and back, as a player switching
// pages does. The container owns the page.
class PageHost {
public:
    explicit PageHost(BasePage *page) : m_provider(page), container(&m_provider, page->id())
    {
        container.resize(900, 600);
    }

    void leave() { container.showPage(-1); }
    void open() { container.showPage(0); }

private:
    struct Provider final : BasePageProvider {
        explicit Provider(BasePage *page) : page(page) {}
        QList<BasePage *> getPages() override { return {page}; }
        QString dialogTitle() override { return QStringLiteral("Test"); }
        BasePage *page;
    };
    Provider m_provider;

public:
    PageContainer container;
};
