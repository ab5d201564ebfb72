/*
 * Shows an instance's worlds in a sortable tree and runs the player's actions on the current one.
 * The tree reads a sorting proxy over WorldList, so a slot first turns the current view row into a
 * list row through currentWorld() and then works on the list or on the World object behind that
 * row. Each change of current row goes through worldChanged(), which enables or disables the
 * actions. The list's folder watcher runs between openedImpl() and closedImpl() and is paused
 * while worlds are added or deleted. MCEdit runs as a separate process followed through its state
 * signals, and data packs open in a window-modal dialog whose model belongs to this page.
 */
#include "WorldListPage.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "DataPackPage.h"
#include "InstancePages.h"
#include "content/DataPackFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "instances/MinecraftTarget.h"
#include "launch/tools/MCEditTool.h"
#include "ui/InterfaceServices.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/pageframework/GenericPageProvider.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/SortedSectionHeader.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/widgets/WideBar.h"
#include "ui/widgets/PageToolBar.h"
#include "worlds/World.h"
#include "worlds/WorldList.h"
#include "worlds/WorldListProxyModel.h"

namespace {

// The instance's traits must contain exactly this string for Join to be offered; see canJoin().
const QString quickPlayTrait = QStringLiteral("feature:is_quick_play_singleplayer");

// Returns a reference so that setDataPackPageFactory() can assign through it. One factory serves
// all world pages.
WorldListPage::DataPackPageFactory &dataPackPageFactory()
{
    // Built on first call, so it does not depend on the initialization order of other statics. It
    // starts empty, which selects the built-in DataPackPage.
    static WorldListPage::DataPackPageFactory factory;
    return factory;
}

}  // namespace

// The page's widgets and actions. The pointers have no initial values, so setupUi() must run
// before anything else touches them; the Qt objects belong to the page through parenting, not to
// this struct.
struct WorldListPage::Form {
    QAction *actionAdd;
    QAction *actionJoin;
    QAction *actionRename;
    QAction *actionCopy;
    QAction *actionRemove;
    QAction *actionMCEdit;
    QAction *actionData_Packs;
    QAction *actionReset_Icon;
    QAction *actionCopy_Seed;
    QAction *actionRefresh;
    QAction *actionView_Folder;
    QTreeView *worldTreeView;
    WideBar *toolBar;
    // The open data-pack dialog; it goes before the model its page shows.
    QPointer<QDialog> dataPackDialog;

