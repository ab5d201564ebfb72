#include "FlameManagedPackPage.h"

#include "instances/BaseInstance.h"

FlameManagedPackPage::FlameManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent)
    : PlatformManagedPackPage(instance, window, parent)
{}

FlameManagedPackPage::~FlameManagedPackPage() = default;

QString FlameManagedPackPage::url() const
{
    return ModPlatform::getMetaURL(ModPlatform::ResourceProvider::FLAME, m_inst->getManagedPackID());
}

QString FlameManagedPackPage::helpPageName() const
{
    return QStringLiteral("curseforge-managed-pack");
}

QString FlameManagedPackPage::platformWord() const
{
    return QStringLiteral("Flame");
}

// The instance keeps the installed file's id as text; one that is no number is 0.
bool FlameManagedPackPage::isInstalledVersion(const ModPlatform::IndexedVersion &version) const
{
    return version.fileId.toInt() == m_inst->getManagedPackVersionID().toInt();
}

// Asked anew for every choice; the page waits for the answer.
QString FlameManagedPackPage::changelogHtml(const ModPlatform::IndexedVersion &version) const
{
    return m_api.getModFileChangelog(m_inst->getManagedPackID().toInt(), version.fileId.toInt());
}

// CurseForge file names are no version names: the instance keeps its name.
QString FlameManagedPackPage::updateVersionName(const ModPlatform::IndexedVersion &version) const
{
    Q_UNUSED(version)
    return {};
}

QString FlameManagedPackPage::packFileFilter() const
{
    return tr("CurseForge pack") + QStringLiteral(" (*.zip)");
}
