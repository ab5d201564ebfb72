/*
 * Builds the page on which a player lists and edits the components that make up a Minecraft
 * instance. The view shows the PackProfile through two stacked models, an IconProxy and then a
 * text filter, so listRow() has to map a view index back before it can address a component.
 * Toolbar actions reach their slots by object name; the slots change the profile, then usually
 * refresh the buttons or the surrounding container. Load failures are gathered in
 * reloadPackProfile(). m_currentIdx remembers the last current profile row, so that customizing or
 * reverting can select it again.
 */
#include "VersionPage.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/Exception.h"
#include "core/GlobalSettingKeys.h"
#include "core/SequentialTask.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "game/Component.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/ApplicationLists.h"
#include "ui/InterfaceServices.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/dialogs/NewComponentDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/dialogs/VersionSelectDialog.h"
#include "ui/icons/IconList.h"
#include "ui/loaders/InstallLoaderDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/pageframework/BasePageContainer.h"
#include "ui/pages/instance/IconProxy.h"
#include "ui/widgets/InfoFrame.h"
#include "ui/widgets/ModListView.h"
#include "ui/widgets/WideBar.h"
#include "versions/meta/VersionList.h"

namespace {

// The uid of the game's own component. Changing versions uses it to look up the LWJGL requirement,
// to filter lists by game version and to recognise a change of the game itself.
const QString gameUid = QStringLiteral("net.minecraft");

}  // namespace

// Holds plain pointers to the page's widgets and actions. Qt's parent-child tree owns them, so
// destroying the form deletes none of them.
struct VersionPage::Form {
    QAction *actionChange_version;
    QAction *actionMove_up;
    QAction *actionMove_down;
    QAction *actionRemove;
    QAction *actionCustomize;
    QAction *actionEdit;
    QAction *actionRevert;
    QAction *actionInstall_Loader;
    QAction *actionAdd_to_Minecraft_jar;
    QAction *actionReplace_Minecraft_jar;
    QAction *actionAdd_Agents;
    QAction *actionAdd_Empty;
    QAction *actionReload;
    QAction *actionDownload_All;
    QAction *actionMinecraftFolder;
    QAction *actionLibrariesFolder;
    QAction *actionImport_Components;
    ModListView *packageView;
    QLineEdit *filterEdit;
    InfoFrame *frame;
    WideBar *toolBar;

    // The object name is functional: connectSlotsByName() uses it to find the slot, so
    // "actionMove_up" leads to on_actionMove_up_triggered(). Renaming an action on one side only
    // breaks the connection without a compile error.
    static QAction *action(VersionPage *page, const char *name)
    {
        auto *action = new QAction(page);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    }

