#include "InterfaceSeams.h"

#include "content/ResourceColumnView.h"
#include "core/MenuEntry.h"
#include "core/UserQuestion.h"
#include "ui/dialogs/QuestionBox.h"
#include "ui/widgets/EntryMenu.h"
#include "ui/widgets/TreeColumnView.h"

void InterfaceSeams::install()
{
    UserQuestion::setAsker(&QuestionBox::ask);
    MenuEntry::setBuilders(&EntryMenu::fill, &EntryMenu::make);
    ResourceColumnView::setAdapter([](QTreeView *tree) { return std::make_shared<TreeColumnView>(tree); });
}

void InterfaceSeams::remove()
{
    UserQuestion::setAsker({});
    MenuEntry::setBuilders({}, {});
    ResourceColumnView::setAdapter({});
}
