#pragma once

#include "ui/pageframework/BasePageContainer.h"
#include "ui/pageframework/BasePageProvider.h"

#include <QModelIndex>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLayout;
class QStackedLayout;
class PageEntryFilterModel;
class PageModel;
class PageView;

// Shows a provider's pages: a side list of titles and icons, a header with the shown page's
// title above the page area, and a row below for the owner's buttons. Pages whose
// shouldDisplay is false stay in the container but are not listed.
class PageContainer final : public QWidget, public BasePageContainer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageContainer)

public:
    explicit PageContainer(BasePageProvider *pageProvider, const QString &defaultId = QString(), QWidget *parent = nullptr);
    ~PageContainer() override;

    bool requestClose() override;
    // An unknown or unlisted id shows the first listed page; false only when nothing is listed.
    bool selectPage(const QString &pageId) override;
    BasePage *selectedPage() const override { return m_currentPage; }
    BasePage *getPage(const QString &pageId) override;
    void refreshContainer() override;
    void setParentContainer(BasePageContainer *container) { m_parentContainer = container; }

    // Every page, listed or not, in the provider's order.
    QList<BasePage *> getPages() const;
    // Place the owner's buttons under the page area.
    void addButtons(QWidget *buttons);
    void addButtons(QLayout *buttons);
    void useSidebarStyle(bool use);
    // A window that shows one page for good hides the list beside it.
    void setPageListVisible(bool visible);

    // Every page applies in order; at the first refusal nothing more is asked and the shown page
    // stays open. When all agree the shown page is closed.
    bool prepareToClose();
    // Every page applies in order; false at the first refusal. Closes nothing.
    bool saveAll();
    void retranslate();

public slots:
    // Opens the shown page's help page; nothing when it has none.
    void help();
    void currentChanged(const QModelIndex &current);
    // -1 shows no page.
    void showPage(int row);

signals:
    void selectedPageChanged(BasePage *previous, BasePage *selected);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createUI();
    QModelIndex listedIndexOf(BasePage *page) const;

    BasePageContainer *m_parentContainer = nullptr;
    BasePage *m_currentPage = nullptr;
    PageEntryFilterModel *m_proxyModel = nullptr;
    PageModel *m_model = nullptr;
    QStackedLayout *m_pageStack = nullptr;
    PageView *m_pageList = nullptr;
    QLabel *m_header = nullptr;
    QGridLayout *m_layout = nullptr;
    // Set while the list is refiltered, so the rows that move meanwhile switch no page.
    bool m_refreshing = false;
};
