/*
 * Lays out and drives one provider page of a download dialog: search row, project list,
 * description and version box. A search fills the model, choosing a row loads what is missing and
 * shows it, and toggling a row or pressing the button passes the pick to the parent dialog. A
 * toggle on a row without loaded versions waits in m_enableQueue until versionListUpdated runs.
 * The button and the version box share m_selectedVersionIndex, which counts in the project's own
 * version list. installModel has to come before searches and selections, as they use m_model
 * without a check.
 */
#include "ResourcePage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "core/StringUtils.h"
#include "net/SecureAddress.h"
#include "ui/Markdown.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/download/ResourceDownloadDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace ResourceDownload {

namespace {

Q_LOGGING_CATEGORY(pageLog, "launcher.ui.download")

// An anchor only for a well-formed web link, its address quoted; anything else shows as text.
QString anchor(const QString &url, const QString &text)
{
    // Escaped before the link test, so both return paths hand back text that is fit for HTML.
    const QString shown = text.toHtmlEscaped();
    if (!SecureAddress::isWebLink(url))
        return shown;
    // The two-argument arg() fills both markers in one pass. With two chained calls, an address
    // holding %2F would have its %2 replaced by the link text.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), shown);
}

// An empty version list gives false. One picked version is enough, whichever it is.
bool anyPicked(const ModPlatform::IndexedPack &pack)
{
    return std::any_of(pack.versions.cbegin(), pack.versions.cend(), [](const auto &v) { return v.is_currently_selected; });
}

}  // namespace

// Creates the widgets under the page and puts them into three stacked parts: search row, splitter,
// and the grid with sorting, version and button. Code elsewhere relies on these positions, so a
// new row here shifts them.
void ResourcePage::Form::setupUi(ResourcePage *page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ResourcePage"));
    page->resize(837, 685);

    verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    resourceFilterButton = new QPushButton(page);
    resourceFilterButton->setObjectName(QStringLiteral("resourceFilterButton"));
    horizontalLayout->addWidget(resourceFilterButton);
    searchEdit = new QLineEdit(page);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setClearButtonEnabled(true);
    horizontalLayout->addWidget(searchEdit);
    verticalLayout->addLayout(horizontalLayout);

    splitter = new QSplitter(page);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setOrientation(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    filterWidget = new QWidget(splitter);
    filterWidget->setObjectName(QStringLiteral("filterWidget"));
    packView = new QListView(splitter);
    packView->setObjectName(QStringLiteral("packView"));
    packView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    packView->setAlternatingRowColors(true);
    packView->setIconSize(QSize(48, 48));
    packView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    packDescription = new ProjectDescriptionPage(splitter);
    packDescription->setObjectName(QStringLiteral("packDescription"));
    // With both link options off the browser does not navigate by itself; a click only emits
    // anchorClicked, which the constructor connects to openUrl.
    packDescription->setOpenLinks(false);
    packDescription->setOpenExternalLinks(false);
    splitter->addWidget(filterWidget);
    splitter->addWidget(packView);
    splitter->addWidget(packDescription);
    // Indexes follow the order of the addWidget calls: 0 is the filter panel, 1 the list, 2 the
    // description. The list and the description share spare width, and the filter panel gets no
    // stretch.
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 1);
    verticalLayout->addWidget(splitter, 1);

    gridLayout_4 = new QGridLayout();
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    sortByBox = new QComboBox(page);
    sortByBox->setObjectName(QStringLiteral("sortByBox"));
    gridLayout_4->addWidget(sortByBox, 0, 0);
    label = new QLabel(page);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout_4->addWidget(label, 0, 1);
    versionSelectionBox = new QComboBox(page);
    versionSelectionBox->setObjectName(QStringLiteral("versionSelectionBox"));
    gridLayout_4->addWidget(versionSelectionBox, 0, 2);
    label->setBuddy(versionSelectionBox);
    resourceSelectionButton = new QPushButton(page);
    resourceSelectionButton->setObjectName(QStringLiteral("resourceSelectionButton"));
    // openProject hides this button and puts its own button box into the same cell, row 1, column
    // 2.
    gridLayout_4->addWidget(resourceSelectionButton, 1, 2);
    gridLayout_4->setColumnStretch(0, 1);
    gridLayout_4->setColumnStretch(2, 1);
    verticalLayout->addLayout(gridLayout_4);

    QWidget::setTabOrder(searchEdit, packView);
    QWidget::setTabOrder(packView, packDescription);
    QWidget::setTabOrder(packDescription, sortByBox);
    QWidget::setTabOrder(sortByBox, versionSelectionBox);
    QWidget::setTabOrder(versionSelectionBox, resourceSelectionButton);

    retranslateUi(page);
    QMetaObject::connectSlotsByName(page);
}

