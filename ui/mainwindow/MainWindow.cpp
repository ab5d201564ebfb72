/*
 * Runs the launcher's main window around a grid of instances. The constructor wires the grid, the
 * tool bars and the menus to the services of the host, and the grid's current index then drives
 * the rest: a change stores the id, picks the instance and refreshes buttons, labels and icons.
 * Commands act on that selected instance, mostly through dialogs, and tasks that create instances
 * are handed to the link importer. Reloading the instance list makes indexes and instance pointers
 * stale, so the selection is restored by its stored id.
 */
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
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "KonamiCode.h"
#include "instances/InstanceTask.h"
#include "modplatform/PackLinkImport.h"
#include "ui/dialogs/ImportResourceDialog.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "MainWindowHost.h"
#include "accounts/AccountList.h"
#include "accounts/AccountMenuContents.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "core/Time.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceActionStates.h"
#include "instances/InstanceCopyTask.h"
#include "instances/InstanceDirUpdate.h"
#include "instances/InstanceList.h"
#include "core/FileSystem.h"
#include "core/Task.h"
#include "game/Component.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "net/HttpMetaCache.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/CopyInstanceDialog.h"
#include "ui/dialogs/CreateShortcutDialog.h"
#include "ui/dialogs/ExportInstanceDialog.h"
#include "ui/dialogs/ExportPackDialog.h"
#include "ui/dialogs/IconPickerDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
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

// Dark enough at every stop for white text at 4.5:1: the toolbars' and the tiles' texts stay
// readable over the colours.
const char *const rainbowTail =
    " stop:0 rgba(110, 0, 0, 255), stop:0.166 rgba(110, 110, 0, 255), stop:0.333 rgba(0, 110, 0, 255), stop:0.5 rgba(0, 110, "
    "110, 255), stop:0.666 rgba(0, 0, 110, 255), stop:0.833 rgba(110, 0, 110, 255), stop:1 rgba(110, 0, 0, 255));";

QString rainbow(const char *prefix)
{
    // The prefix must be an unfinished "qlineargradient(" call ending in a comma: the tail adds
    // the colour stops and the closing bracket.
    return QStringLiteral("color: white; ") + QString::fromLatin1(prefix) + QString::fromLatin1(rainbowTail);
}

// A null face is an account without a skin.
QIcon faceIcon(const QImage &face)
{
    return face.isNull() ? QIcon::fromTheme(QStringLiteral("noaccount")) : QIcon(QPixmap::fromImage(face));
}

QToolButton *buttonFor(QToolBar *bar, QAction *action)
{
    // Null when the bar holds no widget for the action or a widget of another kind; callers test
    // for it before changing the popup mode.
    return qobject_cast<QToolButton *>(bar->widgetForAction(action));
}

// On this system the command path the user owns: a link there needs no administrator and no shell.
QString userBinFolder()
{
    return QDir::home().filePath(QStringLiteral(".local/bin"));
}

// The build's links are written by hand; a stray blank or unescaped character still opens.
void openConfiguredLink(const QString &link)
{
    DesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

}  // namespace

