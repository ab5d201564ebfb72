/*
 * Shows a version list through a filtering proxy, with a search field and a progress bar that
 * appears during a load. initialize() attaches a list and either preselects a row at once or
 * starts loadList(), whose end leads to the same preselection. Every change of the current row, by
 * mouse, key, search or code, comes through currentRowChanged() and leaves as
 * selectedVersionChanged(). Filters, the current version and the empty texts are passed on to the
 * proxy or the view.
 */
#include "VersionSelectWidget.h"

#include "core/Filter.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/ProgressBarScale.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

VersionSelectWidget::VersionSelectWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VersionSelectWidget"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    proxy = new VersionProxyModel(this);

    listView = new VersionListView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listView->setAlternatingRowColors(true);
    listView->setRootIsDecorated(false);
    listView->setItemsExpandable(false);
    listView->setWordWrap(true);
    listView->header()->setCascadingSectionResizes(true);
    listView->header()->setStretchLastSection(false);
    // Must come before the connection to selectionModel() below, because setModel() gives the view
    // a new selection model.
    listView->setModel(proxy);
    verticalLayout->addWidget(listView);

    search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("search"));
    search->setPlaceholderText(tr("Search"));
    search->setClearButtonEnabled(true);
    verticalLayout->addWidget(search);
    connect(search, &QLineEdit::textEdited, this, &VersionSelectWidget::searchEdited);
    // Lets the arrow keys move through the list while the focus stays in the search field; see
    // eventFilter().
    search->installEventFilter(this);

    sneakyProgressBar = new QProgressBar(this);
    sneakyProgressBar->setObjectName(QStringLiteral("sneakyProgressBar"));
    sneakyProgressBar->setFormat(QStringLiteral("%p%"));
    verticalLayout->addWidget(sneakyProgressBar);
    sneakyProgressBar->hide();

    connect(listView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VersionSelectWidget::currentRowChanged);
    // A reload of the list resets it, and a reset drops the selection without a word: the
    // choice is kept, or its loss announced.
    connect(proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Read now, while the old rows still exist. The version's text is kept rather than its
        // index, since a reset makes indexes invalid.
        const BaseVersion::Ptr version = selectedVersion();
        keptAcrossReset = version && !replacingList
                              ? listView->currentIndex().data(BaseVersionList::VersionRole).toString()
                              : QString();
        hadSelectionBeforeReset = bool(version);
    });
    // Connected after setModel(), so the view has already handled the same signal; a row chosen
    // before that would be dropped again.
    connect(proxy, &QAbstractItemModel::modelReset, this, &VersionSelectWidget::restoreAfterReset);
}

void VersionSelectWidget::restoreAfterReset()
{
    // Both kept values are cleared before the selection changes or the signal goes out, so that
    // they serve one reset only.
    const bool had = hadSelectionBeforeReset;
    hadSelectionBeforeReset = false;
    if (!had)
        return;
    // An empty text means the list was replaced, so nothing is looked up. If the version is found,
    // selecting it announces it through currentRowChanged(); otherwise listeners are told with a
    // null version that the choice is gone.
    const QModelIndex index = keptAcrossReset.isEmpty() ? QModelIndex() : proxy->getVersion(keptAcrossReset);
    keptAcrossReset.clear();
    if (index.isValid())
        listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                               | QItemSelectionModel::Rows);
    else
        emit selectedVersionChanged(nullptr);
}

VersionSelectWidget::~VersionSelectWidget()
{
    // The load may go on without this widget. QObject would cut the connections only after the
    // members here are destroyed.
    if (loadTask)
        disconnect(loadTask.get(), nullptr, this, nullptr);
}