void ResourcePage::Form::retranslateUi(ResourcePage *)
{
    resourceFilterButton->setText(QCoreApplication::translate("ResourcePage", "Filter options"));
    label->setText(QCoreApplication::translate("ResourcePage", "Version selected:"));
}

// Sets up everything that works without a model. Connections that need the model or its selection
// are made in installModel.
ResourcePage::ResourcePage(ResourceDownloadDialog *parent, BaseInstance &instance)
    : QWidget(parent), m_baseInstance(instance), m_ui(std::make_unique<Form>()), m_parentDialog(parent), m_fetchProgress(this, false)
{
    m_ui->setupUi(this);

    m_ui->searchEdit->installEventFilter(this);

    m_ui->versionSelectionBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The parent of the view is the popup frame of the combo box; limiting it keeps a long version
    // list from covering the screen.
    m_ui->versionSelectionBox->view()->parentWidget()->setMaximumHeight(300);
    if (auto *list = qobject_cast<QAbstractItemView *>(m_ui->versionSelectionBox->view()))
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    m_ui->packView->installEventFilter(this);
    // Key presses arrive at the list itself but mouse presses at its viewport, so eventFilter has
    // to watch both.
    m_ui->packView->viewport()->installEventFilter(this);

    m_searchTimer.setTimerType(Qt::TimerType::CoarseTimer);
    // Single shot, so one pause in typing leads to one search; eventFilter restarts the timer with
    // each further key.
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, &ResourcePage::triggerSearch);

    m_fetchProgress.hide();
    m_fetchProgress.setHideWhenInactive(true);
    m_fetchProgress.setFixedHeight(24);
    m_fetchProgress.progressFormat(QString());
    // Position 1 lies between the search row and the splitter.
    m_ui->verticalLayout->insertWidget(1, &m_fetchProgress);

    m_delegate = new ProjectItemDelegate(this);
    m_ui->packView->setItemDelegate(m_delegate);
    // The list is never narrower than a row needs for its check box, its icon and a title of a
    // few words in the rows' larger bold font, at any scale and in any language; the splitter
    // would otherwise share the width out evenly and cut the titles.
    QFont titleFont = m_ui->packView->font();
    titleFont.setBold(true);
    // A font sized in pixels reports -1 here and keeps its size, since adding 2 to that would give
    // a meaningless point size.
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    const int indicator = m_ui->packView->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int iconCell = m_ui->packView->iconSize().height() + 10;
    const int scrollBar = m_ui->packView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For example, an indicator of 16, an icon cell of 48 + 10 = 58, an average character of 8, a
    // scroll bar of 16 and a frame of 1 give 5 + 16 + 58 + 176 + 16 + 2 = 273 pixels.
    m_ui->packView->setMinimumWidth(5 + indicator + iconCell + QFontMetrics(titleFont).averageCharWidth() * 22 + scrollBar
                                    + 2 * m_ui->packView->frameWidth());

    connect(m_ui->packDescription, &QTextBrowser::anchorClicked, this, &ResourcePage::openUrl);
    connect(m_ui->packView, &QListView::doubleClicked, this, &ResourcePage::onResourceToggle);
    connect(m_delegate, &ProjectItemDelegate::checkboxClicked, this, &ResourcePage::onResourceToggle);
}

ResourcePage::~ResourcePage()
{
    // The view lets go of the model before the model goes.
    m_ui->packView->setModel(nullptr);
    // The page owns the model given to installModel. Deleting null is harmless if none was
    // installed.
    delete m_model;
}

