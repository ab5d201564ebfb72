#include "MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include "KonamiCode.h"
#include "MainWindowHost.h"
#include "accounts/AccountList.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "core/Time.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "net/NewsChecker.h"
#include "ui/dialogs/NewsDialog.h"
#include "ui/icons/IconList.h"
#include "ui/instanceview/InstanceProxyModel.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/instanceview/ListViewDelegate.h"
#include "ui/themes/ITheme.h"
#include "ui/themes/ThemeManager.h"
#include "ui/widgets/LabeledToolButton.h"
#include "ui/widgets/WideBar.h"

namespace {

Q_LOGGING_CATEGORY(mainWindowLog, "launcher.mainwindow")

namespace Key = GlobalSettingKeys;

const char *const rainbowTail =
    " stop:0 rgba(125, 0, 0, 255), stop:0.166 rgba(125, 125, 0, 255), stop:0.333 rgba(0, 125, 0, 255), stop:0.5 rgba(0, 125, "
    "125, 255), stop:0.666 rgba(0, 0, 125, 255), stop:0.833 rgba(125, 0, 125, 255), stop:1 rgba(125, 0, 0, 255));";

QString rainbow(const char *prefix)
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(rainbowTail);
}

QToolButton *buttonFor(QToolBar *bar, QAction *action)
{
    return qobject_cast<QToolButton *>(bar->widgetForAction(action));
}

}  // namespace

