/*
 * Carries the picks from the provider pages through the review to the caller. The kind's
 * constructor builds the page container, then connects the buttons, then restores the size. Pages
 * add and remove picks through the dialog, which spreads a removal over all pages and sets the OK
 * button anew. confirm adds missing dependencies, shows the review and ends in accept, or takes
 * those dependencies back. The dialog keeps no list of its own: getTasks collects the picks from
 * the pages at each call.
 */
#include "ResourceDownloadDialog.h"

#include <QDialogButtonBox>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/SettingsObject.h"
#include "modplatform/GetModDependenciesTask.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/download/ResourcePage.h"
#include "ui/download/ReviewMessageBox.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/pageframework/PageContainer.h"

namespace ResourceDownload {

namespace {

Q_LOGGING_CATEGORY(dialogLog, "launcher.ui.download")

std::shared_ptr<SettingsObject> globalSettings()
{
    // Null without application services; the geometry is then neither read nor written.
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

}  // namespace

ResourceDownloadDialog::ResourceDownloadDialog(QWidget *parent, ResourceFolderModel *base_model, bool suppressInitialSearch)
    : QDialog(parent), m_base_model(base_model), m_suppressInitialSearch(suppressInitialSearch)
{
    setObjectName(QStringLiteral("ResourceDownloadDialog"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_vertical_layout = new QVBoxLayout(this);
    m_vertical_layout->setObjectName(QStringLiteral("verticalLayout"));

    // Half the parent's width and three quarters of its height, but at least 400 each: a parent of
    // 1000 by 500 gives 500 by 400.
    resize(std::max(400, int(0.5 * parent->width())), std::max(400, int(0.75 * parent->height())));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("new")));

    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    // Stays off until setButtonStatus finds a pick on some page.
    ok->setEnabled(false);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setText(tr("Review and confirm"));
    ok->setShortcut(QKeySequence(tr("Ctrl+Return")));
    // An auto-default button becomes the default while it has the focus, so Cancel or Help would
    // otherwise take the Enter key from OK.
    for (auto which : {QDialogButtonBox::Cancel, QDialogButtonBox::Help}) {
        m_buttons->button(which)->setDefault(false);
        m_buttons->button(which)->setAutoDefault(false);
    }
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttons->button(QDialogButtonBox::Help)->setText(tr("Help"));

    setWindowModality(Qt::WindowModal);
}

ResourceDownloadDialog::~ResourceDownloadDialog() = default;

QString ResourceDownloadDialog::dialogTitle()
{
    return tr("Download %1").arg(resourcesText());
}

void ResourceDownloadDialog::initializeContainer()
{
    m_container = new PageContainer(this, {}, this);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_container->layout()->setContentsMargins(0, 0, 0, 0);
    m_vertical_layout->addWidget(m_container);
    m_container->addButtons(m_buttons);
    connect(m_container, &PageContainer::selectedPageChanged, this, &ResourceDownloadDialog::selectedPageChanged);
}

// Needs the container, to which Help is connected. resourcesText is virtual: called from the base
// constructor it would put the base's "resources" into the tooltip instead of the kind's own word.
void ResourceDownloadDialog::connectButtons()
{
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setToolTip(
        tr("Opens a new popup to review your selected %1 and confirm your selection. Shortcut: Ctrl+Return").arg(resourcesText()));
    connect(ok, &QPushButton::clicked, this, &ResourceDownloadDialog::confirm);
    connect(m_buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &ResourceDownloadDialog::reject);
    connect(m_buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, m_container, &PageContainer::help);
}

void ResourceDownloadDialog::restoreSavedGeometry()
{
    const auto *key = geometrySettingKey();
    auto settings = globalSettings();
    if (!key || !settings)
        return;
    // The setting holds the geometry bytes as Base64 text. An empty one decodes to no bytes, which
    // Qt refuses, and the size set by the constructor stays.
    restoreGeometry(QByteArray::fromBase64(settings->get(*key).toUtf8()));
}

// Runs from accept and reject, while the kind's dialog is still whole; in the base destructor
// geometrySettingKey would resolve to the base and give null.
void ResourceDownloadDialog::saveGeometrySetting()
{
    const auto *key = geometrySettingKey();
    auto settings = globalSettings();
    if (key && settings)
        settings->set(*key, QString::fromUtf8(saveGeometry().toBase64()));
}

bool ResourceDownloadDialog::curseForgeAvailable()
{
    auto *application = ApplicationServices::instance();
    return application && (application->capabilities() & ApplicationServices::SupportsFlame);
}

// The page must have its model by now, as the page constructors see to with installModel: the
// connections are made to that one model object and do not follow a later replacement.
BasePage *ResourceDownloadDialog::makePage(ResourcePage *page)
{
    page->setSuppressInitialSearch(m_suppressInitialSearch);
    ResourceModel *model = page->model();
    connect(model, &ResourceModel::versionListUpdated, page, &ResourcePage::versionListUpdated);
    connect(model, &ResourceModel::projectInfoUpdated, page, &ResourcePage::updateUi);
    connect(model, &QAbstractItemModel::modelReset, page, &ResourcePage::modelReset);
    return page;
}

void ResourceDownloadDialog::accept()
{
    saveGeometrySetting();
    QDialog::accept();
}

// Escape and the window's close button come here too, since QDialog sends both to reject. With
// picks present the player is asked first, and No, the preselected answer, leaves the dialog open
// with its picks.
void ResourceDownloadDialog::reject()
{
    const auto picks = getTasks();
    if (!picks.isEmpty()) {
        auto *box = CustomMessageBox::selectable(
            this, tr("Confirmation Needed"),
            tr("You have %1 selected resources.\nAre you sure you want to close this dialog?").arg(picks.size()),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const int answer = box->exec();
        box->deleteLater();
        if (answer != QMessageBox::Yes)
            return;
    }
    saveGeometrySetting();
    QDialog::reject();
}

// Runs the dependency check if the kind has one, fills the review with a row per pick and acts on
// the answer. The review dialog is created first, so each way out has to delete it.
void ResourceDownloadDialog::confirm()
{
    auto *confirmDialog = ReviewMessageBox::create(this, tr("Confirm %1 to download").arg(resourcesText()));
    confirmDialog->retranslateUi(resourcesText());

    // Remembers what the check added, to take it back when the review is cancelled.
    QStringList dependencyNames;
    QHash<QString, GetModDependenciesTask::DependencyExtraInfo> extraInfo;
    if (auto task = getModDependenciesTask()) {
        connect(task.get(), &Task::failed, this, [this](const QString &reason) {
            auto *box = CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical);
            box->exec();
            box->deleteLater();
        });
        // Weak, because the connection belongs to the task: a shared pointer captured in it would
        // make the task keep itself alive.
        QPointer<GetModDependenciesTask> weak(task.get());
        connect(task.get(), &Task::succeeded, this, [this, weak] {
            if (!weak || weak->warnings().isEmpty())
                return;
            auto *box = CustomMessageBox::selectable(this, tr("Warnings"), weak->warnings().join(QLatin1Char('\n')), QMessageBox::Warning);
            box->exec();
            box->deleteLater();
        });

        ProgressDialog progress(this);
        progress.setWindowTitle(tr("Checking for dependencies..."));
        progress.setSkipButton(true, tr("Abort"));
        // A failed or aborted check closes the whole dialog. The reject is queued so that this
        // method and its local progress dialog are finished before it runs, as it may open a
        // question of its own.
        if (progress.execWithTask(task.get()) != QDialog::Accepted) {
            delete confirmDialog;
            QMetaObject::invokeMethod(this, &ResourceDownloadDialog::reject, Qt::QueuedConnection);
            return;
        }
        // Dependencies go to the page now shown, and a pick of the same name on another page gives
        // way to them.
        for (const auto &dependency : task->resolvedDependencies()) {
            addResource(dependency->pack, dependency->version, QStringLiteral("dependency"));
            dependencyNames << dependency->pack->name;
        }
        extraInfo = task->getExtraInfo();
    }

    // Collected only now, so that the dependencies just added get their rows too. Case is ignored
    // in the order: "beta" comes before "Gamma".
    auto picks = getTasks();
    std::sort(picks.begin(), picks.end(),
              [](const DownloadTaskPtr &a, const DownloadTaskPtr &b) { return a->getName().compare(b->getName(), Qt::CaseInsensitive) < 0; });
    for (const auto &pick : std::as_const(picks)) {
        const auto &pack = pick->getPack();
        const auto &version = pick->getVersion();
        // The extra information is keyed by the project id as text. A pick without an entry has
        // nothing that requires it and is enabled; one marked as maybe installed starts disabled.
        const auto info = extraInfo.constFind(pack->addonId.toString());
        ReviewMessageBox::res_info row;
        row.name = pack->name;
        row.filename = version.fileName;
        row.provider = QString::fromLatin1(ModPlatform::ProviderCapabilities::name(pack->provider));
        row.required_by = info == extraInfo.constEnd() ? QStringList() : info->requiredBy;
        row.version_type = version.version_type.toString();
        row.enabled = info == extraInfo.constEnd() || !info->maybeInstalled;
        confirmDialog->appendResource(std::move(row));
    }

    if (confirmDialog->exec() == QDialog::Accepted) {
        // Deselected names leave all the pages before accept, so that getTasks gives the caller
        // only what was kept. The OK button needs no update, as the dialog closes.
        const QStringList deselected = confirmDialog->deselectedResources();
        for (BasePage *page : m_container->getPages()) {
            if (auto *resourcePage = dynamic_cast<ResourcePage *>(page)) {
                for (const QString &name : deselected)
                    resourcePage->removeResourceFromPage(name);
            }
        }
        delete confirmDialog;
        this->accept();
        return;
    }
    delete confirmDialog;
    for (const QString &name : std::as_const(dependencyNames))
        removeResource(name);
}

void ResourceDownloadDialog::addResource(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion &version, const QString &reason)
{
    // The removal has to come first: it drops the name from all pages, this one included, and done
    // afterwards it would take the new pick away again.
    removeResource(pack->name);
    if (ResourcePage *page = selectedPage())
        page->addResourceToPage(pack, version, m_base_model, reason);
    setButtonStatus();
}

void ResourceDownloadDialog::removeResource(const QString &name)
{
    for (BasePage *page : m_container->getPages()) {
        if (auto *resourcePage = dynamic_cast<ResourcePage *>(page))
            resourcePage->removeResourceFromPage(name);
    }
    setButtonStatus();
}

bool ResourceDownloadDialog::selectPage(const QString &pageId)
{
    if (!m_container->getPage(pageId))
        return false;
    return m_container->selectPage(pageId);
}

ResourcePage *ResourceDownloadDialog::selectedPage() const
{
    // The cast also gives null when the page shown is not a ResourcePage.
    return m_container ? dynamic_cast<ResourcePage *>(m_container->selectedPage()) : nullptr;
}

QList<DownloadTaskPtr> ResourceDownloadDialog::getTasks() const
{
    QList<DownloadTaskPtr> tasks;
    if (!m_container)
        return tasks;
    for (BasePage *page : m_container->getPages()) {
        if (auto *resourcePage = dynamic_cast<ResourcePage *>(page))
            tasks.append(resourcePage->selectedPacks());
    }
    return tasks;
}

// OK is enabled while at least one page has a pick. Called after each change of the picks through
// the dialog; the container must exist.
void ResourceDownloadDialog::setButtonStatus()
{
    bool any = false;
    for (BasePage *page : m_container->getPages()) {
        if (auto *resourcePage = dynamic_cast<ResourcePage *>(page))
            any = any || resourcePage->hasSelectedPacks();
    }
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(any);
}

void ResourceDownloadDialog::selectedPageChanged(BasePage *previous, BasePage *selected)
{
    // The first page shown has no predecessor and so no search term to take over.
    if (!previous)
        return;
    auto *previousPage = dynamic_cast<ResourcePage *>(previous);
    if (!previousPage) {
        qCCritical(dialogLog) << "Page '" << previous->displayName() << "' in ResourceDownloadDialog is not a ResourcePage!";
        return;
    }
    if (auto *selectedResourcePage = dynamic_cast<ResourcePage *>(selected))
        selectedResourcePage->setSearchTerm(previousPage->getSearchTerm());
}

void ResourceDownloadDialog::setResourceMetadata(const std::shared_ptr<Packwiz::V1::Mod> &meta)
{
    if (!meta)
        return;
    // The provider's name doubles as the page id, so a page is found here only if it carries that
    // same string as its id.
    const QString pageId = QString::fromLatin1(ModPlatform::ProviderCapabilities::name(meta->provider));
    selectPage(pageId);
    setWindowTitle(tr("Change %1 version").arg(meta->name));
    // Without the page list and the buttons the player stays with this one project.
    m_container->setPageListVisible(false);
    m_buttons->hide();
    if (ResourcePage *page = selectedPage())
        page->openProject(meta->project_id);
}

}  // namespace ResourceDownload
