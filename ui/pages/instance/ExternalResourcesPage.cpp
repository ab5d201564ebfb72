/*
 * Shows the resources of one folder in a searchable list, with a details frame and a bar of
 * actions. The view sits on a filter proxy over the folder model, so a user's selection is mapped
 * back to the model before anything acts on it; changes of the selection and the model then
 * refresh the header text and the enabled actions. Subclasses supply the wording for their kind.
 * Downloads, version changes and updates are delegated to the functions of ResourceDownloadSeams,
 * and the tasks these return all end in runDownloadTasks().
 */
#include "ExternalResourcesPage.h"
#include "ExternalResourcesPage_p.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QUrl>

#include <algorithm>

#include "ContentPageRules.h"
#include "content/ResourceFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/ConcurrentTask.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/InfoFrame.h"
#include "ui/widgets/ModListView.h"
#include "ui/widgets/ResourceColumnLayout.h"
#include "ui/widgets/WideBar.h"

namespace {

namespace Key = GlobalSettingKeys;

// A box that stays open while the page goes on; it goes away when the player closes it.
void showBox(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    // show() returns at once, so signal handlers can report without blocking their sender; the
    // attribute set below is what frees the box.
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, icon);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

bool confirmed(QWidget *parent, const QString &title, const QString &text)
{
    // No is the default button, so pressing Enter without reading refuses. Only an explicit Yes
    // gives true.
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, QMessageBox::Warning,
                                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const int answer = box->exec();
    delete box;
    return answer == QMessageBox::Yes;
}

void askModal(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, icon);
    box->exec();
    delete box;
}

}  // namespace

// `model` is used right away and must not be null, whereas `instance` may be null and is tested
// wherever it is needed. The order below matters: the widgets come first, then the view's model,
// then the connections to the selection, and the first updateActions() last.
ExternalResourcesPage::ExternalResourcesPage(BaseInstance *instance, ResourceFolderModel *model, QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Form>()), m_instance(instance), m_model(model)
{
    m_ui->setupUi(this);

    m_filterModel = model->createFilterProxyModel(this);
    m_filterModel->setDynamicSortFilter(true);
    m_filterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filterModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_filterModel->setSourceModel(model);
    // -1 makes the search look at all columns instead of only the first.
    m_filterModel->setFilterKeyColumn(-1);

    m_ui->treeView->setModel(m_filterModel);
    QList<QHeaderView::ResizeMode> modes;
    // The mode is converted by number, so the model's enum has to keep the same values as
    // QHeaderView::ResizeMode.
    for (const auto mode : model->columnResizeModes())
        modes << QHeaderView::ResizeMode(int(mode));
    m_ui->treeView->setResizeModes(modes);

    m_ui->treeView->installEventFilter(this);
    m_ui->treeView->sortByColumn(1, Qt::AscendingOrder);
    m_ui->treeView->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(m_ui->actionAddItem, &QAction::triggered, this, [this] { addItem(); });
    connect(m_ui->actionRemoveItem, &QAction::triggered, this, &ExternalResourcesPage::removeItem);
    connect(m_ui->actionEnableItem, &QAction::triggered, this, [this] { enableItem(); });
    connect(m_ui->actionDisableItem, &QAction::triggered, this, [this] { disableItem(); });
    connect(m_ui->actionViewHomepage, &QAction::triggered, this, [this] { viewHomepage(); });
    connect(m_ui->actionViewConfigs, &QAction::triggered, this, [this] { viewConfigs(); });
    connect(m_ui->actionViewFolder, &QAction::triggered, this, [this] { viewFolder(); });

    connect(m_ui->treeView, &QWidget::customContextMenuRequested, this, &ExternalResourcesPage::ShowContextMenu);
    connect(m_ui->treeView, &QAbstractItemView::activated, this, &ExternalResourcesPage::itemActivated);

    // The view creates this object in setModel(), so it can be fetched only after that call.
    // Giving the view another model later would replace it and leave the connections below on the
    // old one.
    auto *selection = m_ui->treeView->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current, const QModelIndex &previous) {
        if (!current.isValid())
            m_ui->frame->clear();
        else
            updateFrame(current, previous);
    });
    // The text depends on both the number of resources and the selection, hence the same handler
    // on three signals. It is stored through setHeaderInfo() and also announced to listeners.
    const auto headerInfo = [this] {
        const QString extra = extraHeaderInfoString();
        setHeaderInfo(extra);
        emit headerInfoChanged(extra);
    };
    connect(selection, &QItemSelectionModel::selectionChanged, this, headerInfo);
    connect(model, &ResourceFolderModel::updateFinished, this, headerInfo);
    connect(model, &ResourceFolderModel::parseFinished, this, headerInfo);
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { updateActions(); });
    // Update and export depend on the folder having any resource at all, so rows that come or go
    // must refresh the actions even when the selection stays the same.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { updateActions(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateActions(); });

    QHeaderView *header = m_ui->treeView->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &ExternalResourcesPage::ShowHeaderContextMenu);

    // Restored before the resize signal is connected, so that restoring saves nothing.
    m_columns = std::make_unique<ResourceColumnLayout>(model, m_ui->treeView);
    m_columns->load();
    connect(header, &QHeaderView::sectionResized, this, [this] { m_columns->save(); });

    connect(m_ui->filterEdit, &QLineEdit::textChanged, this, &ExternalResourcesPage::filterTextChanged);

    updateActions();
}

