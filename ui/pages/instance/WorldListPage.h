#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "launch/LoggedProcess.h"
#include "ui/pageframework/BasePage.h"

class DataPackFolderModel;
class MinecraftInstance;
class QModelIndex;
class Setting;
class WorldList;
class WorldListProxyModel;

// The saved worlds of a game instance as a sortable table: add worlds from zip files, copy,
// rename and delete one, copy its seed, remove its icon, open it in the world editor, start
// the game straight into it, and manage its data packs. A change while the game runs is asked
// about first.
class WorldListPage final : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorldListPage)

public:
    // Makes the data-pack page over one world's data-pack folder, for the world's dialog.
    using DataPackPageFactory = std::function<BasePage *(MinecraftInstance *instance, DataPackFolderModel *model, QWidget *parent)>;

    // `instance` may be null (no game instance: no Join); `worlds` must not be.
    WorldListPage(MinecraftInstance *instance, WorldList *worlds, QWidget *parent = nullptr);
    ~WorldListPage() override;

    PageInfo info() const override;
    void retranslate() override;
    // For tests: a page standing in for the data pack page; an empty one puts it back.
    static void setDataPackPageFactory(DataPackPageFactory factory);

protected:
    void openedImpl() override;
    void closedImpl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QMenu *createPopupMenu() override;

private slots:
    void on_actionAdd_triggered();
    void on_actionJoin_triggered();
    void on_actionRename_triggered();
    void on_actionCopy_triggered();
    void on_actionRemove_triggered();
    void on_actionMCEdit_triggered();
    void on_actionData_Packs_triggered();
    void on_actionReset_Icon_triggered();
    void on_actionCopy_Seed_triggered();
    void on_actionRefresh_triggered();
    void on_actionView_Folder_triggered();
    void worldChanged(const QModelIndex &current, const QModelIndex &previous);
    void mceditState(LoggedProcess::State state);
    void ShowContextMenu(const QPoint &position);

private:
    struct Form;
    // The current world's row in the world list; invalid when there is none.
    QModelIndex currentWorld() const;
    bool worldSafetyNagQuestion(const QString &title);
    void mceditError();
    bool canJoin() const;

    MinecraftInstance *m_inst;
    std::unique_ptr<Form> m_ui;
    WorldList *m_worlds;
    WorldListProxyModel *m_proxy;
    // Released through deleteLater; a detachable editor keeps running.
    LoggedProcess *m_mceditProcess = nullptr;
    bool m_mceditStarting = false;
    std::shared_ptr<Setting> m_barSetting;
    std::unique_ptr<DataPackFolderModel> m_dataPackModel;
};
