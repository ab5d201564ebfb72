/*
 * Collects available updates for a set of installed resources, shows them as a checkable tree and
 * turns the checked rows into download tasks. checkCandidates drives the work in a fixed order:
 * ensureMetadata sorts the candidates by provider, a check per provider looks for newer versions,
 * and mod folders may get their dependencies resolved too. The tasks report through signals into
 * member lists while a progress dialog blocks, and the following step reads those lists.
 * appendResource makes a row and links it to its download in m_tasks; getTasks reads that link
 * back, so it gives nothing until checkCandidates has run.
 */
#include "ResourceUpdateDialog.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "content/ModFolderModel.h"
#include "content/Resource.h"
#include "content/ResourceDownloadTask.h"
#include "content/ResourceFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SequentialTask.h"
#include "core/SettingsObject.h"
#include "core/StringUtils.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/EnsureMetadataTask.h"
#include "modplatform/GetModDependenciesTask.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameCheckUpdate.h"
#include "modplatform/modrinth/ModrinthCheckUpdate.h"
#include "ui/Markdown.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/download/ChooseProviderDialog.h"
#include "ui/download/ScrollMessageBox.h"
#include "ui/download/WebLinks.h"
#include "ui/messagebox/CustomMessageBox.h"

namespace {
Q_LOGGING_CATEGORY(updateDialogC, "launcher.ui.download.update")

using Provider = ModPlatform::ResourceProvider;

// Gives the provider for a second lookup. FLAME leads to MODRINTH and any other value leads to
// FLAME, so applying it twice to one of these two returns to the start.
Provider next(Provider provider)
{
    return provider == Provider::FLAME ? Provider::MODRINTH : Provider::FLAME;
}

// Null when there is no application object, so callers test the result before reading a setting.
std::shared_ptr<SettingsObject> globalSettings()
{
    auto *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

// Falls back to the setting's own default value when no settings object exists, so the constructor
// gets a task limit either way.
int concurrentTasks()
{
    const auto settings = globalSettings();
    return settings ? settings->get(GlobalSettingKeys::NumberOfConcurrentTasks)
                    : GlobalSettingKeys::NumberOfConcurrentTasks.defaultValue().toInt();
}

// Without settings this answers false, which leaves dependency resolution on.
bool dependenciesDisabled()
{
    const auto settings = globalSettings();
    return settings && settings->get(GlobalSettingKeys::ModDependenciesDisabled);
}

// Names, reasons and addresses come from files and platforms: text inside the report's markup.
QString escaped(const QString &text)
{
    // toHtmlEscaped leaves the single quote alone, so it is replaced here. The replacement has to
    // come second: done first, the ampersand of its entity would itself be escaped and the entity
    // would show as text.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

// A detail row under `parent` with its raw value kept for copying.
QTreeWidgetItem *detail(QTreeWidgetItem *parent, const QString &text, const QString &raw = QString())
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    // Tests for null rather than empty: the default argument stores nothing, while a value that is
    // empty but not null is still kept.
    if (!raw.isNull())
        item->setData(0, Qt::UserRole, raw);
    return item;
}

}  // namespace

// The second-try task is created here, before any lookup, because onMetadataFailed adds to it
// while ensureMetadata is still running its sequence.
ResourceUpdateDialog::ResourceUpdateDialog(QWidget *parent, BaseInstance *instance, ResourceFolderModel *resourceModel,
                                           QList<Resource *> &searchFor, bool includeDeps,
                                           QList<ModPlatform::ModLoaderType> loadersList)
    : ReviewMessageBox(parent, tr("Confirm resources to update"), QString()),
      m_parent(parent),
      m_resourceModel(resourceModel),
      m_candidates(searchFor),
      m_secondTryMetadata(new ConcurrentTask(QStringLiteral("Second Metadata Search"), concurrentTasks())),
      m_instance(instance),
      m_includeDeps(includeDeps),
      m_loadersList(std::move(loadersList))
{
    setGeometry(0, 0, 800, 600);
    ui->explainLabel->setText(tr("You're about to update the following resources:"));
    ui->onlyCheckedLabel->setText(tr("Only resources with a check will be updated!"));
}

ResourceUpdateDialog::~ResourceUpdateDialog() = default;

// Marks the run as aborted and asks the dialog to close. The reject is queued, so it runs when an
// event loop next handles events for this dialog and not in the middle of checkCandidates; callers
// therefore still have to return right after calling this.
void ResourceUpdateDialog::stop()
{
    m_aborted = true;
    QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

void ResourceUpdateDialog::showError(const QString &reason)
{
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Error"), reason, QMessageBox::Critical, QMessageBox::Ok);
    box->exec();
    box->deleteLater();
}

void ResourceUpdateDialog::showWarnings(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return;
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Warnings"), warnings.join(QLatin1Char('\n')), QMessageBox::Warning,
                                                    QMessageBox::Ok);
    box->exec();
    box->deleteLater();
}

// Runs the whole check and fills the tree. It blocks in nested progress and message dialogs, so
// slots of this object can run before it returns. The steps depend on their order: the metadata
// step fills the per-provider lists the update checks take, and those checks supply the versions
// the dependency step starts from.
void ResourceUpdateDialog::checkCandidates()
{
    if (!ensureMetadata()) {
        m_aborted = true;
        return;
    }

    // Filled by onMetadataFailed during ensureMetadata. These resources are in neither provider
    // list, so going on simply leaves them out of the check.
    if (!m_failedMetadata.isEmpty()) {
        QString body;
        for (const auto &[resource, reason] : std::as_const(m_failedMetadata)) {
            body += tr("Mod name: %1<br>File name: %2<br>Reason: %3<br><br>")
                        .arg(escaped(resource->name()), escaped(resource->fileInfo().fileName()), escaped(reason));
        }
        ScrollMessageBox box(m_parent, tr("Metadata generation failed"),
                             tr("Could not generate metadata for the following resources:<br>Do you wish to proceed without those resources?"),
                             body);
        box.setModal(true);
        if (box.exec() == QDialog::Rejected) {
            stop();
            return;
        }
    }

    // An instance of another type makes the cast null, which gives an empty version and ends in
    // the same error as a profile that names no game version.
    auto *minecraft = dynamic_cast<MinecraftInstance *>(m_instance);
    const QString gameVersion = minecraft ? minecraft->getPackProfile()->getComponentVersion(QStringLiteral("net.minecraft")) : QString();
    if (gameVersion.isEmpty()) {
        showError(tr("The instance names no game version, so there is nothing to check updates against."));
        stop();
        return;
    }
    m_gameVersions = {Version(gameVersion)};

    // Lives on the stack, which works because execWithTask below blocks until the run is over and
    // the connections made to this task end with it.
    SequentialTask checkTask(tr("Checking for updates"));
    if (!m_modrinthToUpdate.isEmpty()) {
        // Held in a member rather than a local because takeUpdates reads the updates and
        // dependencies after the sequence has finished. With no Modrinth resources the pointer is
        // not set here and no check is queued.
        m_modrinthCheckTask.reset(new ModrinthCheckUpdate(m_modrinthToUpdate, m_gameVersions, m_loadersList, m_resourceModel));
        connect(m_modrinthCheckTask.get(), &CheckUpdateTask::checkFailed, this,
                [this](Resource *resource, const QString &reason, const QString &link) {
                    m_failedCheckUpdate.append({resource, reason, QUrl(link)});
                });
        checkTask.addTask(m_modrinthCheckTask);
    }
    if (!m_flameToUpdate.isEmpty()) {
        m_flameCheckTask.reset(new FlameCheckUpdate(m_flameToUpdate, m_gameVersions, m_loadersList, m_resourceModel));
        connect(m_flameCheckTask.get(), &CheckUpdateTask::checkFailed, this,
                [this](Resource *resource, const QString &reason, const QString &link) {
                    m_failedCheckUpdate.append({resource, reason, QUrl(link)});
                });
        checkTask.addTask(m_flameCheckTask);
    }
    connect(&checkTask, &Task::failed, this, &ResourceUpdateDialog::showError);
    // Capturing the local by reference is valid here because the signal comes from that same
    // object and cannot fire after its destruction.
    connect(&checkTask, &Task::succeeded, this, [this, &checkTask] { showWarnings(checkTask.warnings()); });

    {
        ProgressDialog progress(m_parent);
        progress.setSkipButton(true, tr("Abort"));
        progress.setWindowTitle(tr("Checking for updates..."));
        if (progress.execWithTask(&checkTask) == QDialog::Rejected) {
            stop();
            return;
        }
    }

    QList<std::shared_ptr<GetModDependenciesTask::PackDependency>> selectedVersions;
    // Adds a row for every update of one check and gathers that check's dependencies for the later
    // resolving step. A null check means the provider had nothing to look up.
    auto takeUpdates = [this, &selectedVersions](CheckUpdateTask *check) {
        if (!check)
            return;
        const QList<CheckUpdateTask::Update> updates = check->getUpdates();
        for (const CheckUpdateTask::Update &update : updates) {
            qCDebug(updateDialogC) << QStringLiteral("Mod %1 has an update available!").arg(update.name);
            appendResource(update);
        }
        selectedVersions.append(check->getDependencies());
    };
    takeUpdates(m_modrinthCheckTask.get());
    takeUpdates(m_flameCheckTask.get());

    // The checkFailed handlers above collected these while the sequence ran. The body is markup,
    // so names and reasons are escaped, and the reason and link parts appear only when they are
    // not empty.
    if (!m_failedCheckUpdate.isEmpty()) {
        QString body;
        for (const FailedCheck &failed : std::as_const(m_failedCheckUpdate)) {
            qCDebug(updateDialogC) << failed.resource->name() << "failed to check for updates!";
            body += tr("Mod name: %1").arg(escaped(failed.resource->name())) + QStringLiteral("<br>");
            if (!failed.reason.isEmpty())
                body += tr("Reason: %1").arg(escaped(failed.reason)) + QStringLiteral("<br>");
            if (!failed.recoveryLink.isEmpty()) {
                // Only a web page becomes a link; anything else stays text to read.
                body += tr("Possible solution: Getting the latest version manually:<br>%1<br>")
                            .arg(WebLinks::anchor(failed.recoveryLink.toString()));
            }
            body += QStringLiteral("<br>");
        }
        ScrollMessageBox box(m_parent, tr("Failed to check for updates"),
                             tr("Could not check or get the following resources for updates:<br>Do you wish to proceed without those resources?"),
                             body, QStringLiteral("Disable unavailable mods"));
        box.setModal(true);
        if (box.exec() != QDialog::Accepted) {
            stop();
            return;
        }
        // The resources are disabled at this point, before the player has confirmed the update
        // list itself; rejecting the dialog later does not enable them again here.
        if (box.isOptionChecked()) {
            for (const FailedCheck &failed : std::as_const(m_failedCheckUpdate))
                failed.resource->enable(EnableAction::DISABLE);
        }
    }

    // The cast is null for folder models of other kinds, so those skip the dependency step
    // whatever the setting says.
    auto *modFolder = qobject_cast<ModFolderModel *>(m_resourceModel);
    if (m_includeDeps && !dependenciesDisabled() && modFolder) {
        auto dependencyTask = makeShared<GetModDependenciesTask>(m_instance, modFolder, selectedVersions);
        connect(dependencyTask.get(), &Task::failed, this, &ResourceUpdateDialog::showError);
        // The slot lives in the task's own connection. A shared pointer captured there would make
        // the task keep itself alive, so the lambda holds a weak one and tests it.
        QPointer<GetModDependenciesTask> weak(dependencyTask.get());
        connect(dependencyTask.get(), &Task::succeeded, this, [this, weak] {
            if (weak)
                showWarnings(weak->warnings());
        });
        {
            ProgressDialog progress(m_parent);
            progress.setSkipButton(true, tr("Abort"));
            progress.setWindowTitle(tr("Checking for dependencies..."));
            if (progress.execWithTask(dependencyTask.get()) == QDialog::Rejected) {
                stop();
                return;
            }
        }

        const auto extraInfo = dependencyTask->getExtraInfo();
        for (const auto &dependency : dependencyTask->resolvedDependencies()) {
            QString changelog = dependency->version.changelog;
            // The changelog of a FLAME file is requested separately by project and file id; for
            // other providers the text already in the version is used.
            if (dependency->pack->provider == Provider::FLAME)
                changelog = FlameAPI().getModFileChangelog(dependency->version.addonId.toInt(), dependency->version.fileId.toInt());
            auto download = makeShared<ResourceDownloadTask>(dependency->pack, dependency->version, m_resourceModel, true,
                                                             QStringLiteral("dependency"));
            // The lookup key is the project id as a string. A dependency without an entry gets a
            // default-constructed value rather than an error.
            const GetModDependenciesTask::DependencyExtraInfo extra = extraInfo.value(dependency->version.addonId.toString());
            CheckUpdateTask::Update update;
            update.name = dependency->pack->name;
            update.old_version = tr("Not installed");
            update.new_version = dependency->version.version;
            update.new_version_type = dependency->version.version_type;
            update.changelog = changelog;
            update.provider = dependency->pack->provider;
            update.download = download;
            // A dependency that may already be installed is listed but starts unchecked, so
            // getTasks leaves it out unless the player checks it.
            update.enabled = !extra.maybeInstalled;
            appendResource(update, extra.requiredBy);
        }
    }

    if (ui->modTreeWidget->topLevelItemCount() == 0) {
        m_noUpdates = true;
    } else {
        // Orders the resources by name, then the loop turns the details around. With the English
        // texts, descending order puts "Required by" first, then "Provider", "Old version", "New
        // version" and "New Version Type", with the changelog last. The order comes from the
        // displayed text, so changing a label or its translation can move a row.
        ui->modTreeWidget->sortItems(0, Qt::AscendingOrder);
        // Not recursive: only the detail rows turn, the requirers under "Required by:" stay ascending.
        for (int row = 0; row < ui->modTreeWidget->topLevelItemCount(); ++row)
            ui->modTreeWidget->topLevelItem(row)->sortChildren(0, Qt::DescendingOrder);
    }

    if (m_aborted || m_noUpdates)
        QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// Splits the candidates into those ready to check and those that need a metadata lookup, then runs
// the lookups. Ready ones go straight to onMetadataEnsured; the others need a provider from the
// player. Returns false when the progress dialog is rejected. Lookup failures do not show in the
// result but end up in m_failedMetadata.
bool ResourceUpdateDialog::ensureMetadata()
{
    const QDir indexDir = m_resourceModel->indexDir();
    SequentialTask sequence(tr("Looking for metadata"));
    QList<Resource *> modrinthLookups;
    QList<Resource *> flameLookups;
    bool skipRest = false;
    bool confirmRest = false;
    Provider rememberedProvider = Provider::MODRINTH;
    bool rememberedTryOthers = false;

    for (Resource *candidate : m_candidates) {
        if (candidate->status() != ResourceStatus::NO_METADATA) {
            onMetadataEnsured(candidate);
            continue;
        }
        // Tested before confirmRest, so a skip for the rest wins. Folders and skipped resources
        // drop out silently: they reach neither a provider list nor the failure report.
        if (skipRest || candidate->type() == ResourceType::FOLDER)
            continue;
        // The player has answered for all the rest. For example, with A, B and C lacking metadata,
        // choosing Modrinth for A with confirmAll set puts all three in modrinthLookups after a
        // single question.
        if (confirmRest) {
            (rememberedProvider == Provider::MODRINTH ? modrinthLookups : flameLookups).append(candidate);
            m_tryOthers.insert(candidate->internalId(), rememberedTryOthers);
            continue;
        }

        ChooseProviderDialog chooser(this, false, true);
        chooser.setDescription(tr("The resource '%1' does not have a metadata yet. We need to generate it in order to track relevant "
                                  "information on how to update this mod. To do this, please select a mod provider which we can use "
                                  "to check for updates for this mod.")
                                   .arg(candidate->name()));
        const bool confirmed = chooser.exec() == QDialog::Accepted;
        // Read whether or not the chooser was accepted, because the skipAll flag below has to take
        // effect on either outcome. Only an accepted answer queues this candidate for lookup.
        const ChooseProviderDialog::Answer answer = chooser.answer();
        if (answer.confirmAll) {
            rememberedProvider = answer.chosen;
            rememberedTryOthers = answer.tryOthers;
        }
        // Remembered per resource because the failure signal arrives later, when the chooser is
        // gone; connectMetadataTask looks it up by the same id.
        m_tryOthers.insert(candidate->internalId(), answer.tryOthers);
        if (confirmed)
            (answer.chosen == Provider::MODRINTH ? modrinthLookups : flameLookups).append(candidate);
        skipRest = answer.skipAll;
        confirmRest = answer.confirmAll;
    }

    for (const auto &[provider, lookups] : {std::pair{Provider::MODRINTH, &modrinthLookups}, std::pair{Provider::FLAME, &flameLookups}}) {
        if (lookups->isEmpty())
            continue;
        auto task = makeShared<EnsureMetadataTask>(*lookups, indexDir, provider);
        connectMetadataTask(task.get(), provider, true);
        // The hashing task, when there is one, is queued ahead of the lookup so that it has
        // finished by the time the lookup starts.
        if (const Task::Ptr hashing = task->getHashingTask())
            sequence.addTask(hashing);
        sequence.addTask(task);
    }
    // Still empty when nothing has failed yet. The first lookups add their retries to it as they
    // fail, so it must stay last in the sequence; placed earlier, it would start before those
    // retries were known.
    sequence.addTask(m_secondTryMetadata);

    ProgressDialog progress(m_parent);
    progress.setSkipButton(true, tr("Abort"));
    progress.setWindowTitle(tr("Generating metadata..."));
    return progress.execWithTask(&sequence) != QDialog::Rejected;
}

// Wires a lookup to the two outcome handlers. The task must really be an EnsureMetadataTask, since
// the cast is unchecked. The tryOthers argument says whether a failure may lead to another
// provider at all; the player's answer for the resource must agree as well. First lookups pass
// true and retries pass false, which limits a resource to two attempts.
void ResourceUpdateDialog::connectMetadataTask(Task *task, Provider provider, bool tryOthers)
{
    auto *metadata = static_cast<EnsureMetadataTask *>(task);
    connect(metadata, &EnsureMetadataTask::metadataReady, this, &ResourceUpdateDialog::onMetadataEnsured);
    connect(metadata, &EnsureMetadataTask::metadataFailed, this, [this, provider, tryOthers](Resource *resource) {
        onMetadataFailed(resource, tryOthers && m_tryOthers.value(resource->internalId()), provider);
    });
    connect(metadata, &Task::failed, this, &ResourceUpdateDialog::showError);
}

// Puts the resource in the update list of the provider its metadata names; anything but FLAME goes
// to the Modrinth list. A resource without metadata is left out and not reported as failed.
void ResourceUpdateDialog::onMetadataEnsured(Resource *resource)
{
    if (!resource->metadata())
        return;
    (resource->metadata()->provider == Provider::FLAME ? m_flameToUpdate : m_modrinthToUpdate).append(resource);
}

// Either records a final failure or queues one retry with the other provider. For example, a
// resource that fails on MODRINTH with tryOthers set gets a FLAME lookup; if that fails too, this
// runs again with tryOthers false and the resource lands in m_failedMetadata.
void ResourceUpdateDialog::onMetadataFailed(Resource *resource, bool tryOthers, Provider firstChoice)
{
    if (!tryOthers) {
        m_failedMetadata.append({resource, tr("Couldn't find a valid version on the selected mod provider(s)")});
        return;
    }
    auto task = makeShared<EnsureMetadataTask>(resource, m_resourceModel->indexDir(), next(firstChoice));
    connectMetadataTask(task.get(), next(firstChoice), false);
    // m_secondTryMetadata is a ConcurrentTask, so adding the two separately could run the lookup
    // beside its hashing. Wrapping them in a sequence keeps the hashing first while different
    // retries may still overlap.
    if (const Task::Ptr hashing = task->getHashingTask()) {
        auto both = makeShared<SequentialTask>(QString());
        both->addTask(hashing);
        both->addTask(task);
        m_secondTryMetadata->addTask(both);
    } else {
        m_secondTryMetadata->addTask(task);
    }
}

// Builds the row of one update or dependency: a check box with the name, detail rows below it and
// the changelog in a nested text view. requiredBy is empty for plain updates, which also keeps
// them out of m_deps.
void ResourceUpdateDialog::appendResource(const CheckUpdateTask::Update &info, QStringList requiredBy)
{
    auto *row = new QTreeWidgetItem(ui->modTreeWidget);
    row->setText(0, info.name);
    if (info.enabled) {
        row->setCheckState(0, Qt::Checked);
    } else {
        row->setCheckState(0, Qt::Unchecked);
        row->setToolTip(0, tr("Mod was disabled as it may be already installed."));
    }

    const QString provider = ModPlatform::ProviderCapabilities::readableName(info.provider);
    detail(row, tr("Provider: %1").arg(provider), provider);
    detail(row, tr("Old version: %1").arg(info.old_version), info.old_version);
    detail(row, tr("New version: %1").arg(info.new_version), info.new_version);
    if (info.new_version_type) {
        const QString type = info.new_version_type->toString();
        detail(row, tr("New Version Type: %1").arg(type), type);
    }
    // A single name fits on the detail row itself; with two or more, the row becomes a heading
    // with a child per name.
    if (requiredBy.size() == 1) {
        detail(row, tr("Required by: %1").arg(requiredBy.first()), requiredBy.first());
    } else if (requiredBy.size() > 1) {
        QTreeWidgetItem *requirement = detail(row, tr("Required by:"));
        for (const QString &name : std::as_const(requiredBy))
            detail(requirement, name);
    }
    // Rows with a requirer are remembered as dependencies, and the first of them brings up the
    // button that concerns them.
    if (!requiredBy.isEmpty()) {
        ui->toggleDepsButton->show();
        m_deps.append(row);
    }

    QTreeWidgetItem *heading = detail(row, tr("Changelog of the latest version"));
    // The row has no text of its own because the browser widget covers it; the unrendered
    // changelog is kept as its raw value.
    QTreeWidgetItem *changelogRow = detail(heading, QString(), info.changelog);
    auto *changelog = new QTextBrowser(ui->modTreeWidget);
    // Modrinth changelogs are Markdown and need converting, while those of the other provider are
    // passed on as HTML.
    const QString html = info.provider == Provider::MODRINTH ? markdownToHTML(info.changelog) : info.changelog;
    changelog->setHtml(StringUtils::htmlListPatch(html));
    WebLinks::followWebLinksOnly(changelog);
    changelog->setLineWrapMode(QTextEdit::WidgetWidth);
    changelog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The row must already be in the tree for this to work, which its parent chain ensures. From
    // here the tree owns the widget.
    ui->modTreeWidget->setItemWidget(changelogRow, 0, changelog);

    // Opens just the top row, so the details show while the changelog stays folded under its
    // heading.
    row->setExpanded(true);
    // Keyed by the item pointer, which stays valid when the tree is sorted because sorting moves
    // the items without recreating them.
    m_tasks.insert(row, info.download);
}

// Returns the downloads of the rows checked at the time of the call, in the tree's present order.
// Only top-level rows count, as these alone carry a check box and a task.
QList<shared_qobject_ptr<ResourceDownloadTask>> ResourceUpdateDialog::getTasks()
{
    QList<shared_qobject_ptr<ResourceDownloadTask>> tasks;
    for (int index = 0; index < ui->modTreeWidget->topLevelItemCount(); ++index) {
        QTreeWidgetItem *row = ui->modTreeWidget->topLevelItem(index);
        if (row->checkState(0) == Qt::Checked) {
            // value gives null for a row without a task, and an update may carry a null download
            // as well; both are skipped, so the list holds no null entries.
            if (const auto task = m_tasks.value(row))
                tasks.append(task);
        }
    }
    return tasks;
}
