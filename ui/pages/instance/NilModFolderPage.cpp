/*
 * Displays the page only with a model whose folder exists, testing for null first.
 */
#include "NilModFolderPage.h"

#include "content/ModFolderModel.h"

NilModFolderPage::NilModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent)
    : ModFolderPage(instance, model, parent)
{}

bool NilModFolderPage::shouldDisplay() const
{
    return model() && model()->dir().exists();
}
