#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QUrl>

#include <memory>

#include "MainWindowUi.h"
#include "modplatform/PackLinkImport.h"

class BaseInstance;
class InstanceTask;
struct InstanceActionStates;
class InstanceProxyModel;
class InstanceView;
class KonamiCode;
class LabeledToolButton;
class MainWindowHost;
class NewsChecker;
class QLabel;
class QToolButton;
class Setting;
class Task;

// The full launcher's window: the instance grid in its groups, the instance commands on the
// right, the global commands above, the news below.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    // `host` must outlive the window.
    explicit MainWindow(MainWindowHost *host, QWidget *parent = nullptr);
    ~MainWindow() override;

    void retranslateUi();
    // Null id does nothing; an id no instance has leaves the selection as it is.
    void setSelectedInstanceById(const QString &id);
    void activateInstance(BaseInstance *instance);
    void updateInstanceToolIcon(const QString &iconKey);
    void checkInstancePathForProblems();
    void setInstanceActionsEnabled(bool enabled);
    void updateStatusCenter();
    void setCatBackground(bool visible);

    // Pack links, local files and dropped links, one after another, each with its dialogs
    // before the next.
    void processURLs(QList<QUrl> urls);
    // Opens the new-instance dialog preset with the link to import (empty for none) and what
    // came with the link, and runs the task it hands over.
    void addInstance(const QString &url = QString(), const QMap<QString, QString> &extraInfo = {});
    // Runs the task for the instance list under a modal progress dialog; takes the task over.
    void instanceFromInstanceTask(InstanceTask *task);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void isClosing();

public slots:
    void updateLaunchButton();
    void updateMainToolBar();

private slots:
    void instanceChanged(const QModelIndex &current, const QModelIndex &previous);
    void selectionBad();
    void instanceSelectRequest(QString id);
    void instanceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void refreshCurrentInstance();
    void instanceActivated(const QModelIndex &index);
    void iconUpdated(QString key);
    void showInstanceContextMenu(const QPoint &pos);
    void on_actionAddInstance_triggered();
    void on_actionLaunchInstance_triggered();
    void on_actionKillInstance_triggered();
    void on_actionEditInstance_triggered();
    void on_actionRenameInstance_triggered();
    void on_actionChangeInstGroup_triggered();
    void on_actionChangeInstIcon_triggered();
    void on_actionCopyInstance_triggered();
    void on_actionDeleteInstance_triggered();
    void on_actionExportInstance_triggered();
    void on_actionExportInstanceZip_triggered();
    void on_actionExportInstanceMrPack_triggered();
    void on_actionExportInstanceFlamePack_triggered();
    void on_actionCreateInstanceShortcut_triggered();
    void on_actionViewLauncherRootFolder_triggered();
    void on_actionViewInstanceFolder_triggered();
    void on_actionViewCentralModsFolder_triggered();
    void on_actionViewSkinsFolder_triggered();
    void on_actionViewIconsFolder_triggered();
    void on_actionViewLogsFolder_triggered();
    void on_actionViewIconThemeFolder_triggered();
    void on_actionViewWidgetThemeFolder_triggered();
    void on_actionViewCatPackFolder_triggered();
    void on_actionViewJavaFolder_triggered();
    void on_actionViewSelectedInstFolder_triggered();
    void on_actionClearMetadata_triggered();
    void on_actionAddToPATH_triggered();
    void undoTrashInstance();
    void deleteGroup(QString group);
    void renameGroup(QString group);
    void refreshInstances();
    void startTask(Task *task);
    void taskEnd();
    void onCatToggled(bool visible);
    void onCatChanged(int index);
    void on_actionMoreNews_triggered();
    void newsButtonClicked();
    void updateThemeMenu();
    void defaultAccountChanged();
    void changeActiveAccount();
    void repopulateAccountsMenu();
    void updateNewsLabel();
    void konamiTriggered();
    void globalSettingsClosed();
    void setStatusBarVisibility(bool visible);
    void lockToolbars(bool locked);
    void checkForUpdates();
    void updatesAllowedChanged(bool allowed);
    void on_actionSettings_triggered();
    void on_actionManageAccounts_triggered();
    void on_actionAbout_triggered();
    void on_actionReportBug_triggered();
    void on_actionOpenWiki_triggered();
    void on_actionDISCORD_triggered();
    void on_actionMATRIX_triggered();
    void on_actionREDDIT_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    void renameFollowUp(const QString &oldName, const QString &newName);
    // Runs the task under a modal progress dialog; its failure is shown in a box.
    void runModalTask(Task *task);
    void showInstanceActionStates(const InstanceActionStates &states);
    // The window's side of the import: its boxes, dialogs and progress.
    PackLinkImport::Prompts importPrompts();

    MainWindowHost *m_host = nullptr;
    std::unique_ptr<MainWindowUi> ui;
    InstanceView *instanceView = nullptr;
    InstanceProxyModel *proxyModel = nullptr;
    QToolButton *newsButton = nullptr;
    QLabel *statusLeftLabel = nullptr;
    QLabel *statusCenterLabel = nullptr;
    LabeledToolButton *changeIconButton = nullptr;
    LabeledToolButton *renameButton = nullptr;
    QToolButton *helpMenuButton = nullptr;
    KonamiCode *keySequenceDetector = nullptr;
    std::shared_ptr<Setting> instanceToolBarSetting;
    NewsChecker *newsChecker = nullptr;
    QPointer<BaseInstance> selectedInstance;
    // What becomes of links and files, and the tasks that make instances.
    std::unique_ptr<PackLinkImport> m_import;
    QString currentInstanceIcon;
};
