/*
 * Builds and runs a platform's page of the new-instance dialog. Typing, sorting or filtering leads
 * to triggerSearch, which clears the choice and hands the search to the model. Choosing a pack
 * goes through onSelectionChanged to its versions, fetched or already held, and from there
 * suggestCurrent offers the pack with an import task, and later its logo, to the dialog.
 * m_selectedPack and m_versionIndex hold the choice; the index counts into the pack's versions and
 * the version box alike. build must run before the page is used, and late version answers are
 * dropped unless isCurrent still holds.
 */
#include "PlatformPackPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/StringUtils.h"
#include "instances/InstanceImportTask.h"
#include "modplatform/modpack/PackFiles.h"
#include "net/SecureAddress.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/download/WebLinks.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/newinstance/PlatformPackListModel.h"
#include "ui/widgets/ModFilterWidget.h"
#include "ui/widgets/ProgressWidget.h"
#include "ui/widgets/ProjectDescriptionPage.h"
#include "ui/widgets/ProjectItemDelegate.h"

namespace {

Q_LOGGING_CATEGORY(packPageLogC, "launcher.newinstance.packpage")

constexpr int searchDelayMs = 350;

// A link to a web address from a server text; anything else is shown as plain text.
QString linkOrText(const QString &url, const QString &text)
{
    if (!SecureAddress::isWebLink(url))
        return text.toHtmlEscaped();
    // Both values are escaped, so a quote in the address cannot end the href attribute. The
    // two-argument arg fills both places in one pass, so a "%2" inside the address stays as it is.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

// Loaders are sets of flags: a version is dropped for them only when filter and version both name
// loaders and share none, so one that states no loader passes. An empty release list accepts each
// release type, and a null filter keeps the version.
bool keptByFilter(const ModFilterWidget::Filter *filter, const ModPlatform::IndexedVersion &version)
{
    if (!filter)
        return true;
    if (filter->loaders && version.loaders && !(filter->loaders & version.loaders))
        return false;
    if (!filter->releases.empty() &&
        std::find(filter->releases.begin(), filter->releases.end(), version.version_type) == filter->releases.end())
        return false;
    return filter->matchesAnyVersion(version.mcVersion);
}

}  // namespace

PlatformPackPage::PlatformPackPage(NewInstanceDialog *dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog) {}

PlatformPackPage::~PlatformPackPage()
{
    // The handlers work on members, which are destroyed before QObject's own destructor would cut
    // the connections, so they are cut here.
    for (const Task::Ptr &job : {m_categoriesJob, m_versionsJob}) {
        if (job)
            job->disconnect(this);
    }
}

// To be called once: the constructor creates no widget, and a second call would build a second
// set.
void PlatformPackPage::build(Setup setup)
{
    m_setup = std::move(setup);
    m_packModel = m_setup.model;
    resize(800, 600);

    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    if (!m_setup.note.isEmpty()) {
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("label_2"));
        QFont italic = m_note->font();
        italic.setItalic(true);
        m_note->setFont(italic);
        m_note->setAlignment(Qt::AlignCenter);
        m_note->setWordWrap(true);
        m_layout->addWidget(m_note);
    }
    auto *searchRow = new QHBoxLayout();
    searchRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_filterButton = new QPushButton(this);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    searchRow->addWidget(m_filterButton);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->installEventFilter(this);
    searchRow->addWidget(m_searchEdit);
    m_layout->addLayout(searchRow);

    m_fetchProgress = new ProgressWidget(this, false);
    m_fetchProgress->setObjectName(QStringLiteral("fetchProgress"));
    m_fetchProgress->setHideWhenInactive(true);
    m_fetchProgress->setFixedHeight(24);
    m_fetchProgress->progressFormat(QString());
    m_layout->addWidget(m_fetchProgress);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_packView = new QListView(m_splitter);
    m_packView->setObjectName(QStringLiteral("packView"));
    m_packView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_packView->setAlternatingRowColors(true);
    m_packView->setIconSize(QSize(48, 48));
    m_packView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_packView->setModel(m_packModel);
    m_packView->setItemDelegate(new ProjectItemDelegate(this));
    m_packDescription = new ProjectDescriptionPage(m_splitter);
    m_packDescription->setObjectName(QStringLiteral("packDescription"));
    m_packDescription->setMetaEntry(m_setup.imageCacheBase);
    // Links of a server's text open in the browser, and only web addresses do.
    WebLinks::followWebLinksOnly(m_packDescription);
    // Both are already children of the splitter; these calls fix their order, list at 0 and
    // description at 1. The stretch factor below is kept in the description's size policy, so it
    // stays with that widget when createFilterWidget inserts the panel at 0 and the description
    // moves to 2.
    m_splitter->addWidget(m_packView);
    m_splitter->addWidget(m_packDescription);
    m_splitter->setStretchFactor(1, 1);
    m_layout->addWidget(m_splitter, 1);

