/*
 * Lets the player search the FTB catalogue, pick a pack and a version, and passes the choice to
 * the dialog as a suggested install. The view shows the list model through the filter model;
 * selecting a row copies the pack to m_selected and fills the version box, whose change sets
 * m_selectedVersion and leads to suggestCurrent(). An empty m_selectedVersion means there is
 * nothing to suggest. The dialog's suggestion is touched only while this page is open, and the
 * catalogue is loaded on opening and given up on closing.
 */
#include "FtbPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include "modplatform/ftb/FTBPackInstallTask.h"
#include "ui/Markdown.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/newinstance/ftb/FtbFilterModel.h"
#include "ui/newinstance/ftb/FtbListModel.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/ProjectDescriptionPage.h"

struct FtbPage::Form {
    QGridLayout *gridLayout = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *searchEdit = nullptr;
    QTreeView *packView = nullptr;
    ProjectDescriptionPage *packDescription = nullptr;
    QComboBox *sortByBox = nullptr;
    QLabel *label = nullptr;
    QComboBox *versionSelectionBox = nullptr;

    // The outer grid has four rows: the note, the search field, the pack list beside the
    // description, and the sort box with the version box. The texts come last, from
    // retranslateUi(), which needs the widgets to exist.
    void setupUi(FtbPage *page)
    {
        page->setObjectName(QStringLiteral("FtbPage"));
        page->resize(875, 745);
        gridLayout = new QGridLayout(page);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));

        label_2 = FormParts::named<QLabel>(page, "label_2");
        label_2->setWordWrap(true);
        gridLayout->addWidget(label_2, 0, 0);

        searchEdit = FormParts::named<QLineEdit>(page, "searchEdit");
        searchEdit->setClearButtonEnabled(true);
        gridLayout->addWidget(searchEdit, 1, 0);

        auto *packs = new QGridLayout();
        packs->setObjectName(QStringLiteral("gridLayout_3"));
        packView = FormParts::named<QTreeView>(page, "packView");
        packView->setAlternatingRowColors(true);
        packView->setIconSize(QSize(48, 48));
        packView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        packs->addWidget(packView, 0, 0);
        packDescription = FormParts::named<ProjectDescriptionPage>(page, "packDescription");
        // The description is the pack author's text: only web links leave the page.
        WebLinks::followWebLinksOnly(packDescription);
        packs->addWidget(packDescription, 0, 1);
        gridLayout->addLayout(packs, 2, 0);

        auto *choice = new QGridLayout();
        choice->setObjectName(QStringLiteral("gridLayout_4"));
        sortByBox = FormParts::named<QComboBox>(page, "sortByBox");
        choice->addWidget(sortByBox, 0, 0);
        label = FormParts::named<QLabel>(page, "label");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        choice->addWidget(label, 0, 1);
        versionSelectionBox = FormParts::named<QComboBox>(page, "versionSelectionBox");
        // Ties the label to the version box, which is given no accessible name of its own in
        // retranslateUi().
        label->setBuddy(versionSelectionBox);
        choice->addWidget(versionSelectionBox, 0, 2);
        gridLayout->addLayout(choice, 3, 0);

        QWidget::setTabOrder(searchEdit, packView);
        QWidget::setTabOrder(packView, sortByBox);
        QWidget::setTabOrder(sortByBox, versionSelectionBox);
        retranslateUi(page);
    }

    void retranslateUi(FtbPage *)
    {
        label_2->setText(FtbPage::tr("Note: Many recent FTB modpacks are also available from CurseForge!"));
        searchEdit->setPlaceholderText(FtbPage::tr("Search and filter..."));
        label->setText(FtbPage::tr("Version selected:"));
        packView->setAccessibleName(FtbPage::tr("FTB packs"));
        sortByBox->setAccessibleName(FtbPage::tr("Sort order"));
    }
};