ExternalResourcesPage::~ExternalResourcesPage() = default;

// Creates all the actions a subclass might want but puts only the general ones on the bar. The
// pack actions join it in placePackActions(); until then the download action stays disabled.
void ExternalResourcesPage::Form::setupUi(ExternalResourcesPage *page)
{
    page->setObjectName(QStringLiteral("ExternalResourcesPage"));
    page->resize(1042, 501);

    const auto action = [page](const char *name, bool enabled) {
        auto *created = new QAction(page);
        created->setObjectName(QString::fromLatin1(name));
        created->setEnabled(enabled);
        return created;
    };
    actionAddItem = action("actionAddItem", true);
    actionRemoveItem = action("actionRemoveItem", false);
    actionEnableItem = action("actionEnableItem", false);
    actionDisableItem = action("actionDisableItem", false);
    actionViewConfigs = action("actionViewConfigs", true);
    actionViewFolder = action("actionViewFolder", true);
    actionDownloadItem = action("actionDownloadItem", false);
    actionUpdateItem = action("actionUpdateItem", false);
    actionResetItemMetadata = action("actionResetItemMetadata", true);
    // Keeps macOS from moving the action into the application menu because of its text.
    actionResetItemMetadata->setMenuRole(QAction::NoRole);
    actionVerifyItemDependencies = action("actionVerifyItemDependencies", true);
    actionVerifyItemDependencies->setMenuRole(QAction::NoRole);
    actionExportMetadata = action("actionExportMetadata", false);
    actionChangeVersion = action("actionChangeVersion", false);
    actionChangeVersion->setMenuRole(QAction::NoRole);
    actionViewHomepage = action("actionViewHomepage", false);

    centralwidget = new QWidget(page);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);

    treeView = new ModListView(centralwidget);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    treeView->setAcceptDrops(true);
    // The list accepts dropped files but does not start a drag of its own.
    treeView->setDragDropMode(QAbstractItemView::DropOnly);
    // Lets the view measure one row and reuse its height, which holds only as long as no row is
    // taller than the others.
    treeView->setUniformRowHeights(true);
    gridLayout->addWidget(treeView, 1, 1, 1, 2);

    frame = new InfoFrame(centralwidget);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    gridLayout->addWidget(frame, 2, 1, 1, 2);

    filterEdit = new QLineEdit(centralwidget);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setClearButtonEnabled(true);
    gridLayout->addWidget(filterEdit, 3, 1, 1, 2);
    page->setCentralWidget(centralwidget);

    actionsToolbar = new WideBar(page);
    actionsToolbar->setObjectName(QStringLiteral("actionsToolbar"));
    actionsToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    actionsToolbar->setProperty("useDefaultAction", true);
    page->addToolBar(Qt::RightToolBarArea, actionsToolbar);
    actionsToolbar->addAction(actionAddItem);
    actionsToolbar->addSeparator();
    actionsToolbar->addAction(actionRemoveItem);
    actionsToolbar->addAction(actionEnableItem);
    actionsToolbar->addAction(actionDisableItem);
    actionsToolbar->addSeparator();
    actionsToolbar->addAction(actionViewHomepage);
    actionsToolbar->addAction(actionViewFolder);
    actionsToolbar->insertSpacer(actionViewFolder);

    QWidget::setTabOrder(treeView, filterEdit);
    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

