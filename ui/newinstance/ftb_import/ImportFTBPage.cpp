/*
 * Lets the player pick an FTB app instance and keeps the dialog's suggestion in step with it. A
 * list model feeds a filter model, which feeds the tree view; the search box and the sort box act
 * on the filter model, and the browse button changes the folder the list model scans. A row
 * becoming current is copied into m_selected, from which suggestCurrent builds the import task and
 * the icon. The dialog is left alone while this page is closed, so opening the page suggests the
 * stored pack again.
 */
#include "ImportFTBPage.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/FileSystem.h"
#include "modplatform/import_ftb/PackInstallTask.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/newinstance/PackIconName.h"
#include "ui/newinstance/ftb_import/FtbAppFilterModel.h"
#include "ui/newinstance/ftb_import/FtbAppListModel.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace FTBImportAPP {

// Plain pointers suffice: the page owns the widgets through its layouts, and they live as long as
// it does.
struct ImportFTBPage::Form {
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label = nullptr;
    QLineEdit *searchEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QTreeView *modpackList = nullptr;
    QComboBox *sortByBox = nullptr;

    void setupUi(ImportFTBPage *page)
    {
        page->setObjectName(QStringLiteral("ImportFTBPage"));
        verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        label = FormParts::named<QLabel>(page, "label");
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        verticalLayout->addWidget(label);

        auto *searchRow = new QHBoxLayout();
        searchRow->setObjectName(QStringLiteral("horizontalLayout"));
        searchEdit = FormParts::named<QLineEdit>(page, "searchEdit");
        searchEdit->setClearButtonEnabled(true);
        searchRow->addWidget(searchEdit);
        browseButton = FormParts::named<QPushButton>(page, "browseButton");
        browseButton->setFlat(true);
        browseButton->setIcon(QIcon::fromTheme(QStringLiteral("viewfolder")));
        searchRow->addWidget(browseButton);
        verticalLayout->addLayout(searchRow);

        modpackList = FormParts::named<QTreeView>(page, "modpackList");
        modpackList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        modpackList->setIconSize(QSize(42, 42));
        verticalLayout->addWidget(modpackList);

        auto *sortRow = new QHBoxLayout();
        sortRow->setObjectName(QStringLiteral("horizontalLayout_2"));
        sortByBox = FormParts::named<QComboBox>(page, "sortByBox");
        sortByBox->setMinimumWidth(265);
        sortRow->addWidget(sortByBox);
        sortRow->addStretch(1);
        verticalLayout->addLayout(sortRow);

        QWidget::setTabOrder(searchEdit, browseButton);
        QWidget::setTabOrder(browseButton, modpackList);
        QWidget::setTabOrder(modpackList, sortByBox);
        retranslateUi(page);
    }

    void retranslateUi(ImportFTBPage *)
    {
        label->setText(ImportFTBPage::tr("Note: Many recent FTB modpacks are also available from CurseForge! Also, if your FTB "
                                         "instances are not in the default location, select it using the button next to search."));
        searchEdit->setPlaceholderText(ImportFTBPage::tr("Search and filter..."));
        browseButton->setToolTip(ImportFTBPage::tr("Select FTBApp instances directory"));
        browseButton->setAccessibleName(ImportFTBPage::tr("Select FTBApp instances directory"));
        modpackList->setAccessibleName(ImportFTBPage::tr("FTB app instances"));
        sortByBox->setAccessibleName(ImportFTBPage::tr("Sort order"));
    }
};

