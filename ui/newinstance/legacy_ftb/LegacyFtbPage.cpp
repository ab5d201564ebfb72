/*
 * Shows public, third party and private packs on three tabs that share one search field, sort box
 * and version box, and offers the dialog an install task for the chosen pack and version. Each
 * list runs from a ListModel through a FilterModel to a tree view. A selection ends in
 * onPackSelectionChanged, which stores the pack and fills the version box; suggestCurrent then
 * joins pack and version. onTabChanged points the active members at the visible tab, so it has to
 * run before a search or selection is handled. The lists are requested once, on the first opening.
 */
#include "LegacyFtbPage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/StringUtils.h"
#include "modplatform/legacy_ftb/PackFetchTask.h"
#include "modplatform/legacy_ftb/PackInstallTask.h"
#include "modplatform/legacy_ftb/PrivatePackManager.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbFilterModel.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbListModel.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace LegacyFTB {

namespace {

QNetworkAccessManager *network()
{
    // Null when there is no ApplicationServices instance; the tasks are given the value as it is.
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

QTreeView *makeList(QWidget *parent, const char *name)
{
    auto *list = FormParts::named<QTreeView>(parent, name);
    list->setAlternatingRowColors(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return list;
}

// The description comes from the server: pictures and links go only where a web address does.
ProjectDescriptionPage *makeDescription(QWidget *parent, const char *name)
{
    auto *description = FormParts::named<ProjectDescriptionPage>(parent, name);
    WebLinks::followWebLinksOnly(description);
    return description;
}

// A yes-or-no question whose text is shown as it is: pack names and codes come from outside.
bool askPlainly(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // With Qt's default of guessing the format, a pack name such as "<b>x</b>" would be shown in
    // bold instead of with its tags.
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

// The page's widgets as plain pointers. Their layouts and parents tie them to the page, so Qt
// deletes them and the form owns none.
struct Page::Form {
    QLineEdit *searchEdit = nullptr;
    QTabWidget *tabWidget = nullptr;
    QWidget *tab = nullptr;
    QWidget *tab_2 = nullptr;
    QWidget *tab_3 = nullptr;
    QTreeView *publicPackList = nullptr;
    ProjectDescriptionPage *publicPackDescription = nullptr;
    QTreeView *thirdPartyPackList = nullptr;
    ProjectDescriptionPage *thirdPartyPackDescription = nullptr;
    QTreeView *privatePackList = nullptr;
    QPushButton *addPackBtn = nullptr;
    QPushButton *removePackBtn = nullptr;
    ProjectDescriptionPage *privatePackDescription = nullptr;
    QComboBox *sortByBox = nullptr;
    QLabel *label = nullptr;
    QComboBox *versionSelectionBox = nullptr;

    void setupUi(Page *page)
    {
        page->setObjectName(QStringLiteral("LegacyFTB__Page"));
        page->resize(709, 602);
        auto *verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        auto *horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        searchEdit = FormParts::named<QLineEdit>(page, "searchEdit");
        searchEdit->setClearButtonEnabled(true);
        horizontalLayout->addWidget(searchEdit);
        verticalLayout->addLayout(horizontalLayout);

        tabWidget = FormParts::named<QTabWidget>(page, "tabWidget");
        tab = FormParts::named<QWidget>(tabWidget, "tab");
        auto *gridLayout = new QGridLayout(tab);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        publicPackList = makeList(tab, "publicPackList");
        gridLayout->addWidget(publicPackList, 0, 0);
        publicPackDescription = makeDescription(tab, "publicPackDescription");
        gridLayout->addWidget(publicPackDescription, 0, 1);
        // The order of the addTab calls sets the numbers that onTabChanged switches on: 0 public,
        // 1 third party, 2 private. The titles stay empty until retranslateUi.
        tabWidget->addTab(tab, QString());

        tab_2 = FormParts::named<QWidget>(tabWidget, "tab_2");
        auto *gridLayout_3 = new QGridLayout(tab_2);
        gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
        thirdPartyPackList = makeList(tab_2, "thirdPartyPackList");
        gridLayout_3->addWidget(thirdPartyPackList, 0, 0);
        thirdPartyPackDescription = makeDescription(tab_2, "thirdPartyPackDescription");
        gridLayout_3->addWidget(thirdPartyPackDescription, 0, 1);
        tabWidget->addTab(tab_2, QString());

        tab_3 = FormParts::named<QWidget>(tabWidget, "tab_3");
        auto *gridLayout_2 = new QGridLayout(tab_3);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        privatePackList = makeList(tab_3, "privatePackList");
        gridLayout_2->addWidget(privatePackList, 0, 0);
        addPackBtn = FormParts::named<QPushButton>(tab_3, "addPackBtn");
        gridLayout_2->addWidget(addPackBtn, 1, 0);
        removePackBtn = FormParts::named<QPushButton>(tab_3, "removePackBtn");
        gridLayout_2->addWidget(removePackBtn, 2, 0);
        privatePackDescription = makeDescription(tab_3, "privatePackDescription");
        // Spans three rows, so that the description stands beside the list and both buttons.
        gridLayout_2->addWidget(privatePackDescription, 0, 1, 3, 1);
        tabWidget->addTab(tab_3, QString());
        tabWidget->setCurrentIndex(0);
        verticalLayout->addWidget(tabWidget);

        auto *horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        sortByBox = FormParts::named<QComboBox>(page, "sortByBox");
        sortByBox->setMinimumWidth(265);
        horizontalLayout_2->addWidget(sortByBox);
        label = FormParts::named<QLabel>(page, "label");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        horizontalLayout_2->addWidget(label);
        versionSelectionBox = FormParts::named<QComboBox>(page, "versionSelectionBox");
        label->setBuddy(versionSelectionBox);
        horizontalLayout_2->addWidget(versionSelectionBox);
        verticalLayout->addLayout(horizontalLayout_2);

        // Each call puts its second widget right behind its first, so the chain only holds when
        // built from front to back.
        QWidget::setTabOrder(searchEdit, tabWidget);
        QWidget::setTabOrder(tabWidget, publicPackList);
        QWidget::setTabOrder(publicPackList, thirdPartyPackList);
        QWidget::setTabOrder(thirdPartyPackList, privatePackList);
        QWidget::setTabOrder(privatePackList, addPackBtn);
        QWidget::setTabOrder(addPackBtn, removePackBtn);
        QWidget::setTabOrder(removePackBtn, sortByBox);
        QWidget::setTabOrder(sortByBox, versionSelectionBox);
        retranslateUi(page);
    }

    // Runs at the end of setupUi and again for each retranslate. It sets texts on existing widgets
    // only, so the search text, the selection and the chosen version survive it.
    void retranslateUi(Page *)
    {
        searchEdit->setPlaceholderText(Page::tr("Search and filter..."));
        tabWidget->setTabText(tabWidget->indexOf(tab), Page::tr("Public"));
        tabWidget->setTabText(tabWidget->indexOf(tab_2), Page::tr("3rd Party"));
        tabWidget->setTabText(tabWidget->indexOf(tab_3), Page::tr("Private"));
        addPackBtn->setText(Page::tr("Add pack"));
        removePackBtn->setText(Page::tr("Remove selected pack"));
        label->setText(Page::tr("Version selected:"));
        sortByBox->setAccessibleName(Page::tr("Sort order"));
    }
};

// Builds in an order that matters: widgets, then models, then connections, and last the first tab.
// Because the boxes are connected after the sort box is filled, filling it does not call
// onSortingSelectionChanged.
Page::Page(NewInstanceDialog *dialog, QWidget *parent)
    : QWidget(parent),
      m_ui(std::make_unique<Form>()),
      m_fetchTask(new PackFetchTask(network())),
      // The data folder is the working directory now; the file stays there if that changes.
      m_privateCodes(std::make_unique<PrivatePackManager>(QDir::current().absoluteFilePath(QStringLiteral("private_packs.txt")))),
      m_dialog(dialog)
{
    m_ui->setupUi(this);

    m_publicFilter = new FilterModel(this);
    m_publicPacks = new ListModel(this);
    setUpList(m_ui->publicPackList, m_publicFilter, m_publicPacks);
    const auto sortings = m_publicFilter->getAvailableSortings();
    for (auto it = sortings.cbegin(); it != sortings.cend(); ++it)
        m_ui->sortByBox->addItem(it.key());
    // The first item added to a combo box becomes current by itself, so the box is set to the
    // sorting the public filter really has. The other two filters take over that sorting below.
    m_ui->sortByBox->setCurrentText(m_publicFilter->translateCurrentSorting());

    m_thirdPartyFilter = new FilterModel(this);
    m_thirdPartyPacks = new ListModel(this);
    setUpList(m_ui->thirdPartyPackList, m_thirdPartyFilter, m_thirdPartyPacks);
    m_thirdPartyFilter->setSorting(m_publicFilter->getCurrentSorting());

    m_privateFilter = new FilterModel(this);
    m_privatePacks = new ListModel(this);
    setUpList(m_ui->privatePackList, m_privateFilter, m_privatePacks);
    m_privateFilter->setSorting(m_publicFilter->getCurrentSorting());

    // A popup view of another class is left as it is.
    if (auto *popup = qobject_cast<QListView *>(m_ui->versionSelectionBox->view())) {
        popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        popup->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The limit is put on the widget around the view, so a pack with many versions scrolls within
    // 300 pixels instead of covering the screen.
    m_ui->versionSelectionBox->view()->parentWidget()->setMaximumHeight(300);

    connect(m_ui->sortByBox, &QComboBox::currentTextChanged, this, &Page::onSortingSelectionChanged);
    connect(m_ui->versionSelectionBox, &QComboBox::currentTextChanged, this, &Page::onVersionSelectionItemChanged);
    connect(m_ui->searchEdit, &QLineEdit::textChanged, this, &Page::triggerSearch);
    // setModel gives a view a new selection model, so these three connections have to come after
    // setUpList; made earlier, they would hang on a selection model that is no longer used.
    connect(m_ui->publicPackList->selectionModel(), &QItemSelectionModel::currentChanged, this, &Page::onPublicPackSelectionChanged);
    connect(m_ui->thirdPartyPackList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &Page::onThirdPartyPackSelectionChanged);
    connect(m_ui->privatePackList->selectionModel(), &QItemSelectionModel::currentChanged, this, &Page::onPrivatePackSelectionChanged);
    connect(m_ui->addPackBtn, &QPushButton::clicked, this, &Page::onAddPackClicked);
    connect(m_ui->removePackBtn, &QPushButton::clicked, this, &Page::onRemovePackClicked);
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, &Page::onTabChanged);

    for (QTreeView *list : {m_ui->publicPackList, m_ui->thirdPartyPackList, m_ui->privatePackList}) {
        // The lists start without a current pack, and no selection handler may run yet, since the
        // active members are not set before the end of the constructor.
        const QSignalBlocker blocker(list->selectionModel());
        list->selectionModel()->reset();
        // A view does not own its delegate; the page does, as its parent.
        list->setItemDelegate(new ProjectItemDelegate(this));
    }
    // The first tab was already current before the signal was connected, so its members are set by
    // a direct call.
    onTabChanged(m_ui->tabWidget->currentIndex());
}

Page::~Page()
{
    // Cut off first, so that a result still on its way can't reach a page whose form and codes are
    // being destroyed. deleteLater leaves the deletion to the event loop, in case the task is in
    // the middle of its own signal.
    m_fetchTask->disconnect(this);
    m_fetchTask->deleteLater();
}

void Page::setUpList(QTreeView *list, FilterModel *filter, ListModel *packs)
{
    filter->setSourceModel(packs);
    list->setModel(filter);
    // Sorts at once by the header's column and order, hence after setModel. The header starts out
    // descending, the order FilterModel::lessThan is written for.
    list->setSortingEnabled(true);
    // With the header out of sight nobody can click the order round, which would turn both
    // sortings upside down.
    list->header()->hide();
    list->setIndentation(0);
    list->setIconSize(QSize(42, 42));
}

PageInfo Page::info() const
{
    return {QStringLiteral("legacy_ftb"), QStringLiteral("FTB Legacy"), QIcon::fromTheme(QStringLiteral("ftb_logo")),
            QStringLiteral("FTB-legacy")};
}

void Page::retranslate()
{
    m_ui->retranslateUi(this);
}

void Page::setSearchTerm(QString term)
{
    // Filters as well: a changed text emits textChanged, which calls triggerSearch. Setting the
    // same text again does nothing.
    m_ui->searchEdit->setText(term);
}

QString Page::getSerachTerm() const
{
    return m_ui->searchEdit->text();
}

void Page::openedImpl()
{
    // The first opening connects before it fetches, so that no result is missed. The flag keeps
    // later openings from connecting a second time, which would run each slot twice, and from
    // adding the private packs again.
    if (!m_listsRequested) {
        connect(m_fetchTask, &PackFetchTask::finished, this, &Page::ftbPackDataDownloadSuccessfully);
        connect(m_fetchTask, &PackFetchTask::failed, this, &Page::ftbPackDataDownloadFailed);
        connect(m_fetchTask, &PackFetchTask::aborted, this, &Page::ftbPackDataDownloadAborted);
        connect(m_fetchTask, &PackFetchTask::privateFileDownloadFinished, this, &Page::ftbPrivatePackDataDownloadSuccessfully);
        connect(m_fetchTask, &PackFetchTask::privateFileDownloadFailed, this, &Page::ftbPrivatePackDataDownloadFailed);
        m_fetchTask->fetch();
        // The codes have to be loaded before packCodes can hand them to the fetch.
        m_privateCodes->load();
        m_fetchTask->fetchPrivate(m_privateCodes->packCodes());
        m_listsRequested = true;
    }
    // Needed on every opening: while the page was not open, suggestCurrent returned without
    // telling the dialog anything.
    suggestCurrent();
}

ListModel *Page::modelOfType(PackType type) const
{
    switch (type) {
    case PackType::Public:
        return m_publicPacks;
    case PackType::ThirdParty:
        return m_thirdPartyPacks;
    case PackType::Private:
        return m_privatePacks;
    }
    // Reached only by a value outside the enum; suggestCurrent then leaves out the icon.
    return nullptr;
}

void Page::suggestCurrent()
{
    // A page that is not open must not replace what the dialog holds.
    if (!isOpened())
        return;
    // A broken pack is never offered, and neither is a pack without a version. The waiting logo
    // requests go too, or a late download would set the icon of a pack that is no longer
    // suggested.
    if (m_selectedPack.broken || m_chosenVersion.isEmpty()) {
        for (ListModel *model : {m_publicPacks, m_thirdPartyPacks, m_privatePacks})
            model->dropWaitingLogo();
        m_dialog->setSuggestedPack();
        return;
    }
    // A new task for each call, because pack and version are fixed when it is constructed.
    m_dialog->setSuggestedPack(m_selectedPack.name, m_chosenVersion, new PackInstallTask(network(), m_selectedPack, m_chosenVersion));
    ListModel *model = modelOfType(m_selectedPack.type);
    if (!model)
        return;
    // The logo may come long after this call. The lambda therefore needs nothing of the page but
    // the dialog pointer, and the page is passed as the receiver, so that the callback ends with
    // it.
    NewInstanceDialog *dialog = m_dialog;
    // The cache keeps an unsafe logo name under its address's digest; the icon is named after
    // the file the cache keeps.
    model->getLogo(m_selectedPack.logo, [dialog](const QString &path) {
        const QString logo = QFileInfo(path).fileName();
        // "sky.png" becomes "ftb_sky.png", while "ftb_sky.png" and "FTBsky.png" keep their names,
        // since the prefix is compared in lower case.
        dialog->setSuggestedIconFromFile(path, logo.toLower().startsWith(QLatin1String("ftb")) ? logo : QStringLiteral("ftb_") + logo);
    }, this);
}

void Page::ftbPackDataDownloadSuccessfully(const ModpackList &publicPacks, const ModpackList &thirdPartyPacks)
{
    m_publicPacks->fill(publicPacks);
    m_thirdPartyPacks->fill(thirdPartyPacks);
}

void Page::ftbPackDataDownloadFailed(const QString &reason)
{
    CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical)->show();
}

void Page::ftbPackDataDownloadAborted()
{
    CustomMessageBox::selectable(this, tr("Task aborted"), tr("The task has been aborted by the user."), QMessageBox::Information)->show();
}

void Page::ftbPrivatePackDataDownloadSuccessfully(const Modpack &pack)
{
    // Private packs come one per signal, so each is appended, where the other two lists are
    // replaced whole.
    m_privatePacks->addPack(pack);
}

void Page::ftbPrivatePackDataDownloadFailed(const QString &, const QString &packCode)
{
    // On a "No" the code stays in the saved file and is requested again the next time a page loads
    // it.
    if (askPlainly(this, tr("FTB private packs"), tr("Failed to download pack information for code %1.\nShould it be removed now?").arg(packCode))) {
        m_privateCodes->remove(packCode);
        m_privateCodes->save();
    }
}

void Page::onTabChanged(int index)
{
    switch (index) {
    case 1:
        m_activeFilter = m_thirdPartyFilter;
        m_activeList = m_ui->thirdPartyPackList;
        m_activeDescription = m_ui->thirdPartyPackDescription;
        break;
    case 2:
        m_activeFilter = m_privateFilter;
        m_activeList = m_ui->privatePackList;
        m_activeDescription = m_ui->privatePackDescription;
        break;
    // Stands for tab 0 and also for -1, which a tab widget reports when it has no current tab, so
    // the active members always point at one of the lists.
    default:
        m_activeFilter = m_publicFilter;
        m_activeList = m_ui->publicPackList;
        m_activeDescription = m_ui->publicPackDescription;
        break;
    }
    // The search field is shared, but typing reaches only the active filter; a list that was
    // hidden catches up with the text here.
    triggerSearch();
    {
        // Silent, because the call below does the clearing in any case, whether or not the list
        // had a current pack.
        const QSignalBlocker blocker(m_activeList->selectionModel());
        m_activeList->selectionModel()->reset();
    }
    // Empties the version box and this tab's description, and withdraws the pack chosen on the tab
    // just left.
    onPackSelectionChanged(nullptr);
}

void Page::triggerSearch()
{
    m_activeFilter->setSearchTerm(m_ui->searchEdit->text());
}

void Page::onSortingSelectionChanged(const QString &label)
{
    // One lookup serves all three filters, since the same constructor gives them the same labels.
    // A label that is not found falls back to sorting by name.
    const auto sorting = m_publicFilter->getAvailableSortings().value(label, SortByName);
    for (FilterModel *filter : {m_publicFilter, m_thirdPartyFilter, m_privateFilter})
        filter->setSorting(sorting);
}

void Page::showSelection(const FilterModel *filter, const QModelIndex &current)
{
    if (!current.isValid()) {
        onPackSelectionChanged(nullptr);
        return;
    }
    // The index has to belong to this filter. The pack is a local copy, and onPackSelectionChanged
    // copies it again into m_selectedPack, so the pointer is not needed after the call.
    const auto pack = filter->data(current, Qt::UserRole).value<Modpack>();
    onPackSelectionChanged(&pack);
}

// This slot and the next two differ only in the filter they name, because a current index is valid
// just for the model of its own list.
void Page::onPublicPackSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    showSelection(m_publicFilter, current);
}

void Page::onThirdPartyPackSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    showSelection(m_thirdPartyFilter, current);
}

void Page::onPrivatePackSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    showSelection(m_privateFilter, current);
}