// Puts back the general wording on every call, overwriting what a subclass has set.
// applyKindTexts() therefore has to follow whenever this runs on a finished page.
void ExternalResourcesPage::Form::retranslateUi(ExternalResourcesPage *page)
{
    page->setWindowTitle(ExternalResourcesPage::tr("ExternalResourcesPage"));
    const auto set = [](QAction *action, const QString &text, const QString &toolTip) {
        action->setText(text);
        // Without a tooltip of its own an action gets its text with the shortcut mark removed:
        // "&Remove" would become "Remove".
        action->setToolTip(toolTip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : toolTip);
    };
    set(actionAddItem, ExternalResourcesPage::tr("&Add File"), ExternalResourcesPage::tr("Add a locally downloaded file."));
    set(actionRemoveItem, ExternalResourcesPage::tr("&Remove"), ExternalResourcesPage::tr("Remove all selected items."));
    set(actionEnableItem, ExternalResourcesPage::tr("&Enable"), ExternalResourcesPage::tr("Enable all selected items."));
    set(actionDisableItem, ExternalResourcesPage::tr("&Disable"), ExternalResourcesPage::tr("Disable all selected items."));
    set(actionViewConfigs, ExternalResourcesPage::tr("View &Configs"), ExternalResourcesPage::tr("Open the 'config' folder in the system file manager."));
    set(actionViewFolder, ExternalResourcesPage::tr("View &Folder"), ExternalResourcesPage::tr("Open the folder in the system file manager."));
    set(actionDownloadItem, ExternalResourcesPage::tr("&Download"), ExternalResourcesPage::tr("Download resources from online mod platforms."));
    set(actionUpdateItem, ExternalResourcesPage::tr("Check for &Updates"),
        ExternalResourcesPage::tr("Try to check or update all selected resources (all resources if none are selected)."));
    set(actionResetItemMetadata, ExternalResourcesPage::tr("Reset Update Metadata"), {});
    set(actionVerifyItemDependencies, ExternalResourcesPage::tr("Verify Dependencies"), {});
    set(actionExportMetadata, ExternalResourcesPage::tr("Export List"), ExternalResourcesPage::tr("Export resource's metadata to text."));
    set(actionChangeVersion, ExternalResourcesPage::tr("Change Version"), ExternalResourcesPage::tr("Change a resource's version."));
    set(actionViewHomepage, ExternalResourcesPage::tr("View Homepage"), ExternalResourcesPage::tr("View the homepages of all selected items."));
    filterEdit->setPlaceholderText(ExternalResourcesPage::tr("Search"));
    filterEdit->setAccessibleName(ExternalResourcesPage::tr("Search"));
    actionsToolbar->setWindowTitle(ExternalResourcesPage::tr("Actions"));
    treeView->setAccessibleName(ExternalResourcesPage::tr("Resources"));
}

