/*
 * Builds a page's tool bar and its menus, and moves the bar's visibility state between the WideBar
 * and the global settings. restore() applies the stored state and returns the setting; the caller
 * keeps that pointer and hands it to store(), which writes the bar's current state back. In the
 * setting the state is base64 text.
 */
#include "PageToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "WideBar.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"

namespace PageToolBar {

QAction *makeAction(QWidget *page, const char *objectName)
{
    auto *action = new QAction(page);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

WideBar *addBar(QMainWindow *page, bool movable)
{
    auto *bar = new WideBar(page);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (movable) {
        bar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
        bar->setFloatable(false);
    }
    page->addToolBar(Qt::RightToolBarArea, bar);
    return bar;
}

QMenu *popupMenu(QMainWindow *page, WideBar *bar)
{
    // The qualified call goes past an override of the virtual createPopupMenu(), so a page's
    // override can call this function without endless recursion.
    QMenu *menu = page->QMainWindow::createPopupMenu();
    if (menu)
        menu->removeAction(bar->toggleViewAction());
    return menu;
}

void showContextMenu(WideBar *bar, QWidget *page, const QString &title, QWidget *view, const QPoint &position, QAction *leftOut)
{
    // exec() blocks until the menu closes, so the menu lives just for this call.
    std::unique_ptr<QMenu> menu(bar->createContextMenu(page, title));
    if (leftOut)
        menu->removeAction(leftOut);
    menu->exec(view->mapToGlobal(position));
}

std::shared_ptr<Setting> restore(WideBar *bar, const QString &pageId)
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return nullptr;
    auto setting = application->settings()->getOrRegisterSetting(GlobalSettingKeys::WideBarVisibility(pageId));
    bar->setVisibilityState(QByteArray::fromBase64(setting->get().toString().toUtf8()));
    return setting;
}

void store(const std::shared_ptr<Setting> &setting, const WideBar *bar)
{
    if (setting)
        setting->set(QString::fromUtf8(bar->getVisibilityState().toBase64()));
}

}  // namespace PageToolBar
