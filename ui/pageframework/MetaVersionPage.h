#pragma once

#include "ui/pageframework/BasePage.h"

#include <memory>

class QAbstractItemView;
class VersionSelectWidget;
namespace Meta {
class VersionList;
}

// A page of an installer dialog over one package of the meta-data index, whose uid is the
// page's id: the package's version list goes into the page's selector the first time the page
// is shown, and a double-click on a version in the page's chosen view accepts the dialog.
class MetaVersionPage : public BasePage {
public:
    ~MetaVersionPage() override;

    PageInfo info() const override { return m_info; }

protected:
    explicit MetaVersionPage(PageInfo info);

    // The selector that shows the package's versions.
    virtual VersionSelectWidget *packageSelector() = 0;
    // The list whose double-click accepts the dialog around the container.
    virtual QAbstractItemView *acceptingView() = 0;
    // Runs once on the package's list before the selector gets it.
    virtual void prepareList(Meta::VersionList &list) { Q_UNUSED(list) }

    void openedImpl() override;
    void attachedImpl() override;

private:
    const PageInfo m_info;
    bool m_loaded = false;
    // The index owns the list too; held here so the selector never outlives its model.
    std::shared_ptr<Meta::VersionList> m_list;
};
