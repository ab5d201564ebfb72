/*
 * Runs rounds of loading and dependency resolution over a component list until the list settles or
 * the task fails. A round tries to bind each component to a local patch or to meta-data, carries
 * out the queued update actions, then compares the merged requirements with what the list holds. A
 * round that waits for downloads goes on from the last load report, through the same two steps.
 * Adding or re-versioning a dependency starts another round, because the newly loaded files can
 * bring requirements of their own. Pending loads refer to components by list position, so the list
 * must keep its order while they run.
 */
#include "ComponentUpdateTask.h"

#include "Component.h"
#include "core/GameServices.h"
#include "versions/OneSixVersionFormat.h"
#include "PackProfile.h"
#include "ProfileLogging.h"
#include "ProfileUtils.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"

#include "core/Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>

namespace {

// The values are ordered by gravity, because loadComponents folds the outcomes of a round with
// std::max: one Failed outweighs any number of Pending or Loaded.
enum class LoadOutcome { Loaded = 0, Pending = 1, Failed = 2 };

// What all dependents together ask of one uid. An empty equals means that no exact version is
// demanded, an empty suggests that none is proposed.
struct MergedRequirement {
    QString uid;
    QString equals;
    QString suggests;
    // The lowest list position among the dependents, later passed to insertComponent as the place
    // for a missing dependency.
    size_t firstDependentPosition = 0;
};

// Null while the services object does not exist, so callers test the result before using it.
Meta::Index *metadataIndex()
{
    auto *services = GameServices::instance();
    return services ? services->metadataIndex() : nullptr;
}

// Fails when both sides demand different exact versions; a suggestion takes the higher one.
bool mergeRequirement(MergedRequirement &old, const MergedRequirement &incoming)
{
    // Returning before anything is written leaves the old entry as it was, which the caller still
    // logs after a failure. "1.0" against "1.1" fails; "1.0" against an empty equals does not, and
    // the merged entry keeps "1.0".
    if (!old.equals.isEmpty() && !incoming.equals.isEmpty() && old.equals != incoming.equals)
        return false;
    MergedRequirement out = old;
    if (out.equals.isEmpty())
        out.equals = incoming.equals;
    // Compared as versions, not as text: suggestions of 3.9 and 3.10 give 3.10. With only one side
    // suggesting something, that side is taken.
    if (!old.suggests.isEmpty() && !incoming.suggests.isEmpty())
        out.suggests = Version(incoming.suggests) < Version(old.suggests) ? old.suggests : incoming.suggests;
    else if (out.suggests.isEmpty())
        out.suggests = incoming.suggests;
    out.firstDependentPosition = std::min(old.firstDependentPosition, incoming.firstDependentPosition);
    old = out;
    return true;
}

}  // namespace

// The list is kept as a plain pointer and read in every step, so it must outlive the task.
ComponentUpdateTask::ComponentUpdateTask(Mode mode, Net::Mode netmode, PackProfile *list)
    : Task(true), m_list(list), m_mode(mode), m_netmode(netmode)
{}

ComponentUpdateTask::~ComponentUpdateTask() = default;

QString ComponentUpdateTask::logPrefix() const
{
    return m_list->owner()->name();
}

// One running load that cannot be aborted makes the whole task unabortable; with no pending loads
// the answer is true.
bool ComponentUpdateTask::canAbort() const
{
    for (const auto &load : m_pendingLoads) {
        if (load.loadTask && !load.loadTask->canAbort())
            return false;
    }
    return true;
}

bool ComponentUpdateTask::abort()
{
    // A load that refuses to abort only turns the result false; the loop still goes on to abort
    // the others.
    bool result = true;
    // The aborted loads report through remoteLoadFailed, which may empty the list.
    const auto loads = m_pendingLoads;
    for (const auto &load : loads) {
        if (load.loadTask && !load.loadTask->abort())
            result = false;
    }
    return result;
}

void ComponentUpdateTask::executeTask()
{
    qCDebug(instanceProfileResolveC) << "Loading components";
    setStatus(tr("Loading components"));
    loadComponents();
}