void ResourcePage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Prepares the texts for the resource kind and starts a search on each opening, except one that
// was suppressed.
void ResourcePage::openedImpl()
{
    if (!filtersAvailable()) {
        m_ui->resourceFilterButton->setVisible(false);
        m_ui->filterWidget->hide();
    }

    m_ui->searchEdit->setPlaceholderText(tr("Search for %1...").arg(resourceKindPlural()));
    m_ui->resourceSelectionButton->setText(tr("Select %1 for download").arg(resourceKindSingular()));

    updateSelectionButton();
    // The flag holds for a single opening: it is reset here, so the next opening searches as
    // usual.
    if (m_suppressInitialSearch)
        m_suppressInitialSearch = false;
    else
        triggerSearch();

    m_ui->searchEdit->setFocus(Qt::OtherFocusReason);
}

QString ResourcePage::getSearchTerm() const
{
    return m_ui->searchEdit->text();
}

// Only changes the text. Setting it from code sends no key press, so the typing timer does not
// start and the caller has to trigger the search.
void ResourcePage::setSearchTerm(const QString &term)
{
    m_ui->searchEdit->setText(term);
}

// Writes the pack back to the current row through the model's setData and returns its result. The
// model must be installed.
bool ResourcePage::setCurrentPack(ModPlatform::IndexedPack::Ptr pack)
{
    return m_model->setData(m_ui->packView->currentIndex(), QVariant::fromValue(pack), Qt::UserRole);
}

