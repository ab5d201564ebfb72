#pragma once

#include "core/Version.h"
#include "ui/pages/BasePage.h"
#include "ui/widgets/VersionSelectWidget.h"

#include <memory>

class PackProfile;
namespace Meta {
class VersionList;
}

// One mod loader's versions for the game version of a component list: a version picker that is
// also a page of the loader installer. Its list is fetched the first time the page is shown.
class InstallLoaderPage final : public VersionSelectWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallLoaderPage)

public:
    // An empty `oldestGameVersion` means every game version. `profile` must outlive the page.
    InstallLoaderPage(const QString &uid, const QString &iconName, const QString &displayName,
                      const Version &oldestGameVersion, PackProfile *profile);
    ~InstallLoaderPage() override;

    QString id() const override { return m_uid; }
    QString displayName() const override { return m_name; }
    QIcon icon() const override;
    bool apply() override { return true; }
    bool shouldDisplay() const override { return true; }
    QString helpPage() const override { return {}; }
    void openedImpl() override;
    void closedImpl() override {}
    void setParentContainer(BasePageContainer *container) override;
    void retranslate() override {}

private:
    QString m_uid;
    QString m_iconName;
    QString m_name;
    bool m_loaded = false;
    // The index owns the list too; held here so the view never outlives its model.
    std::shared_ptr<Meta::VersionList> m_list;
};
