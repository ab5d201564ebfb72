/*
 * Lists pages beside a stacked area and shows the one whose row is current. The provider's pages
 * go into PageModel, PageEntryFilterModel leaves out those that do not want to be displayed, and
 * PageView shows the rest. A change of the view's current row runs through currentChanged to
 * showPage, which closes the old page and opens the new one; selectPage and refreshContainer
 * mostly work by moving that row. A page's list index refers to the unfiltered model, so it is
 * mapped through the proxy before it reaches the view.
 */
#include "PageContainer.h"
#include "PageContainer_p.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QUrl>

#include "ui/desktop/DesktopServices.h"
#include "core/Config.h"

PageModel::PageModel(QObject *parent) : QAbstractListModel(parent)
{
    QPixmap empty(24, 24);
    empty.fill(Qt::transparent);
    m_emptyIcon = QIcon(empty);
}

void PageModel::setPages(const QList<BasePage *> &pages)
{
    beginResetModel();
    m_pages = pages;
    endResetModel();
}

int PageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant PageModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BasePage *page = m_pages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return page->displayName();
    case Qt::DecorationRole: {
        const QIcon icon = page->icon();
        if (icon.isNull())
            return m_emptyIcon;
        const QPixmap picture = icon.pixmap(48, 48, QIcon::Normal, QIcon::Off);
        QIcon shown(picture);
        // Selected, the style would lay the selection colour over the picture, which washes a
        // coloured icon out on the selection bar: the selected page keeps its own colours.
        shown.addPixmap(picture, QIcon::Selected, QIcon::Off);
        return shown;
    }
    default:
        return {};
    }
}

// shouldDisplay() is asked whenever the filter is evaluated, so a page that changes its mind is
// listed or dropped once refreshContainer() invalidates the proxy.
bool PageEntryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const auto *pages = qobject_cast<const PageModel *>(sourceModel());
    if (!pages || sourceRow < 0 || sourceRow >= pages->pages().size())
        return false;
    return pages->pages().at(sourceRow)->shouldDisplay() && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

QSize PageViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), 32));
    return size;
}

PageView::PageView(QWidget *parent) : QListView(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setItemDelegate(new PageViewDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Installing twice only moves the filter, so this is safe whether or not the area does it.
    verticalScrollBar()->installEventFilter(this);
}

// Fits the widest row: a column of 150, a frame of 1 and a visible scroll bar of 14 give 150 + 2 +
// 5 + 14 = 171.
QSize PageView::sizeHint() const
{
    int width = sizeHintForColumn(0) + 2 * frameWidth() + 5;
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->width();
    return {width, 100};
}

bool PageView::eventFilter(QObject *watched, QEvent *event)
{
    // The bar's width counts in sizeHint() only while the bar is visible, so the layout has to ask
    // again when it comes or goes.
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QListView::eventFilter(watched, event);
}

PageContainer::PageContainer(BasePageProvider *pageProvider, const QString &defaultId, QWidget *parent) : QWidget(parent)
{
    m_proxyModel = new PageEntryFilterModel(this);
    m_model = new PageModel(this);
    createUI();
    useSidebarStyle(true);

    const QList<BasePage *> pages = pageProvider ? pageProvider->getPages() : QList<BasePage *>();
    for (int i = 0; i < pages.size(); ++i) {
        BasePage *page = pages.at(i);
        // A page that is no widget keeps -1 and gets the blank widget when shown. Widget pages
        // start at 1, since createUI() has put the blank one at 0.
        int stackIndex = -1;
        if (auto *widget = dynamic_cast<QWidget *>(page)) {
            widget->setParent(this);
            stackIndex = m_pageStack->addWidget(widget);
        }
        page->attach(this, i, stackIndex, [this, page](const QString &extra) {
            if (m_currentPage == page)
                m_header->setText(page->displayName() + extra);
        });
    }
    m_model->setPages(pages);
    m_proxyModel->setSourceModel(m_model);
    m_proxyModel->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_pageList->setIconSize(QSize(24, 24));
    m_pageList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pageList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pageList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pageList->setModel(m_proxyModel);
    // setModel() gives the view a new selection model, so this connection has to be made after it.
    connect(m_pageList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_refreshing)
                    currentChanged(current);
            });

    m_pageStack->setStackingMode(QStackedLayout::StackOne);
    m_pageList->setFocus();
    selectPage(defaultId);
}

PageContainer::~PageContainer()
{
    // Pages that are widgets are children and go with the container; any other is ours too.
    for (BasePage *page : m_model->pages()) {
        if (!dynamic_cast<QWidget *>(page))
            delete page;
    }
}

void PageContainer::createUI()
{
    m_pageStack = new QStackedLayout;
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    m_pageStack->addWidget(new QWidget(this));

    m_pageList = new PageView;
    m_header = new QLabel;
    QFont headerFont = m_header->font();
    headerFont.setWeight(QFont::Bold);
    // pointSize() is -1 for a font sized in pixels; such a font keeps its size, whereas 9 points
    // become 11.
    if (headerFont.pointSize() > 0)
        headerFont.setPointSize(headerFont.pointSize() + 2);
    m_header->setFont(headerFont);

    auto *headerRow = new QHBoxLayout;
    const int leftMargin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    headerRow->addSpacerItem(new QSpacerItem(leftMargin, 0, QSizePolicy::Fixed, QSizePolicy::Ignored));
    headerRow->addWidget(m_header);
    headerRow->setContentsMargins(0, 6, 0, 0);

    m_layout = new QGridLayout;
    m_layout->addLayout(headerRow, 0, 1);
    m_layout->addWidget(m_pageList, 0, 0, 3, 1);
    m_layout->addLayout(m_pageStack, 1, 1);
    m_layout->setColumnStretch(1, 4);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_layout);
}

