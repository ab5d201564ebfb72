/*
 * Holds the raw pointers through which the main window's code reaches its actions, menus and bars.
 * They start out null, so an object of this type is an empty table until setupUi has run; a member
 * read earlier is a null pointer, not a wild one. The struct has no destructor of its own and
 * deletes nothing when it goes, so the lifetime of the objects has to be settled elsewhere.
 */
#pragma once

#include <QCoreApplication>

// Pointers need no complete type, so these declarations keep the widget headers out of the files
// that include this one. A source file that calls a method on a member has to include that class's
// header itself.
class QAction;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;
class WideBar;

// Every action, menu and tool bar of the main window, one member per object, named by the
// object's name. setupUi builds and places them; retranslateUi sets their texts.
struct MainWindowUi {
    QAction *actionMoreNews = nullptr;
    QAction *actionCAT = nullptr;
    QAction *actionToggleStatusBar = nullptr;
    QAction *actionLockToolbars = nullptr;
    QAction *actionUndoTrashInstance = nullptr;
    QAction *actionAddInstance = nullptr;
    QAction *actionCheckUpdate = nullptr;
    QAction *actionSettings = nullptr;
    QAction *actionManageAccounts = nullptr;
    QAction *actionLaunchInstance = nullptr;
    QAction *actionKillInstance = nullptr;
    QAction *actionRenameInstance = nullptr;
    QAction *actionChangeInstGroup = nullptr;
    QAction *actionChangeInstIcon = nullptr;
    QAction *actionEditInstance = nullptr;
    QAction *actionViewSelectedInstFolder = nullptr;
    QAction *actionDeleteInstance = nullptr;
    QAction *actionCopyInstance = nullptr;
    QAction *actionExportInstance = nullptr;
    QAction *actionExportInstanceZip = nullptr;
    QAction *actionExportInstanceMrPack = nullptr;
    QAction *actionExportInstanceFlamePack = nullptr;
    QAction *actionCreateInstanceShortcut = nullptr;
    QAction *actionNoAccountsAdded = nullptr;
    QAction *actionNoDefaultAccount = nullptr;
    QAction *actionCloseWindow = nullptr;
    QAction *actionViewInstanceFolder = nullptr;
    QAction *actionViewLauncherRootFolder = nullptr;
    QAction *actionViewCentralModsFolder = nullptr;
    QAction *actionViewSkinsFolder = nullptr;
    QAction *actionViewIconsFolder = nullptr;
    QAction *actionViewLogsFolder = nullptr;
    QAction *actionChangeTheme = nullptr;
    QAction *actionReportBug = nullptr;
    QAction *actionDISCORD = nullptr;
    QAction *actionMATRIX = nullptr;
    QAction *actionREDDIT = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionClearMetadata = nullptr;
    QAction *actionViewLog = nullptr;
    QAction *actionAddToPATH = nullptr;
    QAction *actionFoldersButton = nullptr;
    QAction *actionHelpButton = nullptr;
    QAction *actionAccountsButton = nullptr;
    QAction *actionOpenWiki = nullptr;
    QAction *actionViewWidgetThemeFolder = nullptr;
    QAction *actionViewIconThemeFolder = nullptr;
    QAction *actionViewCatPackFolder = nullptr;
    QAction *actionViewJavaFolder = nullptr;

    QWidget *centralWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QStatusBar *statusBar = nullptr;
    QToolBar *mainToolBar = nullptr;
    QToolBar *newsToolBar = nullptr;
    WideBar *instanceToolBar = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *foldersMenu = nullptr;
    QMenu *accountsMenu = nullptr;
    QMenu *helpMenu = nullptr;

    // Has to run before the first use of a member, which is null until then.
    void setupUi(QMainWindow *window);
    // Works on the objects setupUi makes, so it comes after it. Inside it tr() is the static
    // function the macro below declares, which looks the texts up in the translation context
    // MainWindow; with another context, translations filed under that name would not be found.
    void retranslateUi(QMainWindow *window);

    // The texts belong to the window that shows them. Last: the macro leaves the access at private.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