    // Builds the actions, then the tree, then the tool bar, because the two steps at the end,
    // setting texts and connecting slots, need all of them to exist.
    void setupUi(WorldListPage *page)
    {
        page->setObjectName(QStringLiteral("WorldListPage"));
        // Each name must match a slot of the page: "actionCopy" pairs with
        // on_actionCopy_triggered(). Renaming one without the other leaves the action unconnected,
        // with only a runtime warning at most.
        const auto action = [page](const char *name) { return PageToolBar::makeAction(page, name); };
        actionAdd = action("actionAdd");
        actionJoin = action("actionJoin");
        actionRename = action("actionRename");
        actionCopy = action("actionCopy");
        actionRemove = action("actionRemove");
        actionMCEdit = action("actionMCEdit");
        actionData_Packs = action("actionData_Packs");
        actionReset_Icon = action("actionReset_Icon");
        actionCopy_Seed = action("actionCopy_Seed");
        actionRefresh = action("actionRefresh");
        actionView_Folder = action("actionView_Folder");

        auto *centralwidget = new QWidget(page);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        auto *horizontalLayout = new QHBoxLayout(centralwidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        worldTreeView = new QTreeView(centralwidget);
        worldTreeView->setObjectName(QStringLiteral("worldTreeView"));
        // Five sortable columns: measured with the sort arrow's room in each, their headers do
        // not fit the window's usual width.
        worldTreeView->setHeader(new SortedSectionHeader(worldTreeView));
        worldTreeView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        worldTreeView->setAcceptDrops(true);
        worldTreeView->setDragDropMode(QAbstractItemView::DragDrop);
        worldTreeView->setAlternatingRowColors(true);
        worldTreeView->setRootIsDecorated(false);
        worldTreeView->setItemsExpandable(false);
        worldTreeView->setSortingEnabled(true);
        worldTreeView->setAllColumnsShowFocus(true);
        worldTreeView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Leaves the spare width to the name column, which the constructor sets to stretch,
        // instead of the last one.
        worldTreeView->header()->setStretchLastSection(false);
        horizontalLayout->addWidget(worldTreeView);
        page->setCentralWidget(centralwidget);

        toolBar = PageToolBar::addBar(page, true);
        toolBar->addAction(actionAdd);
        toolBar->addSeparator();
        for (QAction *each : {actionJoin, actionRename, actionCopy, actionRemove, actionMCEdit, actionData_Packs, actionReset_Icon})
            toolBar->addAction(each);
        toolBar->addSeparator();
        for (QAction *each : {actionCopy_Seed, actionRefresh, actionView_Folder})
            toolBar->addAction(each);

        retranslateUi(page);
        // Finds children by object name and connects them to the on_<name>_<signal> slots, so it
        // has to follow the creation of the actions. Connecting one of these slots by hand as well
        // would run it twice per click.
        QMetaObject::connectSlotsByName(page);
    }

    // Sets texts only, so it can run again on a language change without touching the layout or the
    // enabled states.
    void retranslateUi(WorldListPage *)
    {
        toolBar->setWindowTitle(WorldListPage::tr("Actions"));
        actionAdd->setText(WorldListPage::tr("Add"));
        actionJoin->setText(WorldListPage::tr("Join"));
        actionRename->setText(WorldListPage::tr("Rename"));
        actionCopy->setText(WorldListPage::tr("Copy"));
        actionRemove->setText(WorldListPage::tr("Delete"));
        actionMCEdit->setText(WorldListPage::tr("MCEdit"));
        actionData_Packs->setText(WorldListPage::tr("Data Packs"));
        actionData_Packs->setToolTip(WorldListPage::tr("Manage data packs inside the world."));
        actionReset_Icon->setText(WorldListPage::tr("Reset Icon"));
        actionReset_Icon->setToolTip(WorldListPage::tr("Remove world icon to make the game re-generate it on next load."));
        actionCopy_Seed->setText(WorldListPage::tr("Copy Seed"));
        actionRefresh->setText(WorldListPage::tr("Refresh"));
        actionView_Folder->setText(WorldListPage::tr("View Folder"));
    }
};

// `worlds` is kept as a plain pointer and is still used in the destructor, so it must outlive the
// page. `instance` may be null: Join is then unavailable and the running-game question is skipped.
WorldListPage::WorldListPage(MinecraftInstance *instance, WorldList *worlds, QWidget *parent)
    : QMainWindow(parent), m_inst(instance), m_ui(std::make_unique<Form>()), m_worlds(worlds)
{
    m_ui->setupUi(this);
    m_ui->toolBar->insertSpacer(m_ui->actionRefresh);

    m_proxy = new WorldListProxyModel(this);
    m_proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_worlds);
    // The list's sort key: bytes for the size, the shown value elsewhere.
    m_proxy->setSortRole(Qt::UserRole);

    QTreeView *view = m_ui->worldTreeView;
    view->setSortingEnabled(true);
    // Has to come before the header and selection code below: the header has no sections to
    // configure until a model is set, and setModel() installs a new selection model, which would
    // drop an earlier connection.
    view->setModel(m_proxy);
    // Lets eventFilter() see the tree's key presses before the tree handles them.
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setIconSize(QSize(64, 64));
    connect(view, &QTreeView::customContextMenuRequested, this, &WorldListPage::ShowContextMenu);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The date and size too: at the default width the last-played time is cut after its date.
    for (int column : {1, 2, 3, 4})
        view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    ReadableColumn::keep(view, 0);

    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &WorldListPage::worldChanged);
    // No change of current row has been signalled yet, so the actions are put in their starting
    // state by hand.
    worldChanged(QModelIndex(), QModelIndex());
}

// The order matters. The dialog is a child of this page, and left to the base class it would be
// destroyed only after the members, the model included, were gone. Deleting it is harmless when
// none is open, since the guarded pointer is then null.
WorldListPage::~WorldListPage()
{
    m_worlds->stopWatching();
    // Its page shows the data-pack model, which goes with this page.
    delete m_ui->dataPackDialog;
    m_dataPackModel.reset();
    // The process object was created without a parent, so nothing else would free it.
    if (m_mceditProcess)
        m_mceditProcess->deleteLater();
}

PageInfo WorldListPage::info() const
{
    return InstancePages::info("WorldListPage");
}

void WorldListPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Takes effect the next time a data-pack dialog is opened; one already on screen keeps its page.
// Passing an empty factory brings back DataPackPage.
void WorldListPage::setDataPackPageFactory(DataPackPageFactory factory)
{
    dataPackPageFactory() = std::move(factory);
}

bool WorldListPage::canJoin() const
{
    return m_inst && m_inst->traits().contains(quickPlayTrait);
}