    // Creates the actions before the toolbar that lists them, and sets texts and connections last,
    // when everything they refer to exists. Called once, from the page's constructor.
    void setupUi(VersionPage *page)
    {
        page->setObjectName(QStringLiteral("VersionPage"));
        page->resize(961, 1091);
        actionChange_version = action(page, "actionChange_version");
        actionMove_up = action(page, "actionMove_up");
        actionMove_down = action(page, "actionMove_down");
        actionRemove = action(page, "actionRemove");
        actionCustomize = action(page, "actionCustomize");
        actionEdit = action(page, "actionEdit");
        actionRevert = action(page, "actionRevert");
        actionInstall_Loader = action(page, "actionInstall_Loader");
        actionAdd_to_Minecraft_jar = action(page, "actionAdd_to_Minecraft_jar");
        actionReplace_Minecraft_jar = action(page, "actionReplace_Minecraft_jar");
        actionAdd_Agents = action(page, "actionAdd_Agents");
        actionAdd_Empty = action(page, "actionAdd_Empty");
        actionReload = action(page, "actionReload");
        actionDownload_All = action(page, "actionDownload_All");
        actionMinecraftFolder = action(page, "actionMinecraftFolder");
        actionLibrariesFolder = action(page, "actionLibrariesFolder");
        actionImport_Components = action(page, "actionImport_Components");

        auto *centralwidget = new QWidget(page);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        auto *horizontalLayout = new QHBoxLayout(centralwidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        auto *verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        // The vertical layout was created without a parent; adding it here hands it over to the
        // horizontal layout.
        horizontalLayout->addLayout(verticalLayout);

        packageView = new ModListView(centralwidget);
        packageView->setObjectName(QStringLiteral("packageView"));
        packageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Row order carries meaning, since moving a component up or down makes it apply sooner or
        // later. Sorting by a header click would hide that order.
        packageView->setSortingEnabled(false);
        packageView->setHeaderHidden(false);
        verticalLayout->addWidget(packageView);

        filterEdit = new QLineEdit(centralwidget);
        filterEdit->setObjectName(QStringLiteral("filterEdit"));
        filterEdit->setClearButtonEnabled(true);
        verticalLayout->addWidget(filterEdit);

        frame = new InfoFrame(centralwidget);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        verticalLayout->addWidget(frame, 0);
        page->setCentralWidget(centralwidget);

        toolBar = new WideBar(page);
        toolBar->setObjectName(QStringLiteral("toolBar"));
        toolBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
        toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolBar->setFloatable(false);
        page->addToolBar(Qt::RightToolBarArea, toolBar);
        toolBar->addAction(actionChange_version);
        toolBar->addAction(actionMove_up);
        toolBar->addAction(actionMove_down);
        toolBar->addAction(actionRemove);
        toolBar->addSeparator();
        toolBar->addAction(actionCustomize);
        toolBar->addAction(actionEdit);
        toolBar->addAction(actionRevert);
        toolBar->addSeparator();
        toolBar->addAction(actionInstall_Loader);
        toolBar->addAction(actionAdd_to_Minecraft_jar);
        toolBar->addAction(actionReplace_Minecraft_jar);
        toolBar->addAction(actionAdd_Agents);
        toolBar->addAction(actionAdd_Empty);
        toolBar->addAction(actionImport_Components);
        toolBar->addSeparator();
        toolBar->addAction(actionMinecraftFolder);
        toolBar->addAction(actionLibrariesFolder);
        toolBar->addAction(actionReload);
        toolBar->addAction(actionDownload_All);

        QWidget::setTabOrder(packageView, filterEdit);
        retranslateUi(page);
        // Must follow the creation and naming of all actions, because it searches the page's
        // existing children by object name. An action added after this call would need its own
        // connect().
        QMetaObject::connectSlotsByName(page);
    }

    // Only replaces texts, so it serves both the first setup and each later change of language.
    void retranslateUi(VersionPage *page)
    {
        Q_UNUSED(page)
        const auto set = [](QAction *action, const QString &text, const QString &toolTip) {
            action->setText(text);
            // An empty tooltip falls back to the action's text: "Replace Minecraft.jar" is passed
            // with no tooltip and therefore shows its own label when hovered.
            action->setToolTip(toolTip.isEmpty() ? text : toolTip);
        };
        set(actionChange_version, VersionPage::tr("Change Version"), VersionPage::tr("Change version of the selected component."));
        set(actionMove_up, VersionPage::tr("Move Up"), VersionPage::tr("Make the selected component apply sooner."));
        set(actionMove_down, VersionPage::tr("Move Down"), VersionPage::tr("Make the selected component apply later."));
        set(actionRemove, VersionPage::tr("Remove"), VersionPage::tr("Remove selected component from the instance."));
        set(actionCustomize, VersionPage::tr("Customize"), VersionPage::tr("Customize selected component."));
        set(actionEdit, VersionPage::tr("Edit"), VersionPage::tr("Edit selected component."));
        set(actionRevert, VersionPage::tr("Revert"), VersionPage::tr("Revert the selected component to default."));
        set(actionInstall_Loader, VersionPage::tr("Install Loader"), VersionPage::tr("Install a mod loader."));
        set(actionAdd_to_Minecraft_jar, VersionPage::tr("Add to Minecraft.jar"), VersionPage::tr("Add a mod into the Minecraft jar file."));
        set(actionReplace_Minecraft_jar, VersionPage::tr("Replace Minecraft.jar"), QString());
        set(actionAdd_Agents, VersionPage::tr("Add Agents"), VersionPage::tr("Add Java agents."));
        set(actionAdd_Empty, VersionPage::tr("Add Empty"), VersionPage::tr("Add an empty custom component."));
        set(actionReload, VersionPage::tr("Reload"), VersionPage::tr("Reload all components."));
        set(actionDownload_All, VersionPage::tr("Download all"), VersionPage::tr("Download the files needed to launch the instance now."));
        set(actionMinecraftFolder, VersionPage::tr("Open .minecraft"), VersionPage::tr("Open the instance's .minecraft folder."));
        set(actionLibrariesFolder, VersionPage::tr("Open libraries"), VersionPage::tr("Open the instance's local libraries folder."));
        set(actionImport_Components, VersionPage::tr("Import Components"), VersionPage::tr("Import existing component JSON files."));
        filterEdit->setPlaceholderText(VersionPage::tr("Search"));
        toolBar->setWindowTitle(VersionPage::tr("Actions"));
    }
};

// The order matters: the form exists before anything can touch a widget, the profile is loaded
// before the models are stacked on it, and the first row is selected only once the view has its
// model. `instance` is dereferenced at once and must not be null.
VersionPage::VersionPage(MinecraftInstance *instance, QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Form>()), m_instance(instance)
{
    m_ui->setupUi(this);
    m_ui->toolBar->insertSpacer(m_ui->actionReload);

    m_profile = instance->getPackProfile();
    // The result is ignored on purpose of continuing: after a failed load the player has seen the
    // error, and the page is still built on whatever the profile holds.
    reloadPackProfile();

    auto *proxy = new IconProxy(m_ui->packageView);
    proxy->setSourceModel(m_profile);
    m_filterModel = new QSortFilterProxyModel(this);
    m_filterModel->setDynamicSortFilter(true);
    m_filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filterModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Minus one makes the filter look at all columns, so typed text can match any of them and not
    // just the first.
    m_filterModel->setFilterKeyColumn(-1);
    // The filter sits on top of the icon proxy. listRow() and preselect() rely on exactly this
    // stacking when they cast the filter's source model to a proxy.
    m_filterModel->setSourceModel(proxy);
    m_ui->packageView->setModel(m_filterModel);
    m_ui->packageView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->packageView->setContextMenuPolicy(Qt::CustomContextMenu);

    // Fetched only after setModel(), because the view gets a new selection model with each model
    // it is given; connections to an earlier one would never fire.
    QItemSelectionModel *selection = m_ui->packageView->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, &VersionPage::versionCurrent);
    connect(selection, &QItemSelectionModel::currentChanged, this, &VersionPage::packageCurrent);
    connect(m_profile, &PackProfile::minecraftChanged, this, &VersionPage::updateVersionControls);
    connect(m_ui->packageView, &QWidget::customContextMenuRequested, this, &VersionPage::showContextMenu);
    connect(m_ui->packageView, &QAbstractItemView::activated, this, &VersionPage::toggleActivated);
    connect(m_ui->filterEdit, &QLineEdit::textChanged, this, &VersionPage::onFilterTextChanged);