MainWindow::MainWindow(MainWindowHost *host, QWidget *parent) : QMainWindow(parent), m_host(host), ui(std::make_unique<MainWindowUi>())
{
    ui->setupUi(this);
    const std::shared_ptr<SettingsObject> settings = m_host->settings();

    setWindowIcon(m_host->logo());
    setWindowTitle(m_host->displayName());
    setAccessibleName(BuildConfig.productDisplayName);

    connect(ui->instanceToolBar, &QToolBar::orientationChanged, this,
            [this](Qt::Orientation) { ui->instanceToolBar->setOrientation(Qt::Vertical); });

    changeIconButton = new LabeledToolButton(this);
    changeIconButton->setObjectName(QStringLiteral("changeIconButton"));
    changeIconButton->setIcon(QIcon::fromTheme(QStringLiteral("news")));
    changeIconButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(changeIconButton, &QToolButton::clicked, ui->actionChangeInstIcon, &QAction::trigger);
    ui->instanceToolBar->insertWidgetBefore(ui->actionLaunchInstance, changeIconButton);

    renameButton = new LabeledToolButton(this);
    renameButton->setObjectName(QStringLiteral("renameButton"));
    renameButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(renameButton, &QToolButton::clicked, ui->actionRenameInstance, &QAction::trigger);
    ui->instanceToolBar->insertWidgetBefore(ui->actionLaunchInstance, renameButton);
    ui->instanceToolBar->insertSeparator(ui->actionLaunchInstance);

    instanceToolBarSetting = settings->getOrRegisterSetting(Key::WideBarVisibility(ui->instanceToolBar->objectName()));
    ui->instanceToolBar->setVisibilityState(QByteArray::fromBase64(instanceToolBarSetting->get().toString().toUtf8()));
    ui->instanceToolBar->addContextMenuAction(ui->newsToolBar->toggleViewAction());
    ui->instanceToolBar->addContextMenuAction(ui->instanceToolBar->toggleViewAction());
    ui->instanceToolBar->addContextMenuAction(ui->actionToggleStatusBar);
    ui->instanceToolBar->addContextMenuAction(ui->actionLockToolbars);

    ui->actionFoldersButton->setMenu(ui->foldersMenu);
    if (QToolButton *folders = buttonFor(ui->mainToolBar, ui->actionFoldersButton))
        folders->setPopupMode(QToolButton::InstantPopup);

    helpMenuButton = buttonFor(ui->mainToolBar, ui->actionHelpButton);
    auto *helpMenu = new QMenu(this);
    helpMenu->addActions(ui->helpMenu->actions());
    helpMenu->removeAction(ui->actionCheckUpdate);
    ui->actionHelpButton->setMenu(helpMenu);
    if (helpMenuButton)
        helpMenuButton->setPopupMode(QToolButton::InstantPopup);

    if (QToolButton *accounts = buttonFor(ui->mainToolBar, ui->actionAccountsButton))
        accounts->setPopupMode(QToolButton::InstantPopup);

    auto *exportMenu = new QMenu(this);
    exportMenu->addActions({ui->actionExportInstanceZip, ui->actionExportInstanceMrPack, ui->actionExportInstanceFlamePack});
    ui->actionExportInstance->setMenu(exportMenu);

    // This build carries no bug tracker or community links: their entries stay hidden.
    ui->actionReportBug->setVisible(false);
    ui->actionMATRIX->setVisible(false);
    ui->actionDISCORD->setVisible(false);
    ui->actionREDDIT->setVisible(false);
    ui->actionCheckUpdate->setVisible(m_host->updaterEnabled());

    ui->instanceToolBar->setEnabled(false);
    setInstanceActionsEnabled(false);

    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP") == QLatin1String("gamescope"))
        ui->mainToolBar->addAction(ui->actionCloseWindow);

    ui->actionViewJavaFolder->setEnabled(BuildConfig.javaDownloaderEnabled);
    connect(ui->actionViewLog, &QAction::triggered, this, [this]() { m_host->showLogWindow(); });

    ui->viewMenu->addAction(ui->instanceToolBar->toggleViewAction());
    ui->viewMenu->addAction(ui->newsToolBar->toggleViewAction());

    updateThemeMenu();
    updateMainToolBar();
    setUnifiedTitleAndToolBarOnMac(true);

    ui->actionAddInstance->setShortcut(QKeySequence::New);
    ui->actionSettings->setShortcut(QKeySequence::Preferences);
    ui->actionUndoTrashInstance->setShortcut(QKeySequence::Undo);
    ui->actionDeleteInstance->setShortcuts({QKeySequence(tr("Backspace")), QKeySequence(QKeySequence::Delete)});
    ui->actionCloseWindow->setShortcut(QKeySequence::Close);
    connect(ui->actionCloseWindow, &QAction::triggered, this, [this]() { m_host->closeCurrentWindow(); });
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, qApp, &QApplication::quit);

    keySequenceDetector = new KonamiCode(this);
    connect(keySequenceDetector, &KonamiCode::triggered, this, &MainWindow::konamiTriggered);

    newsChecker = new NewsChecker(m_host->network(), m_host->newsFeedUrl());
    newsButton = new QToolButton(this);
    newsButton->setObjectName(QStringLiteral("newsButton"));
    newsButton->setIcon(QIcon::fromTheme(QStringLiteral("news")));
    newsButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    newsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    newsButton->setFocusPolicy(Qt::NoFocus);
    ui->newsToolBar->insertWidget(ui->actionMoreNews, newsButton);
    connect(newsButton, &QToolButton::clicked, this, &MainWindow::newsButtonClicked);
    connect(newsChecker, &NewsChecker::newsLoaded, this, &MainWindow::updateNewsLabel);
    // A failed load leaves nothing to wait for: the button says there is no news.
    connect(newsChecker, &NewsChecker::newsLoadingFailed, this, &MainWindow::updateNewsLabel);
    updateNewsLabel();

    instanceView = new InstanceView(ui->centralWidget);
    instanceView->setObjectName(QStringLiteral("instanceView"));
    instanceView->setSelectionMode(QAbstractItemView::SingleSelection);
    instanceView->setFrameShape(QFrame::NoFrame);
    instanceView->setAttribute(Qt::WA_MacShowFocusRect, false);
    instanceView->setItemDelegate(new ListViewDelegate(this));
    instanceView->installEventFilter(this);
    instanceView->setContextMenuPolicy(Qt::CustomContextMenu);

    proxyModel = new InstanceProxyModel(this, m_host->icons(), settings);
    proxyModel->setSourceModel(m_host->instances());
    proxyModel->sort(0, Qt::AscendingOrder);
    instanceView->setModel(proxyModel);
    InstanceList *instances = m_host->instances();
    instanceView->groupCollapsedQuery = [instances](const QString &name) { return instances->isGroupCollapsed(name); };
    connect(instanceView, &InstanceView::groupStateChanged, instances, &InstanceList::on_GroupStateChanged);
    ui->horizontalLayout->addWidget(instanceView);

    ui->actionCAT->setChecked(settings->get(Key::TheCat));
    connect(ui->actionCAT, &QAction::toggled, this, &MainWindow::onCatToggled);
    connect(m_host, &MainWindowHost::currentCatChanged, this, &MainWindow::onCatChanged);
    setCatBackground(settings->get(Key::TheCat));

    ui->actionToggleStatusBar->setChecked(settings->get(Key::StatusBarVisible));
    connect(ui->actionToggleStatusBar, &QAction::toggled, this, &MainWindow::setStatusBarVisibility);
    setStatusBarVisibility(settings->get(Key::StatusBarVisible));

    ui->actionLockToolbars->setChecked(settings->get(Key::ToolbarsLocked));
    connect(ui->actionLockToolbars, &QAction::toggled, this, &MainWindow::lockToolbars);
    lockToolbars(settings->get(Key::ToolbarsLocked));

    connect(m_host, &MainWindowHost::globalSettingsApplied, this, &MainWindow::globalSettingsClosed);

    statusLeftLabel = new QLabel(tr("No instance selected"), this);
    statusLeftLabel->setObjectName(QStringLiteral("statusLeftLabel"));
    statusCenterLabel = new QLabel(tr("Total playtime: 0s"), this);
    statusCenterLabel->setObjectName(QStringLiteral("statusCenterLabel"));
    ui->statusBar->addPermanentWidget(statusLeftLabel, 1);
    ui->statusBar->addPermanentWidget(statusCenterLabel, 0);

    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->mainToolBar->insertWidget(ui->actionAccountsButton, spacer);

    ui->accountsMenu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    repopulateAccountsMenu();
    if (AccountList *accounts = m_host->accounts()) {
        connect(accounts, &AccountList::defaultAccountChanged, this, &MainWindow::defaultAccountChanged);
        connect(accounts, &AccountList::listChanged, this, &MainWindow::defaultAccountChanged);
    }
    defaultAccountChanged();
    newsChecker->reloadNews();
    updateNewsLabel();

    if (m_host->updaterEnabled()) {
        ui->actionCheckUpdate->setEnabled(m_host->updatesAreAllowed());
        connect(ui->actionCheckUpdate, &QAction::triggered, this, &MainWindow::checkForUpdates);
        connect(m_host, &MainWindowHost::updateAllowedChanged, this, &MainWindow::updatesAllowedChanged);
    }

    updateStatusCenter();
    instanceView->setFocus();
    retranslateUi();
}