ImportFTBPage::ImportFTBPage(NewInstanceDialog *dialog, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_dialog(dialog)
{
    m_ui->setupUi(this);

    m_filterModel = new FilterModel(this);
    m_listModel = new ListModel(this);
    m_filterModel->setSourceModel(m_listModel);
    m_ui->modpackList->setModel(m_filterModel);
    // Enabling sorting sorts at once by the header's current column and order, which still apply
    // when the header is hidden.
    m_ui->modpackList->setSortingEnabled(true);
    m_ui->modpackList->header()->hide();
    m_ui->modpackList->setIndentation(0);
    m_ui->modpackList->setItemDelegate(new ProjectItemDelegate(this));

    // The box is filled and set to the current sorting before its signal is connected below, so
    // building the page does not call onSortingSelectionChanged.
    const auto sortings = m_filterModel->getAvailableSortings();
    for (auto it = sortings.cbegin(); it != sortings.cend(); ++it)
        m_ui->sortByBox->addItem(it.key());
    m_ui->sortByBox->setCurrentText(m_filterModel->translateCurrentSorting());

    // The view makes a new selection model in setModel, so this connection must come after that
    // call.
    connect(m_ui->modpackList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ImportFTBPage::onPublicPackSelectionChanged);
    connect(m_ui->sortByBox, &QComboBox::currentTextChanged, this, &ImportFTBPage::onSortingSelectionChanged);
    connect(m_ui->searchEdit, &QLineEdit::textChanged, this, &ImportFTBPage::triggerSearch);
    connect(m_ui->browseButton, &QPushButton::clicked, this, &ImportFTBPage::browse);
}

// Defaulted here, where Form and QTemporaryFile are complete types, as the unique_ptr members need
// to delete them.
ImportFTBPage::~ImportFTBPage() = default;

PageInfo ImportFTBPage::info() const
{
    return {QStringLiteral("import_ftb"), tr("FTB App Import"), QIcon::fromTheme(QStringLiteral("ftb_logo")), QStringLiteral("FTB-import")};
}

void ImportFTBPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void ImportFTBPage::setSearchTerm(QString term)
{
    // A changed text emits textChanged, which runs triggerSearch, so the filter needs no call of
    // its own.
    m_ui->searchEdit->setText(term);
}

QString ImportFTBPage::getSerachTerm() const
{
    return m_ui->searchEdit->text();
}

void ImportFTBPage::openedImpl()
{
    // The folders are scanned on the first opening, not in the constructor, so a page that stays
    // closed costs no scan. Later scans come from browse.
    if (!m_initialized) {
        m_listModel->update();
        m_initialized = true;
    }
    suggestCurrent();
}

void ImportFTBPage::onSortingSelectionChanged(const QString &sort)
{
    // The box holds the translated names that are also the keys here, so the text finds its
    // sorting; an unknown text falls back to ByName.
    m_filterModel->setSorting(m_filterModel->getAvailableSortings().value(sort, FilterModel::ByName));
}

void ImportFTBPage::onPublicPackSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid()) {
        if (isOpened())
            m_dialog->setSuggestedPack();
        return;
    }
    // The index belongs to the filter model, so the pack is read through it and not by row from
    // the list model, whose order may differ.
    const auto pack = m_filterModel->data(current, Qt::UserRole).value<Modpack>();
    onPackSelectionChanged(&pack);
}

void ImportFTBPage::triggerSearch()
{
    m_filterModel->setSearchTerm(m_ui->searchEdit->text());
}

void ImportFTBPage::onPackSelectionChanged(const Modpack *pack)
{
    if (pack) {
        // Copied, because the pointer leads to a local variable of the caller that ends with the
        // call.
        m_selected = *pack;
        suggestCurrent();
        return;
    }
    if (isOpened())
        m_dialog->setSuggestedPack();
}

void ImportFTBPage::suggestCurrent()
{
    if (!isOpened())
        return;
    // No pack has been chosen yet, so the dialog is left without a suggestion.
    if (m_selected.path.isEmpty()) {
        m_dialog->setSuggestedPack();
        return;
    }
    m_dialog->setSuggestedPack(m_selected.name, new PackInstallTask(m_selected));

    // A folder.jpg in the instance wins; otherwise the icon is written out, since the dialog is
    // given its icon as a file.
    QString iconPath = FS::PathCombine(m_selected.path, QStringLiteral("folder.jpg"));
    if (!QFileInfo::exists(iconPath))
        iconPath = saveIconToTempFile(m_selected.icon);
    if (iconPath.isEmpty() || !QFileInfo::exists(iconPath))
        return;
    // The name comes from the app's instance file: it is a file name in the icon library only
    // when it is a plain one.
    const QString wanted = QStringLiteral("ftb_%1_%2.jpg").arg(m_selected.name).arg(m_selected.id);
    m_dialog->setSuggestedIconFromFile(iconPath, PackIconName::safeOr(wanted, QStringLiteral("ftb_"), m_selected.path, QStringLiteral(".jpg")));
}

QString ImportFTBPage::saveIconToTempFile(const QIcon &icon)
{
    if (icon.isNull())
        return {};
    const QList<QSize> sizes = icon.availableSizes();
    // An icon that names no sizes of its own is drawn at the size of the dialog's icon button.
    const QPixmap pixmap = icon.pixmap(sizes.isEmpty() ? QSize(80, 80) : sizes.last(), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return {};
    // Created once and used again for later packs, so a new icon overwrites the earlier one under
    // the same name. On a failed open the object is dropped, and the next call tries anew.
    if (!m_iconFile) {
        m_iconFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/iconXXXXXX.png"));
        if (!m_iconFile->open()) {
            m_iconFile.reset();
            return {};
        }
        // Closed so the pixmap can be written by name; the file stays on disk until the object is
        // destroyed.
        m_iconFile->close();
    }
    const QString fileName = m_iconFile->fileName();
    if (!pixmap.save(fileName, "PNG"))
        return {};
    return fileName;
}

void ImportFTBPage::browse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select FTBApp instances directory"), m_listModel->getUserPath(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled chooser gives an empty string, and the current folder stays.
    if (!folder.isEmpty())
        m_listModel->setPath(folder);
}

}  // namespace FTBImportAPP