    updateButtons();
    preselect(0);
}

// Defaulted below the definition of Form, so that the type is complete where m_ui is destroyed.
VersionPage::~VersionPage() = default;

// Without an icon list the page gets an empty icon rather than failing.
PageInfo VersionPage::info() const
{
    IconList *icons = ApplicationLists::icons();
    return {QStringLiteral("version"), tr("Version"), icons ? icons->getIcon(m_instance->iconKey()) : QIcon(),
            QStringLiteral("Instance-Version")};
}

void VersionPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Takes the toolbar's show/hide entry out of the standard menu, so that the player cannot hide the
// page's actions from there. The base class can return null when it has nothing to list, hence the
// check.
QMenu *VersionPage::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    if (menu)
        menu->removeAction(m_ui->toolBar->toggleViewAction());
    return menu;
}

// Restores the toolbar's visibility from a setting keyed by this page's id. The binary state is
// stored as Base64 text, the reverse of what closedImpl() writes.
void VersionPage::openedImpl()
{
    const auto settings = ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
    if (!settings)
        return;
    m_wideBarSetting = settings->getOrRegisterSetting(GlobalSettingKeys::WideBarVisibility(id()));
    m_ui->toolBar->setVisibilityState(QByteArray::fromBase64(m_wideBarSetting->get().toString().toUtf8()));
}

