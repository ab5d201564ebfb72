/*
 * Holds shared state of instance tasks and the questions asked when a pack meets an earlier
 * install of it. Each question function builds a UserQuestion, asks it and turns the reply into an
 * enum, so callers need not handle buttons or choice indexes. A reply that is not an explicit
 * choice or Yes maps to the answer that changes nothing.
 */
#include "InstanceTask.h"

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/UserQuestion.h"

InstanceTask::InstanceTask() : Task(true) {}

InstanceTask::~InstanceTask() = default;

// An empty id leaves the stored one as it was, so passing false alone does not clear an id set
// earlier.
void InstanceTask::setReplaceExisting(bool replace, const QString &instanceId)
{
    m_replaceExisting = replace;
    if (!instanceId.isEmpty())
        m_existingInstanceId = instanceId;
}

// Falls back to the application's settings when given null; with neither, the question is still
// asked. The skip setting yields CreateNew, so no existing instance is updated unasked.
UpdateAnswer askIfShouldUpdate(QObject *parent, const QString &originalVersionName, SettingsObject *globalSettings)
{
    SettingsObject *settings = globalSettings;
    std::shared_ptr<SettingsObject> holder;
    if (!settings && ApplicationServices::instance()) {
        holder = ApplicationServices::instance()->settings();
        settings = holder.get();
    }
    if (settings && settings->get(GlobalSettingKeys::SkipModpackUpdatePrompt))
        return UpdateAnswer::CreateNew;

    UserQuestion question;
    question.parent = parent;
    question.icon = UserQuestion::Icon::Information;
    question.title = QObject::tr("Similar modpack was found!");
    // The argument is joined straight onto the preceding word, so it must bring its own leading
    // space; an empty one leaves the sentence whole.
    question.text = QObject::tr("One or more of your instances are from this same modpack%1. Do you want to create a "
                                "separate instance, or update the existing one?\n\nNOTE: Make sure you made a backup of your "
                                "important instance data before updating, as worlds can be corrupted and some configuration may "
                                "be lost (due to pack overrides).")
                        .arg(originalVersionName);
    question.buttons = UserQuestion::Cancel;
    // The order matters: the checks below read choice 0 as update and 1 as create.
    question.choices = {{QObject::tr("Update existing instance"), UserQuestion::Role::Accept},
                        {QObject::tr("Create new instance"), UserQuestion::Role::Reset}};
    question.safeAnswer.button = UserQuestion::Cancel;
    const auto answer = UserQuestion::ask(question);
    if (answer.choice == 0)
        return UpdateAnswer::UpdateExisting;
    if (answer.choice == 1)
        return UpdateAnswer::CreateNew;
    return UpdateAnswer::Cancel;
}

namespace {
bool askYesNo(QObject *parent, const QString &title, const QString &text)
{
    UserQuestion question;
    question.parent = parent;
    question.title = title;
    question.text = text;
    question.buttons = UserQuestion::Yes | UserQuestion::No;
    // No is the safe answer and only Yes gives true, so callers must word the question with Yes as
    // the change.
    question.safeAnswer.button = UserQuestion::No;
    return UserQuestion::ask(question).button == UserQuestion::Yes;
}
}  // namespace

NameAnswer askForChangingInstanceName(QObject *parent, const QString &oldName, const QString &newName)
{
    // Both names go through one arg call, so a %2 inside the old name stays as text.
    const bool change = askYesNo(parent, QObject::tr("Change instance name"),
                                 QObject::tr("The instance's name seems to include the old version. Would you like to update "
                                             "it?\n\nOld name: %1\nNew name: %2")
                                     .arg(oldName, newName));
    return change ? NameAnswer::ChangeName : NameAnswer::KeepName;
}

DeleteSavesAnswer askIfShouldDeleteSaves(QObject *parent)
{
    const bool remove = askYesNo(parent, QObject::tr("Delete Existing Save Files"),
                                 QObject::tr("An earlier version of this mod pack installed save files.\nWould you like to "
                                             "remove those existing saves as part of this update?"));
    return remove ? DeleteSavesAnswer::DeleteSaves : DeleteSavesAnswer::KeepSaves;
}
