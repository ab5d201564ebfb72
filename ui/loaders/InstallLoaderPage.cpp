#include "InstallLoaderPage.h"

#include "game/PackProfile.h"

namespace {

// No version names this parent, so a filter on it leaves the list empty.
const QString noGameVersion = QStringLiteral("AAA");

}  // namespace

InstallLoaderPage::InstallLoaderPage(const QString &uid, const QString &iconName, const QString &displayName,
                                     const Version &oldestGameVersion, PackProfile *profile)
    : VersionSelectWidget(nullptr), MetaVersionPage({uid, displayName, QIcon::fromTheme(iconName), QString()})
{
    const QString gameVersion = profile->getComponentVersion(QStringLiteral("net.minecraft"));
    setEmptyString(tr("No versions are currently available for Minecraft %1").arg(gameVersion));
    // Loader versions made for another game version go; those that name none stay.
    setExactIfPresentFilter(BaseVersionList::ParentGameVersionRole, gameVersion);
    if (!oldestGameVersion.isEmpty() && Version(gameVersion) < oldestGameVersion)
        setExactFilter(BaseVersionList::ParentGameVersionRole, noGameVersion);

    const QString installed = profile->getComponentVersion(uid);
    if (!installed.isEmpty())
        setCurrentVersion(installed);
}

InstallLoaderPage::~InstallLoaderPage() = default;