// Shows a pack and offers its versions; null stands for no pack, which leaves the version box and
// description empty and the dialog without a suggestion.
void Page::onPackSelectionChanged(const Modpack *pack)
{
    // Clearing a filled box emits an empty text, and onVersionSelectionItemChanged then forgets
    // the old version. Otherwise the version of the previous pack could be paired with the new
    // one.
    m_ui->versionSelectionBox->clear();
    if (!pack) {
        m_activeDescription->setHtml(QString());
        m_ui->versionSelectionBox->clear();
        if (isOpened())
            m_dialog->setSuggestedPack();
        return;
    }
    // The server's texts are shown as text; only the description is the server's own markup.
    QStringList mods = pack->mods.split(u';');
    // The text "A;B" gives the two list items A and B. They are escaped one by one before the
    // join, so that the list tags put between them remain markup.
    for (QString &mod : mods)
        mod = mod.toHtmlEscaped();
    const QString html = QStringLiteral("Pack by <b>") + pack->author.toHtmlEscaped() + QStringLiteral("</b>") +
                         QStringLiteral("<br>Minecraft ") + pack->mcVersion.toHtmlEscaped() + QStringLiteral("<br>") +
                         QStringLiteral("<br>") + pack->description + QStringLiteral("<ul><li>") + mods.join(QStringLiteral("</li><li>")) +
                         QStringLiteral("</li></ul>");
    m_activeDescription->setHtml(StringUtils::htmlListPatch(html));
    if (auto *description = qobject_cast<ProjectDescriptionPage *>(m_activeDescription))
        description->flush();

    // Stored first: the first version added is chosen at once and suggested with this pack.
    m_selectedPack = *pack;
    for (const QString &version : pack->oldVersions)
        m_ui->versionSelectionBox->addItem(version);
    // With the old versions 1.0 and 1.1 and the current version 1.2, the box holds 1.0, 1.1, 1.2.
    // If the current one is already among the old, it is not added twice.
    if (!pack->oldVersions.contains(pack->currentVersion))
        m_ui->versionSelectionBox->addItem(pack->currentVersion);
    // For a pack without a named version no text signal has led to a suggestion; this call then
    // withdraws the previous pack from the dialog.
    suggestCurrent();
}