MainWindow::MainWindow(MainWindowHost *host, QWidget *parent) : QMainWindow(parent), m_host(host), ui(std::make_unique<MainWindowUi>())
{
    // The order below matters in several places: the generated widgets must exist first, the grid
    // needs its model before its selection model can be connected, and the stored selection is
    // restored only after the labels and buttons it fills have been made.
    ui->setupUi(this);
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    m_import = std::make_unique<PackLinkImport>(m_host->instances(), m_host->metacache(), m_host->network(), importPrompts());

    setWindowIcon(m_host->logo());
    setWindowTitle(m_host->displayName());
    setAccessibleName(BuildConfig.productDisplayName);

    // Keeps the instance bar vertical wherever it is docked. Setting an orientation the bar
    // already has emits nothing, so the handler does not call itself without end.
    connect(ui->instanceToolBar, &QToolBar::orientationChanged, this,
            [this](Qt::Orientation) { ui->instanceToolBar->setOrientation(Qt::Vertical); });

    changeIconButton = new LabeledToolButton(this);
    changeIconButton->setObjectName(QStringLiteral("changeIconButton"));
    changeIconButton->setIcon(QIcon::fromTheme(QStringLiteral("news")));
    changeIconButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The button only triggers the action, so a click, a menu entry and a shortcut all end in the
    // same slot.
    connect(changeIconButton, &QToolButton::clicked, ui->actionChangeInstIcon, &QAction::trigger);
    ui->instanceToolBar->insertWidgetBefore(ui->actionLaunchInstance, changeIconButton);

    renameButton = new LabeledToolButton(this);
    renameButton->setObjectName(QStringLiteral("renameButton"));
    renameButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(renameButton, &QToolButton::clicked, ui->actionRenameInstance, &QAction::trigger);
    ui->instanceToolBar->insertWidgetBefore(ui->actionLaunchInstance, renameButton);
    ui->instanceToolBar->insertSeparator(ui->actionLaunchInstance);

    // The setting is keyed by the bar's object name and holds the visibility state as Base64 text;
    // closeEvent() writes it back the same way.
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
    // A second menu over the same action objects as the menu bar's Help menu. Removing the update
    // entry affects this menu alone, while text and visibility changes to a shared action show in
    // both.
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

    // An entry whose link the build leaves empty would open nothing.
    ui->actionReportBug->setVisible(!BuildConfig.bugTrackerUrl.isEmpty());
    ui->actionMATRIX->setVisible(!BuildConfig.matrixUrl.isEmpty());
    ui->actionDISCORD->setVisible(!BuildConfig.discordUrl.isEmpty());
    ui->actionREDDIT->setVisible(!BuildConfig.redditUrl.isEmpty());
    ui->actionCheckUpdate->setVisible(m_host->updaterEnabled());

    // Nothing is selected yet, so the commands start in the state that selectionBad() also uses.
    showInstanceActionStates(InstanceActionStates::of(nullptr));

    // The whole value has to match; a variable that lists several desktops does not add the
    // button.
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
    // The word is parsed as a key sequence, so its translation must still name a key Qt
    // understands.
    ui->actionDeleteInstance->setShortcuts({QKeySequence(tr("Backspace")), QKeySequence(QKeySequence::Delete)});
    ui->actionCloseWindow->setShortcut(QKeySequence::Close);
    connect(ui->actionCloseWindow, &QAction::triggered, this, [this]() { m_host->closeCurrentWindow(); });
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, qApp, &QApplication::quit);

    keySequenceDetector = new KonamiCode(this);
    connect(keySequenceDetector, &KonamiCode::triggered, this, &MainWindow::konamiTriggered);

    // Made without a parent, so the window's destructor has to dispose of it.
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
    // Gives the button a text before any load has been started; the label is set again after
    // reloadNews() further down.
    updateNewsLabel();

    instanceView = new InstanceView(ui->centralWidget);
    instanceView->setObjectName(QStringLiteral("instanceView"));
    instanceView->setSelectionMode(QAbstractItemView::SingleSelection);
    instanceView->setFrameShape(QFrame::NoFrame);
    instanceView->setAttribute(Qt::WA_MacShowFocusRect, false);
    instanceView->setItemDelegate(new ListViewDelegate(this));
    // Sends the grid's key presses through eventFilter() before the grid itself sees them.
    instanceView->installEventFilter(this);
    instanceView->setContextMenuPolicy(Qt::CustomContextMenu);

    proxyModel = new InstanceProxyModel(this, m_host->icons(), settings);
    proxyModel->setSourceModel(m_host->instances());
    proxyModel->sort(0, Qt::AscendingOrder);
    instanceView->setModel(proxyModel);
    InstanceList *instances = m_host->instances();
    // Whether a group is collapsed is kept by the instance list, not by the grid: the grid asks
    // through this query and reports the user's changes back through the signal connected next.
    instanceView->groupCollapsedQuery = [instances](const QString &name) { return instances->isGroupCollapsed(name); };
    connect(instanceView, &InstanceView::groupStateChanged, instances, &InstanceList::on_GroupStateChanged);
    ui->horizontalLayout->addWidget(instanceView);
    connect(proxyModel, &QAbstractItemModel::dataChanged, this, &MainWindow::instanceDataChanged);
    connect(qobject_cast<ListViewDelegate *>(instanceView->itemDelegate()), &ListViewDelegate::textChanged, this, &MainWindow::renameFollowUp);
    connect(instanceView, &QWidget::customContextMenuRequested, this, &MainWindow::showInstanceContextMenu);
    // Handled once the drop has returned, so that its dialogs never run inside the drag.
    connect(instanceView, &InstanceView::droppedURLs, this, &MainWindow::processURLs, Qt::QueuedConnection);

    // The source is set on the class, not on this grid, so it may be called when the host is gone;
    // the guarded pointer then yields an empty path.
    InstanceView::setCatPathSource([host = QPointer<MainWindowHost>(m_host)]() { return host ? host->catPath() : QString(); });
    // The box is set before its signal is connected, so restoring the stored state does not run
    // the handler. The state is then applied by hand a few lines down; the status bar and the tool
    // bar lock follow the same pattern.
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
    connect(instanceView, &QAbstractItemView::activated, this, &MainWindow::instanceActivated);
    // Has to come after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(instanceView->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::instanceChanged);
    if (IconList *icons = m_host->icons())
        connect(icons, &IconList::iconUpdated, this, &MainWindow::iconUpdated);
    connect(instances, &InstanceList::dataIsInvalid, this, &MainWindow::selectionBad);
    connect(instances, &InstanceList::instanceSelectRequest, this, &MainWindow::instanceSelectRequest);

    statusLeftLabel = new QLabel(tr("No instance selected"), this);
    statusLeftLabel->setObjectName(QStringLiteral("statusLeftLabel"));
    statusCenterLabel = new QLabel(tr("Total playtime: 0s"), this);
    statusCenterLabel->setObjectName(QStringLiteral("statusCenterLabel"));
    ui->statusBar->addPermanentWidget(statusLeftLabel, 1);
    ui->statusBar->addPermanentWidget(statusCenterLabel, 0);

    // An empty widget that takes all spare width and so pushes the accounts button to the far end
    // of the bar.
    auto *spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->mainToolBar->insertWidget(ui->actionAccountsButton, spacer);

    ui->accountsMenu->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    repopulateAccountsMenu();
    if (AccountList *accounts = m_host->accounts()) {
        // Both a new default account and a changed list rebuild the menu, since the list of
        // entries and the check mark come from the same contents.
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

    connect(ui->actionUndoTrashInstance, &QAction::triggered, this, &MainWindow::undoTrashInstance);
    // A shortcut works only on an action some shown widget holds; the menu bar that holds most
    // of them is hidden while the tool bar stands in for it.
    for (QAction *action : findChildren<QAction *>(QRegularExpression(QStringLiteral("^action")))) {
        // Reads the shortcuts assigned so far, so the loop must stay below the lines that set
        // them. Only actions with an object name starting with "action" are found; one added to
        // the window's form under another name would need its own addAction().
        if (!action->shortcuts().isEmpty())
            addAction(action);
    }
    // Must come after the connection to currentChanged and after the labels exist: selecting the
    // row runs instanceChanged(), which fills the buttons, the labels and the launch menu.
    setSelectedInstanceById(settings->get(Key::SelectedInstance));
    updateStatusCenter();
    instanceView->setFocus();
    // Runs last because it replaces texts on widgets made above, and fills the product name into
    // those that carry a place for it.
    retranslateUi();
}

PackLinkImport::Prompts MainWindow::importPrompts()
{
    // Each prompt captures this window, and the importer that keeps them is owned by the window,
    // so the two must not be separated: the callbacks are of no use once the window is gone.
    PackLinkImport::Prompts prompts;
    prompts.notify = [this](PackLinkImport::Notice kind, const QString &title, const QString &text) {
        static const QMap<PackLinkImport::Notice, QMessageBox::Icon> icons{{PackLinkImport::Notice::Critical, QMessageBox::Critical},
                                                                            {PackLinkImport::Notice::Warning, QMessageBox::Warning},
                                                                            {PackLinkImport::Notice::Information, QMessageBox::Information}};
        // Shown without waiting, so the importer goes on while the notice is open. A kind missing
        // from the map would get the default value, a box without an icon.
        CustomMessageBox::selectable(this, title, text, icons.value(kind))->show();
    };
    prompts.ask = [this](const QString &title, const QString &question) {
        // Waits for the answer; whatever is not an explicit Yes counts as a refusal.
        return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    };
    prompts.runTask = [this](Task *task) {
        // The dialog lives only for this call, which does not return until the dialog has finished
        // with the task.
        ProgressDialog dialog(this);
        dialog.setSkipButton(true, tr("Abort"));
        dialog.execWithTask(task);
    };
    prompts.pickInstance = [this](const QString &fileName, ModPlatform::ResourceType type) {
        ImportResourceDialog dialog(fileName, type, this, m_host->instances(), m_host->icons());
        // An empty id tells the importer that the user cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.pickedInstanceId : QString();
    };
    prompts.addInstance = [this](const QString &fileName, const QMap<QString, QString> &extraInfo) { addInstance(fileName, extraInfo); };
    prompts.deliverSignInReply = [this](const QVariantMap &reply) { m_host->deliverSignInReply(reply); };
    return prompts;
}

