#include "InterfaceSeams.h"

#include "content/ResourceColumnView.h"
#include "core/MenuEntry.h"
#include "core/UserQuestion.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "ui/dialogs/OptionalModDialog.h"
#include "ui/dialogs/QuestionBox.h"
#include "ui/widgets/EntryMenu.h"
#include "ui/widgets/TreeColumnView.h"

namespace {

// Only the optional-files question: the other pack questions have handlers of their own.
void setOptionalFilesHandler(decltype(PackFilePrompts::Handlers::chooseOptionalFiles) handler)
{
    PackFilePrompts::Handlers handlers = PackFilePrompts::handlers();
    handlers.chooseOptionalFiles = std::move(handler);
    PackFilePrompts::setHandlers(std::move(handlers));
}

}  // namespace

void InterfaceSeams::install()
{
    UserQuestion::setAsker(&QuestionBox::ask);
    MenuEntry::setBuilders(&EntryMenu::fill, &EntryMenu::make);
    ResourceColumnView::setAdapter([](QTreeView *tree) { return std::make_shared<TreeColumnView>(tree); });
    setOptionalFilesHandler(&OptionalModDialog::choose);
}

void InterfaceSeams::remove()
{
    UserQuestion::setAsker({});
    MenuEntry::setBuilders({}, {});
    ResourceColumnView::setAdapter({});
    setOptionalFilesHandler({});
}
