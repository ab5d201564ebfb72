#pragma once

#include "modplatform/flame/FlameAPI.h"
#include "ui/pages/instance/PlatformManagedPackPage.h"

// A CurseForge pack: its files come from CurseForge, each changelog is asked for when the file is chosen, and the installed one is the file whose id the instance keeps.
class FlameManagedPackPage final : public PlatformManagedPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameManagedPackPage)
public:
    FlameManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent = nullptr);
    ~FlameManagedPackPage() override;

    QString url() const override;

protected:
    QString helpPageName() const override;
    const ResourceAPI &api() const override { return m_api; }
    QString platformWord() const override;
    bool isInstalledVersion(const ModPlatform::IndexedVersion &version) const override;
    QString changelogHtml(const ModPlatform::IndexedVersion &version) const override;
    QString updateVersionName(const ModPlatform::IndexedVersion &version) const override;
    QString packFileFilter() const override;

private:
    FlameAPI m_api;
};
