#pragma once

#include <QString>

#include <memory>

class Setting;
class WideBar;

// Which actions of a page's tool bar the player hid, kept in the global setting
// "WideBarVisibility_<page id>" between runs.
namespace WideBarVisibility {

// Applies the stored state to the bar and gives the setting to store it in later; null
// without an application.
std::shared_ptr<Setting> restore(WideBar *bar, const QString &pageId);
// Does nothing for a null setting.
void store(const std::shared_ptr<Setting> &setting, const WideBar *bar);

}  // namespace WideBarVisibility
