#pragma once

#include <QString>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QPoint;
class QWidget;
class Setting;
class WideBar;

// What the instance pages with a tool bar share: their actions, their menus, and which of the
// bar's actions the player hid, kept in the global setting "WideBarVisibility_<page id>".
namespace PageToolBar {

// An action of the page's form, found by its object name.
QAction *makeAction(QWidget *page, const char *objectName);
// The page's bar "toolBar", docked on the right with text-only buttons; a bar that may move
// goes to the left side too, never floating.
WideBar *addBar(QMainWindow *page, bool movable);
// The main window's pop-up menu without the bar's own toggle, so the bar cannot be hidden.
QMenu *popupMenu(QMainWindow *page, WideBar *bar);
// The bar's menu as the view's context menu, at `position` of `view`; `leftOut` may be null.
void showContextMenu(WideBar *bar, QWidget *page, const QString &title, QWidget *view, const QPoint &position,
                     QAction *leftOut = nullptr);

// Applies the stored state to the bar and gives the setting to store it in later; null
// without an application.
std::shared_ptr<Setting> restore(WideBar *bar, const QString &pageId);
// Does nothing for a null setting.
void store(const std::shared_ptr<Setting> &setting, const WideBar *bar);

}  // namespace PageToolBar