// Runs one round. It ends in one of three ways: failure, waiting for the load reports, or going
// straight on to the update actions and the resolution. resolveDependencies calls it again after
// changing the list, so with everything at hand locally the rounds nest as plain calls.
void ComponentUpdateTask::loadComponents()
{
    // The counter runs for the whole life of the task: rounds 1 to 32 are carried out, and the
    // 33rd fails here before touching any component.
    if (++m_loadCycles > MaxLoadCycles) {
        emitFailed(tr("The components did not settle after %1 rounds of dependency resolution. "
                      "A requirement cannot be met; check the components' versions.")
                       .arg(MaxLoadCycles));
        return;
    }
    m_allLoadsSucceeded = true;
    LoadOutcome result = LoadOutcome::Loaded;
    size_t started = 0;
    auto *index = metadataIndex();
    for (int position = 0; position < m_list->size(); ++position) {
        auto component = m_list->getComponent(position);
        // Problems are rebuilt in each round; without the reset, those found by an earlier round
        // would pile up or outlive their cause.
        component->resetComponentProblems();
        LoadOutcome outcome = LoadOutcome::Loaded;
        Task::Ptr loadTask;
        // A component bound in an earlier round is not loaded again, but its cached data is still
        // refreshed below.
        if (component->m_loaded) {
            qCDebug(instanceProfileResolveC) << component->getName() << "is already loaded";
        } else if (const auto filename = component->getFilename(); !filename.isEmpty() && QFileInfo::exists(filename)) {
            auto file = ProfileUtils::parseJsonFile(QFileInfo(filename), false);
            // The component's uid wins over the one in the file. The corrected file is written
            // back, so the next load finds both in agreement.
            if (file->uid != component->m_uid) {
                file->uid = component->m_uid;
                ProfileUtils::saveJsonFile(OneSixVersionFormat::versionFileToJson(file), filename);
            }
            component->m_file = file;
            component->m_loaded = true;
        } else if (!index || !Component::isValidUid(component->m_uid)) {
            // No meta-data path is ever built from a uid that fails its pattern.
            component->addComponentProblem(ProblemSeverity::Error, QCoreApplication::translate("QObject", "The component's uid is not valid."));
            outcome = LoadOutcome::Failed;
        } else {
            auto meta = index->get(component->m_uid, component->m_version);
            component->m_metaVersion = meta;
            if (meta->data() && meta->isLoaded()) {
                component->m_loaded = true;
            } else {
                // Offline, the result is judged right after start(): either the version is loaded
                // by then or the component counts as failed. Online, the judgement is left to the
                // load's report.
                loadTask = index->loadVersion(component->m_uid, component->m_version, m_netmode);
                loadTask->start();
                if (m_netmode == Net::Mode::Online) {
                    outcome = LoadOutcome::Pending;
                } else if (meta->data() && meta->isLoaded()) {
                    component->m_loaded = true;
                } else {
                    outcome = LoadOutcome::Failed;
                }
            }
        }
        if (outcome == LoadOutcome::Loaded)
            component->updateCachedData();
        if (loadTask) {
            qCDebug(instanceProfileResolveC) << logPrefix() << "|" << "Remote loading is being run for"
                                             << component->getName();
            // The index into m_pendingLoads, not the list position; it matches because the table
            // is empty at the start of a round and grows together with started. If positions 0 and
            // 1 are local and 2 and 3 need loads, these get indexes 0 and 1. The lambdas copy it,
            // as started moves on.
            const size_t n = started;
            connect(loadTask.get(), &Task::succeeded, this, [this, n] { remoteLoadSucceeded(n); });
            connect(loadTask.get(), &Task::failed, this, [this, n](const QString &error) { remoteLoadFailed(n, error); });
            connect(loadTask.get(), &Task::aborted, this, [this, n] { remoteLoadFailed(n, tr("Aborted")); });
            m_pendingLoads.append(PendingMetaLoad { 2, size_t(position), false, false, loadTask });
            ++started;
        }
        // A failure does not stop the loop, so the remaining components are still examined and get
        // their own problems recorded.
        result = std::max(result, outcome);
    }
    // The countdown that checkIfAllFinished relies on begins here, after the loop has connected
    // all loads of the round.
    m_loadsInProgress = started;
    setProgress(0, qint64(started));
    switch (result) {
        // With the table emptied, a load still running that reports later fails the bounds check
        // in takeReport and is ignored.
        case LoadOutcome::Failed:
            m_pendingLoads.clear();
            emitFailed(tr("Some component metadata load tasks failed."));
            break;
        case LoadOutcome::Pending:
            setDetails(tr("Downloading metadata for %1 components").arg(started));
            break;
        case LoadOutcome::Loaded:
            // An offline cycle may still have started loads that ended inside start().
            m_pendingLoads.clear();
            performUpdateActions();
            // An offline run is resolved as check-only even in Resolve mode: missing or wrong
            // dependencies are reported, not added or changed.
            resolveDependencies(m_mode == Mode::CheckOnly || m_netmode == Net::Mode::Offline);
            break;
    }
}