// Null without a model, without a current row, or when the row holds no pack, so callers have to
// check the result.
ModPlatform::IndexedPack::Ptr ResourcePage::getCurrentPack() const
{
    if (!m_model)
        return nullptr;
    const QModelIndex current = m_ui->packView->currentIndex();
    if (!current.isValid())
        return nullptr;
    return m_model->data(current, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
}

// Rebuilds the description from what is known of the project so far. It can run twice for one row,
// first with the basic data and again once the details are loaded.
void ResourcePage::updateUi(const QModelIndex &index)
{
    // Details may arrive after the player has moved on; a late answer for another row must not
    // replace the text on show.
    if (index != m_ui->packView->currentIndex())
        return;

    auto current = getCurrentPack();
    if (!current) {
        m_ui->packDescription->setHtml({});
        m_ui->packDescription->flush();
        return;
    }

    // Every text from the platform is escaped, and only web links become anchors.
    QString text = current->websiteUrl.isEmpty() ? current->name.toHtmlEscaped() : anchor(current->websiteUrl, current->name);

    if (!current->authors.isEmpty()) {
        QStringList authors;
        for (const auto &author : current->authors)
            authors << (author.url.isEmpty() ? author.name.toHtmlEscaped() : anchor(author.url, author.name));
        text += QStringLiteral("<br>") + tr(" by ") + authors.join(QStringLiteral(", "));
    }

    // Links, archive notice and body exist only after the details were loaded; until then the page
    // shows name, authors and short description.
    if (current->extraDataLoaded) {
        const auto &extra = current->extraData;
        if (extra.status == QLatin1String("archived")) {
            text += QStringLiteral("<br><br>")
                    + tr("<b>This project has been archived. It will not receive any further updates unless the author decides "
                         "to unarchive the project.</b>");
        }
        if (!extra.donationLinks.isEmpty()) {
            QStringList links;
            for (const auto &donation : extra.donationLinks)
                links << anchor(donation.url, donation.platform);
            text += QStringLiteral("<br><br>") + tr("Donate information: ") + links.join(QStringLiteral(", "));
        }
        if (!extra.issuesUrl.isEmpty() || !extra.sourceUrl.isEmpty() || !extra.wikiUrl.isEmpty() || !extra.discordUrl.isEmpty())
            text += QStringLiteral("<br><br>") + tr("External links:") + QStringLiteral("<br>");
        const auto link = [](const QString &format, const QString &url) {
            return QStringLiteral("- ") + WebLinks::line(format, url) + QStringLiteral("<br>");
        };
        if (!extra.issuesUrl.isEmpty())
            text += link(tr("Issues: <a href=%1>%1</a>"), extra.issuesUrl);
        if (!extra.wikiUrl.isEmpty())
            text += link(tr("Wiki: <a href=%1>%1</a>"), extra.wikiUrl);
        if (!extra.sourceUrl.isEmpty())
            text += link(tr("Source code: <a href=%1>%1</a>"), extra.sourceUrl);
        if (!extra.discordUrl.isEmpty())
            text += link(tr("Discord: <a href=%1>%1</a>"), extra.discordUrl);
    }

    text += QStringLiteral("<hr>");
    // The short description stands in until the details are loaded, and stays if their body is
    // empty.
    text += (current->extraDataLoaded && !current->extraData.body.isEmpty()) ? markdownToHTML(current->extraData.body)
                                                                              : current->description;

    m_ui->packDescription->setHtml(StringUtils::htmlListPatch(text));
    m_ui->packDescription->flush();
}

// Derives the button's state and text from the page, the chosen version and the current pack. Call
// it after changing any of these, since nothing else keeps the button in step.
void ResourcePage::updateSelectionButton()
{
    // A negative index comes from the entry that says no valid version was found. The text is left
    // alone here, so the message set by versionListUpdated stays visible.
    if (!isOpened() || m_selectedVersionIndex < 0) {
        m_ui->resourceSelectionButton->setEnabled(false);
        return;
    }

    m_ui->resourceSelectionButton->setEnabled(true);
    auto current = getCurrentPack();
    if (!current) {
        qCWarning(pageLog) << "Tried to update the selected button but there is not a pack selected";
        return;
    }
    if (!current->versionsLoaded) {
        m_ui->resourceSelectionButton->setText(tr("Select %1 for download").arg(resourceKindSingular()));
        return;
    }
    if (current->versions.isEmpty()) {
        m_ui->resourceSelectionButton->setEnabled(false);
        qCWarning(pageLog) << tr("No version available for the selected pack");
        return;
    }
    // An index from another project's list must not be read.
    if (m_selectedVersionIndex >= current->versions.size()) {
        m_ui->resourceSelectionButton->setEnabled(false);
        return;
    }
    if (current->versions.at(m_selectedVersionIndex).is_currently_selected)
        m_ui->resourceSelectionButton->setText(tr("Deselect %1 for download").arg(resourceKindSingular()));
    else
        m_ui->resourceSelectionButton->setText(tr("Select %1 for download").arg(resourceKindSingular()));
}

// Refills the version box if the row is the current one, and carries out a toggle that was waiting
// for this row's versions. onSelectionChanged also calls it directly for a pack whose versions are
// already loaded.
void ResourcePage::versionListUpdated(const QModelIndex &index)
{
    if (index == m_ui->packView->currentIndex()) {
        {
            // Blocks the change signal while the box is emptied, so onVersionSelectionChanged does
            // not run for a box without entries. The first addItem below then makes row 0 current
            // and reports it.
            const QSignalBlocker blocker(m_ui->versionSelectionBox);
            m_ui->versionSelectionBox->clear();
        }
        if (auto current = getCurrentPack()) {
            const QVariant installed = m_model->getInstalledPackVersion(current);
            for (int i = 0; i < current->versions.size(); ++i) {
                const auto &version = current->versions.at(i);
                if (!m_model->checkVersionFilters(version))
                    continue;
                QString text = version.version;
                if (version.version_type.type != ModPlatform::IndexedVersionType::VersionType::Unknown)
                    text += QStringLiteral(" [%1]").arg(version.version_type.toString());
                if (installed.isValid() && version.fileId == installed)
                    text += tr(" [installed]", "Mod version select");
                // The item data is the index in the full version list. If version 1 of 0 to 3 is
                // filtered out, box rows 0, 1 and 2 carry 0, 2 and 3.
                m_ui->versionSelectionBox->addItem(text, i);
            }
        }
        // The -1 reaches m_selectedVersionIndex through onVersionSelectionChanged and so keeps the
        // button disabled.
        if (m_ui->versionSelectionBox->count() == 0) {
            m_ui->versionSelectionBox->addItem(tr("No valid version found."), -1);
            m_ui->resourceSelectionButton->setText(tr("Cannot select invalid version :("));
        }

        // remove() tells whether the row was waiting and clears it in the same step, so a toggle
        // is carried out once. onResourceToggle updates the button itself for the current row,
        // hence the else.
        if (m_enableQueue.remove(index.row()))
            onResourceToggle(index);
        else
            updateSelectionButton();
    }
    else if (m_enableQueue.remove(index.row())) {
        // Another row is current, so its version box and button stay as they are and only the
        // waiting toggle is done.
        onResourceToggle(index);
    }
}

void ResourcePage::removeResourceFromDialog(const QString &packName)
{
    m_parentDialog->removeResource(packName);
}

// The version is passed by reference because it is the entry in the pack's own list that gets
// marked as picked; a copy would leave the list unmarked.
void ResourcePage::addResourceToDialog(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version)
{
    m_parentDialog->addResource(std::move(pack), version, QStringLiteral("standalone"));
}

void ResourcePage::removeResourceFromPage(const QString &name)
{
    m_model->removePack(name);
}

void ResourcePage::addResourceToPage(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, ResourceFolderModel *packs)
{
    addResourceToPage(std::move(pack), version, packs, QStringLiteral("standalone"));
}

// Puts the pick into this page's model, with metadata indexing unless the global setting turns it
// off.
void ResourcePage::addResourceToPage(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version,
                                     ResourceFolderModel *packs, const QString &downloadReason)
{
    // Without an application or its settings this stays false, so the pick is indexed.
    bool metadataDisabled = false;
    if (auto *application = ApplicationServices::instance(); application && application->settings())
        metadataDisabled = application->settings()->get(GlobalSettingKeys::ModMetadataDisabled);
    m_model->addPack(std::move(pack), version, packs, !metadataDisabled, downloadReason);
}

// The queue holds row numbers, which stand for other projects after a reset; a leftover number
// would toggle the wrong one.
void ResourcePage::modelReset()
{
    m_enableQueue.clear();
}

// Shows the new current row with what is already there and requests the rest. An invalid index, as
// clearForSearch sets it, changes nothing here.
void ResourcePage::onSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    if (!current.isValid())
        return;

    auto pack = m_model->data(current, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
    if (!pack)
        return;

    bool requestLoad = false;
    if (pack->versionsLoaded) {
        versionListUpdated(current);
    }
    else {
        m_ui->resourceSelectionButton->setText(tr("Loading versions..."));
        m_ui->resourceSelectionButton->setEnabled(false);
        requestLoad = true;
    }
    if (!pack->extraDataLoaded)
        requestLoad = true;

    // A queued row has its load under way already: onResourceToggle started it, or the row was
    // current and its selection did. Asking again would repeat the request.
    if (requestLoad && !m_enableQueue.contains(current.row()))
        m_model->loadEntry(current);

    updateUi(current);
}

// Takes the version index from the item data and not from the box row, as the two differ once a
// version is filtered out.
void ResourcePage::onVersionSelectionChanged(int index)
{
    m_selectedVersionIndex = m_ui->versionSelectionBox->itemData(index).toInt();
    updateSelectionButton();
}

// Toggles the version chosen in the box, unlike onResourceToggle, which picks the version itself.
void ResourcePage::onResourceSelected()
{
    if (m_selectedVersionIndex < 0)
        return;

    auto current = getCurrentPack();
    if (!current || !current->versionsLoaded || m_selectedVersionIndex >= current->versions.size())
        return;

    // A reference into the pack's own list, so that marking it shows up in the pack. The shared
    // pointer in current keeps the list alive meanwhile.
    auto &version = current->versions[m_selectedVersionIndex];
    if (version.is_currently_selected)
        removeResourceFromDialog(current->name);
    else
        addResourceToDialog(current, version);

    // Comes after the pick was changed, so the row and the button are refreshed from the new
    // state.
    setCurrentPack(current);
    updateSelectionButton();
    m_ui->packView->repaint();
}

// Picks or drops a project from its row, by check box, double click, Return or middle click.
// Without loaded versions the toggle is put off until versionListUpdated calls this again.
void ResourcePage::onResourceToggle(const QModelIndex &index)
{
    const bool isSelected = index == m_ui->packView->currentIndex();
    auto pack = m_model->data(index, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
    if (!index.isValid() || !pack)
        return;

    if (pack->versionsLoaded) {
        // Any picked version counts, not just the one in the box, so toggling a picked project
        // drops it instead of adding a second version.
        if (anyPicked(*pack)) {
            removeResourceFromDialog(pack->name);
        }
        else {
            // Takes the first version in list order that passes the filters, whatever the version
            // box shows.
            auto version = std::find_if(pack->versions.begin(), pack->versions.end(),
                                        [this](const auto &v) { return m_model->checkVersionFilters(v); });
            if (version == pack->versions.end()) {
                auto *box = new QMessageBox(QMessageBox::Warning, tr("No versions available"),
                                            tr("No versions for '%1' are available.\nThe author likely blocked third-party launchers.")
                                                .arg(pack->name),
                                            QMessageBox::Ok, this);
                // open() returns at once, so the box has to outlive this call and deletes itself
                // when closed.
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::WindowModal);
                box->open();
            }
            else {
                addResourceToDialog(pack, *version);
            }
        }
        if (isSelected)
            updateSelectionButton();
        m_model->setData(index, QVariant::fromValue(pack), Qt::UserRole);
    }
    else {
        // The set keeps a row once, so toggling it again while it loads does not cancel the first
        // toggle. The current row needs no load here, because selecting it requested one.
        m_enableQueue.insert(index.row());
        if (!isSelected)
            m_model->loadEntry(index);
    }
}

// Opens a project link inside the dialog when a provider page can show it, and hands other web
// links to the desktop. Links with a scheme other than http or https are dropped with a warning.
void ResourcePage::openUrl(const QUrl &url)
{
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        qCWarning(pageLog) << "Unsupported scheme" << url.scheme();
        return;
    }

    // Scheme, port, query and fragment are left out, so the patterns need to describe only host
    // and path.
    const QString address = url.host(QUrl::FullyDecoded) + url.path(QUrl::FullyDecoded);
    QString page;
    QString slug;
    const auto handlers = urlHandlers();
    for (auto it = handlers.constBegin(); it != handlers.constEnd(); ++it) {
        const QRegularExpressionMatch match = QRegularExpression(it.key()).match(address);
        if (match.hasMatch()) {
            page = it.value();
            slug = match.captured(1);
            break;
        }
    }

    // No pattern matched, or openProject has tied this page to one project and a jump would lead
    // away from it.
    if (page.isEmpty() || m_doNotJumpToMod) {
        DesktopServices::openUrl(url);
        return;
    }
    // A link to the project already on show would only lead back to it, so it opens outside.
    auto current = getCurrentPack();
    if (!current || current->slug == slug) {
        DesktopServices::openUrl(url);
        return;
    }

    m_parentDialog->selectPage(page);
    ResourcePage *target = m_parentDialog->selectedPage();
    if (!target) {
        DesktopServices::openUrl(url);
        return;
    }
    // The text is set from code and starts no timer, so the search is triggered by hand. It must
    // be started before afterSearch, which looks at the running job.
    target->m_ui->searchEdit->setText(slug);
    target->triggerSearch();

    // The callback may run much later, when the search ends; the guarded pointer turns null if the
    // page is gone by then.
    QPointer<ResourcePage> guard(target);
    target->afterSearch([guard, slug, url] {
        if (!guard)
            return;
        ResourceModel *model = guard->m_model;
        // The search may return several projects, so the row is found by its exact slug. If no
        // loaded row has it, the link opens outside after all.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row);
            auto pack = model->data(index, Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
            if (pack && pack->slug == slug) {
                guard->m_ui->packView->setCurrentIndex(index);
                return;
            }
        }
        DesktopServices::openUrl(url);
    });
}