// Join is taken off the bar before the bar's saved state is restored. The setting obtained here is
// the one closedImpl() writes to, so opening must come before closing.
void WorldListPage::openedImpl()
{
    m_worlds->startWatching();
    if (!canJoin())
        m_ui->toolBar->removeAction(m_ui->actionJoin);
    m_barSetting = PageToolBar::restore(m_ui->toolBar, id());
}

void WorldListPage::closedImpl()
{
    m_worlds->stopWatching();
    PageToolBar::store(m_barSetting, m_ui->toolBar);
}

// Delete on the tree acts like the Delete action. The slot is called directly, so the action's
// enabled state is not consulted and the slot's own check for a valid row is what covers an empty
// list. Returning true keeps the key from the tree.
bool WorldListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->worldTreeView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        on_actionRemove_triggered();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu *WorldListPage::createPopupMenu()
{
    return PageToolBar::popupMenu(this, m_ui->toolBar);
}

void WorldListPage::ShowContextMenu(const QPoint &position)
{
    PageToolBar::showContextMenu(m_ui->toolBar, this, tr("Context menu"), m_ui->worldTreeView, position);
}

// The current world as an index of m_worlds, not of the view. If sorting puts list row 4 at the
// top, view row 0 comes back as row 4. With no current row the result is invalid, which callers
// must test before use. Passing a view row to the list directly would hit another world.
QModelIndex WorldListPage::currentWorld() const
{
    return m_proxy->mapToSource(m_ui->worldTreeView->selectionModel()->currentIndex());
}

// Ignores its arguments, which are view indexes, and asks currentWorld() instead; that is also why
// the constructor can call it with two invalid indexes.
void WorldListPage::worldChanged(const QModelIndex &, const QModelIndex &)
{
    const QModelIndex current = currentWorld();
    const bool hasWorld = current.isValid();
    for (QAction *each : {m_ui->actionCopy_Seed, m_ui->actionMCEdit, m_ui->actionRemove, m_ui->actionCopy, m_ui->actionRename,
                          m_ui->actionData_Packs})
        each->setEnabled(hasWorld);
    // Needs an icon file as well as a world: a null path from the list means there is nothing to
    // remove.
    m_ui->actionReset_Icon->setEnabled(hasWorld && !m_worlds->data(current, WorldList::IconFileRole).toString().isNull());
    if (canJoin())
        m_ui->actionJoin->setEnabled(hasWorld);
    else {
        m_ui->actionJoin->setEnabled(false);
        m_ui->toolBar->removeAction(m_ui->actionJoin);
    }
}

// True means go on. It asks only while the instance is running; with a null or stopped instance it
// returns true at once. Closing the box counts as No, because Qt uses the lone No button as the
// escape button.
bool WorldListPage::worldSafetyNagQuestion(const QString &title)
{
    if (!m_inst || !m_inst->isRunning())
        return true;
    const auto answer = QMessageBox::question(
        this, title, tr("Changing a world while Minecraft is running is potentially unsafe.\nDo you wish to proceed?"),
        QMessageBox::Yes | QMessageBox::No);
    return answer != QMessageBox::No;
}

void WorldListPage::on_actionAdd_triggered()
{
    const QStringList files = GuiUtil::BrowseForFiles(displayName(), tr("Select a Minecraft world zip"),
                                                      tr("Minecraft World Zip File") + QStringLiteral(" (*.zip)"), QString(),
                                                      parentWidget());
    if (files.isEmpty())
        return;
    // Paused around the whole batch, so that the files being written do not set off the watcher
    // for each world. Every path after this point must reach startWatching() again.
    m_worlds->stopWatching();
    for (const QString &file : files)
        m_worlds->installWorld(QFileInfo(file));
    m_worlds->startWatching();
}

// Installs the world once more into the list's own folder under the new name. Cancelling the
// prompt or leaving the name empty does nothing.
void WorldListPage::on_actionCopy_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid() || !worldSafetyNagQuestion(tr("Copy World")))
        return;
    // The role carries a World pointer as void *, so the cast is unchecked: it is right only as
    // long as the list stores exactly that type under ObjectRole.
    auto *world = static_cast<World *>(m_worlds->data(current, WorldList::ObjectRole).value<void *>());
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, tr("World name"), tr("Enter a new name for the copy."), QLineEdit::Normal, world->name(), &ok);
    if (ok && !name.isEmpty())
        world->install(m_worlds->dir().absolutePath(), name);
}

