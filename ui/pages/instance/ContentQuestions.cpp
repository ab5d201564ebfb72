/*
 * Builds the message boxes that ask about toggling content, and turns the pressed button into the
 * answer the folder models expect. The texts are looked up in the models' translation contexts
 * through the two helpers.
 */
#include "ContentQuestions.h"

#include <QCoreApplication>
#include <QPushButton>

#include <memory>

#include "ui/messagebox/CustomMessageBox.h"

namespace ContentQuestions {

namespace {

// The texts belong to the models that ask, so that they translate in the models' own context;
// the markers let the translation tools find them.
QString folderText(const char *text)
{
    return QCoreApplication::translate("ResourceFolderModel", text);
}

// A count of -1 means that the text has no number; otherwise it replaces %n and selects the plural
// form of the translation.
QString modText(const char *text, int count = -1)
{
    return QCoreApplication::translate("ModFolderModel", text, nullptr, count);
}

}  // namespace

bool confirmToggleWhileRunning()
{
    // The box has no parent, so the unique_ptr is its only owner. No is the default button, and an
    // answer other than Yes leaves the resource as it is.
    const std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
        nullptr, folderText(QT_TRANSLATE_NOOP("ResourceFolderModel", "Confirm toggle")),
        folderText(QT_TRANSLATE_NOOP("ResourceFolderModel", "If you enable/disable this resource while the game is running it may crash your game.\nAre you sure you want to do this?")),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
    return box->exec() == QMessageBox::Yes;
}

// Words the question by which counts are above zero. For (2, 1) the text announces 2 mods to be
// enabled and 1 to be disabled; for (2, 0) it says that the enabled mods require 2 more. The last
// branch takes everything else, so callers should pass at least one positive count.
ModFolderModel::RelatedChangesAnswer askRelatedChanges(int toEnable, int toDisable)
{
    QString title;
    QString text;
    QString selectedOnly;
    QString withRequired;
    if (toEnable > 0 && toDisable > 0) {
        title = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Confirm toggle"));
        text = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Toggling these mod(s) will cause changes to other mods.\n")) + modText(QT_TRANSLATE_N_NOOP("ModFolderModel", "%n mod(s) will be enabled\n"), toEnable) +
               modText(QT_TRANSLATE_N_NOOP("ModFolderModel", "%n mod(s) will be disabled\n"), toDisable) +
               modText(QT_TRANSLATE_NOOP("ModFolderModel", "Do you want to automatically apply these related changes?\nIgnoring them may break the game."));
        selectedOnly = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Only Toggle Selected"));
        withRequired = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Toggle Required Mods"));
    } else if (toEnable > 0) {
        title = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Confirm enable"));
        text = modText(QT_TRANSLATE_N_NOOP("ModFolderModel", "The enabled mod(s) require %n mod(s).\n"), toEnable) +
               modText(QT_TRANSLATE_NOOP("ModFolderModel", "Would you like to enable them as well?\nIgnoring them may break the game."));
        selectedOnly = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Only Enable Selected"));
        withRequired = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Enable Required"));
    } else {
        title = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Confirm disable"));
        text = modText(QT_TRANSLATE_N_NOOP("ModFolderModel", "The disabled mod(s) are required by %n mod(s).\n"), toDisable) +
               modText(QT_TRANSLATE_NOOP("ModFolderModel", "Would you like to disable them as well?\nIgnoring them may break the game."));
        selectedOnly = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Only Disable Selected"));
        withRequired = modText(QT_TRANSLATE_NOOP("ModFolderModel", "Disable Required"));
    }
    const std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(nullptr, title, text, QMessageBox::Warning,
                                                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                                        QMessageBox::No));
    // Only the captions change; the buttons keep their standard identities, so the switch below
    // can still test for Yes and No. Yes means that the related mods change too, No that only the
    // selected ones do, and No is the default.
    box->button(QMessageBox::No)->setText(selectedOnly);
    box->button(QMessageBox::Yes)->setText(withRequired);
    switch (box->exec()) {
    case QMessageBox::Yes:
        return ModFolderModel::RelatedChangesAnswer::Yes;
    case QMessageBox::No:
        return ModFolderModel::RelatedChangesAnswer::No;
    default:
        // Closing the box is no answer to go on with.
        return ModFolderModel::RelatedChangesAnswer::Cancel;
    }
}

}  // namespace ContentQuestions
