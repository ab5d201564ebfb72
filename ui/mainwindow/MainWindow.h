#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "MainWindowUi.h"

class BaseInstance;
class InstanceProxyModel;
class InstanceView;
class KonamiCode;
class LabeledToolButton;
class MainWindowHost;
class NewsChecker;
class QLabel;
class QToolButton;
class Setting;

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
    void setInstanceActionsEnabled(bool enabled);
    void updateStatusCenter();
    void setCatBackground(bool visible);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void isClosing();

public slots:
    void updateLaunchButton();
    void updateMainToolBar();

private slots:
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

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    QString accountInUseLabel(const class MinecraftAccount &account) const;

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
    QString currentInstanceIcon;
};