// The setting is still null if openedImpl() never ran or found no settings; nothing is saved then.
void VersionPage::closedImpl()
{
    if (m_wideBarSetting)
        m_wideBarSetting->set(QString::fromUtf8(m_ui->toolBar->getVisibilityState().toBase64()));
}

// Funnels three kinds of failure into one message box: a result without success, an Exception with
// its cause, and anything else with a general text. Returns true only for a successful load; on
// false the player has already been told, so callers need not report it again.
bool VersionPage::reloadPackProfile()
{
    QString error;
    try {
        const PackProfile::LoadResult result = m_profile->reload(Net::Mode::Online);
        if (result.success)
            return true;
        error = result.error;
    } catch (const Exception &e) {
        error = e.cause();
    } catch (...) {
        error = tr("Couldn't load the instance profile.");
    }
    QMessageBox::critical(this, tr("Error"), error, QMessageBox::Ok);
    return false;
}

// Walks from the view through the filter and the icon proxy to the profile, and returns -1 for an
// index that has no profile row. The detour matters once a filter is set: if only profile rows 2
// and 5 pass it, the second visible line has view row 1 but stands for profile row 5, provided the
// icon proxy keeps the row order.
int VersionPage::listRow(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    const QModelIndex iconIndex = m_filterModel->mapToSource(viewIndex);
    // The cast holds because the constructor sets the icon proxy as the filter's source and
    // nothing here replaces it.
    const auto *proxy = static_cast<const QAbstractProxyModel *>(m_filterModel->sourceModel());
    const QModelIndex listIndex = proxy->mapToSource(iconIndex);
    return listIndex.isValid() ? listIndex.row() : -1;
}

// Reads the selection, not the view's current index, as the two can differ. Single selection mode
// means the first row is the one that counts; -1 stands for no selection.
int VersionPage::currentRow() const
{
    const QModelIndexList rows = m_ui->packageView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : listRow(rows.first());
}

shared_qobject_ptr<Component> VersionPage::current() const
{
    const int row = currentRow();
    return row < 0 ? nullptr : m_profile->getComponent(row);
}

// Enables each action according to what the component itself permits. A row of -1 means "use the
// selection", which also applies when versionCurrent() passes on an invalid index; without a
// component all seven actions are disabled.
void VersionPage::updateButtons(int row)
{
    if (row == -1)
        row = currentRow();
    const auto component = m_profile->getComponent(row);
    const bool present = component != nullptr;
    m_ui->actionRemove->setEnabled(present && component->isRemovable());
    m_ui->actionMove_down->setEnabled(present && component->isMoveable());
    m_ui->actionMove_up->setEnabled(present && component->isMoveable());
    m_ui->actionChange_version->setEnabled(present && component->isVersionChangeable(false));
    m_ui->actionEdit->setEnabled(present && component->isCustom());
    m_ui->actionCustomize->setEnabled(present && component->isCustomizable());
    m_ui->actionRevert->setEnabled(present && component->isRevertible());
}