void WorldListPage::on_actionRename_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid() || !worldSafetyNagQuestion(tr("Rename World")))
        return;
    auto *world = static_cast<World *>(m_worlds->data(current, WorldList::ObjectRole).value<void *>());
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("World name"), tr("Enter a new world name."), QLineEdit::Normal, world->name(), &ok);
    if (ok && !name.isEmpty())
        world->rename(name);
}

// Reached from the action and from the Delete key. No is the default button, so pressing Enter by
// reflex does not delete.
void WorldListPage::on_actionRemove_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid())
        return;
    const QString name = m_worlds->data(current, WorldList::NameRole).toString();
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
        this, tr("Confirm Deletion"),
        tr("You are about to delete \"%1\".\nThe world may be gone forever (A LONG TIME).\n\nAre you sure?").arg(name),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
    if (box->exec() != QMessageBox::Yes)
        return;
    m_worlds->stopWatching();
    // Takes a list row, which current already is after the mapping in currentWorld().
    m_worlds->deleteWorld(current.row());
    m_worlds->startWatching();
}

void WorldListPage::on_actionCopy_Seed_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid())
        return;
    // Read as a signed 64-bit number, so a negative seed keeps its minus sign and large ones lose
    // no digits.
    GuiUtil::setClipboardText(QString::number(m_worlds->data(current, WorldList::SeedRole).toLongLong()));
}

void WorldListPage::on_actionReset_Icon_triggered()
{
    const QModelIndex current = currentWorld();
    // The current row stays the same after a reset, so worldChanged() is not triggered and the
    // action is switched off here, only if the reset succeeded.
    if (current.isValid() && m_worlds->resetIcon(current.row()))
        m_ui->actionReset_Icon->setEnabled(false);
}

void WorldListPage::on_actionRefresh_triggered()
{
    m_worlds->update();
}

void WorldListPage::on_actionView_Folder_triggered()
{
    DesktopServices::openPath(m_worlds->dir().absolutePath(), true);
}

void WorldListPage::on_actionJoin_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid() || !m_inst)
        return;
    const auto *world = static_cast<const World *>(m_worlds->data(current, WorldList::ObjectRole).value<void *>());
    // The world is identified by its folder name, not by the name shown in the list, which can
    // differ from it.
    auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(world->folderName(), true));
    if (auto *services = GameServices::instance())
        services->launchAndJoin(m_inst, target);
}

// Opens the current world's folder in MCEdit. A missing tool and an empty program path end in the
// same warning.
void WorldListPage::on_actionMCEdit_triggered()
{
    // Set from just before start() until the process reports an outcome, so repeated clicks do not
    // launch a second editor while the first is coming up.
    if (m_mceditStarting)
        return;
    auto *interface = InterfaceServices::instance();
    MCEditTool *tool = interface ? interface->mcedit() : nullptr;
    const QString editorFolder = tool ? tool->path() : QString();
    const QModelIndex current = currentWorld();
    if (!current.isValid() || !worldSafetyNagQuestion(tr("Open World in MCEdit")))
        return;
    const QString worldFolder = m_worlds->data(current, WorldList::FolderRole).toString();
    const QString program = tool ? tool->getProgramPath() : QString();
    if (program.isEmpty()) {
        QMessageBox::warning(parentWidget(), tr("No MCEdit found or set up!"),
                             tr("You do not have MCEdit set up or it was moved.\nYou can set it up in the global settings."),
                             QMessageBox::Ok);
        return;
    }
    // Releases the object of the previous launch before the pointer is overwritten; it has no
    // parent to do so.
    if (m_mceditProcess)
        m_mceditProcess->deleteLater();
    m_mceditProcess = new LoggedProcess(QStringConverter::System);
    m_mceditProcess->setDetachable(true);
    connect(m_mceditProcess, &LoggedProcess::stateChanged, this, &WorldListPage::mceditState);
    m_mceditProcess->setWorkingDirectory(editorFolder);
    // Set before start(), because a state change may arrive during that call. Set afterwards, it
    // could overwrite the reset done by mceditState() and block later launches.
    m_mceditStarting = true;
    m_mceditProcess->start(program, {worldFolder});
}

void WorldListPage::mceditError()
{
    QMessageBox::warning(parentWidget(), tr("MCEdit failed to start!"), tr("MCEdit failed to start.\nIt may be necessary to reinstall it."),
                         QMessageBox::Ok);
}