MainWindow::~MainWindow()
{
    if (newsChecker)
        newsChecker->deleteLater();
    instanceToolBarSetting.reset();
}

void MainWindow::retranslateUi()
{
    statusLeftLabel->setText(selectedInstance ? selectedInstance->getStatusbarDescription() : tr("No instance selected"));
    ui->retranslateUi(this);
    if (AccountList *accounts = m_host->accounts()) {
        if (const auto account = accounts->defaultAccount())
            ui->actionAccountsButton->setText(accountInUseLabel(*account));
    }
    changeIconButton->setToolTip(ui->actionChangeInstIcon->toolTip());
    renameButton->setToolTip(ui->actionRenameInstance->toolTip());
    const QString name = BuildConfig.productDisplayName;
    if (helpMenuButton && helpMenuButton->toolTip().contains(QLatin1String("%1")))
        helpMenuButton->setToolTip(helpMenuButton->toolTip().arg(name));
    for (QAction *action : ui->helpMenu->actions()) {
        if (action->text().contains(QLatin1String("%1")))
            action->setText(action->text().arg(name));
        if (action->toolTip().contains(QLatin1String("%1")))
            action->setToolTip(action->toolTip().arg(name));
    }
}

void MainWindow::setInstanceActionsEnabled(bool enabled)
{
    for (QAction *action : {ui->actionEditInstance, ui->actionChangeInstGroup, ui->actionViewSelectedInstFolder, ui->actionExportInstance,
                            ui->actionDeleteInstance, ui->actionCopyInstance, ui->actionCreateInstanceShortcut})
        action->setEnabled(enabled);
}

