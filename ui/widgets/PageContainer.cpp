/*
 * Keeps a list of page names beside a stack of page widgets, where a row number in the list is
 * also the page's index in m_pages. Selection goes through the list: a new current row calls
 * showPage, which closes the old page, opens the new one and then announces the change. Accepted
 * pages become children of the stack and are destroyed with it.
 */
#include "PageContainer.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QUrl>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/Config.h"

PageContainer::PageContainer(BasePageProvider *pageProvider, QString defaultId, QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout();
    m_pageList = new QListWidget(this);
    m_pageList->setMaximumWidth(200);
    m_pageList->setIconSize(QSize(32, 32));
    m_stack = new QStackedWidget(this);
    row->addWidget(m_pageList);
    row->addWidget(m_stack, 1);
    m_layout->addLayout(row, 1);

    // Pages that are not to be displayed or are no widgets are deleted here, so the provider must
    // give up ownership of what it returns.
    for (BasePage *page : pageProvider->getPages()) {
        if (!page->shouldDisplay()) {
            delete page;
            continue;
        }
        auto *widget = dynamic_cast<QWidget *>(page);
        if (!widget) {
            delete page;
            continue;
        }
        m_pages << page;
        widget->setParent(m_stack);
        m_stack->addWidget(widget);
        m_pageList->addItem(new QListWidgetItem(page->icon(), page->displayName()));
        page->setParentContainer(this);
    }
    // Connected before the first selection, so that setting the row also opens its page.
    connect(m_pageList, &QListWidget::currentRowChanged, this, &PageContainer::showPage);
    if (!selectPage(defaultId) && !m_pages.isEmpty())
        m_pageList->setCurrentRow(0);
}

PageContainer::~PageContainer() = default;

bool PageContainer::selectPage(const QString &pageId)
{
    for (int row = 0; row < m_pages.size(); ++row) {
        if (m_pages[row]->id() == pageId) {
            m_pageList->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void PageContainer::showPage(int row)
{
    BasePage *previous = m_currentPage;
    // Row -1, no current row, gives null: the old page is closed and none takes its place.
    BasePage *next = m_pages.value(row);
    if (previous == next)
        return;
    if (previous)
        previous->closed();
    m_currentPage = next;
    if (next) {
        m_stack->setCurrentWidget(dynamic_cast<QWidget *>(next));
        next->opened();
    }
    emit selectedPageChanged(previous, next);
}

void PageContainer::addButtons(QLayout *buttons)
{
    m_layout->addLayout(buttons);
}

bool PageContainer::prepareToClose()
{
    // Pages ahead of a refusing one have already applied, and a later attempt applies them again.
    for (BasePage *page : std::as_const(m_pages)) {
        if (!page->apply())
            return false;
    }
    if (m_currentPage)
        m_currentPage->closed();
    return true;
}

void PageContainer::help()
{
    if (!m_currentPage || m_currentPage->helpPage().isEmpty() || BuildConfig.helpPageUrlTemplate.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl(BuildConfig.helpPageUrlTemplate.arg(m_currentPage->helpPage())));
}
