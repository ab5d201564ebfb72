/*
 * Lets the player pick an icon from a library model, which a filter proxy narrows by the search
 * text before the list view shows it. The state that ties the slots together is pickedIconKey:
 * execWithSelection seeds it, selecting or double-clicking a tile overwrites it, and removing an
 * icon or opening its folder acts on it. The view works with proxy indexes, so a library row must
 * be mapped through m_proxy before it is selected. The library is held by a guarded pointer, and
 * the slots that use it do nothing once it is gone.
 */
#include "IconPickerDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "ui/desktop/DesktopServices.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/ApplicationLists.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/icons/IconList.h"
#include "ui/icons/IconUtils.h"
#include "ui/instanceview/ListViewDelegate.h"

IconPickerDialog::IconPickerDialog(QWidget *parent, IconList *icons)
    : QDialog(parent), m_icons(icons ? icons : ApplicationLists::icons())
{
    setWindowTitle(tr("Pick icon"));
    resize(676, 555);
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    m_searchBar = new QLineEdit(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(tr("Search..."));
    layout->addWidget(m_searchBar);

    m_iconView = new QListView(this);
    m_iconView->setObjectName(QStringLiteral("iconView"));
    layout->addWidget(m_iconView);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(m_buttonBox);

    m_iconView->setViewMode(QListView::IconMode);
    m_iconView->setFlow(QListView::LeftToRight);
    m_iconView->setIconSize(QSize(48, 48));
    m_iconView->setMovement(QListView::Static);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_iconView->setSpacing(5);
    m_iconView->setWordWrap(false);
    m_iconView->setWrapping(true);
    // Each tile as high as its whole name: a shared height would cut long names off.
    m_iconView->setUniformItemSizes(false);
    m_iconView->setTextElideMode(Qt::ElideRight);
    m_iconView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_iconView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconView->setItemDelegate(new ListViewDelegate(m_iconView));
    m_iconView->setDropIndicatorShown(true);
    // Has to follow setViewMode and setMovement: both switch dropping on the viewport to suit the
    // movement, and Static turns it off.
    m_iconView->viewport()->setAcceptDrops(true);
    m_iconView->setDragDropMode(QAbstractItemView::DropOnly);
    m_iconView->setDefaultDropAction(Qt::CopyAction);
    m_iconView->installEventFilter(this);

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSourceModel(m_icons);
    // setModel gives the view a new selection model, so the connection to selectionModel() below
    // must come after it.
    m_iconView->setModel(m_proxy);

    // Buttons with ResetRole trigger neither accepted nor rejected, so these three leave the
    // dialog open.
    auto *addButton = m_buttonBox->addButton(tr("Add Icon"), QDialogButtonBox::ResetRole);
    m_removeButton = m_buttonBox->addButton(tr("Remove Icon"), QDialogButtonBox::ResetRole);
    auto *folderButton = m_buttonBox->addButton(tr("Open Folder"), QDialogButtonBox::ResetRole);
    addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    folderButton->setObjectName(QStringLiteral("folderButton"));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, &IconPickerDialog::addNewIcon);
    connect(m_removeButton, &QPushButton::clicked, this, &IconPickerDialog::removeSelectedIcon);
    connect(folderButton, &QPushButton::clicked, this, &IconPickerDialog::openFolder);
    connect(m_iconView, &QListView::doubleClicked, this, &IconPickerDialog::activated);
    connect(m_iconView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &IconPickerDialog::selectionChanged);
    connect(m_searchBar, &QLineEdit::textChanged, this, &IconPickerDialog::filterIcons);
    // The library tells of updates in the middle of its own row changes, once per icon: the
    // filter catches up once, after the change is complete.
    if (m_icons)
        connect(m_icons, &IconList::iconUpdated, this, [this] {
            // If one change to the library sends 40 updates, the first queues the refresh and the
            // other 39 return here.
            if (m_refreshQueued)
                return;
            m_refreshQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Cleared before invalidating, so that an update arriving meanwhile queues a
                    // refresh of its own.
                    m_refreshQueued = false;
                    m_proxy->invalidate();
                },
                Qt::QueuedConnection);
        });
}