void ExternalResourcesPage::retranslate()
{
    m_ui->retranslateUi(this);
    applyKindTexts();
    // The entry exists only after placePackActions(). It is a separate action with a copied text,
    // so it has to be renamed by hand, and only after applyKindTexts() has had its say.
    if (m_packUpdateEntry)
        m_packUpdateEntry->setText(m_ui->actionUpdateItem->text());
}

// Meant to be called once, from a subclass constructor. Each insertion before Add File lands right
// next to it, so the bar reads Download, Check for Updates, Change Version, Add File.
void ExternalResourcesPage::placePackActions()
{
    m_ui->actionDownloadItem->setEnabled(true);
    m_ui->actionsToolbar->insertActionBefore(m_ui->actionAddItem, m_ui->actionDownloadItem);
    m_ui->actionsToolbar->insertActionBefore(m_ui->actionAddItem, m_ui->actionUpdateItem);
    auto *updatesMenu = new QMenu(this);
    m_packUpdateEntry = updatesMenu->addAction(m_ui->actionUpdateItem->text());
    connect(m_packUpdateEntry, &QAction::triggered, m_ui->actionUpdateItem, &QAction::trigger);
    updatesMenu->addAction(m_ui->actionResetItemMetadata);
    m_ui->actionUpdateItem->setMenu(updatesMenu);
    m_ui->actionsToolbar->insertActionAfter(m_ui->actionUpdateItem, m_ui->actionChangeVersion);
}

void ExternalResourcesPage::changeEvent(QEvent *event)
{
    // Qt sends this event to widgets when a translator is installed or removed, which keeps the
    // texts current while the page is open.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

QMenu *ExternalResourcesPage::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    // The bar cannot be hidden: it holds every action of the page.
    if (menu)
        menu->removeAction(m_ui->actionsToolbar->toggleViewAction());
    return menu;
}

QString ExternalResourcesPage::extraHeaderInfoString() const
{
    // Counts the whole folder, not just what the search leaves visible. With 12 resources, 4 of
    // them shown and all 4 selected, the result is " (12 installed, 4 selected)"; the leading
    // space lets it follow a title.
    const qsizetype installed = m_model ? m_model->size() : 0;
    const auto *selection = m_ui->treeView->selectionModel();
    const qsizetype selected = selection ? selection->selectedRows(0).size() : 0;
    if (selected > 0)
        return tr(" (%1 installed, %2 selected)").arg(installed).arg(selected);
    return tr(" (%1 installed)").arg(installed);
}

// Sorting and filtering give the view its own row numbers, so a view index must not be passed to
// the model directly. The result's indexes() holds one entry per column of each selected row, and
// callers that count rows have to allow for that.
QItemSelection ExternalResourcesPage::sourceSelection() const
{
    return m_filterModel->mapSelectionToSource(m_ui->treeView->selectionModel()->selection());
}

// Returns -1 for an index that has no counterpart in the model, such as the invalid current index
// of an empty list.
int ExternalResourcesPage::sourceRow(const QModelIndex &viewIndex) const
{
    const QModelIndex source = m_filterModel->mapToSource(viewIndex);
    return source.isValid() ? source.row() : -1;
}

// The result points into the model and is not owned by the caller. It is null when the model is
// gone or the row is out of range, so callers test it before use.
Resource *ExternalResourcesPage::resourceAt(const QModelIndex &viewIndex) const
{
    const int row = sourceRow(viewIndex);
    if (!m_model || row < 0 || row >= m_model->size())
        return nullptr;
    return &m_model->at(row);
}