void VersionSelectWidget::searchEdited(const QString &text)
{
    proxy->setSearch(text);
    listView->setSearchText(text);
    // Clearing the search keeps the chosen row and brings it back into view. Otherwise the first
    // match becomes current; with no match index(0, 0) is invalid, which leaves no current row.
    if (text.isEmpty() && listView->selectionModel()->hasSelection()) {
        listView->scrollTo(listView->selectionModel()->currentIndex(), QAbstractItemView::PositionAtCenter);
    } else {
        listView->selectionModel()->setCurrentIndex(proxy->index(0, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        listView->scrollToTop();
    }
}

bool VersionSelectWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Without a current row, row() is -1: Down gives 0, the first row, and Up gives -2,
            // which is refused. At either end of the list the key is not consumed and goes on to
            // the search field.
            const int row = listView->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < proxy->rowCount()) {
                listView->selectionModel()->setCurrentIndex(proxy->index(row, 0),
                                                            QItemSelectionModel::ClearAndSelect
                                                                | QItemSelectionModel::Rows);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The header has no section for a column the list does not show (yet).
void setResizeMode(QHeaderView *header, int column, QHeaderView::ResizeMode mode)
{
    if (column >= 0 && column < header->count())
        header->setSectionResizeMode(column, mode);
}

}  // namespace

void VersionSelectWidget::setResizeOn(int column)
{
    // The column stretched before goes back to fitting its contents. The new number is kept even
    // if the header has no such section yet, and initialize() applies it once a list is attached.
    setResizeMode(listView->header(), resizeOnColumn, QHeaderView::ResizeToContents);
    resizeOnColumn = column;
    setResizeMode(listView->header(), resizeOnColumn, QHeaderView::Stretch);
}

void VersionSelectWidget::initialize(BaseVersionList *vlist, bool forceLoad)
{
    // Another list: what was chosen in the old one is not looked for in the new one.
    replacingList = vlist != versionListPtr;
    versionListPtr = vlist;
    // The handler for modelAboutToBeReset reads replacingList, so the flag has to be set before
    // this call and lowered only after it.
    proxy->setSourceModel(vlist);
    replacingList = false;
    // This sets the mode of all sections, so the stretched column has to be set again after it.
    listView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setResizeMode(listView->header(), resizeOnColumn, QHeaderView::Stretch);
    if (!vlist)
        return;
    // A load preselects when it ends, in onTaskSucceeded(), so this path returns without doing it.
    if (forceLoad || !vlist->isLoaded()) {
        loadList(false);
        return;
    }
    if (proxy->rowCount() == 0)
        listView->setEmptyMode(VersionListView::EmptyList);
    preselect();
}

void VersionSelectWidget::loadList(bool forceReload)
{
    if (!versionListPtr)
        return;
    // The end of an earlier load must not hide the bar or clear loadTask while the new one runs.
    if (loadTask)
        disconnect(loadTask.get(), nullptr, this, nullptr);
    loadTask = versionListPtr->getLoadTask(forceReload);
    if (!loadTask)
        return;
    // Connected before the start: a load that ends inside start() runs onTaskSucceeded(), which
    // empties loadTask, and the check at the end then leaves the bar hidden.
    connect(loadTask.get(), &Task::succeeded, this, &VersionSelectWidget::onTaskSucceeded);
    connect(loadTask.get(), &Task::failed, this, &VersionSelectWidget::onTaskFailed);
    connect(loadTask.get(), &Task::progress, this, &VersionSelectWidget::changeProgress);
    // An aborted load ends the wait as well, or the bar would stay up for good.
    connect(loadTask.get(), &Task::aborted, this, &VersionSelectWidget::onTaskSucceeded);
    // Another user of the list may have started this load already: then it is only watched.
    if (!loadTask->isRunning())
        loadTask->start();
    // A task that ended while it started has told us already.
    if (loadTask) {
        // Busy until the load has done a part of a known whole: a bar at "0%" looks stuck.
        sneakyProgressBar->setRange(0, 0);
        sneakyProgressBar->show();
    }
}

// Ends the wait for every outcome: an aborted load is connected here too, and onTaskFailed() calls
// it last.
void VersionSelectWidget::onTaskSucceeded()
{
    if (proxy->rowCount() == 0)
        listView->setEmptyMode(VersionListView::EmptyList);
    sneakyProgressBar->hide();
    // The list takes the bar's room now, not a frame later: a picture or a check made at
    // once would see a band where the bar was.
    verticalLayout->activate();
    preselect();
    if (loadTask)
        disconnect(loadTask.get(), nullptr, this, nullptr);
    // Gives up this widget's share of the task; the empty pointer also tells loadList() that the
    // load is over.
    loadTask.reset();
}

void VersionSelectWidget::onTaskFailed(const QString &reason)
{
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Error"), tr("List update failed:\n%1").arg(reason),
                                                    QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton);
    // The reason may carry words of the server's reply.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A notice: the widget goes on while it shows.
    box->setWindowModality(Qt::NonModal);
    // show() returns at once, so the bar is hidden and the task released while the message is
    // still open.
    box->show();
    onTaskSucceeded();
}