// Lets one report through per load. The returned pointer points into m_pendingLoads, so it is
// valid only until that table changes.
ComponentUpdateTask::PendingMetaLoad *ComponentUpdateTask::takeReport(size_t index)
{
    if (index >= size_t(m_pendingLoads.size())) {
        qCWarning(instanceProfileResolveC) << "Got task index outside of results" << index;
        return nullptr;
    }
    auto &load = m_pendingLoads[index];
    // Disconnecting before the finished test cuts off further signals of this load, for example a
    // failure that follows an abort.
    disconnect(load.loadTask.get(), nullptr, this, nullptr);
    if (load.finished) {
        qCWarning(instanceProfileResolveC) << "Got multiple results from remote load task" << index;
        return nullptr;
    }
    return &load;
}

// Binds the result to its component and then counts the report. The cached data is refreshed
// before the count, because the last report starts the resolution, which reads the cached
// requirements.
void ComponentUpdateTask::remoteLoadSucceeded(size_t index)
{
    auto *report = takeReport(index);
    if (!report)
        return;
    auto &load = *report;
    qCDebug(instanceProfileResolveC) << "Remote task" << index << "succeeded";
    load.finished = true;
    load.succeeded = true;
    --m_loadsInProgress;
    if (auto component = m_list->getComponent(int(load.listPosition))) {
        component->m_loaded = true;
        component->updateCachedData();
    }
    // This may clear m_pendingLoads or even start a new round, so the load reference must not be
    // used after it.
    checkIfAllFinished();
}

void ComponentUpdateTask::remoteLoadFailed(size_t index, const QString &message)
{
    auto *report = takeReport(index);
    if (!report)
        return;
    auto &load = *report;
    qCDebug(instanceProfileResolveC) << "Remote task" << index << "failed:" << message;
    // One failure decides the round, but the error is raised only once the other loads have
    // reported too, so that the message can name all that failed.
    m_allLoadsSucceeded = false;
    load.finished = true;
    --m_loadsInProgress;
    checkIfAllFinished();
}

// Called once for each accepted report, after the count was lowered. With 3 loads the first two
// calls only advance the progress to 1 and 2; the third ends the round.
void ComponentUpdateTask::checkIfAllFinished()
{
    setProgress(getProgress() + 1, getTotalProgress());
    if (m_loadsInProgress != 0)
        return;
    // Actions come before the resolution, since they can change versions and thereby the
    // requirements to be resolved.
    if (m_allLoadsSucceeded) {
        m_pendingLoads.clear();
        performUpdateActions();
        resolveDependencies(m_mode == Mode::CheckOnly);
        return;
    }
    // The message names only the components whose load failed, looked up by position while the
    // table still exists; it is cleared just before the task fails.
    QStringList lines;
    for (const auto &load : std::as_const(m_pendingLoads)) {
        if (load.succeeded)
            continue;
        if (auto component = m_list->getComponent(int(load.listPosition))) {
            lines.append(tr("Could not download metadata for %1 %2. Please change the version or try again later.")
                             .arg(component->getName(), component->m_version));
        }
    }
    m_pendingLoads.clear();
    emitFailed(tr("Component metadata update task failed while downloading from remote server:\n%1").arg(lines.join("\n")));
}

