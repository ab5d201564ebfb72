#pragma once

#include <QMainWindow>

#include <memory>

#include "ui/pageframework/BasePage.h"

class BaseInstance;
class QModelIndex;
class ServersModel;
class Setting;

// The multiplayer servers of an instance's "servers.dat": add, remove, reorder and edit them,
// see how many players are online, and join one by launching the game onto it. Nothing can
// be edited while the game runs, which writes the file itself.
class ServersPage final : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServersPage)

public:
    // `instance` must not be null.
    explicit ServersPage(BaseInstance *instance, QWidget *parent = nullptr);
    // Writes a pending save first, so that no edit is lost when the window closes.
    ~ServersPage() override;

    PageInfo info() const override;
    void retranslate() override;

protected:
    void openedImpl() override;
    void closedImpl() override;
    QMenu *createPopupMenu() override;

private slots:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void on_actionAdd_triggered();
    void on_actionRemove_triggered();
    void on_actionMove_Up_triggered();
    void on_actionMove_Down_triggered();
    void on_actionJoin_triggered();
    void on_actionRefresh_triggered();
    void runningStateChanged(bool running);
    void nameEdited(const QString &name);
    void addressEdited(const QString &address);
    void resourceIndexChanged(int index);
    void ShowContextMenu(const QPoint &point);

private:
    struct Form;
    void updateState();
    void selectRow(int row);

    std::unique_ptr<Form> m_ui;
    ServersModel *m_model;
    BaseInstance *m_inst;
    int m_currentServer = -1;
    bool m_locked = false;
    std::shared_ptr<Setting> m_barSetting;
};