void Page::onVersionSelectionItemChanged(const QString &text)
{
    // Comes from clearing the box. Nothing is suggested here, since onPackSelectionChanged goes on
    // to settle the suggestion itself.
    if (text.isEmpty()) {
        m_chosenVersion.clear();
        return;
    }
    m_chosenVersion = text;
    suggestCurrent();
}

void Page::onAddPackClicked()
{
    bool ok = false;
    const QString code = QInputDialog::getText(this, tr("Add FTB pack"), tr("Enter pack code:"), QLineEdit::Normal, QString(), &ok);
    if (!ok || code.isEmpty())
        return;
    // The code is saved before its download is tried; if that fails,
    // ftbPrivatePackDataDownloadFailed offers to remove it.
    m_privateCodes->add(code);
    m_privateCodes->save();
    // Only the new code is fetched: addPack does not look for duplicates, so fetching all codes
    // again would list the known packs twice.
    m_fetchTask->fetchPrivate({code});
}

void Page::onRemovePackClicked()
{
    const QModelIndex index = m_ui->privatePackList->currentIndex();
    if (!index.isValid())
        return;
    // The view counts sorted and filtered rows, the list its own: if the search shows only the
    // third pack, view row 0 is source row 2.
    const int row = m_privateFilter->mapToSource(index).row();
    const Modpack pack = m_privatePacks->at(row);
    // The question runs its own event loop, in which more private packs may arrive. They are
    // appended at the end, so the row still names the same pack afterwards.
    if (!askPlainly(this, tr("Remove pack"), tr("Are you sure you want to remove pack %1?").arg(pack.name)))
        return;
    m_privateCodes->remove(pack.packCode);
    m_privateCodes->save();
    m_privatePacks->remove(row);
    // Removing the current row can make the view move on to a neighbouring pack and select it;
    // this call comes last, so that nothing is offered after a removal.
    onPackSelectionChanged(nullptr);
}

}  // namespace LegacyFTB
