#pragma once

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>

#include "core/Task.h"
#include "instances/InstanceTask.h"
#include "support/InstanceStagingFixture.h"

#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/pageframework/PageContainer.h"

// A player's hands on the new instance dialog: its buttons, its side list of pages and its
// name field.
namespace NewInstanceDialogDriver {

inline QPushButton *button(NewInstanceDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

inline QPushButton *ok(NewInstanceDialog &dialog)
{
    return button(dialog, QDialogButtonBox::Ok);
}

inline QLineEdit *nameField(NewInstanceDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("instNameTextBox"));
}

inline QStringList pageIds(NewInstanceDialog &dialog)
{
    QStringList ids;
    for (BasePage *page : dialog.container()->getPages())
        ids << page->id();
    return ids;
}

// Clicks the row of the page with that id in the side list, as the player switches pages; the
// row reads as the page names itself in the interface language.
inline bool clickPage(NewInstanceDialog &dialog, const QString &id)
{
    auto *list = dialog.container()->findChild<QListView *>();
    const QList<BasePage *> pages = dialog.container()->getPages();
    const auto page = std::find_if(pages.cbegin(), pages.cend(), [&](BasePage *p) { return p->id() == id; });
    return list && page != pages.cend() && clickRow(list, Qt::DisplayRole, (*page)->displayName());
}

// Presses OK and runs the task the dialog hands over inside the instance list's staging
// wrapper to its end, as the main window does; null when the dialog held no task or the task
// did not end in time.
inline std::unique_ptr<Task> acceptAndRun(NewInstanceDialog &dialog, const InstanceStagingFixture &staging)
{
    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    InstanceTask *task = dialog.extractTask();
    if (!task)
        return {};
    std::unique_ptr<Task> wrapper = staging.wrap(task);
    if (!InstanceStagingFixture::run(*wrapper, 60000))
        return {};
    return wrapper;
}

}  // namespace NewInstanceDialogDriver