// Calls then once, when the current search has finished, or at once if none is running. The caller
// therefore has to cope with being called back before this returns.
void ResourcePage::afterSearch(std::function<void()> then)
{
    Task::Ptr job = m_model->activeSearchJob();
    if (!job || !job->isRunning()) {
        then();
        return;
    }
    // The handler needs its own connection to end it, but that exists only after connect()
    // returns. Both sides share this object, which is filled in before the job can report its end.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(job.get(), &Task::finished, this, [connection, then = std::move(then)] {
        // Disconnected before the call, so then cannot run a second time even if it leads to
        // another finished signal from the same job.
        QObject::disconnect(*connection);
        then();
    }, Qt::DirectConnection);
}

// Turns the page into a version chooser for one project: browsing controls are hidden, Reinstall
// and Cancel take the button's place, and the project is found by an ordinary search.
void ResourcePage::openProject(const QVariant &projectId)
{
    m_ui->sortByBox->hide();
    m_ui->searchEdit->hide();
    m_ui->resourceFilterButton->hide();
    m_ui->packView->hide();
    m_ui->resourceSelectionButton->hide();
    m_doNotJumpToMod = true;

    auto *buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("projectButtonBox"));
    QPushButton *ok = buttonBox->addButton(QDialogButtonBox::Ok);
    QPushButton *cancel = buttonBox->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setText(tr("Reinstall"));
    ok->setShortcut(QKeySequence(tr("Ctrl+Return")));
    ok->setEnabled(false);
    cancel->setDefault(false);
    cancel->setAutoDefault(false);
    cancel->setText(tr("Cancel"));
    m_ui->gridLayout_4->addWidget(buttonBox, 1, 2);

    // The pick has to be with the dialog before it is accepted, so the order of these two calls
    // matters.
    connect(ok, &QPushButton::clicked, this, [this] {
        onResourceSelected();
        m_parentDialog->accept();
    });
    connect(cancel, &QPushButton::clicked, m_parentDialog, &ResourceDownloadDialog::reject);
    connect(m_ui->versionSelectionBox, &QComboBox::currentIndexChanged, ok, [this, ok](int index) {
        ok->setEnabled(m_ui->versionSelectionBox->itemData(index).toInt() >= 0);
    });

    // The id becomes a search term with a leading #, so 1234 is searched as #1234. The search edit
    // is hidden but still supplies the term.
    m_ui->searchEdit->setText(QStringLiteral("#") + projectId.toString());
    triggerSearch();

    afterSearch([this] {
        // Making row 0 current runs onSelectionChanged, which loads the versions and details as if
        // the player had clicked it.
        if (m_model->rowCount() > 0)
            m_ui->packView->setCurrentIndex(m_model->index(0));
        else
            m_ui->packDescription->setPlainText(tr("The resource was not found"));
    });
}