// Gathers both directions of the dependency link: first the components that require the uid, then
// those present in the list that the uid itself requires. A component linked both ways appears
// twice. An unknown uid still yields its dependents.
QList<ComponentPtr> ComponentUpdateTask::collectTreeLinked(const QString &uid)
{
    QList<ComponentPtr> linked;
    for (int i = 0; i < m_list->size(); ++i) {
        auto component = m_list->getComponent(i);
        qCDebug(instanceProfileResolveC) << logPrefix() << "|" << "scanning" << component->getID() << ":"
                                         << component->getVersion() << "for tree link";
        const auto &reqs = component->m_cachedRequires;
        // The probe carries nothing but a uid, so this lookup relies on the set matching entries
        // by uid, whatever versions they name.
        if (reqs.find(Meta::Require { uid, {}, {} }) != reqs.end()) {
            qCDebug(instanceProfileResolveC) << logPrefix() << "|" << component->getID() << ":" << component->getVersion()
                                             << "depends on" << uid;
            linked.append(component);
        }
    }
    if (auto self = m_list->getComponent(uid)) {
        // Refreshed first, so that the requirements read below are those of the version now bound.
        self->updateCachedData();
        qCDebug(instanceProfileC) << logPrefix() << "|" << self->getID() << ":" << self->getVersion() << "has"
                                  << self->m_cachedRequires.size() << "dependencies";
        for (const auto &requirement : self->m_cachedRequires) {
            qCDebug(instanceProfileC) << logPrefix() << "|" << uid << "depends on" << requirement.uid;
            if (auto present = m_list->getComponent(requirement.uid)) {
                qCDebug(instanceProfileC) << logPrefix() << "|" << requirement.uid << "is present";
                linked.append(present);
            }
        }
    }
    return linked;
}