    auto *bottomRow = new QHBoxLayout();
    bottomRow->setObjectName(QStringLiteral("hboxLayout"));
    m_sortByBox = new QComboBox(this);
    m_sortByBox->setObjectName(QStringLiteral("sortByBox"));
    bottomRow->addWidget(m_sortByBox);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("label"));
    m_versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottomRow->addWidget(m_versionLabel);
    m_versionSelectionBox = new QComboBox(this);
    m_versionSelectionBox->setObjectName(QStringLiteral("versionSelectionBox"));
    m_versionSelectionBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_versionLabel->setBuddy(m_versionSelectionBox);
    bottomRow->addWidget(m_versionSelectionBox, 1);
    m_layout->addLayout(bottomRow);

    if (QAbstractItemView *popup = m_versionSelectionBox->view()) {
        popup->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        popup->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        if (QWidget *container = popup->parentWidget())
            container->setMaximumHeight(300);
    }

    m_searchDelay = new QTimer(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setTimerType(Qt::CoarseTimer);
    connect(m_searchDelay, &QTimer::timeout, this, &PlatformPackPage::triggerSearch);

    // Filled before the connection: the first entry becomes current as it is added, and that
    // signal would call triggerSearch while there is no filter panel yet.
    m_sortByBox->addItems(m_setup.sortEntries);
    connect(m_sortByBox, &QComboBox::currentIndexChanged, this, &PlatformPackPage::triggerSearch);
    // setModel gives the view a new selection model, so this connection has to come after it and
    // would not survive another setModel.
    connect(m_packView->selectionModel(), &QItemSelectionModel::currentChanged, this, &PlatformPackPage::onSelectionChanged);
    connect(m_versionSelectionBox, &QComboBox::currentIndexChanged, this, &PlatformPackPage::onVersionSelectionChanged);

    setTabOrder(m_filterButton, m_searchEdit);
    setTabOrder(m_searchEdit, m_packView);
    setTabOrder(m_packView, m_packDescription);
    setTabOrder(m_packDescription, m_sortByBox);
    setTabOrder(m_sortByBox, m_versionSelectionBox);

    createFilterWidget();
    retranslate();
}

void PlatformPackPage::retranslate()
{
    if (m_note)
        m_note->setText(m_setup.note);
    m_filterButton->setText(tr("Filter options"));
    m_searchEdit->setPlaceholderText(tr("Search and filter..."));
    m_versionLabel->setText(tr("Version selected:"));
}

void PlatformPackPage::createFilterWidget()
{
    std::unique_ptr<ModFilterWidget> panel = ModFilterWidget::create(nullptr, m_setup.extendedFilter);
    panel->setObjectName(QStringLiteral("filterPanel"));
    panel->hide();
    m_filterPanel = panel.release();
    // The splitter owns the panel from here on.
    m_splitter->insertWidget(0, m_filterPanel);
    connect(m_filterButton, &QPushButton::clicked, this, [this] { m_filterPanel->setVisible(m_filterPanel->isHidden()); });
    connect(m_filterPanel, &ModFilterWidget::filterChanged, this, &PlatformPackPage::triggerSearch);

    auto [job, reply] = categoriesRequest();
    m_categoriesJob = job;
    // Without a job the panel simply gets no categories. The same holds for a job that fails,
    // since only success is handled.
    if (!job)
        return;
    connect(job.get(), &Task::succeeded, this, [this, reply = reply] {
        if (m_filterPanel)
            m_filterPanel->setCategories(readCategories(*reply));
    });
    job->start();
}