void MainWindow::updateLaunchButton()
{
    QMenu *menu = ui->actionLaunchInstance->menu();
    if (menu)
        menu->clear();
    else
        menu = new QMenu(this);
    if (selectedInstance)
        selectedInstance->populateLaunchMenu(menu);
    ui->actionLaunchInstance->setMenu(menu);
}

void MainWindow::updateMainToolBar()
{
    const bool menuBarInstead = m_host->settings()->get(Key::MenuBarInsteadOfToolBar);
    ui->menuBar->setVisible(menuBarInstead);
    ui->mainToolBar->setVisible(ui->menuBar->isNativeMenuBar() || !menuBarInstead);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != instanceView || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    keySequenceDetector->input(event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_F5:
        m_host->instances()->loadList();
        return true;
    case Qt::Key_F2:
        // Consumed without a selection too, so the grid never starts an edit of its own.
        if (selectedInstance)
            instanceView->edit(instanceView->currentIndex());
        return true;
    case Qt::Key_Delete:
        ui->actionDeleteInstance->trigger();
        return true;
    default:
        return QMainWindow::eventFilter(watched, event);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    settings->set(Key::MainWindowState, QString::fromUtf8(saveState().toBase64()));
    settings->set(Key::MainWindowGeometry, QString::fromUtf8(saveGeometry().toBase64()));
    instanceToolBarSetting->set(QString::fromUtf8(ui->instanceToolBar->getVisibilityState().toBase64()));
    event->accept();
    emit isClosing();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

QMenu *MainWindow::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    menu->removeAction(ui->mainToolBar->toggleViewAction());
    menu->addAction(ui->actionToggleStatusBar);
    menu->addAction(ui->actionLockToolbars);
    return menu;
}

QString MainWindow::accountInUseLabel(const MinecraftAccount &account) const
{
    const QString name = account.profileName().isEmpty() ? account.displayName() : account.profileName();
    return account.useCount() != 0 ? tr("%1 (in use)").arg(name) : name;
}

void MainWindow::repopulateAccountsMenu()
{
    ui->accountsMenu->clear();
    QMenu *buttonMenu = ui->actionAccountsButton->menu();
    if (buttonMenu) {
        buttonMenu->clear();
    } else {
        buttonMenu = new QMenu(this);
        ui->actionAccountsButton->setMenu(buttonMenu);
    }
    AccountList *accounts = m_host->accounts();
    const MinecraftAccount::Ptr defaultAccount = accounts ? accounts->defaultAccount() : nullptr;
    if (defaultAccount)
        ui->actionAccountsButton->setText(accountInUseLabel(*defaultAccount));

    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const int count = accounts ? accounts->count() : 0;
    if (count == 0) {
        ui->actionNoAccountsAdded->setEnabled(false);
        ui->accountsMenu->addAction(ui->actionNoAccountsAdded);
    } else {
        for (int i = 0; i < count; ++i) {
            const MinecraftAccount::Ptr account = accounts->at(i);
            auto *action = new QAction(accountInUseLabel(*account), this);
            action->setData(i);
            action->setCheckable(true);
            action->setActionGroup(group);
            action->setChecked(account == defaultAccount);
            const QImage face = account->getFace(64, 64);
            action->setIcon(face.isNull() ? QIcon::fromTheme(QStringLiteral("noaccount")) : QIcon(QPixmap::fromImage(face)));
            if (i < 9)
                action->setShortcut(QKeySequence(tr("Ctrl+%1").arg(i + 1)));
            ui->accountsMenu->addAction(action);
            connect(action, &QAction::triggered, this, &MainWindow::changeActiveAccount);
        }
    }
    ui->accountsMenu->addSeparator();
    ui->actionNoDefaultAccount->setData(-1);
    ui->actionNoDefaultAccount->setChecked(!defaultAccount);
    ui->actionNoDefaultAccount->setActionGroup(group);
    ui->accountsMenu->addAction(ui->actionNoDefaultAccount);
    disconnect(ui->actionNoDefaultAccount, &QAction::triggered, this, &MainWindow::changeActiveAccount);
    connect(ui->actionNoDefaultAccount, &QAction::triggered, this, &MainWindow::changeActiveAccount);
    ui->accountsMenu->addSeparator();
    ui->accountsMenu->addAction(ui->actionManageAccounts);
    buttonMenu->addActions(ui->accountsMenu->actions());
}

void MainWindow::defaultAccountChanged()
{
    repopulateAccountsMenu();
    AccountList *accounts = m_host->accounts();
    const MinecraftAccount::Ptr account = accounts ? accounts->defaultAccount() : nullptr;
    if (account) {
        ui->actionAccountsButton->setText(accountInUseLabel(*account));
        const QImage face = account->getFace(64, 64);
        ui->actionAccountsButton->setIcon(face.isNull() ? QIcon::fromTheme(QStringLiteral("noaccount")) : QIcon(QPixmap::fromImage(face)));
    } else {
        ui->actionAccountsButton->setIcon(QIcon::fromTheme(QStringLiteral("noaccount")));
        ui->actionAccountsButton->setText(tr("Accounts"));
    }
}

void MainWindow::changeActiveAccount()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    bool isInteger = false;
    const int index = action->data().toInt(&isInteger);
    if (!isInteger)
        return;
    AccountList *accounts = m_host->accounts();
    if (!accounts)
        return;
    accounts->setDefaultAccount(index >= 0 && index < accounts->count() ? accounts->at(index) : nullptr);
    defaultAccountChanged();
}