FtbPage::FtbPage(NewInstanceDialog *dialog, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_dialog(dialog)
{
    m_ui->setupUi(this);

    m_filterModel = new Ftb::FilterModel(this);
    m_listModel = new Ftb::ListModel(this);
    m_filterModel->setSourceModel(m_listModel);
    m_ui->packView->setModel(m_filterModel);
    // Sorts at once by the header's current order, which is descending by default; the filter
    // model's comparisons count on that.
    m_ui->packView->setSortingEnabled(true);
    m_ui->packView->header()->hide();
    m_ui->packView->setIndentation(0);

    m_ui->searchEdit->installEventFilter(this);

    // The cast gives null if the box's popup is not a list view, and the scroll settings are then
    // left alone.
    auto *popup = qobject_cast<QListView *>(m_ui->versionSelectionBox->view());
    if (popup) {
        popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        popup->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The view's parent is the popup's frame, so this keeps a long version list at 300 pixels and
    // lets it scroll.
    m_ui->versionSelectionBox->view()->parentWidget()->setMaximumHeight(300);

    const auto sortings = m_filterModel->getAvailableSortings();
    for (auto it = sortings.cbegin(); it != sortings.cend(); ++it)
        m_ui->sortByBox->addItem(it.key());
    // Shows the sorting the model already has. It is set before the signal is connected, so it
    // does not set the sorting again.
    m_ui->sortByBox->setCurrentText(m_filterModel->translateCurrentSorting());

    connect(m_ui->searchEdit, &QLineEdit::textChanged, this, &FtbPage::triggerSearch);
    connect(m_ui->sortByBox, &QComboBox::currentTextChanged, this, &FtbPage::onSortingSelectionChanged);
    // The view gets a new selection model from setModel(), so this has to come after that call.
    connect(m_ui->packView->selectionModel(), &QItemSelectionModel::currentChanged, this, &FtbPage::onSelectionChanged);
    connect(m_ui->versionSelectionBox, &QComboBox::currentTextChanged, this, &FtbPage::onVersionSelectionChanged);

    m_ui->packDescription->setMetaEntry(QStringLiteral("FTBPacks"));
}

FtbPage::~FtbPage() = default;

PageInfo FtbPage::info() const
{
    return {QStringLiteral("ftb"), QStringLiteral("FTB"), QIcon::fromTheme(QStringLiteral("ftb_logo")), QStringLiteral("FTB-platform")};
}

void FtbPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Setting a different text emits textChanged, which runs triggerSearch(), so the filter follows
// without a further call.
void FtbPage::setSearchTerm(QString term)
{
    m_ui->searchEdit->setText(term);
}

QString FtbPage::getSerachTerm() const
{
    return m_ui->searchEdit->text();
}

// Return in the search field applies the search and stops here: returning true keeps the key from
// the line edit and from the dialog around it.
bool FtbPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->searchEdit && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Return) {
            triggerSearch();
            keyEvent->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The catalogue is requested on the first opening and again after an aborted load; otherwise the
// rows already there are kept. The suggestion is made anew each time, from the pack and version
// still chosen.
void FtbPage::openedImpl()
{
    if (!m_listRequested || m_listModel->wasAborted()) {
        m_listModel->request();
        m_listRequested = true;
    }
    suggestCurrent();
}

void FtbPage::closedImpl()
{
    // abortRequest() requires a running job. Rows loaded so far stay until the next request()
    // clears them.
    if (m_listModel->isRunning())
        m_listModel->abortRequest();
}

void FtbPage::triggerSearch()
{
    m_filterModel->setSearchTerm(m_ui->searchEdit->text());
}

void FtbPage::onSortingSelectionChanged(const QString &sort)
{
    const auto sortings = m_filterModel->getAvailableSortings();
    // The label is the key of the sorting; one that is not found falls back to Plays.
    m_filterModel->setSorting(sortings.value(sort, Ftb::FilterModel::Plays));
}

void FtbPage::onSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    // Emptying a filled box reports an empty text, so onVersionSelectionChanged() clears
    // m_selectedVersion and the former pack's version cannot be paired with the new pack.
    m_ui->versionSelectionBox->clear();
    if (!current.isValid()) {
        // While the page is closed, the dialog's suggestion is left alone.
        if (isOpened()) {
            m_listModel->dropWaitingLogo();
            m_dialog->setSuggestedPack();
        }
        return;
    }
    // Set before the version box is filled, because the first entry added becomes current and at
    // once suggests m_selected with that version.
    m_selected = m_filterModel->data(current, Qt::UserRole).value<FTB::Modpack>();
    m_ui->packDescription->setHtml(markdownToHTML(m_selected.description));
    m_ui->packDescription->flush();
    // Added from last to first: versions 1.0, 1.1 and 1.2 appear as 1.2, 1.1, 1.0, and 1.2 is the
    // one chosen at the start.
    for (auto it = m_selected.versions.crbegin(); it != m_selected.versions.crend(); ++it)
        m_ui->versionSelectionBox->addItem(it->name);
    suggestCurrent();
}

void FtbPage::onVersionSelectionChanged(const QString &version)
{
    // An empty text comes from clearing the box. Only the version is forgotten here;
    // onSelectionChanged() goes on to deal with the dialog.
    if (version.isEmpty()) {
        m_selectedVersion.clear();
        return;
    }
    m_selectedVersion = version;
    suggestCurrent();
}

// Brings the dialog in line with the current choice: no version withdraws the suggestion, a
// version suggests the pack with a new install task and then asks for its logo. The changes of
// selection and version and the opening of the page all end here.
void FtbPage::suggestCurrent()
{
    if (!isOpened())
        return;
    if (m_selectedVersion.isEmpty()) {
        // A logo requested for an earlier choice would otherwise still arrive and set its icon.
        m_listModel->dropWaitingLogo();
        m_dialog->setSuggestedPack();
        return;
    }
    m_dialog->setSuggestedPack(m_selected.name, m_selectedVersion,
                               new FTB::PackInstallTask(m_selected, m_selectedVersion, this, FTB::PackInstallTask::Interactive));
    // One square art gives the logo; the list model asks for the first.
    const auto square = std::find_if(m_selected.art.cbegin(), m_selected.art.cend(),
                                     [](const FTB::Art &art) { return art.type == QLatin1String("square"); });
    // The pack is suggested without a logo, and a request from the former pack must not supply
    // one.
    if (square == m_selected.art.cend()) {
        m_listModel->dropWaitingLogo();
        return;
    }
    // The callback needs just the dialog, which is copied to a local so that the lambda does not
    // capture the page. The page is passed as receiver instead, and its end cancels the callback.
    NewInstanceDialog *dialog = m_dialog;
    // The file name of the cached logo is safe as an icon file name.
    m_listModel->getLogo(m_selected.logoFileName, square->url, [dialog](const QString &path) {
        // A path ending in "/logo.png" gives the icon name "ftb_logo.png".
        dialog->setSuggestedIconFromFile(path, QStringLiteral("ftb_") + QFileInfo(path).fileName());
    }, this);
}