MainWindow::~MainWindow()
{
    // Deferred deletion lets a signal of the checker that is still being handled return first.
    if (newsChecker)
        newsChecker->deleteLater();
    instanceToolBarSetting.reset();
}

void MainWindow::retranslateUi()
{
    // Refreshes this label first because its text depends on the selection and is not part of the
    // form's own texts.
    statusLeftLabel->setText(selectedInstance ? selectedInstance->getStatusbarDescription() : tr("No instance selected"));
    ui->retranslateUi(this);
    // The form's retranslation has just put its generic text on the accounts button, so the
    // default account's text goes back on top. Without a default account the generic text stays.
    if (const AccountMenuContents contents = AccountMenuContents::of(m_host->accounts()); contents.hasDefault)
        ui->actionAccountsButton->setText(contents.buttonText);
    changeIconButton->setToolTip(ui->actionChangeInstIcon->toolTip());
    renameButton->setToolTip(ui->actionRenameInstance->toolTip());
    const QString name = BuildConfig.productDisplayName;
    // The form sets texts such as "About %1" anew on each run, and the name is filled in
    // afterwards. The test leaves a text without a place alone, as arg() would only print a
    // warning for it.
    if (helpMenuButton && helpMenuButton->toolTip().contains(QLatin1String("%1")))
        helpMenuButton->setToolTip(helpMenuButton->toolTip().arg(name));
    for (QAction *action : ui->helpMenu->actions()) {
        if (action->text().contains(QLatin1String("%1")))
            action->setText(action->text().arg(name));
        if (action->toolTip().contains(QLatin1String("%1")))
            action->setToolTip(action->toolTip().arg(name));
    }
    ui->actionAddToPATH->setToolTip(tr("Install a %1 symlink to %2").arg(name, QDir::toNativeSeparators(userBinFolder())));
}

void MainWindow::setInstanceActionsEnabled(bool enabled)
{
    // Launch and kill are left out here: they depend on whether the instance runs, not just on
    // whether one is selected, and are set by showInstanceActionStates().
    for (QAction *action : {ui->actionEditInstance, ui->actionChangeInstGroup, ui->actionViewSelectedInstFolder, ui->actionExportInstance,
                            ui->actionDeleteInstance, ui->actionCopyInstance, ui->actionCreateInstanceShortcut})
        action->setEnabled(enabled);
}

void MainWindow::showInstanceActionStates(const InstanceActionStates &states)
{
    ui->instanceToolBar->setEnabled(states.instanceCommands);
    setInstanceActionsEnabled(states.instanceCommands);
    // Launch and kill are optional values: one that is unset leaves its action as it was, which
    // differs from a false value, which disables it.
    if (states.launch)
        ui->actionLaunchInstance->setEnabled(*states.launch);
    if (states.kill)
        ui->actionKillInstance->setEnabled(*states.kill);
}

