/*
 * Builds the fixed parts of the main window: its actions, central area, status bar, toolbars and
 * menus, and then their texts. setupUi creates the actions first, because the bars and menus are
 * filled with those same QAction objects, and it ends by setting the texts and connecting slots by
 * object name. The small helpers give each object a parent, so Qt's object tree deletes it, and a
 * name, which the connecting step relies on. retranslateUi can run again after a language change,
 * since it touches only texts, tool tips and shortcuts and creates nothing.
 */
#include "MainWindowUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "ui/widgets/WideBar.h"

namespace {

// The window becomes the action's parent and so deletes it. The object name is more than a label:
// connectSlotsByName later matches it against the window's slot names, so a changed name loses its
// connection at run time while the code still compiles.
QAction *makeAction(QMainWindow *window, const char *name, const char *icon = nullptr)
{
    auto *action = new QAction(window);
    action->setObjectName(QString::fromLatin1(name));
    // Without an icon name the action keeps a null icon and shows as text alone, as the entries
    // for the status bar and the toolbar lock do.
    if (icon)
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    return action;
}

// Only creates and sets up the bar. The caller still has to dock it with addToolBar, in one of the
// areas passed here.
QToolBar *makeToolBar(QMainWindow *window, const char *name, Qt::ToolBarAreas areas)
{
    auto *bar = new QToolBar(window);
    // QMainWindow's saveState and restoreState tell toolbars apart by object name, so the name has
    // to be unique in the window and stay the same between runs for a saved layout to fit.
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAllowedAreas(areas);
    // The user can still drag the bar between its allowed areas, but cannot pull it off into a
    // window of its own.
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

// The order of the calls is the order of the menus on the bar, since each call appends its menu at
// the end.
QMenu *makeMenu(QMenuBar *bar, const char *name, bool toolTips = true)
{
    // QMenuBar::addMenu does not take ownership of a menu passed to it, so the parent given here
    // is what gets the menu deleted.
    auto *menu = new QMenu(bar);
    menu->setObjectName(QString::fromLatin1(name));
    // QMenu hides the tool tips of its actions by default. Without this, those set in
    // retranslateUi would show on the toolbars but not in the menus.
    menu->setToolTipsVisible(toolTips);
    bar->addMenu(menu);
    return menu;
}

}  // namespace

// Meant to run once for a window, because each call makes a complete new set of objects. The order
// matters: actions before the bars and menus that hold them, all of these before retranslateUi,
// which dereferences them, and the connecting of slots at the very end. The window passed in
// becomes the owner, directly or through its child widgets, and the members are plain pointers to
// what it owns.
void MainWindowUi::setupUi(QMainWindow *window)
{
    // A name the caller has already given the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    // Only a starting size; geometry restored or set afterwards replaces it.
    window->resize(800, 600);

    actionMoreNews = makeAction(window, "actionMoreNews", "news");
    actionCAT = makeAction(window, "actionCAT", "cat");
    actionCAT->setCheckable(true);
    // Low priority makes a toolbar whose style puts text beside the icon leave the text out, so
    // this action takes up only its icon's width on the main toolbar. Menus still show its text.
    actionCAT->setPriority(QAction::LowPriority);
    actionToggleStatusBar = makeAction(window, "actionToggleStatusBar");
    actionToggleStatusBar->setCheckable(true);
    actionLockToolbars = makeAction(window, "actionLockToolbars");
    actionLockToolbars->setCheckable(true);
    actionUndoTrashInstance = makeAction(window, "actionUndoTrashInstance");
    // Starts disabled, as there is no deletion to undo in a new window. Whoever records or undoes
    // a deletion has to switch it.
    actionUndoTrashInstance->setEnabled(false);
    actionAddInstance = makeAction(window, "actionAddInstance", "new");
    actionCheckUpdate = makeAction(window, "actionCheckUpdate", "checkupdate");
    // Menu roles matter on macOS, where Qt moves such entries into the application menu; elsewhere
    // they change nothing. A role has to be set before the action goes into the menu bar, which is
    // why it is done here and not where the menus are filled.
    actionCheckUpdate->setMenuRole(QAction::ApplicationSpecificRole);
    actionSettings = makeAction(window, "actionSettings", "settings");
    actionSettings->setMenuRole(QAction::PreferencesRole);
    actionManageAccounts = makeAction(window, "actionManageAccounts", "accounts");
    actionLaunchInstance = makeAction(window, "actionLaunchInstance", "launch");
    actionKillInstance = makeAction(window, "actionKillInstance", "status-bad");
    actionRenameInstance = makeAction(window, "actionRenameInstance", "rename");
    actionChangeInstGroup = makeAction(window, "actionChangeInstGroup", "tag");
    actionChangeInstIcon = makeAction(window, "actionChangeInstIcon");
    actionEditInstance = makeAction(window, "actionEditInstance", "settings");
    actionViewSelectedInstFolder = makeAction(window, "actionViewSelectedInstFolder", "viewfolder");
    actionDeleteInstance = makeAction(window, "actionDeleteInstance", "delete");
    // Holding down a shortcut assigned to this action triggers it once instead of over and over,
    // so one long key press cannot ask for several deletions.
    actionDeleteInstance->setAutoRepeat(false);
    actionCopyInstance = makeAction(window, "actionCopyInstance", "copy");
    actionExportInstance = makeAction(window, "actionExportInstance", "export");
    // The three format actions are created, named and given texts here but placed in no menu or
    // bar by setupUi. They still take part in the connecting by name, so MainWindow's slots for
    // them are attached.
    actionExportInstanceZip = makeAction(window, "actionExportInstanceZip", "launcher");
    actionExportInstanceMrPack = makeAction(window, "actionExportInstanceMrPack", "modrinth");
    actionExportInstanceFlamePack = makeAction(window, "actionExportInstanceFlamePack", "flame");
    actionCreateInstanceShortcut = makeAction(window, "actionCreateInstanceShortcut", "shortcut");
    // These two account entries, like actionManageAccounts, are not placed in a menu here, as
    // accountsMenu is left empty by setupUi. A shortcut such as the Ctrl+0 of
    // actionNoDefaultAccount works only once its action has been added to some widget.
    actionNoAccountsAdded = makeAction(window, "actionNoAccountsAdded", "noaccount");
    actionNoDefaultAccount = makeAction(window, "actionNoDefaultAccount", "noaccount");
    actionNoDefaultAccount->setCheckable(true);
    actionCloseWindow = makeAction(window, "actionCloseWindow", "status-bad");
    // By default Qt guesses a role from the action's text, and translated text can lead to a
    // different guess. NoRole keeps this entry in the File menu whatever its wording.
    actionCloseWindow->setMenuRole(QAction::NoRole);
    actionViewInstanceFolder = makeAction(window, "actionViewInstanceFolder", "viewfolder");
    actionViewLauncherRootFolder = makeAction(window, "actionViewLauncherRootFolder", "viewfolder");
    actionViewCentralModsFolder = makeAction(window, "actionViewCentralModsFolder", "centralmods");
    actionViewSkinsFolder = makeAction(window, "actionViewSkinsFolder", "viewfolder");
    actionViewIconsFolder = makeAction(window, "actionViewIconsFolder", "viewfolder");
    actionViewLogsFolder = makeAction(window, "actionViewLogsFolder", "viewfolder");
    actionChangeTheme = makeAction(window, "actionChangeTheme");
    actionReportBug = makeAction(window, "actionReportBug", "bug");
    actionDISCORD = makeAction(window, "actionDISCORD", "discord");
    actionMATRIX = makeAction(window, "actionMATRIX", "matrix");
    actionREDDIT = makeAction(window, "actionREDDIT", "reddit-alien");
    actionAbout = makeAction(window, "actionAbout", "about");
    actionAbout->setMenuRole(QAction::AboutRole);
    actionClearMetadata = makeAction(window, "actionClearMetadata", "refresh");
    actionViewLog = makeAction(window, "actionViewLog");
    // The icon is set only when the current theme has one of this name; otherwise the action stays
    // without an icon.
    if (QIcon::hasThemeIcon(QStringLiteral("log")))
        actionViewLog->setIcon(QIcon::fromTheme(QStringLiteral("log")));
    actionAddToPATH = makeAction(window, "actionAddToPATH", "custom-commands");
    // The folders, help and accounts button actions stand on the main toolbar. MainWindow has no
    // slots named after them, so connecting by name gives them no behaviour, and setupUi attaches
    // no menu to them.
    actionFoldersButton = makeAction(window, "actionFoldersButton", "viewfolder");
    actionHelpButton = makeAction(window, "actionHelpButton", "help");
    actionAccountsButton = makeAction(window, "actionAccountsButton", "noaccount");
    actionOpenWiki = makeAction(window, "actionOpenWiki", "help");
    actionViewWidgetThemeFolder = makeAction(window, "actionViewWidgetThemeFolder", "viewfolder");
    actionViewIconThemeFolder = makeAction(window, "actionViewIconThemeFolder", "viewfolder");
    actionViewCatPackFolder = makeAction(window, "actionViewCatPackFolder", "viewfolder");
    actionViewJavaFolder = makeAction(window, "actionViewJavaFolder", "viewfolder");

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    // Passing the central widget to the constructor installs the layout on it. The layout is left
    // empty, and with no spacing or margins whatever is added later fills the area right to its
    // edges.
    horizontalLayout = new QHBoxLayout(centralWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    window->setCentralWidget(centralWidget);
    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);

    // The main and news bars may dock only at the top or bottom and so always lie horizontally,
    // while the instance bar further down may dock only at the sides and stands upright.
    mainToolBar = makeToolBar(window, "mainToolBar", Qt::TopToolBarArea | Qt::BottomToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    newsToolBar = makeToolBar(window, "newsToolBar", Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // An explicit size stops the bar from following the window's own icon size. The main toolbar
    // gets none and keeps following it.
    newsToolBar->setIconSize(QSize(16, 16));
    window->addToolBar(Qt::BottomToolBarArea, newsToolBar);
    // Set up by hand because makeToolBar creates a plain QToolBar. The steps are otherwise the
    // same, so a change to the common toolbar settings has to be made in both places.
    instanceToolBar = new WideBar(window);
    instanceToolBar->setObjectName(QStringLiteral("instanceToolBar"));
    instanceToolBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    instanceToolBar->setFloatable(false);
    instanceToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    instanceToolBar->setIconSize(QSize(16, 16));
    // The property is set by its name as a string. If the class declares no property of that name,
    // Qt stores the value as a dynamic property without any compile error, so a misspelling would
    // pass unnoticed.
    instanceToolBar->setProperty("useDefaultAction", true);
    window->addToolBar(Qt::RightToolBarArea, instanceToolBar);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    fileMenu = makeMenu(menuBar, "fileMenu");
    editMenu = makeMenu(menuBar, "editMenu");
    viewMenu = makeMenu(menuBar, "viewMenu");
    foldersMenu = makeMenu(menuBar, "foldersMenu");
    // The one menu created with tool tips off. It is also the one that gets no entries in setupUi.
    accountsMenu = makeMenu(menuBar, "accountsMenu", false);
    helpMenu = makeMenu(menuBar, "helpMenu");
    window->setMenuBar(menuBar);

    // Toolbars and menus share the same QAction objects. Disabling, hiding or checking
    // actionCheckUpdate or actionCAT therefore shows in both places at once, and a text or
    // shortcut has to be set only once.
    mainToolBar->addAction(actionAddInstance);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionFoldersButton);
    mainToolBar->addAction(actionSettings);
    mainToolBar->addAction(actionHelpButton);
    mainToolBar->addAction(actionCheckUpdate);
    mainToolBar->addSeparator();
    mainToolBar->addAction(actionCAT);
    mainToolBar->addAction(actionAccountsButton);

    newsToolBar->addAction(actionMoreNews);

    instanceToolBar->addAction(actionLaunchInstance);
    instanceToolBar->addAction(actionKillInstance);
    instanceToolBar->addSeparator();
    // The File menu repeats this list with the same actions in the same order. The two lists are
    // separate, so an instance command added to one does not appear in the other.
    for (QAction *action : {actionEditInstance, actionChangeInstGroup, actionViewSelectedInstFolder, actionExportInstance,
                            actionCopyInstance, actionDeleteInstance, actionCreateInstanceShortcut})
        instanceToolBar->addAction(action);

    fileMenu->addAction(actionAddInstance);
    fileMenu->addSeparator();
    fileMenu->addAction(actionLaunchInstance);
    fileMenu->addAction(actionKillInstance);
    fileMenu->addSeparator();
    for (QAction *action : {actionEditInstance, actionChangeInstGroup, actionViewSelectedInstFolder, actionExportInstance,
                            actionCopyInstance, actionDeleteInstance, actionCreateInstanceShortcut})
        fileMenu->addAction(action);
    fileMenu->addSeparator();
    fileMenu->addAction(actionSettings);
    fileMenu->addAction(actionCloseWindow);

    editMenu->addAction(actionUndoTrashInstance);

    viewMenu->addAction(actionChangeTheme);
    viewMenu->addSeparator();
    viewMenu->addAction(actionCAT);
    viewMenu->addAction(actionToggleStatusBar);
    viewMenu->addAction(actionLockToolbars);
    // QMenu hides a separator that has nothing after it, so this one becomes visible only when
    // further entries are added to the menu.
    viewMenu->addSeparator();

    foldersMenu->addAction(actionViewLauncherRootFolder);
    foldersMenu->addSeparator();
    for (QAction *action : {actionViewInstanceFolder, actionViewCentralModsFolder, actionViewSkinsFolder, actionViewJavaFolder})
        foldersMenu->addAction(action);
    foldersMenu->addSeparator();
    for (QAction *action : {actionViewIconThemeFolder, actionViewWidgetThemeFolder, actionViewCatPackFolder, actionViewIconsFolder})
        foldersMenu->addAction(action);
    foldersMenu->addSeparator();
    foldersMenu->addAction(actionViewLogsFolder);

    for (QAction *action : {actionClearMetadata, actionReportBug, actionViewLog, actionAddToPATH})
        helpMenu->addAction(action);
    helpMenu->addSeparator();
    for (QAction *action : {actionMATRIX, actionDISCORD, actionREDDIT})
        helpMenu->addAction(action);
    helpMenu->addSeparator();
    for (QAction *action : {actionMoreNews, actionCheckUpdate, actionOpenWiki, actionAbout})
        helpMenu->addAction(action);

    // Needs every action, toolbar and menu to exist already, as it goes through their pointers
    // without checking for null.
    retranslateUi(window);
    // Looks through the window's children for slots named on_, object name, underscore, signal:
    // the action named actionAddInstance with its signal triggered is connected to
    // on_actionAddInstance_triggered. It has to come last, since objects created or named later
    // are missed. Actions without such a slot in MainWindow, for example actionCAT and
    // actionCheckUpdate, get no connection here and need an explicit one.
    QMetaObject::connectSlotsByName(window);
}

// Writes every text anew in the current language, so anything changed on an action's text since
// the last call is overwritten. Placeholders are not filled in: "&About %1" lands on the action
// with its %1 still in it, and the caller has to substitute the name after each call. The window
// argument is not needed, as the members lead to all the objects.
void MainWindowUi::retranslateUi(QMainWindow *)
{
    // One row for each action. An action added to setupUi needs a row here too, or it has no text.
    struct ActionTexts {
        // A pointer to a member, not to an action, so the static table holds nothing of a
        // particular window and serves every MainWindowUi object.
        QAction *MainWindowUi::*action;
        // The source text, marked for extraction under the context "MainWindow" but not translated
        // yet. A translation is found only if tr looks it up under that same context.
        const char *text;
        // May be null. QAction then derives the tool tip from its text, so "Lock Toolbars" serves
        // as both.
        const char *toolTip;
        // In the form QKeySequence parses, such as "Ctrl+K"; null for none.
        const char *shortcut;
    };
    // Texts, tool tips and the shortcuts written as text, all translatable.
    static const ActionTexts texts[] = {
        {&MainWindowUi::actionMoreNews, QT_TRANSLATE_NOOP("MainWindow", "More News..."), QT_TRANSLATE_NOOP("MainWindow", "Open the development blog to read more news about %1."), nullptr},
        {&MainWindowUi::actionCAT, QT_TRANSLATE_NOOP("MainWindow", "&Meow"), QT_TRANSLATE_NOOP("MainWindow", "It's a fluffy kitty :3"), nullptr},
        {&MainWindowUi::actionToggleStatusBar, QT_TRANSLATE_NOOP("MainWindow", "Status Bar"), nullptr, nullptr},
        {&MainWindowUi::actionLockToolbars, QT_TRANSLATE_NOOP("MainWindow", "Lock Toolbars"), nullptr, nullptr},
        {&MainWindowUi::actionUndoTrashInstance, QT_TRANSLATE_NOOP("MainWindow", "&Undo Last Instance Deletion"), nullptr, nullptr},
        {&MainWindowUi::actionAddInstance, QT_TRANSLATE_NOOP("MainWindow", "Add Instanc&e..."), QT_TRANSLATE_NOOP("MainWindow", "Add a new instance."), nullptr},
        {&MainWindowUi::actionCheckUpdate, QT_TRANSLATE_NOOP("MainWindow", "&Update..."), QT_TRANSLATE_NOOP("MainWindow", "Check for new updates for %1."), nullptr},
        {&MainWindowUi::actionSettings, QT_TRANSLATE_NOOP("MainWindow", "Setti&ngs..."), QT_TRANSLATE_NOOP("MainWindow", "Change settings."), nullptr},
        {&MainWindowUi::actionManageAccounts, QT_TRANSLATE_NOOP("MainWindow", "&Manage Accounts..."), nullptr, nullptr},
        {&MainWindowUi::actionLaunchInstance, QT_TRANSLATE_NOOP("MainWindow", "&Launch"), QT_TRANSLATE_NOOP("MainWindow", "Launch the selected instance."), nullptr},
        {&MainWindowUi::actionKillInstance, QT_TRANSLATE_NOOP("MainWindow", "&Kill"), QT_TRANSLATE_NOOP("MainWindow", "Kill the running instance."), "Ctrl+K"},
        {&MainWindowUi::actionRenameInstance, QT_TRANSLATE_NOOP("MainWindow", "Rename"), QT_TRANSLATE_NOOP("MainWindow", "Rename the selected instance."), nullptr},
        {&MainWindowUi::actionChangeInstGroup, QT_TRANSLATE_NOOP("MainWindow", "&Change Group..."), QT_TRANSLATE_NOOP("MainWindow", "Change the selected instance's group."), "Ctrl+G"},
        {&MainWindowUi::actionChangeInstIcon, QT_TRANSLATE_NOOP("MainWindow", "Change Icon"), QT_TRANSLATE_NOOP("MainWindow", "Change the selected instance's icon."), nullptr},
        {&MainWindowUi::actionEditInstance, QT_TRANSLATE_NOOP("MainWindow", "&Edit..."), QT_TRANSLATE_NOOP("MainWindow", "Change the instance settings, mods and versions."), "Ctrl+I"},
        {&MainWindowUi::actionViewSelectedInstFolder, QT_TRANSLATE_NOOP("MainWindow", "&Folder"), QT_TRANSLATE_NOOP("MainWindow", "Open the selected instance's root folder in a file browser."), nullptr},
        {&MainWindowUi::actionDeleteInstance, QT_TRANSLATE_NOOP("MainWindow", "Dele&te"), QT_TRANSLATE_NOOP("MainWindow", "Delete the selected instance."), nullptr},
        {&MainWindowUi::actionCopyInstance, QT_TRANSLATE_NOOP("MainWindow", "Cop&y..."), QT_TRANSLATE_NOOP("MainWindow", "Copy the selected instance."), "Ctrl+D"},
        {&MainWindowUi::actionExportInstance, QT_TRANSLATE_NOOP("MainWindow", "E&xport..."), QT_TRANSLATE_NOOP("MainWindow", "Export the selected instance to supported formats."), nullptr},
        {&MainWindowUi::actionExportInstanceZip, QT_TRANSLATE_NOOP("MainWindow", "Quarn Launcher (zip)"), nullptr, nullptr},
        {&MainWindowUi::actionExportInstanceMrPack, QT_TRANSLATE_NOOP("MainWindow", "Modrinth (mrpack)"), nullptr, nullptr},
        {&MainWindowUi::actionExportInstanceFlamePack, QT_TRANSLATE_NOOP("MainWindow", "CurseForge (zip)"), nullptr, nullptr},
        {&MainWindowUi::actionCreateInstanceShortcut, QT_TRANSLATE_NOOP("MainWindow", "Create Shortcut"), QT_TRANSLATE_NOOP("MainWindow", "Creates a shortcut on a selected folder to launch the selected instance."), nullptr},
        {&MainWindowUi::actionNoAccountsAdded, QT_TRANSLATE_NOOP("MainWindow", "No accounts added!"), nullptr, nullptr},
        {&MainWindowUi::actionNoDefaultAccount, QT_TRANSLATE_NOOP("MainWindow", "No Default Account"), nullptr, "Ctrl+0"},
        {&MainWindowUi::actionCloseWindow, QT_TRANSLATE_NOOP("MainWindow", "Close &Window"), QT_TRANSLATE_NOOP("MainWindow", "Close the current window"), nullptr},
        {&MainWindowUi::actionViewInstanceFolder, QT_TRANSLATE_NOOP("MainWindow", "&Instances"), QT_TRANSLATE_NOOP("MainWindow", "Open the instances folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewLauncherRootFolder, QT_TRANSLATE_NOOP("MainWindow", "Launcher &Root"), QT_TRANSLATE_NOOP("MainWindow", "Open the launcher's root folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewCentralModsFolder, QT_TRANSLATE_NOOP("MainWindow", "&Central Mods"), QT_TRANSLATE_NOOP("MainWindow", "Open the central mods folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewSkinsFolder, QT_TRANSLATE_NOOP("MainWindow", "&Skins"), QT_TRANSLATE_NOOP("MainWindow", "Open the skins folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewIconsFolder, QT_TRANSLATE_NOOP("MainWindow", "Instance Icons"), QT_TRANSLATE_NOOP("MainWindow", "Open the instance icons folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewLogsFolder, QT_TRANSLATE_NOOP("MainWindow", "Logs"), QT_TRANSLATE_NOOP("MainWindow", "Open the logs folder in a file browser."), nullptr},
        {&MainWindowUi::actionChangeTheme, QT_TRANSLATE_NOOP("MainWindow", "Themes"), nullptr, nullptr},
        {&MainWindowUi::actionReportBug, QT_TRANSLATE_NOOP("MainWindow", "Report a Bug or Suggest a Feature"), QT_TRANSLATE_NOOP("MainWindow", "Open the bug tracker to report a bug with %1."), nullptr},
        {&MainWindowUi::actionDISCORD, QT_TRANSLATE_NOOP("MainWindow", "&Discord Guild"), QT_TRANSLATE_NOOP("MainWindow", "Open %1 Discord guild."), nullptr},
        {&MainWindowUi::actionMATRIX, QT_TRANSLATE_NOOP("MainWindow", "&Matrix Space"), QT_TRANSLATE_NOOP("MainWindow", "Open %1 Matrix space."), nullptr},
        {&MainWindowUi::actionREDDIT, QT_TRANSLATE_NOOP("MainWindow", "Sub&reddit"), QT_TRANSLATE_NOOP("MainWindow", "Open %1 subreddit."), nullptr},
        {&MainWindowUi::actionAbout, QT_TRANSLATE_NOOP("MainWindow", "&About %1"), QT_TRANSLATE_NOOP("MainWindow", "View information about %1."), nullptr},
        {&MainWindowUi::actionClearMetadata, QT_TRANSLATE_NOOP("MainWindow", "&Clear Metadata Cache"), QT_TRANSLATE_NOOP("MainWindow", "Clear cached metadata"), nullptr},
        {&MainWindowUi::actionViewLog, QT_TRANSLATE_NOOP("MainWindow", "View logs"), QT_TRANSLATE_NOOP("MainWindow", "View current and previous launcher logs"), nullptr},
        {&MainWindowUi::actionAddToPATH, QT_TRANSLATE_NOOP("MainWindow", "Install to &PATH"), nullptr, nullptr},
        {&MainWindowUi::actionFoldersButton, QT_TRANSLATE_NOOP("MainWindow", "Folders"), QT_TRANSLATE_NOOP("MainWindow", "Open one of the folders shared between instances."), nullptr},
        {&MainWindowUi::actionHelpButton, QT_TRANSLATE_NOOP("MainWindow", "Help"), QT_TRANSLATE_NOOP("MainWindow", "Get help with %1 or Minecraft."), nullptr},
        {&MainWindowUi::actionAccountsButton, QT_TRANSLATE_NOOP("MainWindow", "Accounts"), nullptr, nullptr},
        {&MainWindowUi::actionOpenWiki, QT_TRANSLATE_NOOP("MainWindow", "%1 &Wiki"), QT_TRANSLATE_NOOP("MainWindow", "Open the %1 wiki"), nullptr},
        {&MainWindowUi::actionViewWidgetThemeFolder, QT_TRANSLATE_NOOP("MainWindow", "&Widget Themes"), QT_TRANSLATE_NOOP("MainWindow", "Open the widget themes folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewIconThemeFolder, QT_TRANSLATE_NOOP("MainWindow", "I&con Theme"), QT_TRANSLATE_NOOP("MainWindow", "Open the icon theme folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewCatPackFolder, QT_TRANSLATE_NOOP("MainWindow", "Cat Packs"), QT_TRANSLATE_NOOP("MainWindow", "Open the cat packs folder in a file browser."), nullptr},
        {&MainWindowUi::actionViewJavaFolder, QT_TRANSLATE_NOOP("MainWindow", "Java"), QT_TRANSLATE_NOOP("MainWindow", "Open the Java folder in a file browser. Only available if the built-in Java downloader is used."), nullptr},
    };
    for (const ActionTexts &entry : texts) {
        // The member pointer is applied to this object, so the row for actionKillInstance yields
        // this window's own kill action. The action must have been created by then.
        QAction *action = this->*entry.action;
        action->setText(tr(entry.text));
        // A null entry leaves the tool tip unset rather than setting an empty one, which keeps the
        // fallback to the action's text.
        if (entry.toolTip)
            action->setToolTip(tr(entry.toolTip));
        // With a null entry a shortcut assigned elsewhere survives the retranslation; one listed
        // in the table is set again on each call.
        if (entry.shortcut)
            action->setShortcut(QKeySequence(tr(entry.shortcut)));
    }

    // A toolbar does not display its title while docked, but QMainWindow uses it as the label of
    // the bar's show and hide entry in the toolbar context menu.
    mainToolBar->setWindowTitle(tr("Main Toolbar"));
    newsToolBar->setWindowTitle(tr("News Toolbar"));
    instanceToolBar->setWindowTitle(tr("Instance Toolbar"));
    // The letter after each ampersand is the menu's Alt key. The six differ in the source texts,
    // which is why Folders uses the o: F already belongs to File.
    fileMenu->setTitle(tr("&File"));
    editMenu->setTitle(tr("&Edit"));
    viewMenu->setTitle(tr("&View"));
    foldersMenu->setTitle(tr("F&olders"));
    accountsMenu->setTitle(tr("&Accounts"));
    helpMenu->setTitle(tr("&Help"));
}
