/*
 * Fills in what the shared managed pack page asks of a platform: the pack's web address, the
 * wording, the test for the installed version, the changelog as HTML and the file filter. Each
 * answer is worked out from the instance or from the version passed in, so nothing is cached here.
 */
#include "ModrinthManagedPackPage.h"

#include "instances/BaseInstance.h"
#include "ui/Markdown.h"

ModrinthManagedPackPage::ModrinthManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent)
    : PlatformManagedPackPage(instance, window, parent)
{}

ModrinthManagedPackPage::~ModrinthManagedPackPage() = default;

QString ModrinthManagedPackPage::url() const
{
    return ModPlatform::getMetaURL(ModPlatform::ResourceProvider::MODRINTH, m_inst->getManagedPackID());
}

QString ModrinthManagedPackPage::helpPageName() const
{
    return QStringLiteral("modrinth-managed-pack");
}

QString ModrinthManagedPackPage::platformWord() const
{
    return QStringLiteral("Modrinth");
}

QString ModrinthManagedPackPage::fetchingText() const
{
    return tr("Fetching changelogs...");
}

// Modrinth's version names are what the instance keeps of the installed version.
bool ModrinthManagedPackPage::isInstalledVersion(const ModPlatform::IndexedVersion &version) const
{
    return version.version == m_inst->getManagedPackVersionName();
}

QString ModrinthManagedPackPage::changelogHtml(const ModPlatform::IndexedVersion &version) const
{
    // The changelog is handled as Markdown, so it is converted before it is shown as HTML.
    return markdownToHTML(version.changelog);
}

QString ModrinthManagedPackPage::updateVersionName(const ModPlatform::IndexedVersion &version) const
{
    // The same field that isInstalledVersion compares with the instance's stored name.
    return version.version;
}

QString ModrinthManagedPackPage::packFileFilter() const
{
    return tr("Modrinth pack") + QStringLiteral(" (*.mrpack *.zip)");
}
