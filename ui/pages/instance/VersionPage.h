#pragma once

#include <QMainWindow>

#include <memory>

#include "core/QObjectPtr.h"
#include "ui/pageframework/BasePage.h"

class Component;
class MinecraftInstance;
class PackProfile;
class QMenu;
class QSortFilterProxyModel;
class Setting;

// The instance's component list (the game, LWJGL, loaders, jar mods, agents, custom
// components) and where the player edits it. The page is a controller over PackProfile: it
// reads the selection, asks, calls the list and keeps its buttons in step with the selected
// component. Rows of the view are mapped to rows of the list before every call, so a search
// that hides rows never makes an action hit another component.
class VersionPage final : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionPage)

public:
    // `instance` must outlive the page.
    explicit VersionPage(MinecraftInstance *instance, QWidget *parent = nullptr);
    ~VersionPage() override;

    PageInfo info() const override;
    void retranslate() override;

    // The tool bar's menu, without the entry that would hide the bar.
    QMenu *createPopupMenu() override;

    // Reloads the list online; false, after telling the player, when it could not be read.
    bool reloadPackProfile();
    // -1 means the selected row.
    void updateButtons(int row = -1);
    // The list row of the selected component; -1 when nothing is selected.
    int currentRow() const;
    // Null when nothing is selected.
    shared_qobject_ptr<Component> current() const;
    // Selects a list row, clamped into the list; does nothing with an empty list.
    void preselect(int row = 0);

private slots:
    void on_actionChange_version_triggered();
    void on_actionInstall_Loader_triggered();
    void on_actionAdd_Empty_triggered();
    void on_actionReload_triggered();
    void on_actionRemove_triggered();
    void on_actionMove_up_triggered();
    void on_actionMove_down_triggered();
    void on_actionAdd_to_Minecraft_jar_triggered();
    void on_actionReplace_Minecraft_jar_triggered();
    void on_actionImport_Components_triggered();
    void on_actionAdd_Agents_triggered();
    void on_actionRevert_triggered();
    void on_actionEdit_triggered();
    void on_actionCustomize_triggered();
    void on_actionDownload_All_triggered();
    void on_actionMinecraftFolder_triggered();
    void on_actionLibrariesFolder_triggered();

    void updateVersionControls();
    void versionCurrent(const QModelIndex &current, const QModelIndex &previous);
    void packageCurrent(const QModelIndex &current, const QModelIndex &previous);
    void onGameUpdateError(const QString &error);
    void showContextMenu(const QPoint &pos);
    void onFilterTextChanged(const QString &text);

protected:
    void openedImpl() override;
    void closedImpl() override;

private:
    struct Form;

    // A view row (of the filter model) as a row of the component list; -1 for an invalid index.
    int listRow(const QModelIndex &viewIndex) const;
    void moveCurrent(int direction);
    void refreshContainer();
    void toggleActivated(const QModelIndex &index);

    std::unique_ptr<Form> m_ui;
    QSortFilterProxyModel *m_filterModel = nullptr;
    PackProfile *m_profile = nullptr;
    MinecraftInstance *m_instance = nullptr;
    int m_currentIdx = 0;
    std::shared_ptr<Setting> m_wideBarSetting;
};