// `selected` stays empty without a selection, which turns off the homepage and version actions.
// With two resources selected, of which one has a homepage, View Homepage is enabled and opens
// that one, while Change Version is off because it needs exactly one resource with metadata.
void ExternalResourcesPage::updateActions()
{
    const bool hasSelection = m_ui->treeView->selectionModel()->hasSelection();
    QList<Resource *> selected;
    if (m_model && hasSelection)
        selected = m_model->selectedResources(sourceSelection().indexes());
    const bool hasResources = m_model && m_model->size() > 0;

    m_ui->actionRemoveItem->setEnabled(hasSelection);
    m_ui->actionEnableItem->setEnabled(hasSelection);
    m_ui->actionDisableItem->setEnabled(hasSelection);
    m_ui->actionResetItemMetadata->setEnabled(hasSelection);
    m_ui->actionViewHomepage->setEnabled(
        std::any_of(selected.cbegin(), selected.cend(), [](const Resource *resource) { return !resource->homepage().isEmpty(); }));
    m_ui->actionChangeVersion->setEnabled(selected.size() == 1 && selected.first()->metadata());
    // Tied to the folder's contents and not to the selection, because updateResources() takes an
    // empty selection to mean everything.
    m_ui->actionUpdateItem->setEnabled(hasResources);
    m_ui->actionExportMetadata->setEnabled(hasResources);
}

void ExternalResourcesPage::updateFrame(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (const Resource *resource = resourceAt(current))
        m_ui->frame->updateWithResource(*resource);
}

void ExternalResourcesPage::itemActivated(const QModelIndex &index)
{
    // Activation toggles the whole selection, not just the row that was activated.
    Q_UNUSED(index)
    if (m_model)
        m_model->setResourceEnabled(sourceSelection().indexes(), EnableAction::TOGGLE);
}

void ExternalResourcesPage::filterTextChanged(const QString &text)
{
    m_viewFilter = text;
    // The text is used as a regular expression: "a.c" also finds "abc". An empty text shows every
    // row again.
    m_filterModel->setFilterRegularExpression(QRegularExpression(text, QRegularExpression::CaseInsensitiveOption));
}

void ExternalResourcesPage::addItem()
{
    if (!m_model)
        return;
    const auto settings = globalSettings();
    // Without settings the start folder is an empty string, and the file dialog is still opened.
    const QString startFolder = settings ? settings->get(Key::CentralModsDir) : QString();
    const QStringList paths = GuiUtil::BrowseForFiles(
        helpPage(),
        //: Select whatever type of files the page contains. Example: 'Loader Mods'
        tr("Select %1").arg(displayName()), m_fileSelectorFilter.arg(displayName()), startFolder, parentWidget());
    for (const QString &path : paths) {
        // Tested again for each file, because the dialog and the installs leave time for the model
        // to go away.
        if (m_model)
            m_model->installResource(path);
    }
}

void ExternalResourcesPage::removeItem()
{
    if (!m_model)
        return;
    // Taken before the questions below. The ranges of a QItemSelection hold persistent indexes, so
    // they follow their rows if the folder changes while a box is open.
    const QItemSelection selection = sourceSelection();
    int rows = 0;
    bool folder = false;
    QString folderName;
    for (const QModelIndex &index : selection.indexes()) {
        // The selection lists every column of a row, so counting a single column counts each
        // resource once: 3 rows of 5 columns give 15 indexes but 3 items.
        if (index.column() != 0)
            continue;
        ++rows;
        const QFileInfo file = m_model->at(index.row()).fileInfo();
        if (file.isDir()) {
            folder = true;
            folderName = file.fileName();
        }
    }
    QString text;
    if (rows >= 2)
        text = tr("You are about to remove %1 items.\n"
                  "This may be permanent and they will be gone from the folder.\n\n"
                  "Are you sure?")
                   .arg(rows);
    else if (rows == 1 && folder)
        text = tr("You are about to remove the folder \"%1\".\n"
                  "This may be permanent and it will be gone from the parent folder.\n\n"
                  "Are you sure?")
                   .arg(folderName);
    // The text stays empty for a single file, which is removed without this question; several
    // items or a folder ask first. Refusing leaves everything in place.
    if (!text.isEmpty() && !confirmed(this, tr("Confirm Removal"), text))
        return;
    removeItems(selection);
}