// Repeats passes over the list until a pass queues no action on another component. An action given
// to a component further down is carried out in the same pass, one given to a component further up
// in the next, which is why changed forces another round.
void ComponentUpdateTask::performUpdateActions()
{
    auto *index = metadataIndex();
    bool changed = true;
    while (changed) {
        changed = false;
        QStringList toRemove;
        // The pass works on a snapshot of owning pointers: removing an entry from the list then
        // neither shifts the iteration nor destroys a component still to be visited.
        QList<ComponentPtr> pass;
        for (int i = 0; i < m_list->size(); ++i)
            pass.append(m_list->getComponent(i));
        for (const auto &component : pass) {
            // One removed earlier in this pass is not visited.
            if (m_list->getComponent(component->getID()) != component)
                continue;
            // A copy, so the get_if pointers below stay valid while the component's own action is
            // replaced or cleared.
            const auto action = component->getUpdateAction();
            const auto prefix = logPrefix();
            if (const auto *change = std::get_if<UpdateActionChangeVersion>(&action)) {
                qCDebug(instanceProfileResolveC) << prefix << "|" << "UpdateActionChangeVersion" << component->getID()
                                                 << ":" << component->getVersion() << "change to" << change->targetVersion;
                component->setVersion(change->targetVersion);
                component->waitLoadMeta();
            } else if (const auto *latest = std::get_if<UpdateActionLatestRecommendedCompatible>(&action)) {
                qCDebug(instanceProfileResolveC)
                    << prefix << "|" << "UpdateActionLatestRecommendedCompatible" << component->getID() << ":"
                    << component->getVersion() << "updating to latest recommend or compatible with" << latest->parentUid
                    << latest->parentVersion;
                // A recommended version for the parent is preferred, the latest compatible one is
                // the fallback. If neither is found, or there is no index, the component keeps its
                // version and gets an error.
                Meta::Version::Ptr chosen;
                if (index) {
                    auto list = index->get(component->getID());
                    list->waitToLoad();
                    chosen = list->getRecommendedForParent(latest->parentUid, latest->parentVersion);
                    if (!chosen)
                        chosen = list->getLatestForParent(latest->parentUid, latest->parentVersion);
                }
                if (!chosen) {
                    component->addComponentProblem(ProblemSeverity::Error,
                                                   QCoreApplication::translate("QObject", "No compatible version of %1 found for %2 %3")
                                                       .arg(component->getName(), latest->parentName, latest->parentVersion));
                } else {
                    component->setVersion(chosen->descriptor());
                    component->waitLoadMeta();
                }
            } else if (std::holds_alternative<UpdateActionRemove>(action)) {
                qCDebug(instanceProfileResolveC) << prefix << "|" << "UpdateActionRemove" << component->getID() << ":"
                                                 << component->getVersion() << "removing";
                toRemove.append(component->getID());
            } else if (const auto *important = std::get_if<UpdateActionImportantChanged>(&action)) {
                qCDebug(instanceProfileResolveC) << prefix << "|" << "UpdateImportantChanged" << component->getID() << ":"
                                                 << component->getVersion() << "was changed from" << important->oldVersion
                                                 << "updating linked components";
                // Requirements that the old version had and the present one lacks mark their
                // components for removal. If the old version required A and B and the new one only
                // A, B is queued for removal and A is left to the loop below.
                if (index) {
                    auto previous = index->getLoadedVersion(component->getID(), important->oldVersion);
                    for (const auto &requirement : previous->requiredSet()) {
                        if (component->m_cachedRequires.count(requirement))
                            continue;
                        if (auto stale = m_list->getComponent(requirement.uid)) {
                            stale->setUpdateAction(UpdateActionRemove {});
                            changed = true;
                        }
                    }
                }
                // For a linked component the exact version demanded by this one comes first, then
                // its suggestion. A dependent that is not among this component's requirements has
                // neither, so it is moved to a version compatible with the new one. Custom
                // components keep what the user gave them.
                for (const auto &linked : collectTreeLinked(component->getID())) {
                    if (linked->isCustom())
                        continue;
                    const auto &reqs = component->m_cachedRequires;
                    auto entry = reqs.find(Meta::Require { linked->getID(), {}, {} });
                    if (entry != reqs.end() && !entry->equals.isEmpty())
                        linked->setUpdateAction(UpdateActionChangeVersion { entry->equals });
                    else if (entry != reqs.end() && !entry->suggests.isEmpty())
                        linked->setUpdateAction(UpdateActionChangeVersion { entry->suggests });
                    else
                        linked->setUpdateAction(UpdateActionLatestRecommendedCompatible {
                            component->getID(), component->getName(), component->getVersion() });
                    changed = true;
                }
            }
            // Cleared once handled, otherwise the next pass would carry out the same action again.
            component->clearUpdateAction();
            for (const auto &uid : std::as_const(toRemove))
                m_list->remove(uid);
        }
    }
}