void MainWindow::updateNewsLabel()
{
    if (newsChecker->isLoadingNews()) {
        newsButton->setText(tr("Loading news..."));
        newsButton->setEnabled(false);
        ui->actionMoreNews->setVisible(false);
        return;
    }
    const QList<NewsEntryPtr> entries = newsChecker->getNewsEntries();
    if (!entries.isEmpty()) {
        newsButton->setText(entries.constFirst()->title);
        newsButton->setEnabled(true);
        ui->actionMoreNews->setVisible(true);
    } else {
        newsButton->setText(tr("No news available."));
        newsButton->setEnabled(false);
        ui->actionMoreNews->setVisible(false);
    }
}

void MainWindow::newsButtonClicked()
{
    NewsDialog dialog(newsChecker->getNewsEntries(), this);
    dialog.toggleArticleList();
    dialog.exec();
}

void MainWindow::on_actionMoreNews_triggered()
{
    NewsDialog dialog(newsChecker->getNewsEntries(), this);
    dialog.exec();
}

void MainWindow::onCatToggled(bool visible)
{
    setCatBackground(visible);
    m_host->settings()->set(Key::TheCat, visible);
}

void MainWindow::onCatChanged(int)
{
    setCatBackground(m_host->settings()->get(Key::TheCat));
}