void MainWindow::updateLaunchButton()
{
    // The menu object is reused and only its entries are made anew, so repeated selections do not
    // pile up menus. Without a selection it ends up empty.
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
    // A native menu bar is drawn outside the window, so the tool bar stays visible beside it
    // whatever the setting says. Elsewhere exactly one of the two is visible: with the setting on,
    // the menu bar is shown and the tool bar hidden; with it off, the reverse.
    ui->mainToolBar->setVisible(ui->menuBar->isNativeMenuBar() || !menuBarInstead);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested here because the cast to a key event below is valid only for key presses.
    if (watched != instanceView || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    // The detector only watches: the key still goes through the switch, so the arrows of the
    // sequence also move the selection in the grid.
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
        // Calls the slot directly, so the key gets the same checks and questions as the menu
        // entry.
        on_actionDeleteInstance_triggered();
        return true;
    default:
        // Other keys are passed on, which leaves navigation and typing to the grid.
        return QMainWindow::eventFilter(watched, event);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    // State and geometry are binary, so they are stored as Base64 text.
    settings->set(Key::MainWindowState, QString::fromUtf8(saveState().toBase64()));
    settings->set(Key::MainWindowGeometry, QString::fromUtf8(saveGeometry().toBase64()));
    instanceToolBarSetting->set(QString::fromUtf8(ui->instanceToolBar->getVisibilityState().toBase64()));
    event->accept();
    // Sent after the settings are written, so a listener that reacts by tearing things down finds
    // the layout already stored.
    emit isClosing();
}

void MainWindow::changeEvent(QEvent *event)
{
    // The event arrives when a translator is installed or removed; the base class still gets it
    // afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

QMenu *MainWindow::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    // The menu Qt builds has a toggle for each tool bar. The main bar's is taken out because
    // updateMainToolBar() decides its visibility from the settings, and hiding it here could leave
    // the window with neither bar nor menu.
    menu->removeAction(ui->mainToolBar->toggleViewAction());
    menu->addAction(ui->actionToggleStatusBar);
    menu->addAction(ui->actionLockToolbars);
    return menu;
}

void MainWindow::repopulateAccountsMenu()
{
    // The entries of the accounts go with the menu they were made for; one may be sending the
    // signal that brought us here, so they go once it has returned.
    for (QAction *previous : ui->accountsMenu->actions()) {
        // Only entries made for an account have the menu as their parent. The fixed ones, such as
        // the manage entry, belong elsewhere and are reused below.
        if (previous->parent() == ui->accountsMenu)
            previous->deleteLater();
    }
    // Must run before the button's menu is cleared. QMenu::clear() deletes at once those of its
    // own actions that no other widget shows, and the button's menu still showing them is what
    // leaves the deletion to deleteLater().
    ui->accountsMenu->clear();
    QMenu *buttonMenu = ui->actionAccountsButton->menu();
    if (buttonMenu) {
        buttonMenu->clear();
    } else {
        buttonMenu = new QMenu(this);
        ui->actionAccountsButton->setMenu(buttonMenu);
    }
    const AccountMenuContents contents = AccountMenuContents::of(m_host->accounts());
    if (contents.hasDefault)
        ui->actionAccountsButton->setText(contents.buttonText);

    // One exclusive group spans the accounts and the "no default" entry, so checking one unchecks
    // the others.
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    if (contents.accounts.isEmpty()) {
        ui->actionNoAccountsAdded->setEnabled(false);
        ui->accountsMenu->addAction(ui->actionNoAccountsAdded);
    }
    for (const AccountMenuContents::Entry &entry : contents.accounts) {
        auto *action = new QAction(entry.text, ui->accountsMenu);
        // The number travels with the action and is read back in changeActiveAccount().
        action->setData(entry.index);
        action->setCheckable(true);
        action->setActionGroup(group);
        action->setChecked(entry.checked);
        action->setIcon(faceIcon(entry.face));
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        ui->accountsMenu->addAction(action);
        connect(action, &QAction::triggered, this, &MainWindow::changeActiveAccount);
    }
    ui->accountsMenu->addSeparator();
    // Stands for no default account in changeActiveAccount(), where the account entries carry
    // their list index.
    ui->actionNoDefaultAccount->setData(-1);
    ui->actionNoDefaultAccount->setChecked(contents.noDefaultChecked);
    ui->actionNoDefaultAccount->setActionGroup(group);
    ui->accountsMenu->addAction(ui->actionNoDefaultAccount);
    // This action outlives the rebuild, unlike the account entries. Without the disconnect each
    // rebuild would add a connection, and after three rebuilds one click would run the slot three
    // times.
    disconnect(ui->actionNoDefaultAccount, &QAction::triggered, this, &MainWindow::changeActiveAccount);
    connect(ui->actionNoDefaultAccount, &QAction::triggered, this, &MainWindow::changeActiveAccount);
    ui->accountsMenu->addSeparator();
    ui->accountsMenu->addAction(ui->actionManageAccounts);
    // The button's menu shows the same action objects, so check marks and handlers are shared and
    // need no second setup. It must be filled after the accounts menu is complete.
    buttonMenu->addActions(ui->accountsMenu->actions());
}

void MainWindow::defaultAccountChanged()
{
    repopulateAccountsMenu();
    const AccountMenuContents contents = AccountMenuContents::of(m_host->accounts());
    // Sets the text without asking for a default account, unlike the rebuild above, so the button
    // also changes when the default account is taken away.
    ui->actionAccountsButton->setText(contents.buttonText);
    ui->actionAccountsButton->setIcon(faceIcon(contents.buttonFace));
}

void MainWindow::changeActiveAccount()
{
    // Works only when reached through an action's signal; a direct call has no sender and does
    // nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    bool isInteger = false;
    const int index = action->data().toInt(&isInteger);
    // An action without data fails the conversion and would otherwise pass as index 0, the first
    // account. The value -1 passes the test and reaches choose() as no default.
    if (!isInteger || !m_host->accounts())
        return;
    AccountMenuContents::choose(m_host->accounts(), index);
    // Refreshes the menu and the button directly, without relying on the account list to report a
    // change.
    defaultAccountChanged();
}

void MainWindow::updateNewsLabel()
{
    // Tested first, so entries from an earlier load are not shown while a new load is running.
    if (newsChecker->isLoadingNews()) {
        newsButton->setText(tr("Loading news..."));
        newsButton->setEnabled(false);
        ui->actionMoreNews->setVisible(false);
        return;
    }
    const QList<NewsEntryPtr> entries = newsChecker->getNewsEntries();
    if (!entries.isEmpty()) {
        // The button carries the title of the first entry alone; the remaining ones are reached
        // through the dialog.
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
    // The only difference from the "more news" action: the article list is toggled before the
    // dialog opens, so the button leads to another initial layout.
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
    // Another picture was chosen, not another visibility, so the stored switch is read and not
    // written.
    setCatBackground(m_host->settings()->get(Key::TheCat));
}

void MainWindow::setCatBackground(bool visible)
{
    instanceView->setPaintCat(visible);
    // Paints at once instead of waiting for the next paint event, so the change is visible when
    // the call returns.
    instanceView->viewport()->repaint();
}

void MainWindow::updateThemeMenu()
{
    QMenu *menu = ui->actionChangeTheme->menu();
    // Clearing also deletes the entries this menu made for itself, along with their connections,
    // so a rebuild does not leave old themes clickable.
    if (menu)
        menu->clear();
    else
        menu = new QMenu(this);
    ThemeManager *themes = m_host->themeManager();
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const QString current = m_host->settings()->get(Key::ApplicationTheme);
    // Without a theme manager the menu stays empty but is still attached to the action.
    if (themes) {
        for (ITheme *theme : themes->getValidApplicationThemes()) {
            QAction *action = menu->addAction(theme->name());
            action->setCheckable(true);
            action->setChecked(current == theme->id());
            action->setActionGroup(group);
            // The id is copied for the handler, so a later click does not depend on the theme
            // object still being there.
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
    // Also runs once from the constructor with the value just read, which stores that same value
    // again.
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
    // A total of zero leaves the label's text alone, which at the start is the "0s" text from the
    // constructor. Visibility is set separately, from the settings.
    const int total = m_host->instances()->getTotalPlayTime();
    if (total > 0)
        statusCenterLabel->setText(tr("Total playtime: %1").arg(Time::prettifyDuration(total, settings->get(Key::ShowGameTimeWithoutDays))));
}

void MainWindow::globalSettingsClosed()
{
    // Reloading comes first, so that the sorting and the refreshed controls below work on the new
    // list.
    m_host->instances()->loadList();
    // Drops the proxy's cached mapping, so that the sort afterwards compares all instances again
    // even though column and direction are the same.
    proxyModel->invalidate();
    proxyModel->sort(0, Qt::AscendingOrder);
    updateMainToolBar();
    updateLaunchButton();
    updateThemeMenu();
    updateStatusCenter();
    // Stores the layout now, since the bars may just have changed places with the menu bar, and
    // does not wait for the window to close.
    m_host->settings()->set(Key::MainWindowState, QString::fromUtf8(saveState().toBase64()));
    update();
}

void MainWindow::konamiTriggered()
{
    // The main bar's style sheet doubles as the on/off state: if it equals this exact text, the
    // colours are on and the second sequence takes them off. Changing the gradient in one place
    // only would break that comparison.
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
    // The side bar is taller than wide, so its gradient runs downwards; the centre gets a diagonal
    // one.
    ui->instanceToolBar->setStyleSheet(rainbow("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1,"));
    ui->centralWidget->setStyleSheet(rainbow("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:1,"));
    qCDebug(mainWindowLog) << "Super Secret Mode ACTIVATED!";
}

// --- the selection and the instance commands ---

void MainWindow::instanceChanged(const QModelIndex &current, const QModelIndex &)
{
    // Runs for a real change of the current index, and is also called by hand with the same index
    // as a refresh. It therefore rebuilds everything from the index and does not compare it with
    // the previous one.
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    if (!current.isValid()) {
        // The stored id is emptied before selectionBad(), which ends by selecting the stored id
        // again and would otherwise bring back the instance just left.
        settings->set(Key::SelectedInstance, QString());
        selectionBad();
        return;
    }
    if (selectedInstance)
        disconnect(selectedInstance, nullptr, this, SLOT(refreshCurrentInstance()));
    const QString id = current.data(InstanceList::InstanceIDRole).toString();
    // The index carries only an id; the instance behind it is looked up in the list and can be
    // missing even though the index is valid.
    selectedInstance = m_host->instances()->getInstanceById(id);
    if (!selectedInstance) {
        settings->set(Key::SelectedInstance, QString());
        selectionBad();
        return;
    }
    showInstanceActionStates(InstanceActionStates::of(selectedInstance));
    renameButton->setText(selectedInstance->name());
    statusLeftLabel->setText(selectedInstance->getStatusbarDescription());
    updateStatusCenter();
    // Also remembers the icon key, by which iconUpdated() later recognises a changed picture.
    updateInstanceToolIcon(selectedInstance->iconKey());
    updateLaunchButton();
    // Keeps the id for the next start and for selectionBad(), which uses it to restore the
    // selection after a reload.
    settings->set(Key::SelectedInstance, selectedInstance->id());
    connect(selectedInstance, &BaseInstance::runningStatusChanged, this, &MainWindow::refreshCurrentInstance);
    connect(selectedInstance, &BaseInstance::profilerChanged, this, &MainWindow::refreshCurrentInstance);
}

void MainWindow::selectionBad()
{
    // Cuts every connection from the instance to this window, so signals of an instance that is no
    // longer selected cannot refresh the controls.
    if (selectedInstance)
        disconnect(selectedInstance, nullptr, this, nullptr);
    // Cleared before the updates below, because updateLaunchButton() reads it and would otherwise
    // fill the menu for the old instance.
    selectedInstance = nullptr;
    statusLeftLabel->setText(tr("No instance selected"));
    ui->statusBar->clearMessage();
    showInstanceActionStates(InstanceActionStates::of(nullptr));
    updateLaunchButton();
    renameButton->setText(tr("Rename Instance"));
    updateInstanceToolIcon(QStringLiteral("grass"));
    // A selection lost only to a reload comes back.
    setSelectedInstanceById(m_host->settings()->get(Key::SelectedInstance));
}

void MainWindow::setSelectedInstanceById(const QString &id)
{
    // A null id, or one the grid has no row for, keeps the current selection.
    if (id.isNull())
        return;
    // The list speaks of source rows and the grid of sorted ones, so the index has to be mapped:
    // an instance loaded first may be shown in the fifth place.
    const QModelIndex index = proxyModel->mapFromSource(m_host->instances()->getInstanceIndexById(id));
    if (!index.isValid())
        return;
    // Makes the row current as well as selected; the change of the current index is what runs
    // instanceChanged().
    instanceView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    updateStatusCenter();
}

void MainWindow::instanceSelectRequest(QString id)
{
    setSelectedInstanceById(id);
}

void MainWindow::instanceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QModelIndex current = instanceView->currentIndex();
    const QItemSelection range(topLeft, bottomRight);
    // The current index stays the same when only its data changes, so the selection model sends no
    // signal and the refresh is made by hand. A change of rows 2 to 5 refreshes the controls when
    // row 3 is current, but not when row 7 is.
    if (range.contains(current))
        instanceChanged(current, QModelIndex());
}

void MainWindow::refreshCurrentInstance()
{
    instanceChanged(instanceView->currentIndex(), QModelIndex());
}

void MainWindow::instanceActivated(const QModelIndex &index)
{
    // The instance is taken from the activated row's id, not from the selected instance, so the
    // row that was activated is the one launched.
    if (!index.isValid())
        return;
    if (BaseInstance *instance = m_host->instances()->getInstanceById(index.data(InstanceList::InstanceIDRole).toString()))
        activateInstance(instance);
}

void MainWindow::activateInstance(BaseInstance *instance)
{
    m_host->launch(instance);
}

void MainWindow::updateInstanceToolIcon(const QString &iconKey)
{
    // Stored before the icon is looked up, so a picture that arrives later under this key still
    // finds its way here. Without an icon list both places get an empty icon.
    currentInstanceIcon = iconKey;
    const QIcon icon = m_host->icons() ? m_host->icons()->getIcon(iconKey) : QIcon();
    ui->actionChangeInstIcon->setIcon(icon);
    changeIconButton->setIcon(icon);
}

void MainWindow::iconUpdated(QString key)
{
    // Icons of other instances change as well; only the one on the tool bar matters here.
    if (key == currentInstanceIcon)
        updateInstanceToolIcon(key);
}

void MainWindow::showInstanceContextMenu(const QPoint &pos)
{
    QList<QAction *> actions;
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    // The position decides between two menus: on an instance the commands for it, elsewhere those
    // for a group or for the launcher as a whole.
    const bool onInstance = instanceView->indexAt(pos).isValid();
    QAction *header = nullptr;
    if (onInstance) {
        // Reuses the File menu without its first and its last two entries, so reordering that menu
        // changes this one. It needs at least three entries, as removing from an empty list is not
        // allowed.
        actions = ui->fileMenu->actions();
        actions.removeFirst();
        actions.removeLast();
        actions.removeLast();
        header = new QAction(selectedInstance ? selectedInstance->name() : QString(), this);
        header->setEnabled(false);
        // Entries are put in front one by one, so they appear in reverse order: header, separator,
        // rename, change icon, then the File entries. Ten File entries thus give a menu of eleven.
        actions.prepend(ui->actionChangeInstIcon);
        actions.prepend(ui->actionRenameInstance);
        actions.prepend(separator);
        actions.prepend(header);
    } else {
        const QString group = instanceView->groupNameAt(pos);
        // A null name means the click hit no group; the header then names the product and the
        // group commands are left out.
        header = new QAction(group.isNull() ? BuildConfig.productDisplayName : group, this);
        header->setEnabled(false);
        actions << header << separator;
        auto *create = new QAction(tr("&Create instance"), this);
        create->setToolTip(ui->actionAddInstance->toolTip());
        // The group travels as the action's data under this key, and addInstance() reads it from
        // the action that triggered it.
        if (!group.isNull())
            create->setData(QVariantMap{{QStringLiteral("group"), group}});
        connect(create, &QAction::triggered, this, &MainWindow::on_actionAddInstance_triggered);
        actions << create;
        if (!group.isNull()) {
            auto *remove = new QAction(tr("&Delete group"), this);
            // The name is captured by value, because the handler belongs to an action and not to
            // this call's local variables.
            connect(remove, &QAction::triggered, this, [this, group]() { deleteGroup(group); });
            auto *rename = new QAction(tr("&Rename group"), this);
            connect(rename, &QAction::triggered, this, [this, group]() { renameGroup(group); });
            actions << remove << rename;
        }
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("instanceContextMenu"));
    menu.addActions(actions);
    menu.exec(instanceView->mapToGlobal(pos));
    // The entries made for this menu go with it; the window's own actions stay.
    for (QAction *action : std::as_const(actions)) {
        // Entries made above have no object name. A window action shown in this menu must
        // therefore have one, or it would be deleted after the first use.
        if (action->parent() == this && action->objectName().isEmpty())
            action->deleteLater();
    }
}

void MainWindow::on_actionLaunchInstance_triggered()
{
    // An action can also be reached through its shortcut, so the slot repeats the tests and does
    // not rely on the action being disabled.
    if (selectedInstance && !selectedInstance->isRunning())
        m_host->launch(selectedInstance);
}

void MainWindow::on_actionKillInstance_triggered()
{
    if (selectedInstance && selectedInstance->isRunning())
        m_host->kill(selectedInstance);
}

void MainWindow::on_actionEditInstance_triggered()
{
    if (!selectedInstance)
        return;
    if (selectedInstance->canEdit()) {
        m_host->showInstanceWindow(selectedInstance);
        return;
    }
    CustomMessageBox::selectable(this, tr("Instance not editable"),
                                 tr("This instance is not editable. It may be broken, invalid, or too old. Check logs for details."),
                                 QMessageBox::Critical)
        ->show();
}

void MainWindow::on_actionRenameInstance_triggered()
{
    if (selectedInstance)
        instanceView->edit(instanceView->currentIndex());
}

void MainWindow::renameFollowUp(const QString &oldName, const QString &newName)
{
    if (!selectedInstance)
        return;
    InstanceList *instances = m_host->instances();
    // Offers to let the folder follow the new name and gives the new root. An empty result means
    // there is no new folder to follow, so no reload is needed.
    const QString newRoot = askToUpdateInstanceDirName(selectedInstance, oldName, newName, this, m_host->settings().get(), instances);
    if (newRoot.isEmpty())
        return;
    const QString oldId = selectedInstance->id();
    // The folder's name is the instance's id: a root ending in "instances/NewPack" gives the id
    // "NewPack".
    const QString newId = QFileInfo(newRoot).fileName();
    const QString group = instances->getInstanceGroup(oldId);
    // Groups are recorded per id, so the membership has to move only when the id really changes.
    const bool carryGroup = !group.isEmpty() && oldId != newId;
    if (carryGroup)
        instances->setInstanceGroup(oldId, QString());
    instances->loadList();
    // Only ids from here on: every index and instance from before the reload is stale.
    setSelectedInstanceById(newId);
    if (carryGroup)
        instances->setInstanceGroup(newId, group);
    // The instance is fetched again by its new id, and its name is set only when the reload came
    // up with a different one.
    if (BaseInstance *renamed = instances->getInstanceById(newId)) {
        if (renamed->name() != newName)
            renamed->setName(newName);
    }
}

void MainWindow::on_actionChangeInstGroup_triggered()
{
    if (!selectedInstance)
        return;
    // Copied before the dialog, during which the selection can change; the group still goes to the
    // instance the command was called for.
    const QString id = selectedInstance->id();
    InstanceList *instances = m_host->instances();
    QStringList groups = instances->getGroups();
    groups.prepend(QString());
    // The empty entry in front stands for no group. With the groups A and B the choices are "", A
    // and B, and an instance in B starts at 2. A group that is not found gives -1, which is raised
    // to 0.
    const int current = std::max<qsizetype>(0, groups.indexOf(instances->getInstanceGroup(id)));
    bool accepted = false;
    // Surrounding blanks go and inner runs become one, so " My  Packs " is stored as "My Packs".
    // The flag tells a cancelled dialog from an accepted empty name, which removes the group.
    const QString name =
        QInputDialog::getItem(this, tr("Group name"), tr("Enter a new group name."), groups, current, true, &accepted).simplified();
    if (accepted)
        instances->setInstanceGroup(id, name);
}

void MainWindow::on_actionChangeInstIcon_triggered()
{
    if (!selectedInstance)
        return;
    // The dialog runs an event loop in which the instance can be deleted; the guarded pointer then
    // turns null and the choice is dropped.
    QPointer<BaseInstance> instance = selectedInstance;
    IconPickerDialog dialog(this, m_host->icons());
    dialog.execWithSelection(instance->iconKey());
    if (dialog.result() != QDialog::Accepted || !instance)
        return;
    instance->setIconKey(dialog.pickedIconKey);
    // Shows the new icon directly, without waiting for the instance list to report the change.
    const QIcon icon = m_host->icons() ? m_host->icons()->getIcon(dialog.pickedIconKey) : QIcon();
    ui->actionChangeInstIcon->setIcon(icon);
    changeIconButton->setIcon(icon);
}

void MainWindow::on_actionCopyInstance_triggered()
{
    if (!selectedInstance)
        return;
    CopyInstanceDialog dialog(selectedInstance, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto *copy = new InstanceCopyTask(selectedInstance, dialog.getChosenOptions());
    // Name, group and icon are set before the task is handed over, as it may be started from
    // there.
    copy->setName(dialog.instName());
    copy->setGroupName(dialog.instGroup());
    copy->setIconKey(dialog.iconKey());
    instanceFromInstanceTask(copy);
}

void MainWindow::on_actionDeleteInstance_triggered()
{
    if (!selectedInstance)
        return;
    // Tested before the questions, so the user is not asked to confirm something that would then
    // be refused.
    if (selectedInstance->isRunning()) {
        CustomMessageBox::selectable(this, tr("Cannot Delete Running Instance"),
                                     tr("The selected instance is currently running and cannot be deleted. Please stop the instance before "
                                        "attempting to delete it."),
                                     QMessageBox::Warning, QMessageBox::Ok)
            ->exec();
        return;
    }
    // The steps below work with the id alone, so none of them needs the instance to outlive the
    // dialogs.
    const QString id = selectedInstance->id();
    const qsizetype shortcuts = selectedInstance->shortcuts().size();
    // The count picks the plural form in the translation. Without shortcuts the addition is empty
    // and the sentence closes right after the name.
    const QString addition = shortcuts > 0 ? tr(" and its %n registered shortcut(s)", nullptr, int(shortcuts)) : QString();
    const int answer = CustomMessageBox::selectable(this, tr("Confirm Deletion"),
                                                    tr("You are about to delete \"%1\"%2.\nThis may be permanent and will completely "
                                                       "delete the instance.\n\nAre you sure?")
                                                        .arg(selectedInstance->name(), addition),
                                                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                           ->exec();
    if (answer != QMessageBox::Yes)
        return;
    InstanceList *instances = m_host->instances();
    // A further stop after the confirmation: a false answer ends the deletion with nothing moved.
    if (!checkLinkedInstances(id, this, tr("Deleting"), instances))
        return;
    // The trash is tried first because it can be undone; deletion for good is reached only when
    // that fails and the user agrees a second time, with No as the default.
    if (instances->trashInstance(id)) {
        ui->actionUndoTrashInstance->setEnabled(instances->trashedSomething());
    } else {
        // Without a trash the deletion cannot be undone: the player says whether it goes for good.
        const int forGood = CustomMessageBox::selectable(this, tr("Delete for good?"),
                                                         tr("The instance could not be moved to the trash. Delete it permanently?"),
                                                         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                                ->exec();
        if (forGood != QMessageBox::Yes)
            return;
        instances->deleteInstance(id);
    }
    // Emptied first, or selectionBad() would try to select the deleted instance by its stored id.
    m_host->settings()->set(Key::SelectedInstance, QString());
    selectionBad();
}

void MainWindow::undoTrashInstance()
{
    InstanceList *instances = m_host->instances();
    if (!instances->undoTrashInstance())
        QMessageBox::warning(this, tr("Failed to undo trashing instance"),
                             tr("Some instances and shortcuts could not be restored.\nPlease check your trashbin to manually restore them."));
    // Asked again instead of simply disabled: earlier deletions may remain to be undone, and a
    // failed undo may leave something too.
    ui->actionUndoTrashInstance->setEnabled(instances->trashedSomething());
}

void MainWindow::on_actionExportInstance_triggered()
{
    // The action that opens the submenu has a slot of its own, and choosing it directly means the
    // zip export.
    on_actionExportInstanceZip_triggered();
}

void MainWindow::on_actionExportInstanceZip_triggered()
{
    if (!selectedInstance)
        return;
    ExportInstanceDialog dialog(selectedInstance, this, m_host->icons());
    dialog.exec();
}

void MainWindow::on_actionExportInstanceMrPack_triggered()
{
    // The cast gives null both without a selection and for an instance of another kind, so one
    // test covers the two.
    auto *instance = qobject_cast<MinecraftInstance *>(selectedInstance.data());
    if (!instance)
        return;
    ExportPackDialog dialog(instance, this, ModPlatform::ResourceProvider::MODRINTH);
    dialog.exec();
}

void MainWindow::on_actionExportInstanceFlamePack_triggered()
{
    auto *instance = qobject_cast<MinecraftInstance *>(selectedInstance.data());
    if (!instance)
        return;
    // Refused before the export dialog opens. A missing game component or version file does not
    // count as a snapshot, and the export goes on.
    if (const ComponentPtr game = instance->getPackProfile()->getComponent(QStringLiteral("net.minecraft"))) {
        if (const VersionFilePtr file = game->getVersionFile(); file && file->type == QLatin1String("snapshot")) {
            QMessageBox box(this);
            box.setText(QStringLiteral("Snapshots are currently not supported by CurseForge modpacks."));
            box.exec();
            return;
        }
    }
    ExportPackDialog dialog(instance, this, ModPlatform::ResourceProvider::FLAME);
    dialog.exec();
}

void MainWindow::on_actionCreateInstanceShortcut_triggered()
{
    if (!selectedInstance)
        return;
    CreateShortcutDialog dialog(selectedInstance, this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.createShortcut();
}

void MainWindow::deleteGroup(QString group)
{
    const auto answer = QMessageBox::question(this, tr("Delete group"), tr("Are you sure you want to delete the group '%1'?").arg(group),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        m_host->instances()->deleteGroup(group);
}

void MainWindow::renameGroup(QString group)
{
    bool accepted = false;
    QString name = QInputDialog::getText(this, tr("Rename group"), tr("Enter a new group name."), QLineEdit::Normal, group, &accepted);
    // A cancelled dialog ends here; an accepted empty name goes on and gets the warning below.
    if (!accepted || name.isNull())
        return;
    name = name.simplified();
    if (name == group)
        return;
    InstanceList *instances = m_host->instances();
    // Names are compared without regard to case, except that a group may change its own: "Mods"
    // may become "mods", but not "PACKS" when "Packs" exists. Without the second half the group
    // would collide with itself.
    const bool exists = instances->getGroups().contains(name, Qt::CaseInsensitive) && group.toLower() != name.toLower();
    if (name.isEmpty() || exists) {
        QMessageBox::warning(this, tr("Cannot rename group"), name.isEmpty() ? tr("Cannot set empty name.") : tr("Group already exists. :/"));
        return;
    }
    instances->renameGroup(group, name);
}

void MainWindow::refreshInstances()
{
    m_host->instances()->loadList();
}

void MainWindow::on_actionViewLauncherRootFolder_triggered()
{
    // Relative to the working directory of the process, as is the log folder further down; both
    // rely on that directory being the launcher's root.
    DesktopServices::openPath(QStringLiteral("."));
}

void MainWindow::on_actionViewInstanceFolder_triggered()
{
    DesktopServices::openPath(m_host->settings()->get(Key::InstanceDir));
}

void MainWindow::on_actionViewCentralModsFolder_triggered()
{
    DesktopServices::openPath(m_host->settings()->get(Key::CentralModsDir), true);
}

void MainWindow::on_actionViewSkinsFolder_triggered()
{
    DesktopServices::openPath(m_host->settings()->get(Key::SkinsDir), true);
}

void MainWindow::on_actionViewIconThemeFolder_triggered()
{
    // There may be no theme manager, and the three theme folders then simply do not open.
    if (ThemeManager *themes = m_host->themeManager())
        DesktopServices::openPath(themes->getIconThemesFolder().path(), true);
}

void MainWindow::on_actionViewWidgetThemeFolder_triggered()
{
    if (ThemeManager *themes = m_host->themeManager())
        DesktopServices::openPath(themes->getApplicationThemesFolder().path(), true);
}

void MainWindow::on_actionViewCatPackFolder_triggered()
{
    if (ThemeManager *themes = m_host->themeManager())
        DesktopServices::openPath(themes->getCatPacksFolder().path(), true);
}

void MainWindow::on_actionViewIconsFolder_triggered()
{
    if (IconList *icons = m_host->icons())
        DesktopServices::openPath(icons->getDirectory(), true);
}

void MainWindow::on_actionViewLogsFolder_triggered()
{
    DesktopServices::openPath(QStringLiteral("logs"), true);
}

void MainWindow::on_actionViewJavaFolder_triggered()
{
    DesktopServices::openPath(m_host->javaPath(), true);
}

void MainWindow::on_actionViewSelectedInstFolder_triggered()
{
    if (selectedInstance)
        DesktopServices::openPath(QFileInfo(selectedInstance->instanceRoot()));
}

void MainWindow::on_actionClearMetadata_triggered()
{
    HttpMetaCache *cache = m_host->metacache();
    if (!cache)
        return;
    if (!cache->evictAll()) {
        CustomMessageBox::selectable(this, tr("Error"),
                                     tr("Metadata cache clear Failed!\nTo clear the metadata cache manually, press Folders -> View Launcher Root "
                                        "Folder, and after closing the launcher delete the folder named \"meta\"\n"),
                                     QMessageBox::Warning)
            ->show();
    }
    // Runs after a failed clearing as well, so the index on disk follows whatever state the cache
    // is in.
    cache->SaveNow();
}

void MainWindow::on_actionAddToPATH_triggered()
{
    const QString executable = QCoreApplication::applicationFilePath();
    const QString folder = userBinFolder();
    // The link is made in a folder of the user's own, for example ".local/bin" under the home
    // folder, and takes the name of the binary.
    const QString target = QDir(folder).filePath(BuildConfig.binaryName);
    qCDebug(mainWindowLog) << "Symlinking" << executable << "to" << target;
    const QString name = BuildConfig.productDisplayName;
    bool linked = QDir().mkpath(folder);
    if (linked) {
        const QFileInfo existing(target);
        // exists() follows a link and is false when its target is gone, so a dangling link needs
        // the second test. The old entry has to go because QFile::link() does not replace an
        // existing file.
        if (existing.exists() || existing.isSymLink())
            linked = QFile::remove(target);
    }
    // Tried only if the folder exists and the old entry is out of the way; any failed step leads
    // to the same error message.
    linked = linked && QFile::link(executable, target);
    if (linked)
        QMessageBox::information(this, tr("Successfully added %1 to PATH").arg(name),
                                 tr("%1 was successfully added to your PATH. You can now start it by running `%2`.").arg(name, BuildConfig.binaryName));
    else
        QMessageBox::critical(this, tr("Failed to add %1 to PATH").arg(name), tr("An error occurred while trying to add %1 to PATH").arg(name));
}

void MainWindow::on_actionAbout_triggered()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::on_actionReportBug_triggered()
{
    openConfiguredLink(BuildConfig.bugTrackerUrl);
}

void MainWindow::on_actionOpenWiki_triggered()
{
    openConfiguredLink(BuildConfig.helpUrl);
}

void MainWindow::on_actionDISCORD_triggered()
{
    openConfiguredLink(BuildConfig.discordUrl);
}

void MainWindow::on_actionMATRIX_triggered()
{
    openConfiguredLink(BuildConfig.matrixUrl);
}

void MainWindow::on_actionREDDIT_triggered()
{
    openConfiguredLink(BuildConfig.redditUrl);
}

void MainWindow::checkInstancePathForProblems()
{
    const QString folder = m_host->settings()->get(Key::InstanceDir);
    const QString name = BuildConfig.productDisplayName;
    // Independent of the test for temporary folders further down, so a folder with both problems
    // brings up two boxes, one after the other.
    if (FS::checkProblemticPathJava(QDir(folder))) {
        QMessageBox box(this);
        box.setText(tr("Your instance folder contains '!' and this is known to cause Java problems!"));
        box.setInformativeText(tr("You have now two options: <br/> - change the instance folder in the settings <br/> - move this installation "
                                  "of %1 to a different folder")
                                   .arg(name));
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }
    // The setting may be a relative path, which would never begin with the temporary folder's
    // absolute one.
    const QString absolute = QDir(folder).absolutePath();
    const QString temporary = QDir::tempPath();
    QString problem;
    // Asked first because such a folder usually lies inside the temporary one:
    // "/tmp/Rar$EX/instances" gets the message about the unextracted archive, not the general one.
    if (absolute.contains(QLatin1String("Rar$"), Qt::CaseInsensitive))
        problem = tr("Your instance folder contains 'Rar$' - that means you haven't extracted the launcher archive!");
    else if (absolute.startsWith(temporary) || absolute.contains(QLatin1String("/TempState/")))
        problem = tr("Your instance folder is in a temporary folder: '%1'!").arg(temporary);
    if (problem.isEmpty())
        return;
    QMessageBox box(this);
    box.setText(problem);
    box.setInformativeText(tr("This is a problem: <br/> - The launcher will likely be deleted without warning by the operating system <br/> - "
                              "close the launcher now and extract it to a real location, not a temporary folder"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void MainWindow::startTask(Task *task)
{
    // Connected before start(), since a task may finish while start() is still running and its
    // signal would then be missed.
    connect(task, &Task::succeeded, this, &MainWindow::taskEnd);
    connect(task, &Task::failed, this, &MainWindow::taskEnd);
    task->start();
}

void MainWindow::taskEnd()
{
    // The task is still sending its signal here, so it is deleted later and not at once. A direct
    // call has no sender and does nothing.
    if (QObject *task = sender())
        task->deleteLater();
}

void MainWindow::runModalTask(Task *task)
{
    // Uses the importer's way of running a task, which shows its progress through the prompt set
    // up in importPrompts().
    m_import->runModalTask(task);
}

// --- links, files and the tasks that make instances ---

void MainWindow::processURLs(QList<QUrl> urls)
{
    m_import->processURLs(urls);
}

void MainWindow::on_actionAddInstance_triggered()
{
    // A plain call, so sender() inside addInstance() is still the action that was triggered, and a
    // group set on it is found.
    addInstance();
}

void MainWindow::addInstance(const QString &url, const QMap<QString, QString> &extraInfo)
{
    // The group's context menu puts its group on the entry it triggers.
    QString group;
    // Reached from the importer there may be no action behind the call, or one without a group;
    // the group used last then fills in.
    if (auto *action = qobject_cast<QAction *>(sender()))
        group = action->data().toMap().value(QStringLiteral("group")).toString();
    const std::shared_ptr<SettingsObject> settings = m_host->settings();
    if (group.isEmpty())
        group = settings->get(Key::LastUsedGroupForNewInstance);
    NewInstanceDialog dialog(group, url, extraInfo, this, m_host->instances(), m_host->icons());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Remembered only after the dialog was accepted, so a cancelled one does not change the next
    // suggestion.
    settings->set(Key::LastUsedGroupForNewInstance, dialog.instGroup());
    // An accepted dialog can still have no task to give, and then nothing is started.
    if (InstanceTask *task = dialog.extractTask())
        instanceFromInstanceTask(task);
}

void MainWindow::instanceFromInstanceTask(InstanceTask *task)
{
    m_import->instanceFromInstanceTask(task);
}
