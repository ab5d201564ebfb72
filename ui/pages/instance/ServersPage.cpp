/*
 * Edits an instance's server list through a ServersModel, with one row chosen at a time. The
 * view's current row is kept as a number in m_currentServer, -1 for none; the editors and actions
 * work on that row, and updateState copies its entry into the editors. Typing goes back to the
 * model at once through the edit slots. While the game runs the model is locked and the editing
 * controls are disabled. The model observes its data only between openedImpl and closedImpl, and a
 * save still pending is written when the page is destroyed.
 */
#include "ServersPage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>
#include <QVBoxLayout>

#include "InstancePages.h"
#include "core/GameServices.h"
#include "instances/BaseInstance.h"
#include "instances/MinecraftTarget.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/widgets/PageToolBar.h"
#include "ui/widgets/WideBar.h"
#include "worlds/ServersModel.h"

// Plain pointers into the page's widget tree; Form deletes none of them.
struct ServersPage::Form {
    QAction *actionAdd;
    QAction *actionRemove;
    QAction *actionMove_Up;
    QAction *actionMove_Down;
    QAction *actionJoin;
    QAction *actionRefresh;
    QTreeView *serversView;
    QLabel *nameLabel;
    QLineEdit *nameLine;
    QLabel *addressLabel;
    QLineEdit *addressLine;
    QLabel *resourcesLabel;
    QComboBox *resourceComboBox;
    WideBar *toolBar;

    void setupUi(ServersPage *page)
    {
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("ServersPage"));
        const auto action = [page](const char *name) { return PageToolBar::makeAction(page, name); };
        actionAdd = action("actionAdd");
        actionRemove = action("actionRemove");
        actionMove_Up = action("actionMove_Up");
        actionMove_Down = action("actionMove_Down");
        actionJoin = action("actionJoin");
        actionRefresh = action("actionRefresh");

        auto *centralwidget = new QWidget(page);
        centralwidget->setObjectName(QStringLiteral("centralwidget"));
        auto *verticalLayout = new QVBoxLayout(centralwidget);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        serversView = new QTreeView(centralwidget);
        serversView->setObjectName(QStringLiteral("serversView"));
        serversView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        serversView->setAcceptDrops(true);
        serversView->setAlternatingRowColors(true);
        // m_currentServer holds a single row, so the view must not allow more.
        serversView->setSelectionMode(QAbstractItemView::SingleSelection);
        serversView->setSelectionBehavior(QAbstractItemView::SelectRows);
        serversView->setIconSize(QSize(64, 64));
        serversView->setRootIsDecorated(false);
        serversView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        serversView->header()->setStretchLastSection(false);
        serversView->setContextMenuPolicy(Qt::CustomContextMenu);
        verticalLayout->addWidget(serversView);

        auto *gridLayout_2 = new QGridLayout();
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        // Only the sides are fixed, at 6 pixels; top and bottom keep the style's own margins.
        const QMargins standard = gridLayout_2->contentsMargins();
        gridLayout_2->setContentsMargins(6, standard.top(), 6, standard.bottom());
        nameLabel = new QLabel(centralwidget);
        nameLabel->setObjectName(QStringLiteral("nameLabel"));
        nameLine = new QLineEdit(centralwidget);
        nameLine->setObjectName(QStringLiteral("nameLine"));
        nameLabel->setBuddy(nameLine);
        addressLabel = new QLabel(centralwidget);
        addressLabel->setObjectName(QStringLiteral("addressLabel"));
        addressLine = new QLineEdit(centralwidget);
        addressLine->setObjectName(QStringLiteral("addressLine"));
        addressLabel->setBuddy(addressLine);
        resourcesLabel = new QLabel(centralwidget);
        resourcesLabel->setObjectName(QStringLiteral("resourcesLabel"));
        resourceComboBox = new QComboBox(centralwidget);
        resourceComboBox->setObjectName(QStringLiteral("resourceComboBox"));
        // Three blank rows, because retranslateUi sets texts with setItemText, which needs the
        // rows to exist.
        resourceComboBox->addItems({QString(), QString(), QString()});
        resourcesLabel->setBuddy(resourceComboBox);
        gridLayout_2->addWidget(nameLabel, 0, 0);
        gridLayout_2->addWidget(nameLine, 0, 1);
        gridLayout_2->addWidget(addressLabel, 1, 0);
        gridLayout_2->addWidget(addressLine, 1, 1);
        gridLayout_2->addWidget(resourcesLabel, 2, 0);
        gridLayout_2->addWidget(resourceComboBox, 2, 1);
        verticalLayout->addLayout(gridLayout_2);
        page->setCentralWidget(centralwidget);

