#pragma once

#include <functional>

#include "ui/pageframework/BasePageProvider.h"

// A page provider that makes a fresh set of pages from its factories each time it is asked,
// so an opened dialog always shows the values as they are then.
class GenericPageProvider final : public BasePageProvider {
public:
    explicit GenericPageProvider(QString dialogTitle) : m_dialogTitle(std::move(dialogTitle)) {}

    QList<BasePage *> getPages() override
    {
        QList<BasePage *> pages;
        for (const auto &factory : m_creators) {
            if (BasePage *page = factory())
                pages.append(page);
        }
        return pages;
    }
    QString dialogTitle() override { return m_dialogTitle; }

    template <typename PageClass>
    void addPage()
    {
        m_creators.append([] { return static_cast<BasePage *>(new PageClass(nullptr)); });
    }

    // A factory that answers null adds no page that time.
    void addPage(std::function<BasePage *()> factory) { m_creators.append(std::move(factory)); }

private:
    QList<std::function<BasePage *()>> m_creators;
    QString m_dialogTitle;
};