IconPickerDialog::~IconPickerDialog() = default;

// The filter sits on the icon view alone, so a plus sign or Delete typed into the search bar still
// edits the search text. Returning true keeps the view from handling the key as well.
bool IconPickerDialog::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_iconView && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Plus:
                addNewIcon();
                return true;
            case Qt::Key_Delete:
                removeSelectedIcon();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(object, event);
}

// The key is stored before the lookup, so accepting without touching a tile returns `selection`
// even when the library has no such icon. When it is found, selecting its tile runs
// selectionChanged, which also sets the state of the remove button.
int IconPickerDialog::execWithSelection(QString selection)
{
    pickedIconKey = selection;
    const int row = m_icons ? m_icons->getIconIndex(selection) : -1;
    if (row >= 0) {
        const QModelIndex index = m_proxy->mapFromSource(m_icons->index(row));
        m_iconView->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Current);
        // Queued so that it runs in the event loop of exec(), once the dialog is shown. The slot
        // is looked up by its name at run time: renaming it or changing its parameter still
        // compiles but ends the scrolling.
        QMetaObject::invokeMethod(this, "delayed_scroll", Qt::QueuedConnection, Q_ARG(QModelIndex, index));
    }
    return exec();
}

void IconPickerDialog::delayed_scroll(QModelIndex index)
{
    m_iconView->scrollTo(index);
}

// An empty list means that the file dialog was cancelled. pickedIconKey is left as it was: a new
// icon is not picked by itself.
void IconPickerDialog::addNewIcon()
{
    if (!m_icons)
        return;
    const QStringList files =
        GuiUtil::BrowseForFiles(QStringLiteral("icons"), tr("Select Icons"), tr("Icons %1").arg(IconUtils::getIconFilter()), QString(), this);
    if (!files.isEmpty())
        m_icons->installIcons(files);
}

// An icon without a file of its own is left alone. The trash is tried first, and a success there
// ends the slot without a question.
void IconPickerDialog::removeSelectedIcon()
{
    if (!m_icons || !m_icons->iconFileExists(pickedIconKey))
        return;
    if (m_icons->trashIcon(pickedIconKey))
        return;
    // Without a trash the file would be gone for good: that needs the player's word.
    QMessageBox *question = CustomMessageBox::selectable(
        this, tr("Delete icon"),
        tr("The icon \"%1\" could not be moved to the trash.\nDelete it permanently?").arg(pickedIconKey), QMessageBox::Warning,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const int answer = question->exec();
    question->deleteLater();
    if (answer == QMessageBox::Yes)
        m_icons->deleteIcon(pickedIconKey);
}

void IconPickerDialog::openFolder()
{
    if (m_icons)
        DesktopServices::openPath(m_icons->iconDirectory(pickedIconKey), true);
}

// Takes the key from the double-clicked tile itself and so does not depend on selectionChanged
// having run before.
void IconPickerDialog::activated(QModelIndex index)
{
    pickedIconKey = index.data(Qt::UserRole).toString();
    accept();
}

// `selected` holds just the newly selected tiles and is empty when a selection is merely cleared.
// The last key then stays picked, for instance after a search has hidden its tile.
void IconPickerDialog::selectionChanged(QItemSelection selected, QItemSelection)
{
    if (selected.empty())
        return;
    const QString key = selected.indexes().first().data(Qt::UserRole).toString();
    if (!key.isEmpty())
        pickedIconKey = key;
    m_removeButton->setEnabled(m_icons && m_icons->iconFileExists(pickedIconKey));
}

// The text is matched literally, anywhere in the name and in either case: "gra" finds "Grass", and
// "+" or "." have no special meaning. An empty text shows every icon again.
void IconPickerDialog::filterIcons(const QString &text)
{
    m_proxy->setFilterFixedString(text);
}