// Asks its own question while the game runs, so removing several items then takes two
// confirmations. Returns false when the player refuses or the model is gone, and otherwise the
// model's own result.
bool ExternalResourcesPage::removeItems(const QItemSelection &selection)
{
    if (m_instance && m_instance->isRunning()
        && !confirmed(this, tr("Confirm Delete"),
                      tr("If you remove this resource while the game is running it may crash your game.\n"
                         "Are you sure you want to do this?")))
        return false;
    return m_model && m_model->deleteResources(selection.indexes());
}

void ExternalResourcesPage::enableItem()
{
    if (m_model)
        m_model->setResourceEnabled(sourceSelection().indexes(), EnableAction::ENABLE);
}

void ExternalResourcesPage::disableItem()
{
    if (m_model)
        m_model->setResourceEnabled(sourceSelection().indexes(), EnableAction::DISABLE);
}

void ExternalResourcesPage::viewHomepage()
{
    if (!m_model)
        return;
    for (const Resource *resource : m_model->selectedResources(sourceSelection().indexes())) {
        const QUrl url = QUrl(resource->homepage(), QUrl::TolerantMode);
        // The address comes from the file itself: only web pages are opened, never a local
        // file, a program's own scheme or anything else a mod could name.
        const QString scheme = url.scheme().toLower();
        // An entry that fails the test is passed over and the loop goes on. A homepage of
        // "example.com" parses as a bare path without scheme or host, so it is not opened.
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            continue;
        DesktopServices::openUrl(url);
    }
}

void ExternalResourcesPage::viewFolder()
{
    if (m_model)
        DesktopServices::openPath(m_model->dir().absolutePath(), true);
}

void ExternalResourcesPage::viewConfigs()
{
    if (m_instance)
        DesktopServices::openPath(m_instance->instanceConfigFolder(), true);
}

void ExternalResourcesPage::ShowContextMenu(const QPoint &pos)
{
    QMenu *menu = m_ui->actionsToolbar->createContextMenu(this, tr("Context menu"));
    // A scroll area reports the position relative to its viewport, not to the whole widget, so the
    // header's height would shift the menu if treeView itself did the mapping.
    menu->exec(m_ui->treeView->viewport()->mapToGlobal(pos));
    delete menu;
}

void ExternalResourcesPage::ShowHeaderContextMenu(const QPoint &pos)
{
    QMenu *menu = m_columns->createHeaderContextMenu();
    if (!menu)
        return;
    menu->exec(m_ui->treeView->header()->mapToGlobal(pos));
    menu->deleteLater();
}