// Merges the requirements of all components, drops obsolete dependencies, then sorts what is left
// into met, to add, to change and impossible. With checkOnly nothing is added or re-versioned, but
// the pruning of obsolete dependencies still takes place.
void ComponentUpdateTask::resolveDependencies(bool checkOnly)
{
    qCDebug(instanceProfileResolveC) << "Resolving dependencies";
    std::map<QString, MergedRequirement> allRequirements;
    // Repeated after each removal, because a removed component takes its requirements with it: if
    // A goes and only A required B, B becomes obsolete in the next turn.
    while (true) {
        allRequirements.clear();
        bool conflict = false;
        for (int p = 0; p < m_list->size(); ++p) {
            auto component = m_list->getComponent(p);
            for (const auto &requirement : component->m_cachedRequires) {
                MergedRequirement candidate { requirement.uid, requirement.equals, requirement.suggests, size_t(p) };
                auto it = allRequirements.find(requirement.uid);
                if (it == allRequirements.end()) {
                    allRequirements.emplace(requirement.uid, candidate);
                } else if (!mergeRequirement(it->second, candidate)) {
                    qCCritical(instanceProfileResolveC) << "Conflicting requirements:" << requirement.uid
                                                        << "versions:" << candidate.equals << ";" << it->second.equals;
                    conflict = true;
                }
            }
        }
        // The merge goes on after a conflict, so all of them are logged before the task fails
        // here, with the list not yet pruned in this turn.
        if (conflict) {
            finalizeComponents();
            emitFailed(tr("Conflicting requirements detected during dependency checking!"));
            return;
        }
        QStringList toRemove;
        for (int p = 0; p < m_list->size(); ++p) {
            auto component = m_list->getComponent(p);
            // Three conditions must meet: the component is present only as a dependency, its
            // version file marks it volatile, and nobody requires it. A component the user added
            // is therefore never pruned here.
            if (component->m_dependencyOnly && component->m_cachedVolatile && !allRequirements.count(component->getID()))
                toRemove.append(component->getID());
        }
        bool removed = false;
        if (!toRemove.isEmpty()) {
            qCDebug(instanceProfileResolveC) << "Removing obsolete components...";
            for (const auto &uid : std::as_const(toRemove)) {
                qCDebug(instanceProfileResolveC) << "Removing" << uid;
                // remove() stands first so that it runs for each uid; the other way round, the
                // first success would short-circuit the rest. If the list refuses all removals,
                // removed stays false and the loop ends.
                removed = m_list->remove(uid) || removed;
            }
        }
        if (!removed)
            break;
    }

    std::map<QString, MergedRequirement> toAdd;
    std::map<QString, MergedRequirement> toChange;
    bool allMet = true;
    // With 1.2 demanded and 1.1 present, a plain dependency-only component is queued for a change,
    // while a custom one or one not marked dependency-only makes the requirement unmeetable.
    // Without an exact demand, any version present will do; a differing suggestion only earns a
    // warning in finalizeComponents.
    for (const auto &[uid, requirement] : allRequirements) {
        auto present = m_list->getComponent(uid);
        if (!requirement.equals.isEmpty()) {
            const auto prefix = QStringLiteral("Req: %1 == %2").arg(uid, requirement.equals);
            if (present && present->getVersion() == requirement.equals) {
                qCDebug(instanceProfileResolveC).noquote() << prefix << "Is met.";
            } else if (present && (present->isCustom() || !present->m_dependencyOnly)) {
                qCDebug(instanceProfileResolveC).noquote() << prefix << "already has different version that cannot be changed.";
                allMet = false;
            } else if (present) {
                qCDebug(instanceProfileResolveC).noquote() << prefix << "already has different version that can be changed.";
                toChange.emplace(uid, requirement);
            } else {
                toAdd.emplace(uid, requirement);
                qCDebug(instanceProfileResolveC).noquote()
                    << prefix << "Is missing and should be added at" << requirement.firstDependentPosition;
            }
        } else {
            const auto prefix = QStringLiteral("Req: %1").arg(uid);
            if (present) {
                qCDebug(instanceProfileResolveC).noquote() << prefix << "Is met.";
            } else {
                toAdd.emplace(uid, requirement);
                qCDebug(instanceProfileResolveC).noquote()
                    << prefix << "Is missing and should be added at" << requirement.firstDependentPosition;
            }
        }
    }
    // Checked before any addition or change, so an unmeetable requirement leaves the remaining
    // versions untouched, in Resolve mode too.
    if (!allMet) {
        finalizeComponents();
        emitFailed(tr("Instance has conflicting dependencies."));
        return;
    }
    if (checkOnly) {
        finalizeComponents();
        if (!toAdd.empty() || !toChange.empty())
            emitFailed(tr("Instance has unresolved dependencies while loading/checking for launch."));
        else
            emitSucceeded();
        return;
    }
    // Empty when the list has no net.minecraft component.
    auto minecraftVersion = [this]() {
        for (int i = 0; i < m_list->size(); ++i) {
            auto component = m_list->getComponent(i);
            if (component->getID() == QLatin1String("net.minecraft"))
                return component->getVersion();
        }
        return QString();
    };
    // Positions were computed before any insertion; insertions go in uid order.
    for (const auto &[uid, requirement] : toAdd) {
        ComponentPtr component(new Component(m_list, uid));
        // The version comes from the exact demand, then the suggestion, then a fixed default for
        // the two LWJGL uids or the game's version for the two mapping uids. For other uids no
        // version is set here.
        if (!requirement.equals.isEmpty()) {
            qCDebug(instanceProfileResolveC) << "Adding" << uid << "version" << requirement.equals << "at position"
                                             << requirement.firstDependentPosition;
            component->m_version = requirement.equals;
        } else {
            qCDebug(instanceProfileResolveC) << "Adding" << uid << "at position" << requirement.firstDependentPosition;
            if (!requirement.suggests.isEmpty())
                component->m_version = requirement.suggests;
            else if (uid == QLatin1String("org.lwjgl"))
                component->m_version = QStringLiteral("2.9.1");
            else if (uid == QLatin1String("org.lwjgl3"))
                component->m_version = QStringLiteral("3.1.2");
            else if (uid == QLatin1String("net.fabricmc.intermediary") || uid == QLatin1String("org.quiltmc.hashed"))
                component->m_version = minecraftVersion();
        }
        // Marks the component as one that later rounds may re-version, or remove once nothing
        // requires it and it is volatile.
        component->m_dependencyOnly = true;
        m_list->insertComponent(requirement.firstDependentPosition, component);
    }
    for (const auto &[uid, requirement] : toChange) {
        qCDebug(instanceProfileResolveC) << "Setting version of" << uid << "to" << requirement.equals;
        // The lookup finds a component: toChange holds only uids that were present, and the
        // insertions above take none away.
        m_list->getComponent(uid)->setVersion(requirement.equals);
    }
    if (!toAdd.empty() || !toChange.empty()) {
        // The nested round takes over and reports the task's end itself, hence the return without
        // emitting anything.
        loadComponents();
        return;
    }
    finalizeComponents();
    emitSucceeded();
}

