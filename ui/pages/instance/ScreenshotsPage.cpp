/*
 * Shows a folder's PNG files through two models: the folder model reads and changes the files, and
 * the filter model on top sorts them for the view. Indexes from the view belong to the filter
 * model, so each action maps them to the source before it asks the folder model for a file. The
 * constructor sets up models and view but does not join them; openedImpl does that once the folder
 * exists. Selection changes then decide which actions are enabled, and closedImpl stores the tool
 * bar state that openedImpl restored.
 */
#include "ScreenshotsPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>

#include "InstancePages.h"
#include "CenteredEditingDelegate.h"
#include "content/FilterModel.h"
#include "content/ScreenshotsFSModel.h"
#include "core/FileSystem.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/WideBar.h"
#include "ui/widgets/PageToolBar.h"

// Plain pointers into the page's widget tree; Form deletes none of them.
struct ScreenshotsPage::Form {
    QAction *actionUpload;
    QAction *actionCopy_Image;
    QAction *actionCopy_File_s;
    QAction *actionDelete;
    QAction *actionRename;
    QAction *actionView_Folder;
    QListView *listView;
    WideBar *toolBar;

    void setupUi(ScreenshotsPage *page)
    {
        page->setObjectName(QStringLiteral("ScreenshotsPage"));
        const auto action = [page](const char *name) { return PageToolBar::makeAction(page, name); };
        actionUpload = action("actionUpload");
        actionCopy_Image = action("actionCopy_Image");
        actionCopy_File_s = action("actionCopy_File_s");
        actionDelete = action("actionDelete");
        actionRename = action("actionRename");
        actionView_Folder = action("actionView_Folder");

        auto *centralwidget = new QWidget(page);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        auto *horizontalLayout = new QHBoxLayout(centralwidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        listView = new QListView(centralwidget);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setDropIndicatorShown(false);
        listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        listView->setMovement(QListView::Snap);
        horizontalLayout->addWidget(listView);
        page->setCentralWidget(centralwidget);

        toolBar = PageToolBar::addBar(page, false);
        // The order here is the order in the bar.
        for (QAction *each : {actionUpload, actionCopy_Image, actionCopy_File_s, actionDelete, actionRename, actionView_Folder})
            toolBar->addAction(each);

        // Needs the bar and all the actions to exist, as it sets their texts.
        retranslateUi(page);
        // Qt pairs slots named on_<object>_<signal> with children of that object name, so this
        // runs after the actions are made. Renaming an action or its slot alone breaks the pair
        // without a compile error.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(ScreenshotsPage *)
    {
        toolBar->setWindowTitle(ScreenshotsPage::tr("Actions"));
        actionUpload->setText(ScreenshotsPage::tr("Upload"));
        actionCopy_Image->setText(ScreenshotsPage::tr("Copy Image"));
        actionCopy_Image->setToolTip(ScreenshotsPage::tr("Copy Image"));
        actionCopy_File_s->setText(ScreenshotsPage::tr("Copy File(s)"));
        actionCopy_File_s->setToolTip(ScreenshotsPage::tr("Copy File(s)"));
        actionDelete->setText(ScreenshotsPage::tr("Delete"));
        actionRename->setText(ScreenshotsPage::tr("Rename"));
        actionView_Folder->setText(ScreenshotsPage::tr("View Folder"));
    }
};

ScreenshotsPage::ScreenshotsPage(QString path, QWidget *parent)
    : QMainWindow(parent), m_model(std::make_shared<ScreenshotsFSModel>()), m_filterModel(std::make_shared<FilterModel>()),
      m_folder(std::move(path))
{
    // The filter model does not own its source. Members are destroyed in reverse order of
    // declaration, so the filter model goes before the folder model it refers to.
    m_filterModel->setSourceModel(m_model.get());
    m_model->setFilter(QDir::Files);
    // Renaming in place and remove() both need a writable model; Qt's folder model is read-only by
    // default.
    m_model->setReadOnly(false);
    m_model->setNameFilters({QStringLiteral("*.png")});
    // Files that do not match are hidden; by default they would be listed greyed out.
    m_model->setNameFilterDisables(false);
    // The newest screenshot comes first; the filter model sorts by date, see there why not the
    // folder model.
    m_filterModel->sort(0, Qt::DescendingOrder);
    // A failure here is not final: openedImpl tries again.
    m_valid = FS::ensureFolderPathExists(m_folder);

    m_ui = std::make_unique<Form>();
    m_ui->setupUi(this);
    m_ui->toolBar->insertSpacer(m_ui->actionView_Folder);

    QListView *view = m_ui->listView;
    view->setIconSize(QSize(128, 128));
    // A 128 pixel icon in a cell of 192 by 160 leaves 32 pixels of height for the file name.
    view->setGridSize(QSize(192, 160));
    view->setSpacing(9);
    // Lays the items out in batches, so that a large folder does not block the window.
    view->setLayoutMode(QListView::Batched);
    view->setViewMode(QListView::IconMode);
    view->setResizeMode(QListView::Adjust);
    // Lets eventFilter see the view's keys before the view handles them.
    view->installEventFilter(this);
    // Clicks and keys do not open the editor by themselves; renaming starts with the edit() call
    // in on_actionRename_triggered.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(new CenteredEditingDelegate(this));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QListView::customContextMenuRequested, this, &ScreenshotsPage::showContextMenu);
    connect(view, &QAbstractItemView::activated, this, &ScreenshotsPage::onItemActivated);
}

// The view goes first: it still refers to the models while it is taken down.
ScreenshotsPage::~ScreenshotsPage()
{
    // The members, models included, are destroyed before the base class deletes its child widgets,
    // so the view would otherwise outlive its models.
    m_ui->listView->setModel(nullptr);
}

PageInfo ScreenshotsPage::info() const
{
    return InstancePages::info("ScreenshotsPage");
}

void ScreenshotsPage::retranslate()
{
    m_ui->retranslateUi(this);
}

bool ScreenshotsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_ui->listView || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Matches the platform's own copy shortcut, for example Ctrl+C or Cmd+C. Returning true here
    // and below keeps the key from the view.
    if (key->matches(QKeySequence::Copy)) {
        on_actionCopy_File_s_triggered();
        return true;
    }
    if (key->key() == Qt::Key_F2) {
        on_actionRename_triggered();
        return true;
    }
    if (key->key() == Qt::Key_Delete) {
        on_actionDelete_triggered();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu *ScreenshotsPage::createPopupMenu()
{
    return PageToolBar::popupMenu(this, m_ui->toolBar);
}

QModelIndexList ScreenshotsPage::selectedFiles() const
{
    auto *selection = m_ui->listView->selectionModel();
    // The view has no selection model before a model is first set.
    if (!selection)
        return {};
    // Selecting all takes every column of the folder model; each file counts once.
    QModelIndexList files;
    // With a model of four columns, three files selected by "select all" can give twelve indexes,
    // of which three stay.
    for (const QModelIndex &index : selection->selectedIndexes()) {
        if (index.column() == 0)
            files << index;
    }
    return files;
}

void ScreenshotsPage::showContextMenu(const QPoint &position)
{
    // Copy Image takes a single picture, so it is singled out when more than one file is selected.
    PageToolBar::showContextMenu(m_ui->toolBar, this, tr("Context menu"), m_ui->listView, position,
                                 selectedFiles().size() > 1 ? m_ui->actionCopy_Image : nullptr);
}

void ScreenshotsPage::onItemActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    DesktopServices::openPath(m_model->fileInfo(m_filterModel->mapToSource(index)));
}

// The argument holds only what was newly selected, so the whole selection is read again. Each flag
// holds only if it is true of every chosen file: with two files, one of them write-protected,
// Upload and Copy File(s) are on, while Delete and Rename are off. Copy Image is off too, because
// two are chosen.
void ScreenshotsPage::onCurrentSelectionChanged(const QItemSelection &)
{
    const QModelIndexList selected = selectedFiles();
    bool readable = !selected.isEmpty();
    bool writable = !selected.isEmpty();
    for (const QModelIndex &index : selected) {
        const QFileInfo file = m_model->fileInfo(m_filterModel->mapToSource(index));
        readable = readable && file.isReadable();
        writable = writable && file.isWritable();
    }
    m_ui->actionUpload->setEnabled(readable);
    m_ui->actionCopy_Image->setEnabled(selected.size() == 1 && readable);
    m_ui->actionCopy_File_s->setEnabled(readable);
    m_ui->actionDelete->setEnabled(writable);
    m_ui->actionRename->setEnabled(writable);
}

void ScreenshotsPage::on_actionView_Folder_triggered()
{
    DesktopServices::openPath(m_folder, true);
}

void ScreenshotsPage::on_actionRename_triggered()
{
    const QModelIndexList selected = selectedFiles();
    if (selected.isEmpty())
        return;
    // Only the first file is edited, however many are selected. The folder model renames the file
    // when the editor commits.
    m_ui->listView->edit(selected.first());
}

void ScreenshotsPage::on_actionCopy_Image_triggered()
{
    const QModelIndexList selected = selectedFiles();
    if (selected.isEmpty())
        return;
    // Read from the file itself, so the clipboard gets the picture at full size and not the
    // thumbnail.
    const QImage image(m_model->fileInfo(m_filterModel->mapToSource(selected.first())).absoluteFilePath());
    GuiUtil::setClipboardImage(image);
}

void ScreenshotsPage::on_actionCopy_File_s_triggered()
{
    const QModelIndexList selected = selectedFiles();
    if (selected.isEmpty())
        return;
    QStringList paths;
    for (const QModelIndex &index : selected)
        paths << m_model->fileInfo(m_filterModel->mapToSource(index)).absoluteFilePath();
    GuiUtil::setClipboardFiles(paths);
}

void ScreenshotsPage::on_actionDelete_triggered()
{
    // The folder is watched while the question is open: files that come or go then move the
    // rows, so each chosen file is held by a persistent index of the folder's model from the start.
    QList<QPersistentModelIndex> rows;
    for (const QModelIndex &index : selectedFiles())
        rows << QPersistentModelIndex(m_filterModel->mapToSource(index));
    const qsizetype count = rows.size();
    const QString text =
        count < 2 ? tr("You are about to delete the selected screenshot.\n"
                       "This may be permanent and it will be gone from the folder.\n\n"
                       "Are you sure?")
                  : tr("You are about to delete %1 screenshots.\n"
                       "This may be permanent and they will be gone from the folder.\n\n"
                       "Are you sure?")
                        .arg(count);
    std::unique_ptr<QMessageBox> box(
        CustomMessageBox::selectable(this, tr("Confirm Deletion"), text, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No));
    if (box->exec() != QMessageBox::Yes)
        return;
    for (const QPersistentModelIndex &row : rows) {
        // The file went away while the question was open.
        if (!row.isValid())
            continue;
        // The trash is tried first; only when that fails is the file removed for good, which is
        // why the question says "may be permanent".
        if (!FS::trash(m_model->filePath(row)))
            m_model->remove(row);
    }
}

void ScreenshotsPage::on_actionUpload_triggered()
{
    const QModelIndexList selected = selectedFiles();
    if (selected.isEmpty())
        return;
    QList<QFileInfo> files;
    for (const QModelIndex &index : selected)
        files << m_model->fileInfo(m_filterModel->mapToSource(index));
    // The callback keeps m_uploading up to date, and apply() refuses while it is true.
    GuiUtil::uploadScreenshots(files, this, [this](bool uploading) { m_uploading = uploading; });
}

void ScreenshotsPage::openedImpl()
{
    if (!m_valid)
        m_valid = FS::ensureFolderPathExists(m_folder);
    if (m_valid) {
        // Makes the folder model load and watch the folder, and returns the folder's index in that
        // model.
        const QModelIndex root = m_model->setRootPath(QFileInfo(m_folder).absoluteFilePath());
        if (root.isValid()) {
            QListView *view = m_ui->listView;
            // setModel creates a new selection model, so the connection has to be made along with
            // it. Skipping both when the model is already set keeps a second opening from
            // connecting twice.
            if (view->model() != m_filterModel.get()) {
                view->setModel(m_filterModel.get());
                connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                        &ScreenshotsPage::onCurrentSelectionChanged);
            }
            // No selection signal has come yet, so the actions get their first state here.
            onCurrentSelectionChanged(view->selectionModel()->selection());
            // The view needs the root as an index of the filter model. Without a root it would
            // start at the top of the file system, not in the folder.
            view->setRootIndex(m_filterModel->mapFromSource(root));
        }
        else
            m_ui->listView->setModel(nullptr);
    }
    // Kept for closedImpl, which stores the bar's state into the same setting.
    m_barSetting = PageToolBar::restore(m_ui->toolBar, id());
}

void ScreenshotsPage::closedImpl()
{
    PageToolBar::store(m_barSetting, m_ui->toolBar);
}
