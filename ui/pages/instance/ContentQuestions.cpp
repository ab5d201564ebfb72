#include "ContentQuestions.h"

#include <QCoreApplication>
#include <QPushButton>

#include <memory>

#include "ui/messagebox/CustomMessageBox.h"

namespace ContentQuestions {

namespace {

// The texts belong to the models that ask, so that they translate in the models' own context.
QString folderText(const char *text)
{
    return QCoreApplication::translate("ResourceFolderModel", text);
}

QString modText(const char *text, int count = -1)
{
    return QCoreApplication::translate("ModFolderModel", text, nullptr, count);
}

}  // namespace

bool confirmToggleWhileRunning()
{
    const std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
        nullptr, folderText("Confirm toggle"),
        folderText("If you enable/disable this resource while the game is running it may crash your game.\nAre you sure you want to do this?"),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
    return box->exec() == QMessageBox::Yes;
}

ModFolderModel::RelatedChangesAnswer askRelatedChanges(int toEnable, int toDisable)
{
    QString title;
    QString text;
    QString selectedOnly;
    QString withRequired;
    if (toEnable > 0 && toDisable > 0) {
        title = modText("Confirm toggle");
        text = modText("Toggling these mod(s) will cause changes to other mods.\n") + modText("%n mod(s) will be enabled\n", toEnable) +
               modText("%n mod(s) will be disabled\n", toDisable) +
               modText("Do you want to automatically apply these related changes?\nIgnoring them may break the game.");
        selectedOnly = modText("Only Toggle Selected");
        withRequired = modText("Toggle Required Mods");
    } else if (toEnable > 0) {
        title = modText("Confirm enable");
        text = modText("The enabled mod(s) require %n mod(s).\n", toEnable) +
               modText("Would you like to enable them as well?\nIgnoring them may break the game.");
        selectedOnly = modText("Only Enable Selected");
        withRequired = modText("Enable Required");
    } else {
        title = modText("Confirm disable");
        text = modText("The disabled mod(s) are required by %n mod(s).\n", toDisable) +
               modText("Would you like to disable them as well?\nIgnoring them may break the game.");
        selectedOnly = modText("Only Disable Selected");
        withRequired = modText("Disable Required");
    }
    const std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(nullptr, title, text, QMessageBox::Warning,
                                                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                                        QMessageBox::No));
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