void PlatformPackPage::openedImpl()
{
    suggestCurrent();
    triggerSearch();
}

void PlatformPackPage::setSearchTerm(QString term)
{
    // setText sends no key event, so eventFilter does not see it and no search starts until
    // triggerSearch runs.
    m_searchEdit->setText(term);
}

QString PlatformPackPage::getSerachTerm() const
{
    return m_searchEdit->text();
}

bool PlatformPackPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
            // Stopping the timer keeps the same text from being searched a second time, and
            // returning true keeps the key from the field and the widgets above it. The keypad's
            // Key_Enter is not Key_Return and takes the delayed way.
            m_searchDelay->stop();
            triggerSearch();
            event->accept();
            return true;
        }
        // Each further key starts the 350 ms anew: keys at 0, 200 and 400 ms lead to one search at
        // about 750 ms. The field takes the key only after this filter, but the text is read when
        // the timer ends.
        m_searchDelay->start(searchDelayMs);
    }
    return QWidget::eventFilter(watched, event);
}

void PlatformPackPage::triggerSearch()
{
    // When a pack was current this runs onSelectionChanged, which drops m_selectedPack and
    // withdraws the offer before the rows go away.
    m_packView->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
    m_packView->clearSelection();
    m_packDescription->clear();
    m_versionSelectionBox->clear();
    // Read before the call, because C++ leaves the order of evaluating arguments open and
    // getFilter could otherwise run first.
    const bool filterChanged = m_filterPanel->hasChanged();
    m_packModel->searchWithTerm(m_searchEdit->text(), m_sortByBox->currentIndex(), m_filterPanel->getFilter(), filterChanged);
    m_fetchProgress->watch(m_packModel->runningSearchJob().get());
}

void PlatformPackPage::onSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    // Clearing sends index -1, so onVersionSelectionChanged resets m_versionIndex while the old
    // pack is still selected; an index from the old list never meets the new pack.
    m_versionSelectionBox->clear();
    // The old choice is withdrawn at once: the dialog must not go on offering a pack the
    // player has moved away from while the new one's versions load.
    if (isOpened() && m_dialog)
        m_dialog->setSuggestedPack();
    if (!current.isValid()) {
        m_selectedPack.reset();
        return;
    }
    m_selectedPack = current.data(Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
    if (!m_selectedPack)
        return;
    // A persistent index follows its row when others are inserted and becomes invalid when a new
    // search resets the model, which isCurrent relies on.
    const QPersistentModelIndex row(current);
    loadDetails(m_selectedPack, row);
    // A pack's versions are held already filtered, so a changed filter needs a new request: what
    // the old filter dropped is no longer there.
    if (!m_selectedPack->versionsLoaded || m_filterPanel->hasChanged())
        loadVersions(row);
    else
        listVersions(true);
    addPlaceholderWhenEmpty();
    updateUi();
}

// Guards against late answers: since the request was sent the player may have chosen another pack,
// or a new search may have emptied the list. Both the pack pointer and the row must still match.
bool PlatformPackPage::isCurrent(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row) const
{
    return pack && pack == m_selectedPack && row.isValid() && row == m_packView->selectionModel()->currentIndex();
}

void PlatformPackPage::storePack(const QPersistentModelIndex &row, const char *warning)
{
    // Stores m_selectedPack, not a pack from the caller, so a callback must have checked isCurrent
    // first.
    if (!m_packModel->setData(row, QVariant::fromValue(m_selectedPack), Qt::UserRole))
        qCWarning(packPageLogC) << warning;
}

void PlatformPackPage::showError(const QString &reason)
{
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open returns at once, unlike exec, so a calling job handler finishes without a nested event
    // loop; the box deletes itself when closed.
    box->open();
}