void PageContainer::addButtons(QWidget *buttons)
{
    m_layout->addWidget(buttons, 2, 1, 1, 2);
}

void PageContainer::addButtons(QLayout *buttons)
{
    m_layout->addLayout(buttons, 2, 1, 1, 2);
}

void PageContainer::setPageListVisible(bool visible)
{
    m_pageList->setVisible(visible);
}

void PageContainer::useSidebarStyle(bool use)
{
    m_pageList->setProperty("_kde_side_panel_view", use);
}

QList<BasePage *> PageContainer::getPages() const
{
    return m_model->pages();
}

QModelIndex PageContainer::listedIndexOf(BasePage *page) const
{
    // m_listIndex is a row of the unfiltered model; the result is invalid for a null page or one
    // the filter hides.
    return page ? m_proxyModel->mapFromSource(m_model->index(page->m_listIndex)) : QModelIndex();
}

bool PageContainer::selectPage(const QString &pageId)
{
    // An unknown id or a hidden page falls back to the first listed row, and that counts as
    // success; false means that nothing is listed.
    QModelIndex index = listedIndexOf(getPage(pageId));
    if (!index.isValid())
        index = m_proxyModel->index(0, 0);
    if (!index.isValid())
        return false;
    m_pageList->setCurrentIndex(index);
    return true;
}

BasePage *PageContainer::getPage(const QString &pageId)
{
    for (BasePage *page : m_model->pages()) {
        if (page->id() == pageId)
            return page;
    }
    return nullptr;
}

// Keeps the shown page open if it still wants to be displayed, and otherwise moves to the first
// listed one. m_refreshing mutes the row signal meanwhile, so a page is not closed and reopened
// just because rows moved.
void PageContainer::refreshContainer()
{
    {
        // Rows that disappear move the list's current row on their own; only the outcome counts.
        const QScopedValueRollback guard(m_refreshing, true);
        m_proxyModel->invalidate();
    }
    if (m_currentPage && m_currentPage->shouldDisplay()) {
        const QModelIndex shown = listedIndexOf(m_currentPage);
        if (m_pageList->currentIndex() != shown) {
            const QScopedValueRollback guard(m_refreshing, true);
            m_pageList->setCurrentIndex(shown);
        }
        return;
    }
    const QModelIndex first = m_proxyModel->index(0, 0);
    // Setting the same row again would send no signal, hence the direct call. With nothing listed,
    // the invalid index closes the page still shown and brings up the blank widget; with no page
    // shown either, there is nothing to do.
    if (m_pageList->currentIndex() == first) {
        // The list moved there already, or nothing is listed: show what it points at.
        if (first.isValid() || m_currentPage)
            currentChanged(first);
        return;
    }
    m_pageList->setCurrentIndex(first);
}

void PageContainer::currentChanged(const QModelIndex &current)
{
    const int row = current.isValid() ? m_proxyModel->mapToSource(current).row() : -1;
    // Sent before the switch: the old page is still open and the new one not yet opened. An
    // invalid index gives row -1, for which value() returns null.
    emit selectedPageChanged(m_currentPage, m_model->pages().value(row, nullptr));
    showPage(row);
}

void PageContainer::showPage(int row)
{
    if (m_currentPage)
        m_currentPage->closed();
    BasePage *page = m_model->pages().value(row, nullptr);
    // Set, like the header below, before opened() runs, so openedImpl() can already call
    // setHeaderInfo() and its text is not overwritten.
    m_currentPage = page;
    if (!page) {
        m_pageStack->setCurrentIndex(0);
        m_header->setText(QString());
        return;
    }
    m_pageStack->setCurrentIndex(page->m_stackIndex >= 0 ? page->m_stackIndex : 0);
    m_header->setText(page->displayName());
    page->opened();
}

bool PageContainer::requestClose()
{
    return m_parentContainer ? m_parentContainer->requestClose() : false;
}

bool PageContainer::prepareToClose()
{
    if (!saveAll())
        return false;
    // Reached only after every page has saved, so a refused close leaves the current page open.
    if (m_currentPage)
        m_currentPage->closed();
    return true;
}

bool PageContainer::saveAll()
{
    // Every page is asked, hidden ones too, in the provider's order. If the third refuses, the
    // first two have already applied and the later ones are not asked.
    for (BasePage *page : m_model->pages()) {
        if (!page->apply())
            return false;
    }
    return true;
}

void PageContainer::retranslate()
{
    // Reset before the pages run, so a page that calls setHeaderInfo() in its retranslate() adds
    // to the new title.
    if (m_currentPage)
        m_header->setText(m_currentPage->displayName());
    for (BasePage *page : m_model->pages())
        page->retranslate();
}

void PageContainer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PageContainer::help()
{
    // Without a shown page, a help name or a URL template the request is silently dropped.
    if (!m_currentPage || m_currentPage->helpPage().isEmpty() || BuildConfig.helpPageUrlTemplate.isEmpty())
        return;
    DesktopServices::openUrl(QUrl(BuildConfig.helpPageUrlTemplate.arg(m_currentPage->helpPage())));
}
