#pragma once

#include "core/Version.h"
#include "ui/pageframework/MetaVersionPage.h"
#include "ui/widgets/VersionSelectWidget.h"

class PackProfile;

// One mod loader's versions for the game version of a component list: a version picker that is
// also a page of the loader installer. Its list is fetched the first time the page is shown.
class InstallLoaderPage final : public VersionSelectWidget, public MetaVersionPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallLoaderPage)

public:
    // An empty `oldestGameVersion` means every game version. `profile` must outlive the page.
    InstallLoaderPage(const QString &uid, const QString &iconName, const QString &displayName,
                      const Version &oldestGameVersion, PackProfile *profile);
    ~InstallLoaderPage() override;

protected:
    VersionSelectWidget *packageSelector() override { return this; }
    QAbstractItemView *acceptingView() override { return view(); }
};
