#pragma once

#include "ui/pages/BasePageContainer.h"
#include "ui/pages/BasePageProvider.h"

#include <QWidget>

class QLayout;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;

// Shows a provider's pages with a side list of their names and icons.
class PageContainer final : public QWidget, public BasePageContainer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageContainer)

public:
    explicit PageContainer(BasePageProvider *pageProvider, QString defaultId = QString(), QWidget *parent = nullptr);
    ~PageContainer() override;

    bool selectPage(const QString &pageId) override;
    void refreshContainer() override {}
    // Null when no page is shown.
    BasePage *selectedPage() const { return m_currentPage; }
    QList<BasePage *> getPages() const { return m_pages; }
    // Places the layout under the pages.
    void addButtons(QLayout *buttons);
    // Asks every page to apply, in order; false at the first refusal. The shown page is told
    // it closes only when all accepted.
    bool prepareToClose();

public slots:
    // Opens the help of the shown page in the browser; nothing without a page or help page.
    void help();

signals:
    void selectedPageChanged(BasePage *previous, BasePage *selected);

private:
    void showPage(int row);

    QList<BasePage *> m_pages;
    BasePage *m_currentPage = nullptr;
    QListWidget *m_pageList = nullptr;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