// Records on each component what is wrong with its dependencies, without changing the list or any
// version. resolveDependencies calls it before it reports success or failure, so the problems are
// in place when listeners are told.
void ComponentUpdateTask::finalizeComponents()
{
    for (int i = 0; i < m_list->size(); ++i) {
        auto dependent = m_list->getComponent(i);
        for (const auto &requirement : dependent->m_cachedRequires) {
            auto dependency = m_list->getComponent(requirement.uid);
            if (!dependency) {
                dependent->addComponentProblem(
                    ProblemSeverity::Error,
                    QCoreApplication::translate("QObject", "%1 is missing requirement %2 %3")
                        .arg(dependent->getName(), requirement.uid,
                             requirement.equals.isEmpty() ? requirement.suggests : requirement.equals));
                continue;
            }
            // Components are visited in list order, so problems added here to a dependency reach
            // the dependents that stand after it; those recorded during loading reach all of them.
            if (!dependency->getProblems().isEmpty()) {
                dependent->addComponentProblem(
                    dependency->getProblemSeverity(),
                    QCoreApplication::translate("QObject", "%1, a dependency of this component, has reported issues").arg(dependency->getName()));
            }
            // A wrong exact version is an error, a missed suggestion only a warning. With no exact
            // demand, 3.1.2 suggested and 3.2.1 present, the dependent gets the warning. The
            // suggestion is also compared when the exact demand is met.
            if (!requirement.equals.isEmpty() && dependency->getVersion() != requirement.equals) {
                dependent->addComponentProblem(ProblemSeverity::Error,
                                               QCoreApplication::translate("QObject", "%1, a dependency of this component, is not the required version %2")
                                                   .arg(dependency->getName(), requirement.equals));
            } else if (!requirement.suggests.isEmpty() && dependency->getVersion() != requirement.suggests) {
                dependent->addComponentProblem(ProblemSeverity::Warning,
                                               QCoreApplication::translate("QObject", "%1, a dependency of this component, is not the suggested version %2")
                                                   .arg(dependency->getName(), requirement.suggests));
            }
        }
        // The warning goes to the component whose own conflict list names the other; a custom
        // component is not reported as the conflicting one.
        for (const auto &uid : dependent->knownConflictingComponents()) {
            auto other = m_list->getComponent(uid);
            if (other && !other->isCustom()) {
                dependent->addComponentProblem(
                    ProblemSeverity::Warning,
                    QCoreApplication::translate("QObject", "%1 and %2 are known to not work together. It is recommended to remove one of them.")
                        .arg(dependent->getName(), other->getName()));
            }
        }
    }
}