void PlatformPackPage::loadVersions(const QPersistentModelIndex &row)
{
    qCDebug(packPageLogC).noquote() << m_setup.loadingVersionsLine;
    ResourceAPI::VersionSearchArgs args;
    args.pack = m_selectedPack;
    args.resourceType = ModPlatform::ResourceType::MODPACK;
    ResourceAPI::Callback<QList<ModPlatform::IndexedVersion>> callbacks;
    QPointer<PlatformPackPage> self(this);
    const ModPlatform::IndexedPack::Ptr pack = m_selectedPack;
    callbacks.on_succeed = [self, pack, row](QList<ModPlatform::IndexedVersion> &versions) {
        if (!self || !self->isCurrent(pack, row))
            return;
        pack->versions = versions;
        pack->versionsLoaded = true;
        const std::shared_ptr<ModFilterWidget::Filter> filter = self->m_filterPanel->getFilter();
        // Filtered in place so that box entry and list entry keep the same number: of 10 versions
        // with 3 dropped, 7 remain, and box index 6 is the last of them. suggestCurrent reads the
        // version by that number.
        pack->versions.removeIf([&filter](const ModPlatform::IndexedVersion &version) { return !keptByFilter(filter.get(), version); });
        self->listVersions(false);
        self->storePack(row, "Failed to cache versions for the current pack!");
        self->addPlaceholderWhenEmpty();
        // The first entry added to the empty box becomes current and is suggested by that; this
        // call covers an answer without versions, where the dialog has to be told that nothing is
        // on offer.
        self->suggestCurrent();
    };
    callbacks.on_fail = [self, pack, row](const QString &reason, int) {
        if (self && self->isCurrent(pack, row))
            self->showError(reason);
    };
    // An earlier request is not aborted here; its answer fails isCurrent once another pack is
    // chosen.
    m_versionsJob = client().getProjectVersions(std::move(args), std::move(callbacks));
    if (m_versionsJob)
        m_versionsJob->start();
}

void PlatformPackPage::listVersions(bool cached)
{
    // The entries must keep the order of versions, because the box index is used as the index
    // there.
    for (const ModPlatform::IndexedVersion &version : std::as_const(m_selectedPack->versions))
        m_versionSelectionBox->addItem(versionText(version, cached), versionValue(version));
    if (cached)
        suggestCurrent();
}

QString PlatformPackPage::versionText(const ModPlatform::IndexedVersion &version, bool) const
{
    return version.displayString();
}

void PlatformPackPage::addPlaceholderWhenEmpty()
{
    // versionsLoaded is required so that an empty box does not claim there is no version while the
    // first load is running. The int -1 marks the entry for onVersionSelectionChanged.
    if (m_setup.placeholderVersion && m_selectedPack && m_selectedPack->versionsLoaded && m_versionSelectionBox->count() == 0)
        m_versionSelectionBox->addItem(tr("No version is available!"), -1);
}

void PlatformPackPage::onVersionSelectionChanged(int index)
{
    // The placeholder is told apart by the type of its data, not by the value, so versionValue
    // must not give a plain int for a real version. Nothing is withdrawn here; that is left to the
    // methods that clear or fill the box.
    if (index < 0 || m_versionSelectionBox->itemData(index).typeId() == QMetaType::Int) {
        m_versionIndex = -1;
        return;
    }
    m_versionIndex = index;
    suggestCurrent();
}

QString PlatformPackPage::descriptionHtml() const
{
    // The caller makes sure that a pack is selected, as updateUi does.
    const ModPlatform::IndexedPack &pack = *m_selectedPack;
    QString text = linkOrText(pack.websiteUrl, pack.name);
    if (!pack.authors.isEmpty()) {
        QStringList authors;
        for (const ModPlatform::PackAuthor &author : pack.authors)
            authors << linkOrText(author.url, author.name);
        text += QStringLiteral("<br>") + tr(" by ") + authors.join(QStringLiteral(", "));
    }
    const ModPlatform::ExtraPackData &extra = pack.extraData;
    const bool status = m_setup.projectStatusLines;
    if (status && pack.extraDataLoaded && extra.status == QLatin1String("archived"))
        text += QStringLiteral("<br><br>") + tr("<b>This project has been archived. It will not receive any further updates unless "
                                                "the author decides to unarchive the project.</b>");
    if (status && !extra.donationLinks.isEmpty()) {
        QStringList links;
        for (const ModPlatform::DonationLink &link : extra.donationLinks)
            links << linkOrText(link.url, link.platform);
        text += QStringLiteral("<br><br>") + tr("Donate information: ") + links.join(QStringLiteral(", "));
    }
    QList<std::pair<QString, QString>> externalLinks{{tr("Issues: <a href=%1>%1</a>"), extra.issuesUrl},
                                                     {tr("Wiki: <a href=%1>%1</a>"), extra.wikiUrl},
                                                     {tr("Source code: <a href=%1>%1</a>"), extra.sourceUrl}};
    if (status)
        externalLinks.append({tr("Discord: <a href=%1>%1</a>"), extra.discordUrl});
    QString lines;
    for (const auto &[label, url] : externalLinks) {
        // A project without one of these addresses gets no line for it, and with none at all the
        // heading is left out too.
        if (!url.isEmpty())
            lines += QStringLiteral("- ") + WebLinks::line(label, url) + QStringLiteral("<br>");
    }
    if (!lines.isEmpty())
        text += QStringLiteral("<br><br>") + tr("External links:") + QStringLiteral("<br>") + lines;
    // descriptionBody goes in unescaped, so it has to return HTML fit for display, while
    // pack.description is taken as plain text and escaped.
    text += QStringLiteral("<hr>") + descriptionBody() + pack.description.toHtmlEscaped();
    return StringUtils::htmlListPatch(text);
}

