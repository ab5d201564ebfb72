#include "InstallLoaderPage.h"

#include "core/GameServices.h"
#include "game/PackProfile.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"
#include "ui/pages/BasePageContainer.h"

#include <QDialog>

namespace {

// No version names this parent, so a filter on it leaves the list empty.
const QString noGameVersion = QStringLiteral("AAA");

}  // namespace

InstallLoaderPage::InstallLoaderPage(const QString &uid, const QString &iconName, const QString &displayName,
                                     const Version &oldestGameVersion, PackProfile *profile)
    : VersionSelectWidget(nullptr), m_uid(uid), m_iconName(iconName), m_name(displayName)
{
    const QString gameVersion = profile->getComponentVersion(QStringLiteral("net.minecraft"));
    setEmptyString(tr("No versions are currently available for Minecraft %1").arg(gameVersion));
    // Loader versions made for another game version go; those that name none stay.
    setExactIfPresentFilter(BaseVersionList::ParentGameVersionRole, gameVersion);
    if (!oldestGameVersion.isEmpty() && Version(gameVersion) < oldestGameVersion)
        setExactFilter(BaseVersionList::ParentGameVersionRole, noGameVersion);

    const QString installed = profile->getComponentVersion(m_uid);
    if (!installed.isEmpty())
        setCurrentVersion(installed);
}

InstallLoaderPage::~InstallLoaderPage() = default;

QIcon InstallLoaderPage::icon() const
{
    return QIcon::fromTheme(m_iconName);
}

void InstallLoaderPage::openedImpl()
{
    if (m_loaded)
        return;
    GameServices *services = GameServices::instance();
    if (!services || !services->metadataIndex())
        return;
    m_list = services->metadataIndex()->get(m_uid);
    initialize(m_list.get(), false);
    m_loaded = true;
}

void InstallLoaderPage::setParentContainer(BasePageContainer *container)
{
    auto *containerWidget = dynamic_cast<QWidget *>(container);
    if (auto *dialog = containerWidget ? qobject_cast<QDialog *>(containerWidget->parentWidget()) : nullptr)
        connect(view(), &QAbstractItemView::doubleClicked, dialog, &QDialog::accept);
}