bool ExternalResourcesPage::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the view only, and a key press there is decided by listFilter()
    // alone.
    if (watched == m_ui->treeView && event->type() == QEvent::KeyPress)
        return listFilter(static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

// True swallows the key; false lets the view handle it as usual, which keeps the arrow keys and
// type-ahead search working.
bool ExternalResourcesPage::listFilter(QKeyEvent *event)
{
    switch (event->key()) {
        case Qt::Key_Plus:
            addItem();
            return true;
        case Qt::Key_Delete:
            removeItem();
            return true;
        default:
            return false;
    }
}

// Pairs with closedImpl(): the folder is watched only between the two calls. Watching starts
// before the settings are looked at, so it does not depend on them.
void ExternalResourcesPage::openedImpl()
{
    if (m_model)
        m_model->startWatching();
    const auto settings = globalSettings();
    if (!settings)
        return;
    // The key contains the page's id, so each page remembers which actions its bar shows. The
    // state is a byte array, kept as base64 to fit into a text setting.
    m_wideBarSetting = settings->getOrRegisterSetting(Key::WideBarVisibility(id()));
    m_ui->actionsToolbar->setVisibilityState(QByteArray::fromBase64(m_wideBarSetting->get().toString().toUtf8()));
}

void ExternalResourcesPage::closedImpl()
{
    if (m_model)
        m_model->stopWatching();
    // Empty unless openedImpl() found the settings, in which case there is nowhere to save the
    // state.
    if (m_wideBarSetting)
        m_wideBarSetting->set(QString::fromLatin1(m_ui->actionsToolbar->getVisibilityState().toBase64()));
}

std::shared_ptr<SettingsObject> ExternalResourcesPage::globalSettings()
{
    // Null when no application services exist; callers then use a fallback of their own.
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

// --- the download and update flows ---

bool ExternalResourcesPage::isGameInstance() const
{
    // The download, version and update flows all stop here for a null instance or one of another
    // type.
    return m_instance && m_instance->typeName() == QLatin1String("Minecraft");
}

bool ExternalResourcesPage::metadataDisabled() const
{
    const auto settings = globalSettings();
    // Missing settings count as metadata being enabled.
    return settings && settings->get(Key::ModMetadataDisabled);
}

void ExternalResourcesPage::showUnavailable()
{
    askModal(this, tr("Download unavailable"),
             tr("Downloading from the online mod platforms is not available in this version of the launcher."),
             QMessageBox::Information);
}

void ExternalResourcesPage::downloadResources()
{
    if (!isGameInstance() || !m_model)
        return;
    const auto &download = ResourceDownloadSeams::downloader();
    if (!download) {
        showUnavailable();
        return;
    }
    // Fetched before the dialog opens, as the virtual call needs a living page.
    const KindTexts texts = kindTexts();
    // The dialog runs inside the handler; the page may be gone when it returns.
    QPointer<ExternalResourcesPage> self(this);
    const ResourceDownloadSeams::Tasks tasks = download(this, texts.kind, m_model, m_instance);
    // An empty result means that there is nothing to run. `self` is tested first, since
    // runDownloadTasks() uses the page.
    if (self && tasks)
        runDownloadTasks(texts.downloadTaskName, *tasks);
}

// More than a test: it opens an error box when metadata is switched off, whereas a wrong instance
// or a missing model fails silently. After a true result the callers use m_instance and m_model
// without testing them again.
bool ExternalResourcesPage::mayUseMetadata(const KindTexts &texts)
{
    if (!isGameInstance() || !m_model)
        return false;
    if (metadataDisabled()) {
        askModal(this, tr("Error"), texts.metadataDisabled, QMessageBox::Critical);
        return false;
    }
    return true;
}

void ExternalResourcesPage::changeResourceVersion()
{
    const KindTexts texts = kindTexts();
    if (!mayUseMetadata(texts))
        return;
    const QModelIndexList rows = m_ui->treeView->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return;
    const int row = sourceRow(rows.first());
    // Repeats the condition that enables the action, because the method can also be called without
    // it, and at() needs a valid row.
    if (row < 0 || row >= m_model->size() || !m_model->at(row).metadata())
        return;
    const auto &changeVersion = ResourceDownloadSeams::versionChanger();
    if (!changeVersion) {
        showUnavailable();
        return;
    }
    QPointer<ExternalResourcesPage> self(this);
    const ResourceDownloadSeams::Tasks tasks = changeVersion(this, texts.kind, m_model, m_instance, m_model->at(row));
    if (self && tasks)
        runDownloadTasks(texts.downloadTaskName, *tasks);
}

// Checks the selected resources, or all of them if none is selected, then reports or runs what the
// checker returns. The questions come in order of cost: metadata first, then the running game, and
// only then the check itself.
void ExternalResourcesPage::updateResources(bool verifyDependencies, const QList<ModPlatform::ModLoaderType> &loaders)
{
    const KindTexts texts = kindTexts();
    if (!mayUseMetadata(texts))
        return;
    if (m_instance->isRunning() && !confirmed(this, tr("Confirm Update"), texts.updateWhileRunning))
        return;
    QList<Resource *> candidates = m_model->selectedResources(sourceSelection().indexes());
    // Remembered before the list is filled with everything, since the final message must tell
    // "all" from "all selected".
    const bool fromEmptySelection = candidates.isEmpty();
    if (fromEmptySelection)
        candidates = m_model->allResources();
    if (candidates.isEmpty())
        return;
    const auto &check = ResourceDownloadSeams::updateChecker();
    if (!check) {
        showUnavailable();
        return;
    }
    // Copied because the resources may be replaced while the check runs. Afterwards only this name
    // and the length of the list are used, not the pointers in it.
    const QString firstName = candidates.first()->name();
    QPointer<ExternalResourcesPage> self(this);
    const ResourceDownloadSeams::UpdateResult result = check(this, m_instance, m_model, candidates, verifyDependencies, loaders);
    if (!self)
        return;
    // Comes before the other results, so an aborted check is not reported as "up-to-date".
    if (result.aborted) {
        showBox(this, tr("Aborted"), texts.updaterAborted, QMessageBox::Warning);
        return;
    }
    if (result.noUpdateFound) {
        QString text;
        // With 5 selected this is AllSelected, with none selected out of 5 it is All. A single
        // candidate is named, whichever way it was chosen.
        switch (ContentPageRules::upToDateForm(candidates.size(), fromEmptySelection)) {
            case ContentPageRules::UpToDate::One: text = tr("'%1' is up-to-date! :)").arg(firstName); break;
            case ContentPageRules::UpToDate::AllSelected: text = texts.allSelectedUpToDate; break;
            case ContentPageRules::UpToDate::All: text = texts.allUpToDate; break;
        }
        askModal(this, tr("Update checker"), text, QMessageBox::NoIcon);
        return;
    }
    if (result.tasks)
        runDownloadTasks(texts.updateTaskName, *result.tasks);
}

void ExternalResourcesPage::deleteResourceMetadata()
{
    if (!m_model)
        return;
    const QModelIndexList indexes = sourceSelection().indexes();
    // Counts resources and not indexes, of which there is one per column. One resource is reset
    // without a question, two or more need a confirmation.
    const qsizetype count = m_model->selectedResources(indexes).size();
    if (count == 0)
        return;
    if (count > 1 && !confirmed(this, tr("Confirm Removal"), kindTexts().removeMetadata.arg(count)))
        return;
    if (m_model)
        m_model->deleteMetadata(indexes);
}

void ExternalResourcesPage::runDownloadTasks(const QString &name, const QList<Task::Ptr> &tasks)
{
    const auto settings = globalSettings();
    // The setting's default stands in for a missing settings object, so the number of parallel
    // downloads always has a limit.
    const int limit = settings ? settings->get(Key::NumberOfConcurrentDownloads) : Key::NumberOfConcurrentDownloads.defaultValue().toInt();
    auto task = makeShared<ConcurrentTask>(name, limit);
    QPointer<ExternalResourcesPage> self(this);
    // The handlers are connected before the task starts and use the page as context, so they are
    // dropped with it. showBox() does not block, which lets the progress dialog below finish.
    connect(task.get(), &Task::failed, this, [this](const QString &reason) { showBox(this, tr("Error"), reason, QMessageBox::Critical); });
    connect(task.get(), &Task::aborted, this,
            [this] { showBox(this, tr("Aborted"), tr("Download stopped by user."), QMessageBox::Information); });
    // Captures a raw pointer because a shared one, held by a connection of the task itself, would
    // keep the task alive. The local `task` outlives the dialog that runs it.
    connect(task.get(), &Task::succeeded, this, [this, raw = task.get()] {
        const QStringList warnings = raw->warnings();
        if (!warnings.isEmpty())
            showBox(this, tr("Warnings"), warnings.join(QLatin1Char('\n')), QMessageBox::Warning);
    });
    for (const Task::Ptr &download : tasks)
        task->addTask(download);

    ProgressDialog progress(this);
    progress.setSkipButton(true, tr("Abort"));
    // Blocks until the dialog closes, while events go on being handled; the page or the model can
    // disappear in the meantime, hence the test below.
    progress.execWithTask(task.get());
    // Done whatever the outcome: after a failure or an abort some files may already have arrived,
    // and the list should show them.
    if (self && m_model)
        m_model->update();
}