void PlatformPackPage::updateUi()
{
    if (!m_selectedPack)
        return;
    m_packDescription->setHtml(descriptionHtml());
    m_packDescription->flush();
}

// The host must be equal as a whole, without regard to case: with "files.test" as the platform
// host, "cdn.files.test" does not match, and neither does plain http. An empty platform host
// matches nothing.
bool PlatformPackPage::isTrustedSource(const QUrl &url, const QString &platformHost)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !platformHost.isEmpty() &&
           url.host(QUrl::FullyDecoded).compare(platformHost, Qt::CaseInsensitive) == 0;
}

void PlatformPackPage::suggestCurrent()
{
    // A page that is not open must not replace what the open one offers.
    if (!isOpened() || !m_dialog)
        return;
    // Without a usable version the earlier offer is withdrawn, so the dialog does not go on with a
    // pack that is no longer chosen.
    if (!m_selectedPack || m_versionIndex < 0 || m_versionIndex >= m_selectedPack->versions.size()) {
        m_dialog->setSuggestedPack();
        return;
    }
    // This copy keeps the version reference below valid through the calls, and the logo callback
    // later compares it with the selection.
    const ModPlatform::IndexedPack::Ptr pack = m_selectedPack;
    const ModPlatform::IndexedVersion &version = pack->versions.at(m_versionIndex);
    const QUrl url(version.downloadUrl);
    // A server's address never names a local file or another scheme: that would import
    // whatever lies on this machine.
    if (!SecureAddress::isHttpsOrLoopback(url)) {
        qCWarning(packPageLogC) << "Refusing the pack file address" << url;
        m_dialog->setSuggestedPack();
        return;
    }
    const bool trusted = isTrustedSource(url, m_setup.platformHost);
    QMap<QString, QString> extra{{QStringLiteral("pack_id"), pack->addonId.toString()},
                                 {QStringLiteral("pack_version_id"), version.fileId.toString()}};
    auto *task = new InstanceImportTask(url, trusted, this, std::move(extra));
    if (!version.hash.isEmpty())
        task->requireChecksum(PackFiles::hashAlgorithm(version.hash_type), version.hash);
    if (m_setup.suggestVersionName)
        m_dialog->setSuggestedPack(pack->name, version.version, task);
    else
        m_dialog->setSuggestedPack(pack->name, task);

    QPointer<PlatformPackPage> self(this);
    // Asked only after the pack is offered, because a loaded logo calls back before getLogo
    // returns and its icon belongs to this offer. A later getLogo cancels a waiting one, so quick
    // changes of pack or version leave a single callback waiting.
    m_packModel->getLogo(
        pack->logoName, pack->logoUrl,
        [self, pack](const QString &path) {
            // Only while the pack is still the one offered; the file's name is the logo's safe name.
            if (self && self->isOpened() && self->m_selectedPack == pack && self->m_dialog)
                self->m_dialog->setSuggestedIconFromFile(path, self->m_setup.iconPrefix + QFileInfo(path).fileName());
        },
        this);
}
