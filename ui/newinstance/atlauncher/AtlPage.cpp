/*
 * Builds the ATLauncher page and turns the chosen pack and version into an install task for the
 * dialog. Packs run from m_listModel through m_filterModel, which searches and sorts them, into
 * m_packView. A new current row is copied into m_selected and refills the version box, whose own
 * signal then sets m_selectedVersion and calls suggestCurrent. The dialog hears nothing until the
 * page is opened, and the first opening is also what requests the pack list.
 */
#include "AtlPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

#include "AtlFilterModel.h"
#include "AtlListModel.h"
#include "AtlUserInteractionSupportImpl.h"
#include "core/StringUtils.h"
#include "modplatform/atlauncher/ATLPackInstallTask.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/widgets/ProjectItemDelegate.h"

AtlPage::AtlPage(NewInstanceDialog *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("AtlPage"));
    resize(837, 685);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_warningLabel = new QLabel(this);
    m_warningLabel->setObjectName(QStringLiteral("label_2"));
    QFont italic = m_warningLabel->font();
    italic.setItalic(true);
    m_warningLabel->setFont(italic);
    m_warningLabel->setAlignment(Qt::AlignCenter);
    m_warningLabel->setWordWrap(true);
    m_verticalLayout->addWidget(m_warningLabel);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setClearButtonEnabled(true);
    m_verticalLayout->addWidget(m_searchEdit);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_packView = new QTreeView(this);
    m_packView->setObjectName(QStringLiteral("packView"));
    m_packView->setAlternatingRowColors(true);
    m_packView->setIconSize(QSize(96, 48));
    m_packView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_horizontalLayout->addWidget(m_packView, 1);
    m_packDescription = new QTextBrowser(this);
    m_packDescription->setObjectName(QStringLiteral("packDescription"));
    // The description is the pack author's text: only web links leave the page, to the browser.
    WebLinks::followWebLinksOnly(m_packDescription);
    m_horizontalLayout->addWidget(m_packDescription, 1);
    m_verticalLayout->addLayout(m_horizontalLayout);

    m_horizontalLayout2 = new QHBoxLayout();
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_sortByBox = new QComboBox(this);
    m_sortByBox->setObjectName(QStringLiteral("sortByBox"));
    m_horizontalLayout2->addWidget(m_sortByBox);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("label"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_horizontalLayout2->addWidget(m_versionLabel);
    m_versionSelectionBox = new QComboBox(this);
    m_versionSelectionBox->setObjectName(QStringLiteral("versionSelectionBox"));
    // The buddy label also gives the box its accessible name, so retranslate sets none for it.
    m_versionLabel->setBuddy(m_versionSelectionBox);
    m_horizontalLayout2->addWidget(m_versionSelectionBox);
    m_verticalLayout->addLayout(m_horizontalLayout2);

    setTabOrder(m_searchEdit, m_packView);
    setTabOrder(m_packView, m_packDescription);
    setTabOrder(m_packDescription, m_sortByBox);
    setTabOrder(m_sortByBox, m_versionSelectionBox);

    m_filterModel = new Atl::FilterModel(this);
    m_listModel = new Atl::ListModel(this);
    m_filterModel->setSourceModel(m_listModel);
    // This gives the view a new selection model, so the connection to currentChanged below has to
    // be made after it.
    m_packView->setModel(m_filterModel);

    m_packView->setSortingEnabled(true);
    m_packView->header()->hide();
    // The list is flat and needs no room for branch arrows.
    m_packView->setIndentation(0);

    m_versionSelectionBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_versionSelectionBox->view()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The parent of the view is the popup's frame. Capping it at 300 pixels makes a long version
    // list scroll instead of filling the screen.
    m_versionSelectionBox->view()->parentWidget()->setMaximumHeight(300);

    const auto sortings = m_filterModel->getAvailableSortings();
    // The box is filled and set before its signal is connected, so neither the first item nor the
    // initial order counts as the player's change.
    for (auto it = sortings.begin(); it != sortings.end(); ++it)
        m_sortByBox->addItem(it.key());
    m_sortByBox->setCurrentText(m_filterModel->translateCurrentSorting());

    connect(m_searchEdit, &QLineEdit::textChanged, this, &AtlPage::triggerSearch);
    connect(m_sortByBox, &QComboBox::currentTextChanged, this, &AtlPage::onSortingSelectionChanged);
    connect(m_packView->selectionModel(), &QItemSelectionModel::currentChanged, this, &AtlPage::onSelectionChanged);
    connect(m_versionSelectionBox, &QComboBox::currentTextChanged, this, &AtlPage::onVersionSelectionChanged);

    m_packView->setItemDelegate(new ProjectItemDelegate(this));

    // Needs the widgets it labels, so it runs when they have all been made.
    retranslate();
}