// Adds search while typing, Return and middle click to the widgets. Returning true consumes the
// event; all others go on to the widget, so typed characters still reach the search field.
bool ResourcePage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (watched == m_ui->searchEdit) {
            if (keyEvent->key() == Qt::Key_Return) {
                // Return searches without the wait. It is consumed so that it does not travel on
                // to the dialog and press a default button there.
                triggerSearch();
                keyEvent->accept();
                return true;
            }
            if (m_searchTimer.isActive())
                m_searchTimer.stop();
            // Each key starts the wait anew: keys at 0, 100 and 200 ms lead to one timeout at 550
            // ms.
            m_searchTimer.start(350);
        }
        else if (watched == m_ui->packView) {
            if (keyEvent->key() == Qt::Key_Return) {
                onResourceToggle(m_ui->packView->currentIndex());
                keyEvent->accept();
                return true;
            }
        }
    }
    else if (watched == m_ui->packView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouseEvent = static_cast<QMouseEvent *>(event);
        if (mouseEvent->button() == Qt::MiddleButton) {
            // The press position is relative to the viewport, as indexAt expects. Beside the rows
            // the index is invalid and the toggle does nothing.
            onResourceToggle(m_ui->packView->indexAt(mouseEvent->position().toPoint()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes over the model and makes the connections that depend on it. Call it once per page: a
// second call would add the sortings and connections again and lose the first model without
// deleting it.
void ResourcePage::installModel(ResourceModel *model)
{
    m_model = model;
    m_ui->packView->setModel(m_model);
    // Filled before the box is connected below, because the first item added changes the current
    // index and would start a search.
    addSortings();
    connect(m_ui->sortByBox, &QComboBox::currentIndexChanged, this, &ResourcePage::triggerSearch);
    // The selection model belongs to the model set above; connecting before setModel would attach
    // to a different one or none.
    connect(m_ui->packView->selectionModel(), &QItemSelectionModel::currentChanged, this, &ResourcePage::onSelectionChanged);
    connect(m_ui->versionSelectionBox, &QComboBox::currentIndexChanged, this, &ResourcePage::onVersionSelectionChanged);
    connect(m_ui->resourceSelectionButton, &QPushButton::clicked, this, &ResourcePage::onResourceSelected);
    m_ui->packDescription->setMetaEntry(metaEntryBase());
}

// Empties what the page shows of the last project before a new search. With keepCurrentIndex the
// list keeps its current row and loses only the highlight.
void ResourcePage::clearForSearch(bool keepCurrentIndex)
{
    if (!keepCurrentIndex)
        m_ui->packView->selectionModel()->setCurrentIndex({}, QItemSelectionModel::ClearAndSelect);
    m_ui->packView->clearSelection();
    m_ui->packDescription->clear();
    m_ui->versionSelectionBox->clear();
    updateSelectionButton();
}

// Shows progress for a search that is running. Call it after the search was started; a missing or
// finished job leaves the bar alone.
void ResourcePage::watchSearch()
{
    if (auto job = m_model->activeSearchJob(); job && job->isRunning())
        m_fetchProgress.watch(job.get());
}

// The platform's index of the sorting method, not the row of the box. An empty box gives 0.
unsigned int ResourcePage::currentSortIndex() const
{
    return m_ui->sortByBox->currentData().toUInt();
}

// Maps address patterns to the page that shows the project, with the slug as first capture. The
// third pattern holds no resource kind, so it matches projects of any kind on that older host.
QMap<QString, QString> ResourcePage::linkPatterns(const QString &modrinthPath, const QString &curseForgePath)
{
    // The slug ends at the next slash and one closing slash is allowed. Since the patterns are
    // anchored, /resourcepack/some-pack/ yields some-pack, while /resourcepack/some-pack/versions
    // does not match.
    const QString slug = QStringLiteral("([^\\/]+)\\/?");
    return {
        {QRegularExpression::anchoredPattern(QStringLiteral("(?:www\\.)?modrinth\\.com\\/%1\\/").arg(modrinthPath) + slug),
         QStringLiteral("modrinth")},
        {QRegularExpression::anchoredPattern(QStringLiteral("(?:www\\.)?curseforge\\.com\\/minecraft\\/%1\\/").arg(curseForgePath) + slug),
         QStringLiteral("curseforge")},
        {QRegularExpression::anchoredPattern(QStringLiteral("minecraft\\.curseforge\\.com\\/projects\\/") + slug),
         QStringLiteral("curseforge")},
    };
}

// Returns the target of a relative redirect link. An address that has a scheme, or lacks the
// expected query, comes back unchanged.
QUrl ResourcePage::unwrapFlameRedirect(const QUrl &url)
{
    if (!url.scheme().isEmpty())
        return url;
    // The target is encoded twice: %253A becomes %3A here and a colon in the second decoding
    // below. The prefix tested next is 10 characters long, which is what mid(10) skips.
    const QString query = url.query(QUrl::FullyDecoded);
    if (!query.startsWith(QLatin1String("remoteUrl=")))
        return url;
    // The query was decoded once above; the target inside it is encoded once more.
    const QString target = QUrl::fromPercentEncoding(query.mid(10).toUtf8());
    return QUrl(target, QUrl::TolerantMode);
}

// Fills the sort box in ascending order of the platform's indexes, so the lowest one is
// preselected. Each item carries its index for currentSortIndex to read.
void ResourcePage::addSortings()
{
    auto methods = m_model->api().getSortingMethods();
    std::sort(methods.begin(), methods.end(), [](const auto &a, const auto &b) { return a.index < b.index; });
    for (const auto &method : methods)
        m_ui->sortByBox->addItem(method.readable_name, QVariant(unsigned(method.index)));
}

}  // namespace ResourceDownload
