/*
 * Fetches a package's version list when its page is first opened, but wires the double-click
 * earlier, when the container attaches the page, so acceptingView() must return a view by then.
 */
#include "MetaVersionPage.h"

#include "core/GameServices.h"
#include "ui/pageframework/BasePageContainer.h"
#include "ui/widgets/VersionSelectWidget.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"

#include <QAbstractItemView>
#include <QDialog>

MetaVersionPage::MetaVersionPage(PageInfo info) : m_info(std::move(info)) {}

MetaVersionPage::~MetaVersionPage() = default;

void MetaVersionPage::openedImpl()
{
    if (m_loaded)
        return;
    GameServices *services = GameServices::instance();
    if (!services || !services->metadataIndex())
        return;
    m_list = services->metadataIndex()->get(m_info.id);
    prepareList(*m_list);
    packageSelector()->initialize(m_list.get());
    // Set only at the end: an opening without services or index leaves it false, and the next
    // opening tries again.
    m_loaded = true;
}

void MetaVersionPage::attachedImpl()
{
    auto *containerWidget = dynamic_cast<QWidget *>(parentContainer());
    QAbstractItemView *view = acceptingView();
    // The dialog is looked up at the click: the container may be placed into it later.
    QObject::connect(view, &QAbstractItemView::doubleClicked, view, [containerWidget] {
        if (auto *dialog = containerWidget ? qobject_cast<QDialog *>(containerWidget->window()) : nullptr)
            dialog->accept();
    });
}