        toolBar = PageToolBar::addBar(page, true);
        for (QAction *each : {actionAdd, actionRemove, actionMove_Up, actionMove_Down, actionJoin})
            toolBar->addAction(each);
        toolBar->addSeparator();
        toolBar->addAction(actionRefresh);

        // Tab goes from the list through the editors in the order they are shown.
        QWidget::setTabOrder(serversView, nameLine);
        QWidget::setTabOrder(nameLine, addressLine);
        QWidget::setTabOrder(addressLine, resourceComboBox);

        retranslateUi(page);
        // Connects the on_<object>_<signal> slots by object name, so it has to follow the creation
        // of the actions.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(ServersPage *)
    {
        toolBar->setWindowTitle(ServersPage::tr("Actions"));
        // The ampersand marks the shortcut letter: Alt+N moves to the label's buddy, the name
        // line, and Alt+U in "Reso&urces" to the box.
        nameLabel->setText(ServersPage::tr("&Name"));
        addressLabel->setText(ServersPage::tr("Address"));
        resourcesLabel->setText(ServersPage::tr("Reso&urces"));
        // The positions are the numeric values of an entry's acceptTextures: 0 asks, 1 always
        // downloads, 2 never does. Changing a text in place leaves the chosen position alone.
        resourceComboBox->setItemText(0, ServersPage::tr("Ask to download"));
        resourceComboBox->setItemText(1, ServersPage::tr("Always download"));
        resourceComboBox->setItemText(2, ServersPage::tr("Never download"));
        actionAdd->setText(ServersPage::tr("Add"));
        actionRemove->setText(ServersPage::tr("Remove"));
        actionMove_Up->setText(ServersPage::tr("Move Up"));
        actionMove_Down->setText(ServersPage::tr("Move Down"));
        actionJoin->setText(ServersPage::tr("Join"));
        actionRefresh->setText(ServersPage::tr("Refresh"));
    }
};

ServersPage::ServersPage(BaseInstance *instance, QWidget *parent) : QMainWindow(parent), m_ui(std::make_unique<Form>()), m_inst(instance)
{
    m_ui->setupUi(this);
    m_model = new ServersModel(m_inst->gameRoot(), this);
    QTreeView *view = m_ui->serversView;
    // Creates the view's selection model, so the connection to currentChanged below has to come
    // later.
    view->setModel(m_model);
    view->setIconSize(QSize(64, 64));
    connect(view, &QTreeView::customContextMenuRequested, this, &ServersPage::ShowContextMenu);
    // This call sets all columns, so the stretch for column 0 must follow it or be overwritten.
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, &ServersPage::currentChanged);
    connect(m_inst, &BaseInstance::runningStatusChanged, this, &ServersPage::runningStateChanged);
    // textEdited comes from the user's typing only, not from setText, so filling the lines in
    // updateState writes nothing back to the model.
    connect(m_ui->nameLine, &QLineEdit::textEdited, this, &ServersPage::nameEdited);
    connect(m_ui->addressLine, &QLineEdit::textEdited, this, &ServersPage::addressEdited);
    connect(m_ui->resourceComboBox, &QComboBox::currentIndexChanged, this, &ServersPage::resourceIndexChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ServersPage::rowsRemoved);

    // The signal reports only later changes, so a game already running when the page is made is
    // asked for here.
    m_locked = m_inst->isRunning();
    if (m_locked)
        m_model->lock();
    updateState();
}

ServersPage::~ServersPage()
{
    // The model is a child of the page and is deleted after this destructor body, so it can still
    // be used here.
    if (m_model->isSavePending())
        m_model->save_internal();
}

PageInfo ServersPage::info() const
{
    return InstancePages::info("ServersPage");
}

void ServersPage::retranslate()
{
    m_ui->retranslateUi(this);
}

QMenu *ServersPage::createPopupMenu()
{
    return PageToolBar::popupMenu(this, m_ui->toolBar);
}

void ServersPage::ShowContextMenu(const QPoint &point)
{
    PageToolBar::showContextMenu(m_ui->toolBar, this, tr("Context menu"), m_ui->serversView, point);
}

void ServersPage::openedImpl()
{
    // Paired with stopObserving in closedImpl.
    m_model->startObserving();
    m_barSetting = PageToolBar::restore(m_ui->toolBar, id());
    m_model->queryStatus();
}

void ServersPage::closedImpl()
{
    m_model->stopObserving();
    PageToolBar::store(m_barSetting, m_ui->toolBar);
}

