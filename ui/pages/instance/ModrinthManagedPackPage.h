#pragma once

#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/pages/instance/PlatformManagedPackPage.h"

// A Modrinth pack: its versions come from Modrinth with their changelogs, and the installed one is the one whose name the instance keeps.
class ModrinthManagedPackPage final : public PlatformManagedPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthManagedPackPage)
public:
    ModrinthManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent = nullptr);
    ~ModrinthManagedPackPage() override;

    QString url() const override;

protected:
    QString helpPageName() const override;
    const ResourceAPI &api() const override { return m_api; }
    QString platformWord() const override;
    bool isInstalledVersion(const ModPlatform::IndexedVersion &version) const override;
    QString changelogHtml(const ModPlatform::IndexedVersion &version) const override;
    QString updateVersionName(const ModPlatform::IndexedVersion &version) const override;
    QString packFileFilter() const override;
    QString fetchingText() const override;

private:
    ModrinthAPI m_api;
};
