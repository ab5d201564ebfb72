/*
 * Puts the questions of an install to the player in modal dialogs and waits for the answers. The
 * parent window is looked up anew for each dialog, because the page may vanish in between. Backing
 * out is returned as a value, nullopt or an empty string, for the caller to act on.
 */
#include "AtlUserInteractionSupportImpl.h"

#include <QApplication>
#include <QMessageBox>

#include "AtlOptionalModDialog.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"

// QObject gets no parent here, so the widget does not own this object.
AtlUserInteractionSupportImpl::AtlUserInteractionSupportImpl(QWidget *parent) : m_parent(parent) {}

QWidget *AtlUserInteractionSupportImpl::dialogParent() const
{
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

std::optional<QList<QString>> AtlUserInteractionSupportImpl::chooseOptionalMods(const ATLauncher::PackVersion &version,
                                                                                QList<ATLauncher::VersionMod> mods)
{
    AtlOptionalModDialog dialog(dialogParent(), version, std::move(mods));
    // Accepting with nothing checked gives an empty list, which is an answer and differs from
    // nullopt for backing out.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.getResult();
}

QString AtlUserInteractionSupportImpl::chooseVersion(std::shared_ptr<Meta::VersionList> versions, QString minecraftVersion)
{
    if (!versions)
        return {};
    // The player may back out: no version ends the install as cancelled.
    VersionSelectDialog dialog(versions.get(), tr("Choose Version"), dialogParent());
    if (!minecraftVersion.isEmpty()) {
        dialog.setExactFilter(BaseVersionList::ParentGameVersionRole, minecraftVersion);
        dialog.setEmptyString(tr("No versions are currently available for Minecraft %1").arg(minecraftVersion));
    }
    else {
        dialog.setEmptyString(tr("No versions are currently available"));
    }
    dialog.setEmptyErrorString(tr("Couldn't load or download the version lists!"));

    // Preselects the first recommended version in list order. A given game version must equal the
    // version's own requirement exactly: for 1.20.1, a version that requires 1.20 is passed over.
    for (const Meta::Version::Ptr &version : versions->versions()) {
        if (!minecraftVersion.isEmpty()) {
            const auto &requirements = version->requiredSet();
            const auto game = std::find_if(requirements.begin(), requirements.end(), [](const Meta::Require &require) {
                return require.uid == QLatin1String("net.minecraft");
            });
            // A version that states no game requirement cannot be matched and is not preselected
            // either.
            if (game == requirements.end() || game->equals != minecraftVersion)
                continue;
        }
        if (version->isRecommended()) {
            dialog.setCurrentVersion(version->descriptor());
            break;
        }
    }

    // Cancel and Escape choose nothing, whatever row was selected; so does an empty or failed
    // list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const BaseVersion::Ptr chosen = dialog.selectedVersion();
    return chosen ? chosen->descriptor() : QString();
}

void AtlUserInteractionSupportImpl::displayMessage(QString message)
{
    QMessageBox box(QMessageBox::Information, tr("Installing"), message, QMessageBox::Ok, dialogParent());
    box.exec();
}