void VersionSelectWidget::changeProgress(qint64 current, qint64 total)
{
    // The task counts in 64 bits but QProgressBar in int, so the numbers go through the helper
    // instead of straight into the bar.
    showProgress(sneakyProgressBar, current, total);
}

void VersionSelectWidget::currentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    // An invalid index, as when the last match disappears, is announced as a null version, so
    // listeners must accept null.
    const BaseVersion::Ptr version =
        current.isValid() ? proxy->data(current, BaseVersionList::VersionPointerRole).value<BaseVersion::Ptr>() : nullptr;
    emit selectedVersionChanged(version);
}

void VersionSelectWidget::preselectRow(const QModelIndex &index)
{
    // Set before the selection changes, because that already emits selectedVersionChanged(). From
    // then on preselect() does nothing, so later loads do not move the selection.
    preselectDone = true;
    listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Current
                                                           | QItemSelectionModel::Rows);
    listView->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void VersionSelectWidget::preselect()
{
    // A row the player chose while the list was loading is not taken away again.
    if (preselectDone || listView->currentIndex().isValid())
        return;
    // The version set as current has priority. Only if none is set, or it is not found, does
    // preselectDone stay false and the recommended one get its turn.
    selectCurrent();
    if (!preselectDone)
        selectRecommended();
}

void VersionSelectWidget::selectCurrent()
{
    if (currentVersionId.isEmpty())
        return;
    const QModelIndex index = proxy->getVersion(currentVersionId);
    if (index.isValid())
        preselectRow(index);
}

void VersionSelectWidget::selectRecommended()
{
    const QModelIndex index = proxy->getRecommended();
    if (index.isValid())
        preselectRow(index);
}

void VersionSelectWidget::selectSearch()
{
    search->setFocus(Qt::OtherFocusReason);
}

bool VersionSelectWidget::hasVersions() const
{
    // Counts the rows the proxy shows, not those of the source list, so this can be false for a
    // loaded list.
    return proxy->rowCount() > 0;
}

BaseVersion::Ptr VersionSelectWidget::selectedVersion() const
{
    // Reads the same role as currentRowChanged(), so asking here and listening to the signal give
    // the same version.
    const QModelIndex current = listView->currentIndex();
    if (!current.isValid())
        return nullptr;
    return proxy->data(current, BaseVersionList::VersionPointerRole).value<BaseVersion::Ptr>();
}

void VersionSelectWidget::setCurrentVersion(const QString &version)
{
    // Kept for selectCurrent() as well as given to the proxy. It steers the preselection only if
    // set before that happens; a later call does not move the selected row.
    currentVersionId = version;
    proxy->setCurrentVersion(version);
}

void VersionSelectWidget::setEmptyString(const QString &emptyString)
{
    listView->setEmptyString(emptyString);
}

void VersionSelectWidget::setEmptyErrorString(const QString &emptyErrorString)
{
    listView->setEmptyErrorString(emptyErrorString);
}

void VersionSelectWidget::setEmptyMode(VersionListView::EmptyMode mode)
{
    listView->setEmptyMode(mode);
}

void VersionSelectWidget::setFuzzyFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    setFilter(role, Filters::contains(filter));
}

void VersionSelectWidget::setExactFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    setFilter(role, Filters::equals(filter));
}

void VersionSelectWidget::setExactIfPresentFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    setFilter(role, Filters::equalsOrEmpty(filter));
}

// The three setters above end here and differ only in the test they build for the role's value.
void VersionSelectWidget::setFilter(BaseVersionList::ModelRoles role, VersionProxyModel::Filter filter)
{
    proxy->setFilter(role, std::move(filter));
}

void VersionSelectWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
}
