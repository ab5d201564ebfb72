#pragma once

#include "core/Task.h"
#include "modindex/ModIndex.h"
#include "ui/pages/instance/ManagedPackPage.h"

class ResourceAPI;

// What the Modrinth and CurseForge pages do alike: fetch the pack's versions once per page,
// list them with the installed one marked, show the chosen version's changelog, and update to
// the chosen version (checked against its published digest), to a URL or to a local file.
// The platform pages answer the points in which the two differ.
class PlatformManagedPackPage : public ManagedPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlatformManagedPackPage)
public:
    PlatformManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent = nullptr);
    ~PlatformManagedPackPage() override;

    void suggestVersion() override;
    void update() override;
    void updateFromFile() override;

protected:
    void parseManagedPack() override;

    virtual const ResourceAPI &api() const = 0;
    // The word of the debug line of a fetch ("Modrinth", "Flame").
    virtual QString platformWord() const = 0;
    virtual bool isInstalledVersion(const ModPlatform::IndexedVersion &version) const = 0;
    // The changelog as HTML, before the list patch.
    virtual QString changelogHtml(const ModPlatform::IndexedVersion &version) const = 0;
    // The version name the update puts into the instance's name; empty keeps the name.
    virtual QString updateVersionName(const ModPlatform::IndexedVersion &version) const = 0;
    virtual QString packFileFilter() const = 0;
    // Shown in the changelog while the list is fetched; empty leaves the changelog as it was.
    virtual QString fetchingText() const { return {}; }

    // Takes in the platform's answer.
    void takeVersions(const QList<ModPlatform::IndexedVersion> &versions);

    Task::Ptr m_fetchJob;
    ModPlatform::IndexedPack m_pack;
};