void MainWindow::setCatBackground(bool visible)
{
    instanceView->setPaintCat(visible);
    instanceView->viewport()->repaint();
}

void MainWindow::updateThemeMenu()
{
    QMenu *menu = ui->actionChangeTheme->menu();
    if (menu)
        menu->clear();
    else
        menu = new QMenu(this);
    ThemeManager *themes = m_host->themeManager();
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const QString current = m_host->settings()->get(Key::ApplicationTheme);
    if (themes) {
        for (ITheme *theme : themes->getValidApplicationThemes()) {
            QAction *action = menu->addAction(theme->name());
            action->setCheckable(true);
            action->setChecked(current == theme->id());
            action->setActionGroup(group);
            const QString id = theme->id();
            connect(action, &QAction::triggered, this, [this, themes, id]() {
                themes->setApplicationTheme(id, false);
                m_host->settings()->set(Key::ApplicationTheme, id);
            });
        }
    }
    ui->actionChangeTheme->setMenu(menu);
}

void MainWindow::lockToolbars(bool locked)
{
    ui->mainToolBar->setMovable(!locked);
    ui->instanceToolBar->setMovable(!locked);
    ui->newsToolBar->setMovable(!locked);
    m_host->settings()->set(Key::ToolbarsLocked, locked);
}

void MainWindow::setStatusBarVisibility(bool visible)
{
    ui->statusBar->setVisible(visible);
    m_host->settings()->set(Key::StatusBarVisible, visible);
}

void MainWindow::checkForUpdates()
{
    if (m_host->updaterEnabled())
        m_host->triggerUpdateCheck();
    else
        qCWarning(mainWindowLog) << "Updater not set up. Cannot check for updates.";
}

void MainWindow::updatesAllowedChanged(bool allowed)
{
    if (m_host->updaterEnabled())
        ui->actionCheckUpdate->setEnabled(allowed);
}

void MainWindow::on_actionSettings_triggered()
{
    m_host->showGlobalSettings(this, QStringLiteral("global-settings"));
}

void MainWindow::on_actionManageAccounts_triggered()
{
    m_host->showGlobalSettings(this, QStringLiteral("accounts"));
}

void MainWindow::updateStatusCenter()
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    statusCenterLabel->setVisible(settings->get(Key::ShowGlobalGameTime));
    const int total = m_host->instances()->getTotalPlayTime();
    if (total > 0)
        statusCenterLabel->setText(tr("Total playtime: %1").arg(Time::prettifyDuration(total, settings->get(Key::ShowGameTimeWithoutDays))));
}

void MainWindow::globalSettingsClosed()
{
    m_host->instances()->loadList();
    proxyModel->invalidate();
    proxyModel->sort(0, Qt::AscendingOrder);
    updateMainToolBar();
    updateLaunchButton();
    updateThemeMenu();
    updateStatusCenter();
    m_host->settings()->set(Key::MainWindowState, QString::fromUtf8(saveState().toBase64()));
    update();
}

void MainWindow::konamiTriggered()
{
    const QString horizontal = rainbow("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0,");
    if (ui->mainToolBar->styleSheet() == horizontal) {
        for (QWidget *widget : std::initializer_list<QWidget *>{ui->mainToolBar, ui->instanceToolBar, ui->centralWidget, ui->newsToolBar, ui->statusBar})
            widget->setStyleSheet(QString());
        qCDebug(mainWindowLog) << "Super Secret Mode DEACTIVATED!";
        return;
    }
    ui->mainToolBar->setStyleSheet(horizontal);
    ui->newsToolBar->setStyleSheet(horizontal);
    ui->statusBar->setStyleSheet(horizontal);
    ui->instanceToolBar->setStyleSheet(rainbow("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1,"));
    ui->centralWidget->setStyleSheet(rainbow("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:1,"));
    qCDebug(mainWindowLog) << "Super Secret Mode ACTIVATED!";
}