AtlPage::~AtlPage() = default;

PageInfo AtlPage::info() const
{
    return {QStringLiteral("atl"), QStringLiteral("ATLauncher"), QIcon::fromTheme(QStringLiteral("atlauncher")),
            QStringLiteral("ATL-platform")};
}

void AtlPage::retranslate()
{
    m_warningLabel->setText(
        tr("Warning: This is still a work in progress. If you run into issues with the imported modpack, it may be a bug."));
    m_searchEdit->setPlaceholderText(tr("Search and filter..."));
    m_versionLabel->setText(tr("Version selected:"));
    m_packView->setAccessibleName(tr("Packs"));
    m_packDescription->setAccessibleName(tr("Pack description"));
    m_sortByBox->setAccessibleName(tr("Sort order"));
}

void AtlPage::openedImpl()
{
    // The list is requested at the first opening, and later openings use the model as it stands.
    if (!m_initialized) {
        m_listModel->request();
        m_initialized = true;
    }
    // suggestCurrent does nothing while the page is closed, so the present choice is handed over
    // at each opening.
    suggestCurrent();
}

void AtlPage::setSearchTerm(QString term)
{
    // A text that differs from the old one emits textChanged, which leads to triggerSearch.
    m_searchEdit->setText(term);
}

QString AtlPage::getSerachTerm() const
{
    return m_searchEdit->text();
}

void AtlPage::triggerSearch()
{
    m_filterModel->setSearchTerm(m_searchEdit->text());
}

void AtlPage::onSortingSelectionChanged(QString sort)
{
    const auto sortings = m_filterModel->getAvailableSortings();
    // The map's keys are the texts the box was filled with, so the shown text leads back to its
    // sorting. A text the map lacks falls back to popularity.
    m_filterModel->setSorting(sortings.value(sort, Atl::FilterModel::SortByPopularity));
}

void AtlPage::onSelectionChanged(QModelIndex first, QModelIndex second)
{
    // Emptying the version box reports an empty text, on which onVersionSelectionChanged clears
    // m_selectedVersion. A version of the former pack can then not be paired with the new one.
    Q_UNUSED(second)
    m_versionSelectionBox->clear();

    if (!first.isValid()) {
        // While this page is closed, the dialog's suggestion may belong to another page and is
        // left alone.
        if (isOpened()) {
            m_listModel->dropWaitingLogo();
            m_dialog->setSuggestedPack();
        }
        return;
    }

    // Must be set before the version box is filled: the first item added becomes current at once,
    // and suggestCurrent then reads m_selected.
    m_selected = m_filterModel->data(first, Qt::UserRole).value<ATLauncher::IndexedPack>();
    // HTML treats a plain line break as a space, so it is replaced by an explicit one. This
    // changes the page's own copy of the pack.
    m_selected.description.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    m_packDescription->setHtml(StringUtils::htmlListPatch(m_selected.description));

    for (const ATLauncher::IndexedVersion &version : std::as_const(m_selected.versions))
        m_versionSelectionBox->addItem(version.version);

    // Needed for a pack without versions: no item was added, m_selectedVersion is still empty, and
    // this call withdraws the former pack's suggestion.
    suggestCurrent();
}

void AtlPage::onVersionSelectionChanged(QString version)
{
    // An empty text comes from the clearing in onSelectionChanged, which takes care of the
    // suggestion itself afterwards.
    if (version.isEmpty()) {
        m_selectedVersion.clear();
        return;
    }
    m_selectedVersion = version;
    suggestCurrent();
}

void AtlPage::suggestCurrent()
{
    if (!isOpened())
        return;
    if (m_selectedVersion.isEmpty()) {
        m_listModel->dropWaitingLogo();
        m_dialog->setSuggestedPack();
        return;
    }

    // The page is passed as the place to open dialogs over, not as the QObject parent. Ownership
    // is settled by setParent below.
    auto *support = new AtlUserInteractionSupportImpl(this);
    auto *task = new ATLauncher::PackInstallTask(support, m_selected.name, m_selectedVersion, ATLauncher::InstallMode::NewInstall);
    // The task asks through the object while it runs and takes it along when it goes.
    support->setParent(task);
    m_dialog->setSuggestedPack(m_selected.name, m_selectedVersion, task);

    // Captured by value, because the logo can arrive after this function has returned. A safeName
    // of Foo gives atl_Foo.
    const QString editedLogoName = QStringLiteral("atl_") + m_selected.safeName;
    m_listModel->getLogo(m_selected.safeName, Atl::ListModel::logoUrl(m_selected),
                         [this, editedLogoName](const QString &logo) { m_dialog->setSuggestedIconFromFile(logo, editedLogoName); },
                         this);
}