void ServersPage::currentChanged(const QModelIndex &current, const QModelIndex &)
{
    // Set before updateState, because filling the resource box there can fire
    // resourceIndexChanged, which writes to the row this number names.
    m_currentServer = current.isValid() ? current.row() : -1;
    updateState();
}

// Rows removed above the current one shift it up. It also settles the removal of the chosen row
// itself: Qt picks the new current row before the old one goes, so currentChanged stored a number
// that still counts it. Removing the chosen row 0 makes row 1 current first; then 1 > 0, and 1 -
// (0 - 0 + 1) gives 0.
void ServersPage::rowsRemoved(const QModelIndex &, int first, int last)
{
    if (m_currentServer > last)
        m_currentServer -= last - first + 1;
}

void ServersPage::updateState()
{
    const ServerEntry *server = m_currentServer >= 0 ? m_model->entry(m_currentServer) : nullptr;
    // A locked list still shows the chosen entry; its fields are only disabled.
    const bool editable = server && !m_locked;
    for (QWidget *editor : {static_cast<QWidget *>(m_ui->addressLine), static_cast<QWidget *>(m_ui->nameLine),
                            static_cast<QWidget *>(m_ui->resourceComboBox)})
        editor->setEnabled(editable);
    for (QAction *each : {m_ui->actionMove_Down, m_ui->actionMove_Up, m_ui->actionRemove, m_ui->actionJoin})
        each->setEnabled(editable);
    if (server) {
        m_ui->addressLine->setText(server->address);
        m_ui->nameLine->setText(server->name);
        m_ui->resourceComboBox->setCurrentIndex(int(server->acceptTextures));
    }
    else {
        m_ui->addressLine->clear();
        m_ui->nameLine->clear();
        m_ui->resourceComboBox->setCurrentIndex(0);
    }
    m_ui->actionAdd->setEnabled(!m_locked);
    m_ui->actionRefresh->setEnabled(true);
}

void ServersPage::selectRow(int row)
{
    m_ui->serversView->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // If the index is already current, for example because it moved along with its row, Qt sends
    // no currentChanged, so the number is set here too.
    m_currentServer = row;
}

void ServersPage::on_actionAdd_triggered()
{
    // Asks for the place after the chosen row: 3 when row 2 is chosen, and 0, the top, when none
    // is. A negative answer means nothing was added, and the selection stays.
    const int row = m_model->addEntry(m_currentServer + 1);
    if (row >= 0)
        selectRow(row);
}

void ServersPage::on_actionRemove_triggered()
{
    const ServerEntry *server = m_model->entry(m_currentServer);
    if (!server)
        return;
    // No is the default button, so pressing Enter keeps the server.
    std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
        this, tr("Confirm Removal"),
        tr("You are about to remove \"%1\".\n"
           "This is permanent and the server will be gone from your list forever (A LONG TIME).\n\n"
           "Are you sure?")
            .arg(server->name),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
    if (box->exec() != QMessageBox::Yes)
        return;
    m_model->removeEntry(m_currentServer);
}

void ServersPage::on_actionMove_Up_triggered()
{
    // The selection follows the entry only if the model did move it: from row 2 to row 1, for
    // example.
    if (m_model->moveEntryUp(m_currentServer))
        selectRow(m_currentServer - 1);
}

void ServersPage::on_actionMove_Down_triggered()
{
    if (m_model->moveEntryDown(m_currentServer))
        selectRow(m_currentServer + 1);
}

void ServersPage::on_actionJoin_triggered()
{
    const ServerEntry *server = m_model->entry(m_currentServer);
    if (!server)
        return;
    auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(server->address, false));
    // Without installed game services nothing is launched.
    if (auto *services = GameServices::instance())
        services->launchAndJoin(m_inst, target);
}

void ServersPage::on_actionRefresh_triggered()
{
    m_model->queryStatus();
}

void ServersPage::runningStateChanged(bool running)
{
    // A repeated report of the same state is dropped, so lock and unlock strictly alternate.
    if (running == m_locked)
        return;
    m_locked = running;
    if (m_locked)
        m_model->lock();
    else
        m_model->unlock();
    updateState();
}

// Runs at each keystroke, so the model holds the new name without a separate confirming step.
void ServersPage::nameEdited(const QString &name)
{
    m_model->setName(m_currentServer, name);
}

void ServersPage::addressEdited(const QString &address)
{
    m_model->setAddress(m_currentServer, address);
}

// Called for the user's choice and also when updateState selects an entry's value; in that case
// the entry gets back the value it already had.
void ServersPage::resourceIndexChanged(int index)
{
    m_model->setAcceptTextures(m_currentServer, index);
}
