#include "InstanceTask.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/ApplicationServices.h"

InstanceTask::InstanceTask() : Task(true) {}

InstanceTask::~InstanceTask() = default;

void InstanceTask::setReplaceExisting(bool replace, const QString &instanceId)
{
    m_replaceExisting = replace;
    if (!instanceId.isEmpty())
        m_existingInstanceId = instanceId;
}

namespace {

// The selectable, link-following message box every question of the launcher uses.
QMessageBox *makeBox(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon,
                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    box->setDefaultButton(defaultButton);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

}  // namespace

UpdateAnswer askIfShouldUpdate(QWidget *parent, const QString &originalVersionName, SettingsObject *globalSettings)
{
    SettingsObject *settings = globalSettings;
    std::shared_ptr<SettingsObject> holder;
    if (!settings && ApplicationServices::instance()) {
        holder = ApplicationServices::instance()->settings();
        settings = holder.get();
    }
    if (settings && settings->get(QStringLiteral("SkipModpackUpdatePrompt")).toBool())
        return UpdateAnswer::CreateNew;

    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QObject::tr("Similar modpack was found!"),
        QObject::tr("One or more of your instances are from this same modpack%1. Do you want to create a "
                    "separate instance, or update the existing one?\n\nNOTE: Make sure you made a backup of your "
                    "important instance data before updating, as worlds can be corrupted and some configuration may "
                    "be lost (due to pack overrides).")
            .arg(originalVersionName),
        QMessageBox::Information, QMessageBox::Cancel, QMessageBox::NoButton));
    auto *update = box->addButton(QObject::tr("Update existing instance"), QMessageBox::AcceptRole);
    auto *create = box->addButton(QObject::tr("Create new instance"), QMessageBox::ResetRole);
    box->exec();
    if (box->clickedButton() == update)
        return UpdateAnswer::UpdateExisting;
    if (box->clickedButton() == create)
        return UpdateAnswer::CreateNew;
    return UpdateAnswer::Cancel;
}

NameAnswer askForChangingInstanceName(QWidget *parent, const QString &oldName, const QString &newName)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QObject::tr("Change instance name"),
        QObject::tr("The instance's name seems to include the old version. Would you like to update it?\n\nOld name: "
                    "%1\nNew name: %2")
            .arg(oldName, newName),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton));
    return box->exec() == QMessageBox::Yes ? NameAnswer::ChangeName : NameAnswer::KeepName;
}

DeleteSavesAnswer askIfShouldDeleteSaves(QWidget *parent)
{
    std::unique_ptr<QMessageBox> box(makeBox(
        parent, QObject::tr("Delete Existing Save Files"),
        QObject::tr("An earlier version of this mod pack installed save files.\nWould you like to remove those "
                    "existing saves as part of this update?"),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton));
    return box->exec() == QMessageBox::Yes ? DeleteSavesAnswer::DeleteSaves : DeleteSavesAnswer::KeepSaves;
}