void VersionPage::updateVersionControls()
{
    updateButtons();
}

// Stores the profile row and not the view row, so the number can be handed to preselect() whatever
// the filter shows. An invalid index stores -1.
void VersionPage::versionCurrent(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_currentIdx = listRow(current);
    updateButtons(m_currentIdx);
}

// Clamps the row before selecting it: with four components, 9 becomes 3 and -1 becomes 0. An empty
// profile turns the row into -1, and nothing is selected.
void VersionPage::preselect(int row)
{
    if (row < 0)
        row = 0;
    if (row >= m_profile->rowCount())
        row = m_profile->rowCount() - 1;
    if (row < 0)
        return;
    const auto *proxy = static_cast<const QAbstractProxyModel *>(m_filterModel->sourceModel());
    // The reverse of listRow(): from the profile up through the icon proxy, then through the
    // filter, to the index the view understands.
    const QModelIndex viewIndex = m_filterModel->mapFromSource(proxy->mapFromSource(m_profile->index(row, 0)));
    m_ui->packageView->selectionModel()->select(
        viewIndex, QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    // Needed because select() changes the selection but not the current index, so currentChanged
    // is not emitted and versionCurrent() does not run.
    updateButtons(row);
}

// Activating a row, for instance by pressing Enter on it, flips the component between enabled and
// disabled.
void VersionPage::toggleActivated(const QModelIndex &index)
{
    const auto component = m_profile->getComponent(listRow(index));
    if (component)
        component->setEnabled(!component->isEnabled());
}

void VersionPage::onFilterTextChanged(const QString &text)
{
    // Matched literally, not as a pattern: the dot in "1.20" matches only a dot.
    m_filterModel->setFilterFixedString(text);
}

// Shows the problems of the current component in the frame below the list. Components with neither
// a warning nor an error as their overall severity leave the frame empty.
void VersionPage::packageCurrent(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    const auto component = current.isValid() ? m_profile->getComponent(listRow(current)) : nullptr;
    if (!component) {
        m_ui->frame->clear();
        return;
    }
    switch (component->getProblemSeverity()) {
        case ProblemSeverity::Warning:
            m_ui->frame->setName(tr("%1 possibly has issues.").arg(component->getName()));
            break;
        case ProblemSeverity::Error:
            m_ui->frame->setName(tr("%1 has issues!").arg(component->getName()));
            break;
        default:
            m_ui->frame->clear();
            return;
    }
    // Builds one line per problem, such as "Warning: first text" followed by "Error: second text".
    // A problem of another severity is listed without a prefix.
    QString problems;
    for (const ProblemEntry &problem : component->getProblems()) {
        if (problem.severity == ProblemSeverity::Warning)
            problems += tr("Warning: ");
        else if (problem.severity == ProblemSeverity::Error)
            problems += tr("Error: ");
        problems += problem.description + QLatin1Char('\n');
    }
    m_ui->frame->setDescription(problems);
}

void VersionPage::showContextMenu(const QPoint &pos)
{
    QMenu *menu = m_ui->toolBar->createContextMenu(this, tr("Context menu"));
    // Blocks until the menu closes, so it can be deleted directly afterwards.
    menu->exec(m_ui->packageView->mapToGlobal(pos));
    delete menu;
}

// Does nothing while the page has no container.
void VersionPage::refreshContainer()
{
    if (BasePageContainer *container = parentContainer())
        container->refreshContainer();
}

// Takes the enum value as an int and casts it back for the profile. An exception from the move is
// shown to the player, and the buttons are refreshed whether or not the move worked.
void VersionPage::moveCurrent(int direction)
{
    try {
        m_profile->move(currentRow(), PackProfile::MoveDirection(direction));
    } catch (const Exception &e) {
        QMessageBox::critical(this, tr("Error"), e.cause(), QMessageBox::Ok);
    }
    updateButtons();
}

void VersionPage::on_actionMove_up_triggered()
{
    moveCurrent(int(PackProfile::MoveDirection::MoveUp));
}

void VersionPage::on_actionMove_down_triggered()
{
    moveCurrent(int(PackProfile::MoveDirection::MoveDown));
}

// The selected row, which the player sees marked; the view's current index can sit on another
// row (moved with Ctrl and the arrow keys) and would remove a component nobody picked.
void VersionPage::on_actionRemove_triggered()
{
    const int row = currentRow();
    const auto component = m_profile->getComponent(row);
    if (!component)
        return;
    // Only custom components ask for confirmation, with No as the default answer; others are
    // removed straight away.
    if (component->isCustom()) {
        QMessageBox *box = CustomMessageBox::selectable(
            this, tr("Confirm Removal"),
            tr("You are about to remove \"%1\".\nThis is permanent and will completely remove the custom component.\n\nAre you sure?")
                .arg(component->getName()),
            QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const int answer = box->exec();
        // The answer was read beforehand, so the box can go as soon as control returns to the
        // event loop.
        box->deleteLater();
        if (answer != QMessageBox::Yes)
            return;
    }
    if (!m_profile->remove(row))
        QMessageBox::critical(this, tr("Error"), tr("Couldn't remove file"), QMessageBox::Ok);
    updateButtons();
    reloadPackProfile();
    refreshContainer();
}

void VersionPage::on_actionCustomize_triggered()
{
    const int row = currentRow();
    const auto component = m_profile->getComponent(row);
    // A component without a loaded version file has nothing to customize from, so the action ends
    // quietly.
    if (!component || !component->getVersionFile())
        return;
    m_profile->customize(row);
    updateButtons();
    // Selects the remembered row again; if there was none, the -1 is clamped to the first row.
    preselect(m_currentIdx);
}

void VersionPage::on_actionEdit_triggered()
{
    const auto component = current();
    if (!component)
        return;
    const QString fileName = component->getFilename();
    // The editor is opened only on a file that exists. Otherwise the only trace is a warning in
    // the log.
    if (!QFileInfo::exists(fileName)) {
        qWarning() << "file" << fileName << "can't be opened for editing, doesn't exist!";
        return;
    }
    if (InterfaceServices *services = InterfaceServices::instance())
        services->openJsonEditor(fileName);
}

void VersionPage::on_actionRevert_triggered()
{
    // The row is read once, before the question, so that the component named in the box and the
    // row reverted below come from the same reading.
    const int row = currentRow();
    const auto component = m_profile->getComponent(row);
    if (!component)
        return;
    QMessageBox *box = CustomMessageBox::selectable(
        this, tr("Confirm Reversion"),
        tr("You are about to revert \"%1\".\nThis is permanent and will completely revert your customizations.\n\nAre you sure?")
            .arg(component->getName()),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const int answer = box->exec();
    box->deleteLater();
    if (answer != QMessageBox::Yes)
        return;
    m_profile->revertToBase(row);
    updateButtons();
    preselect(m_currentIdx);
    refreshContainer();
}

// Offers the versions of the selected component and applies the chosen one. Nothing in the profile
// changes if the component has no version list or the dialog ends without a selected version.
// After a successful change the profile is resolved again, online, before the container is
// refreshed.
void VersionPage::on_actionChange_version_triggered()
{
    const auto component = current();
    if (!component)
        return;
    const QString name = component->getName();
    const std::shared_ptr<Meta::VersionList> list = component->getVersionList();
    if (!list)
        return;
    const QString uid = list->uid();
    // Drops recommendations left by an earlier visit, which could belong to another game version.
    // It has to happen before the LWJGL branch adds the new one.
    list->clearExternalRecommends();
    // For LWJGL the recommended version comes from what the game component requires. An exact
    // requirement wins over a suggestion: with `equals` empty and `suggests` set to "3.3.1", 3.3.1
    // is recommended. If both are empty, no recommendation is added.
    if (uid == QLatin1String("org.lwjgl") || uid == QLatin1String("org.lwjgl3")) {
        if (const auto game = m_profile->getComponent(gameUid)) {
            for (const Meta::Require &require : game->m_cachedRequires) {
                if (require.uid != uid)
                    continue;
                const QString recommended = require.equals.isEmpty() ? require.suggests : require.equals;
                if (!recommended.isEmpty())
                    list->addExternalRecommends({recommended});
                // Only the first requirement with this uid is considered, even when it yields no
                // version.
                break;
            }
        }
    }
    VersionSelectDialog dialog(list.get(), tr("Change %1 version").arg(name), this);
    // These two uids are mappings and not ordinary components, so an empty or failed list gets a
    // message that says so.
    if (uid == QLatin1String("net.fabricmc.intermediary") || uid == QLatin1String("org.quiltmc.hashed")) {
        dialog.setEmptyString(tr("No intermediary mappings versions are currently available."));
        dialog.setEmptyErrorString(tr("Couldn't load or download the intermediary mappings version lists!"));
    }
    // Ties the list to the game version in the profile, as a version may name the game version it
    // was made for.
    dialog.setExactIfPresentFilter(BaseVersionList::ParentGameVersionRole, m_profile->getComponentVersion(gameUid));
    if (!component->getVersion().isEmpty())
        dialog.setCurrentVersion(component->getVersion());
    // Covers both cancelling and accepting with nothing selected; descriptor() below needs a
    // version.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedVersion())
        return;
    const QString chosen = dialog.selectedVersion()->descriptor();
    qDebug() << "Change" << uid << "to" << chosen;

    if (uid == gameUid) {
        const auto global = ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
        const auto settings = m_instance->settings();
        // All three conditions must hold: automatic switching on globally, automatic Java on for
        // the instance, and an instance override in effect. The override and its path are then
        // cleared, so the path set for the previous game version no longer applies.
        if (global && global->get(GlobalSettingKeys::AutomaticJavaSwitch) && settings->get(InstanceSettingKeys::AutomaticJava)
            && settings->get(InstanceSettingKeys::OverrideJavaLocation)) {
            settings->set(InstanceSettingKeys::OverrideJavaLocation, false);
            settings->set(GlobalSettingKeys::JavaPath, QString());
        }
    }
    // A refusal means the component's local copy could not be removed: the old version stays,
    // and resolving would only repeat the old list as if the change had happened.
    if (!m_profile->setComponentVersion(uid, chosen, uid == gameUid)) {
        QMessageBox::critical(this, tr("Error"),
                              tr("Couldn't change %1 to version %2: its local file could not be removed.").arg(name, chosen),
                              QMessageBox::Ok);
        return;
    }
    m_profile->resolve(Net::Mode::Online);
    refreshContainer();
}

void VersionPage::on_actionInstall_Loader_triggered()
{
    InstallLoaderDialog dialog(m_profile, QString(), this);
    dialog.exec();
    // Runs even if the dialog was cancelled, since its result is not examined.
    refreshContainer();
}

void VersionPage::on_actionAdd_Empty_triggered()
{
    NewComponentDialog dialog(QString(), QString(), this);
    // Collects the uids of all present components as a blacklist for the dialog, so that the new
    // one cannot share a uid with an existing one.
    QStringList uids;
    for (int row = 0; row < m_profile->rowCount(); ++row)
        uids << m_profile->getComponent(row)->getID();
    dialog.setBlacklist(uids);
    if (dialog.exec() != QDialog::Accepted)
        return;
    qDebug() << "name:" << dialog.name();
    qDebug() << "uid:" << dialog.uid();
    m_profile->installEmpty(dialog.uid(), dialog.name());
}

void VersionPage::on_actionReload_triggered()
{
    reloadPackProfile();
    refreshContainer();
}

// Runs the instance's update steps one after another behind a progress dialog. An empty list means
// there is nothing to do, and no dialog appears.
void VersionPage::on_actionDownload_All_triggered()
{
    const QList<shared_qobject_ptr<Task>> tasks = m_instance->createUpdateTask();
    if (tasks.isEmpty())
        return;
    auto task = makeShared<SequentialTask>();
    for (const auto &step : tasks)
        task->addTask(step);
    // Connected before the task starts, since a failure signalled during execWithTask() would
    // otherwise go unreported.
    connect(task.get(), &Task::failed, this, &VersionPage::onGameUpdateError);
    ProgressDialog progress(this);
    // The dialog gets a bare pointer, so the shared pointer in this method is what keeps the
    // sequence alive until the call returns.
    progress.execWithTask(task.get());
    updateButtons();
    refreshContainer();
}

// Shows the error without blocking, as the signal can arrive while the progress dialog is still
// running. The box deletes itself when closed.
void VersionPage::onGameUpdateError(const QString &error)
{
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Error updating instance"), error, QMessageBox::Warning);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

namespace {

// The files the player picks for one of the install actions, starting in the central mods
// folder; `label` names the kind of file before its patterns.
QStringList pickFiles(bool several, const QString &context, const QString &caption, const QString &label,
                      const QString &patterns, QWidget *parent)
{
    const auto settings = ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
    const QString start = settings ? settings->get(GlobalSettingKeys::CentralModsDir) : QString();
    // For jar mods this gives "Minecraft.jar mods (*.zip *.jar)", the form Qt's file dialogs
    // expect, with the patterns in parentheses and separated by spaces.
    const QString filter = label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    if (several)
        return GuiUtil::BrowseForFiles(context, caption, filter, start, parent);
    const QString file = GuiUtil::BrowseForFile(context, caption, filter, start, parent);
    // A cancelled single choice becomes an empty list, so callers test for cancelling in the same
    // way in both modes.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

}  // namespace

void VersionPage::on_actionAdd_to_Minecraft_jar_triggered()
{
    const QStringList files = pickFiles(true, QStringLiteral("jarmod"), tr("Select jar mods"), tr("Minecraft.jar mods"),
                                        QStringLiteral("*.zip *.jar"), parentWidget());
    if (!files.isEmpty())
        m_profile->installJarMods(files);
    updateButtons();
}

void VersionPage::on_actionReplace_Minecraft_jar_triggered()
{
    const QStringList files = pickFiles(false, QStringLiteral("jar"), tr("Select jar"), tr("Minecraft.jar replacement"),
                                        QStringLiteral("*.jar"), parentWidget());
    // The picker ran in single mode, so the list holds at most one file and first() is valid after
    // this check.
    if (!files.isEmpty())
        m_profile->installCustomJar(files.first());
    updateButtons();
}

void VersionPage::on_actionImport_Components_triggered()
{
    const QStringList files = pickFiles(true, QStringLiteral("component"), tr("Select components"), tr("Components"),
                                        QStringLiteral("*.json"), parentWidget());
    // The order of the tests keeps a cancelled picker from being reported as a failed import.
    if (!files.isEmpty() && !m_profile->installComponents(files)) {
        QMessageBox::warning(this, tr("Failed to import components"),
                             tr("Some components could not be imported. Check logs for details"), QMessageBox::Ok);
    }
    updateButtons();
}

void VersionPage::on_actionAdd_Agents_triggered()
{
    const QStringList files = pickFiles(true, QStringLiteral("agent"), tr("Select agents"), tr("Java agents"),
                                        QStringLiteral("*.jar"), parentWidget());
    if (!files.isEmpty())
        m_profile->installAgents(files);
    updateButtons();
}

void VersionPage::on_actionMinecraftFolder_triggered()
{
    DesktopServices::openPath(m_instance->gameRoot(), true);
}

void VersionPage::on_actionLibrariesFolder_triggered()
{
    DesktopServices::openPath(m_instance->getLocalLibraryPath(), true);
}