// Clears the starting flag on every outcome of a launch. Running clears it too, so the action
// works again while an editor is open. NotRunning and Starting decide nothing and leave the flag
// alone.
void WorldListPage::mceditState(LoggedProcess::State state)
{
    switch (state) {
    case LoggedProcess::FailedToStart:
    case LoggedProcess::Crashed:
    case LoggedProcess::Aborted:
        m_mceditStarting = false;
        mceditError();
        break;
    case LoggedProcess::Running:
    case LoggedProcess::Finished: m_mceditStarting = false; break;
    case LoggedProcess::NotRunning:
    case LoggedProcess::Starting: break;
    }
}

// Opens the dialog for the world's "datapacks" folder. At most one dialog and one model exist at a
// time: the old dialog is deleted, then the model is replaced, then the new page is built on the
// new model.
void WorldListPage::on_actionData_Packs_triggered()
{
    const QModelIndex current = currentWorld();
    if (!current.isValid() || !worldSafetyNagQuestion(tr("Manage Data Packs")))
        return;
    const QString worldName = m_worlds->data(current, WorldList::NameRole).toString();
    if (!m_inst) {
        std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
            this, tr("Data packs for %1").arg(worldName),
            tr("Managing the data packs of a world is not available in this version of the launcher."), QMessageBox::Information));
        box->exec();
        return;
    }
    const QString folder = FS::PathCombine(m_worlds->data(current, WorldList::FolderRole).toString(), QStringLiteral("datapacks"));

    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(tr("Data packs for %1").arg(worldName));
    dialog->setWindowModality(Qt::WindowModal);
    const QSize around = window()->size();
    // Half the window's width and three quarters of its height, but at least 400 each way: a 1000
    // by 600 window gives 500 by 450, a 700 by 500 one gives 400 by 400. Saved geometry, when it
    // can be restored, replaces this size.
    dialog->resize(std::max(400, around.width() / 2), std::max(400, int(around.height() * 0.75)));
    auto settings = ApplicationServices::instance() ? ApplicationServices::instance()->settings() : nullptr;
    if (settings) {
        const QString geometry = settings->getOrRegisterSetting(GlobalSettingKeys::DataPackDownloadGeometry)->get().toString();
        dialog->restoreGeometry(QByteArray::fromBase64(geometry.toUtf8()));
    }

    // The dialog before it goes first: its page shows the model being replaced.
    delete m_ui->dataPackDialog;
    // True unless the setting exists and is switched on, so without a settings object the model is
    // indexed.
    const bool indexed = !(settings && settings->contains(GlobalSettingKeys::ModMetadataDisabled) &&
                           settings->get(GlobalSettingKeys::ModMetadataDisabled));
    m_dataPackModel = std::make_unique<DataPackFolderModel>(folder, m_inst, indexed, true);
    // A guarded pointer: it becomes null when the dialog deletes itself on closing, so the deletes
    // here and in the destructor never see a stale address.
    m_ui->dataPackDialog = dialog;

    auto *provider = new GenericPageProvider(dialog->windowTitle());
    DataPackFolderModel *model = m_dataPackModel.get();
    // Captures the raw model pointer, which is valid because the model was replaced above and is
    // not replaced again before this dialog has been deleted.
    provider->addPage([this, model]() -> BasePage * {
        if (dataPackPageFactory())
            return dataPackPageFactory()(m_inst, model, this);
        return new DataPackPage(m_inst, model, this);
    });

    auto *layout = new QVBoxLayout(dialog);
    // A hidden default button. Without one, Qt may make a visible push button such as Close the
    // default, and Enter typed in the page would press it.
    auto *focusTrap = new QPushButton(dialog);
    focusTrap->setDefault(true);
    focusTrap->setVisible(false);
    layout->addWidget(focusTrap);
    auto *container = new PageContainer(provider, QString(), dialog);
    container->setPageListVisible(false);
    layout->addWidget(container);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, dialog);
    layout->addWidget(buttons);
    connect(buttons->button(QDialogButtonBox::Close), &QPushButton::clicked, dialog, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, container, &PageContainer::help);

    // Closing ends in finished, and deletion on close is deferred, so the dialog still exists when
    // its geometry is saved below. It is stored as Base64 text, matching the decoding above.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [dialog, settings] {
        if (settings)
            settings->set(GlobalSettingKeys::DataPackDownloadGeometry, QString::fromUtf8(dialog->saveGeometry().toBase64()));
    });
    // The provider is asked only while the container is built; it goes with the dialog.
    connect(dialog, &QObject::destroyed, [provider] { delete provider; });
    // Returns at once instead of waiting for the dialog, so whatever the dialog uses must live on
    // the heap or be captured by value, as above.
    dialog->open();
}
