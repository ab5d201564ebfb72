/*
 * Keeps an instance's ordered component list in memory, mirrors it in kvl-pack.json and serves it
 * as a two-column table. load() or buildingFromScratch() must come first, since scheduleSave()
 * ignores edits until one of them sets m_loaded. Edits then change m_components together with the
 * uid index m_componentIndex and mark the list dirty for a delayed save. reload() writes pending
 * edits, reads the file again and starts a resolve task whose end drops the cached launch profile.
 * getProfile() rebuilds that profile by applying the components in list order.
 */
#include "PackProfile.h"

#include "ComponentUpdateTask.h"
#include "versions/OneSixVersionFormat.h"
#include "ProfileLogging.h"
#include "ProfileUtils.h"
#include "versions/GamePaths.h"
#include "versions/meta/JsonFormat.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/PSaveFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

namespace {

// Flags are written only when true, which matches optionalBool() reading a missing key as false.
// An enabled, unimportant component thus has neither "disabled" nor "important" in the file.
QJsonObject componentToJson(const Component &component)
{
    QJsonObject obj;
    obj.insert("uid", component.m_uid);
    Json::writeString(obj, "version", component.m_version);
    if (component.m_dependencyOnly)
        obj.insert("dependencyOnly", true);
    if (component.m_important)
        obj.insert("important", true);
    if (component.m_disabled)
        obj.insert("disabled", true);
    Json::writeString(obj, "cachedVersion", component.m_cachedVersion);
    Json::writeString(obj, "cachedName", component.m_cachedName);
    Meta::serializeRequires(obj, &component.m_cachedRequires, "cachedRequires");
    Meta::serializeRequires(obj, &component.m_cachedConflicts, "cachedConflicts");
    if (component.m_cachedVolatile)
        obj.insert("cachedVolatile", true);
    return obj;
}

// A missing key and a value of another type both give a null string, so a damaged optional field
// does not make the whole file fail to load.
QString optionalString(const QJsonObject &obj, const char *key)
{
    const auto value = obj.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

bool optionalBool(const QJsonObject &obj, const char *key)
{
    const auto value = obj.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

// An invalid uid throws, and load() then rejects the whole file, not just this entry. The optional
// strings and flags fall back to null or false instead.
ComponentPtr componentFromJson(PackProfile *parent, const QJsonObject &obj)
{
    const auto uid = Json::requireIsType<QString>(obj.value("uid"), QStringLiteral("Value"));
    // The uid names the component's patch file; one that could leave the patches folder is a
    // broken file, not a component.
    if (!Component::isValidUid(uid))
        throw Json::JsonException(QStringLiteral("Invalid component uid '%1'").arg(uid));
    ComponentPtr component(new Component(parent, uid));
    component->m_version = optionalString(obj, "version");
    component->m_dependencyOnly = optionalBool(obj, "dependencyOnly");
    component->m_important = optionalBool(obj, "important");
    component->m_cachedVersion = optionalString(obj, "cachedVersion");
    component->m_cachedName = optionalString(obj, "cachedName");
    Meta::parseRequires(obj, &component->m_cachedRequires, "cachedRequires");
    Meta::parseRequires(obj, &component->m_cachedConflicts, "cachedConflicts");
    component->m_cachedVolatile = optionalBool(obj, "cachedVolatile");
    // The file stores the opposite sense, so a missing key means enabled. dataChanged is connected
    // later, in installLoadedList(), so a signal sent from here cannot schedule a save.
    component->setEnabled(!optionalBool(obj, "disabled"));
    return component;
}

}  // namespace

// `owner` is used at once and may not be null. Later changes of its running state arrive through
// disableInteraction(), not by asking it again.
PackProfile::PackProfile(ComponentListOwner *owner) : m_owner(owner), m_saveTimer(new QTimer(this))
{
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(5000);
    m_interactionDisabled = owner->isRunning();
    connect(m_saveTimer, &QTimer::timeout, this, &PackProfile::save_internal);
}

// An edit still waiting for the timer would be lost with the object, so it is written here.
PackProfile::~PackProfile()
{
    if (m_dirty && save_internal())
        m_saveTimer->stop();
}

QString PackProfile::logPrefix() const
{
    return m_owner->name();
}

// --- persistence ---

QString PackProfile::componentsFilePath() const
{
    return FS::PathCombine(m_owner->instanceRoot(), "kvl-pack.json");
}

QString PackProfile::patchesPattern() const
{
    return FS::PathCombine(m_owner->instanceRoot(), "patches", "%1.json");
}

// Returns a null string for an invalid uid, so callers test for empty before they open or copy to
// the path.
QString PackProfile::patchFilePathForUid(const QString &uid) const
{
    if (!Component::isValidUid(uid))
        return QString();
    return patchesPattern().arg(uid);
}

// Writes the whole list in m_components order, which load() restores. Each failure returns before
// m_dirty is cleared, so saveNow(), reload() or the destructor can try again later.
bool PackProfile::save_internal()
{
    qDebug().noquote() << logPrefix() << "|" << "Component list save performed now";
    QJsonArray components;
    for (const auto &component : std::as_const(m_components))
        components.append(componentToJson(*component));
    QJsonObject root;
    root.insert("formatVersion", 1);
    root.insert("components", components);
    const auto data = QJsonDocument(root).toJson(QJsonDocument::Indented);

    const auto filename = componentsFilePath();
    PSaveFile out(filename);
    if (!out.open(QIODevice::WriteOnly)) {
        qCCritical(instanceProfileC) << "Couldn't open" << out.fileName() << "for writing:" << out.errorString();
        return false;
    }
    // write() returns the number of bytes taken, or -1 on an error, so one comparison covers a
    // short write and a failure.
    if (out.write(data) != data.size()) {
        qCCritical(instanceProfileC) << "Couldn't write all the data into" << out.fileName()
                                     << "because:" << out.errorString();
        return false;
    }
    if (!out.commit()) {
        qCCritical(instanceProfileC) << "Couldn't save" << out.fileName() << "because:" << out.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}

// Parses into a separate list and installs it only when the whole file was good. After a failure
// the present components, their index and m_loaded are as they were.
PackProfile::LoadResult PackProfile::load()
{
    const auto filename = componentsFilePath();
    auto fail = [this](const QString &error) {
        qCritical().noquote() << logPrefix() << "|" << "Failed to load the component config";
        return LoadResult { false, error };
    };
    QFile file(filename);
    if (!file.exists()) {
        const auto error = tr("Components file %1 doesn't exist. This should never happen.").arg(filename);
        qCWarning(instanceProfileC).noquote() << error;
        return fail(error);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        const auto error = tr("Couldn't open %1 for reading: %2").arg(file.fileName(), file.errorString());
        qCCritical(instanceProfileC).noquote() << error;
        qCWarning(instanceProfileC) << "Ignoring overridden order";
        return fail(error);
    }
    QJsonParseError parseError;
    const auto doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto error = tr("Couldn't parse %1 as json: %2").arg(file.fileName(), parseError.errorString());
        qCCritical(instanceProfileC).noquote() << error;
        qCWarning(instanceProfileC) << "Ignoring overridden order";
        return fail(error);
    }
    QList<ComponentPtr> fresh;
    try {
        const auto root = Json::requireObject(doc, QStringLiteral("Document"));
        const auto version = Json::requireIsType<int>(root.value("formatVersion"), QStringLiteral("Value"));
        // 1 is the number save_internal() writes; another one is rejected before any component is
        // read.
        if (version != 1)
            throw Json::JsonException(tr("Invalid component file version, expected %1").arg(1));
        const auto array = Json::requireIsType<QJsonArray>(root.value("components"), QStringLiteral("Value"));
        for (const auto &item : array) {
            const auto obj = Json::requireIsType<QJsonObject>(item, QStringLiteral("Component must be an object."));
            fresh.append(componentFromJson(this, obj));
        }
    } catch (const Json::JsonException &e) {
        const auto error = tr("Couldn't parse %1 : bad file format").arg(file.fileName());
        qCCritical(instanceProfileC).noquote() << error;
        qCWarning(instanceProfileC) << "error:" << e.cause();
        return fail(error);
    }
    installLoadedList(fresh);
    return {};
}

void PackProfile::installLoadedList(const QList<ComponentPtr> &components)
{
    // The reset pair tells attached views that their rows and indexes are void, so the list and
    // its index can be swapped in between without row signals.
    beginResetModel();
    // Someone else may still hold a shared pointer to an old component; without this its later
    // signals would reach componentDataChanged() for a list it has left.
    for (const auto &component : std::as_const(m_components))
        disconnect(component.get(), &Component::dataChanged, this, &PackProfile::componentDataChanged);
    m_components.clear();
    m_componentIndex.clear();
    for (const auto &component : components) {
        // The first entry with a uid wins. Entries A, B, A become A, B, and the file keeps its
        // second A until the next save, since loading does not mark the list dirty.
        if (m_componentIndex.contains(component->m_uid)) {
            qWarning().noquote() << logPrefix() << "|" << "Ignoring duplicate component entry" << component->m_uid;
            continue;
        }
        connect(component.get(), &Component::dataChanged, this, &PackProfile::componentDataChanged);
        m_components.append(component);
        m_componentIndex.insert(component->m_uid, component);
    }
    endResetModel();
    m_loaded = true;
}

// Writes pending edits without waiting. If the write fails, a running timer is left alone, so the
// timed save still gets its turn.
void PackProfile::saveNow()
{
    if (m_dirty && save_internal())
        m_saveTimer->stop();
}

void PackProfile::scheduleSave()
{
    // Saving before a successful load could replace a components file that was not readable with
    // an incomplete list.
    if (!m_loaded) {
        qDebug().noquote() << logPrefix() << "|" << "Component list should never save if it didn't successfully load";
        return;
    }
    if (!m_dirty) {
        m_dirty = true;
        qDebug().noquote() << logPrefix() << "|" << "Component list save is scheduled";
    }
    // Restarting pushes the deadline back, so a run of edits ends in one write: edits at 0 s and 3
    // s are saved at 8 s.
    m_saveTimer->start();
}

// For a new list with no file to load. The timer is not started, so the write waits for saveNow(),
// reload(), the next edit's timer or the destructor.
void PackProfile::buildingFromScratch()
{
    m_loaded = true;
    m_dirty = true;
}

// --- resolution ---

PackProfile::LoadResult PackProfile::reload(Net::Mode netmode)
{
    // A running resolve in the same mode already serves this request, so nothing is read again and
    // success is returned at once. One in a different mode is replaced.
    if (m_updateTask) {
        if (m_updateTask->netMode() == netmode)
            return {};
        // Without this the abort would reach updateFailed(), which records "Aborted" as the
        // resolve error and resets m_updateTask from inside the abort() call. The null receiver
        // cuts off the signal's other listeners as well.
        disconnect(m_updateTask.get(), &Task::aborted, nullptr, nullptr);
        m_updateTask->abort();
        m_updateTask.reset();
    }
    // load() replaces the list with the file's contents, so pending edits have to reach the file
    // before it.
    if (m_dirty && save_internal())
        m_saveTimer->stop();
    invalidateLaunchProfile();
    auto result = load();
    if (!result.success)
        return result;
    // Success means that the file was read and the resolve started; the outcome of the resolve
    // goes to updateSucceeded() or updateFailed().
    resolve(netmode);
    return {};
}

void PackProfile::resolve(Net::Mode netmode)
{
    m_lastResolveError.clear();
    auto task = makeShared<ComponentUpdateTask>(ComponentUpdateTask::Mode::Resolve, netmode, this);
    // Stored before start(): a task that finishes inside start() runs the handlers below at once,
    // and their reset() would otherwise come too early and leave a finished task in m_updateTask.
    m_updateTask = task;
    connect(task.get(), &Task::succeeded, this, &PackProfile::updateSucceeded);
    connect(task.get(), &Task::failed, this, &PackProfile::updateFailed);
    connect(task.get(), &Task::aborted, this, [this] { updateFailed(tr("Aborted")); });
    task->start();
}

void PackProfile::updateSucceeded()
{
    qCDebug(instanceProfileC).noquote() << logPrefix() << "|" << "Component list update/resolve task succeeded";
    m_updateTask.reset();
    // A profile built while the task ran may predate its changes to the components.
    invalidateLaunchProfile();
}

void PackProfile::updateFailed(const QString &error)
{
    qCDebug(instanceProfileC).noquote() << logPrefix() << "|"
                                        << "Component list update/resolve task failed. Reason:" << error;
    // An empty reason is replaced so that an empty m_lastResolveError keeps meaning that no
    // failure was recorded.
    m_lastResolveError = error.isEmpty() ? tr("Unknown error") : error;
    m_updateTask.reset();
    invalidateLaunchProfile();
}

// --- the launch profile ---

LaunchProfile::Ptr PackProfile::getProfile() const
{
    // Built on first use and shared until invalidateLaunchProfile(). The result is null when a
    // component throws while being applied; that is not remembered, so the next call tries again.
    if (m_profile)
        return m_profile;
    try {
        auto profile = std::make_shared<LaunchProfile>();
        for (const auto &component : m_components) {
            if (instanceProfileC().isDebugEnabled()) {
                qCDebug(instanceProfileC).noquote()
                    << logPrefix() << "|" << "Applying" << component->getID()
                    << (component->getProblemSeverity() == ProblemSeverity::Error ? "ERROR" : "GOOD");
            }
            // Each component is applied on top of what the earlier ones left in the profile, so
            // list order matters and move() has to drop the cache.
            component->applyTo(profile.get());
        }
        // Assigned after the loop, so a profile that failed halfway is never kept.
        m_profile = profile;
    } catch (const Exception &error) {
        qCWarning(instanceProfileC).noquote()
            << logPrefix() << "|" << "Couldn't apply profile patches because:" << error.cause();
    }
    return m_profile;
}

void PackProfile::invalidateLaunchProfile()
{
    m_profile.reset();
}

// --- access and edits ---

ComponentPtr PackProfile::getComponent(int index) const
{
    // remove() and changeComponent() pass their row straight in and rely on the null result for -1
    // or a row past the end.
    if (index < 0 || index >= m_components.size())
        return nullptr;
    return m_components[index];
}

ComponentPtr PackProfile::getComponent(const QString &uid) const
{
    return m_componentIndex.value(uid);
}

void PackProfile::appendComponent(const ComponentPtr &component)
{
    insertComponent(m_components.size(), component);
}

// An empty or already present uid is refused with a warning but no return value, so callers that
// must know check m_componentIndex first, as installComponents() and installEmpty() do.
void PackProfile::insertComponent(size_t index, const ComponentPtr &component)
{
    const auto id = component->getID();
    if (id.isEmpty()) {
        qCWarning(instanceProfileC).noquote() << logPrefix() << "|" << "Attempt to add a component with empty ID!";
        return;
    }
    if (m_componentIndex.contains(id)) {
        qCWarning(instanceProfileC).noquote()
            << logPrefix() << "|" << "Attempt to add a component that is already present!";
        return;
    }
    // An index past the end appends: with three components, 7 becomes row 3. A negative int
    // converted to size_t is huge and ends up there too.
    const int row = int(std::min<size_t>(index, m_components.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_components.insert(row, component);
    m_componentIndex.insert(id, component);
    endInsertRows();
    connect(component.get(), &Component::dataChanged, this, &PackProfile::componentDataChanged);
    scheduleSave();
}

// Returns false when a file could not be removed. A file that is already gone counts as removed,
// so a second attempt after a partial failure can succeed.
bool PackProfile::removeComponent_internal(const ComponentPtr &component)
{
    bool ok = true;
    auto deleteFile = [this, &ok](const QString &path) {
        QFile file(path);
        if (file.exists() && !file.remove()) {
            qCCritical(instanceProfileC).noquote()
                << logPrefix() << "|" << "File" << path << "could not be removed because:" << file.errorString();
            ok = false;
        }
    };
    // The jar mods go first and the patch last: a patch that is still there after a failure
    // still describes the files that are left.
    if (auto versionFile = component->getVersionFile()) {
        for (const auto &jarMod : versionFile->jarMods) {
            if (!jarMod->isLocal())
                continue;
            QStringList jars, natives, natives32, natives64;
            jarMod->getApplicableFiles(runtimeContext(), jars, natives, natives32, natives64,
                                       QDir(m_owner->jarModsDir()).absolutePath());
            if (!jars.isEmpty())
                deleteFile(jars.first());
        }
    }
    if (!ok)
        return false;
    const auto patch = component->getFilename();
    if (!patch.isEmpty())
        deleteFile(patch);
    return ok;
}

bool PackProfile::remove(int index)
{
    auto component = getComponent(index);
    if (!component)
        return false;
    if (!component->isRemovable()) {
        qCWarning(instanceProfileC).noquote() << logPrefix() << "|" << "Patch" << component->getID() << "is non-removable";
        return false;
    }
    // Files go first and the row last: when a deletion fails, the component stays listed and the
    // model has announced no removal.
    if (!removeComponent_internal(component)) {
        qCCritical(instanceProfileC).noquote()
            << logPrefix() << "|" << "Patch" << component->getID() << "could not be removed";
        return false;
    }
    beginRemoveRows(QModelIndex(), index, index);
    m_components.removeAt(index);
    // The local shared pointer keeps the component alive after the list drops it, so getID() and
    // the disconnect below still have an object.
    m_componentIndex.remove(component->getID());
    endRemoveRows();
    disconnect(component.get(), &Component::dataChanged, this, &PackProfile::componentDataChanged);
    invalidateLaunchProfile();
    scheduleSave();
    return true;
}

// Walks the list because remove(int) needs a row and m_componentIndex holds pointers, not
// positions.
bool PackProfile::remove(const QString &uid)
{
    for (int i = 0; i < m_components.size(); ++i) {
        if (m_components[i]->getID() == uid)
            return remove(i);
    }
    return false;
}

void PackProfile::move(int index, MoveDirection direction)
{
    if (index < 0 || index >= m_components.size())
        return;
    int partner = direction == MoveDirection::MoveUp ? index - 1 : index + 1;
    // At either end the clamp folds the partner back onto the index: moving row 0 up gives -1,
    // then 0, and the call does nothing.
    partner = std::clamp(partner, 0, int(m_components.size()) - 1);
    if (partner == index)
        return;
    const int first = std::min(index, partner);
    // Both directions are announced as the lower row moving up, because Qt wants a destination of
    // row + 2 for a one-step move down. Moving row 2 down in a list of five gives partner 3 and
    // first 2: row 3 moves in front of row 2, which is the same result.
    beginMoveRows(QModelIndex(), first + 1, first + 1, QModelIndex(), first);
    m_components.swapItemsAt(index, partner);
    endMoveRows();
    invalidateLaunchProfile();
    scheduleSave();
}

// Shared path of customize() and revertToBase(). `allowed` is asked before `change` runs, and the
// two texts end the log line: `refused` at debug level, `failed` as critical.
bool PackProfile::changeComponent(int index, bool (Component::*allowed)() const, bool (Component::*change)(),
                                  const char *refused, const char *failed)
{
    auto component = getComponent(index);
    if (!component)
        return false;
    if (!(component.get()->*allowed)()) {
        qCDebug(instanceProfileC).noquote() << logPrefix() << "|" << "Patch" << component->getID() << refused;
        return false;
    }
    if (!(component.get()->*change)()) {
        qCCritical(instanceProfileC).noquote() << logPrefix() << "|" << "Patch" << component->getID() << failed;
        return false;
    }
    invalidateLaunchProfile();
    scheduleSave();
    return true;
}

bool PackProfile::customize(int index)
{
    return changeComponent(index, &Component::isCustomizable, &Component::customize, "is not customizable",
                           "could not be customized");
}

bool PackProfile::revertToBase(int index)
{
    return changeComponent(index, &Component::isRevertible, &Component::revert, "is not revertible",
                           "could not be reverted");
}

// Changes a present component or adds a new one at the end of the list. Returns false only when a
// present component cannot be reverted, and the new version is then not set.
bool PackProfile::setComponentVersion(const QString &uid, const QString &version, bool important)
{
    auto component = getComponent(uid);
    if (component) {
        if (!component->revert())
            return false;
        // Read after revert() and before setVersion(): this is the version being left, which the
        // update action carries.
        const auto previous = component->getVersion();
        component->setVersion(version);
        component->setImportant(important);
        if (important) {
            // The action has to be in place before resolve() starts the task, or the task could
            // run without it.
            component->setUpdateAction(UpdateActionImportantChanged { previous });
            resolve(Net::Mode::Online);
        }
        return true;
    }
    // The fields are set before the component joins the list, so the save scheduled by
    // appendComponent() covers them.
    ComponentPtr fresh(new Component(this, uid));
    fresh->m_version = version;
    fresh->m_important = important;
    appendComponent(fresh);
    return true;
}

// Null for an absent component, so comparing the result with a fixed version is simply false then,
// as in getSupportedModLoaders().
QString PackProfile::getComponentVersion(const QString &uid) const
{
    auto component = getComponent(uid);
    return component ? component->getVersion() : QString();
}

// --- mod loaders ---

std::optional<ModPlatform::ModLoaderTypes> PackProfile::getModLoaders() const
{
    // Looks up each known loader by uid instead of walking the list. Disabled components do not
    // count, and nullopt, not an empty flag set, means that no loader was found.
    ModPlatform::ModLoaderTypes result;
    bool matched = false;
    for (auto it = Component::KNOWN_MODLOADERS.cbegin(); it != Component::KNOWN_MODLOADERS.cend(); ++it) {
        auto component = getComponent(it.key());
        if (component && component->isEnabled()) {
            result |= it->type;
            matched = true;
        }
    }
    if (!matched)
        return std::nullopt;
    return result;
}

std::optional<ModPlatform::ModLoaderTypes> PackProfile::getSupportedModLoaders() const
{
    auto loaders = getModLoaders();
    if (!loaders)
        return loaders;
    // Quilt can load Fabric mods, so Quilt alone becomes Quilt and Fabric, while Fabric alone
    // stays as it is.
    if (loaders->testFlag(ModPlatform::Quilt))
        *loaders |= ModPlatform::Fabric;
    // NeoForge for 1.20.1 still runs Forge mods. The comparison is with that exact string, so
    // 1.20.2 adds nothing.
    if (getComponentVersion("net.minecraft") == QLatin1String("1.20.1") && loaders->testFlag(ModPlatform::NeoForge))
        *loaders |= ModPlatform::Forge;
    return loaders;
}

// Gives the same loaders as getSupportedModLoaders(), but in component order with the implied ones
// at the end. Without a loader the list is empty.
QList<ModPlatform::ModLoaderType> PackProfile::getModLoadersList() const
{
    QList<ModPlatform::ModLoaderType> result;
    for (const auto &component : m_components) {
        auto it = Component::KNOWN_MODLOADERS.constFind(component->getID());
        if (component->isEnabled() && it != Component::KNOWN_MODLOADERS.cend())
            result.append(it->type);
    }
    // The contains() checks avoid double entries: Quilt and Fabric stay two, and Quilt alone
    // becomes Quilt, Fabric.
    if (result.contains(ModPlatform::Quilt) && !result.contains(ModPlatform::Fabric))
        result.append(ModPlatform::Fabric);
    if (getComponentVersion("net.minecraft") == QLatin1String("1.20.1") && result.contains(ModPlatform::NeoForge)
        && !result.contains(ModPlatform::Forge))
        result.append(ModPlatform::Forge);
    return result;
}

// --- model ---

int PackProfile::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_components.size());
}

int PackProfile::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant PackProfile::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_components.size())
        return {};
    const auto &component = m_components[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0)
                return component->getName();
            if (index.column() == 1)
                return component->isCustom() ? tr("%1 (Custom)").arg(component->getVersion())
                                             : component->getVersion();
            return {};
        case Qt::DecorationRole:
            if (index.column() != 0)
                return {};
            // The result is a name, not a QIcon, so whoever shows the row has to turn it into a
            // picture.
            switch (component->getProblemSeverity()) {
                case ProblemSeverity::Warning:
                    return QStringLiteral("warning");
                case ProblemSeverity::Error:
                    return QStringLiteral("error");
                default:
                    return {};
            }
        case Qt::CheckStateRole:
            if (index.column() != 0)
                return {};
            return component->isEnabled() ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

// The passed value is ignored and the state is flipped, so a call with CheckStateRole is a toggle.
// dataChanged is not emitted here; it comes from componentDataChanged() when the component signals
// its change.
bool PackProfile::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount(index.parent()))
        return false;
    if (role != Qt::CheckStateRole)
        return false;
    const auto &component = m_components[index.row()];
    return component->setEnabled(!component->isEnabled());
}

QVariant PackProfile::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return tr("Name");
    if (section == 1)
        return tr("Version");
    return {};
}

Qt::ItemFlags PackProfile::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_components.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags out = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The check box can be clicked only if the component may be switched off and interaction is
    // not disabled. Without the flag it is still drawn, because data() reports a check state.
    if (m_components[index.row()]->canBeDisabled() && !m_interactionDisabled)
        out |= Qt::ItemIsUserCheckable;
    return out;
}

void PackProfile::componentDataChanged()
{
    // sender() tells which component changed, so this has to run as a slot; a plain call yields no
    // component and ends in the warning.
    auto *component = qobject_cast<Component *>(sender());
    if (!component) {
        qCWarning(instanceProfileC).noquote()
            << logPrefix() << "|" << "PackProfile got dataChanged signal from a non-Component!";
        return;
    }
    if (component->getID() == QLatin1String("net.minecraft"))
        emit minecraftChanged();
    // Matches by pointer, not uid. The signal spans columns 0 and 1, since the name, version, icon
    // or check state may have changed.
    for (int row = 0; row < m_components.size(); ++row) {
        if (m_components[row].get() == component) {
            emit dataChanged(index(row, 0), index(row, columnCount(QModelIndex()) - 1));
            scheduleSave();
            return;
        }
    }
    qCWarning(instanceProfileC).noquote()
        << logPrefix() << "|" << "PackProfile got dataChanged signal from a Component which does not belong to it!";
}

void PackProfile::disableInteraction(bool disable)
{
    if (m_interactionDisabled == disable)
        return;
    m_interactionDisabled = disable;
    // Flags have no change signal of their own, so dataChanged makes views ask flags() again.
    // Column 0 is enough, as the check box is there; an empty list has no valid index to send.
    if (!m_components.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_components.size()) - 1, 0));
}

// --- installs ---

bool PackProfile::writePatch(const QString &uid, const VersionFilePtr &file)
{
    const auto path = patchFilePathForUid(uid);
    if (path.isEmpty())
        return false;
    PSaveFile out(path);
    const auto data = OneSixVersionFormat::versionFileToJson(file).toJson(QJsonDocument::Indented);
    // The chain stops at the first failing step, so one message serves open, write and commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        qCCritical(instanceProfileC).noquote() << logPrefix() << "|" << path << out.errorString();
        return false;
    }
    return true;
}

// Returns null when the copy fails. The file name is a fresh UUID, so two jars called mod.jar do
// not overwrite each other; the original name survives as the display name.
LibraryPtr PackProfile::copyIntoLocalLibrary(const QString &source, const QString &folder, const QString &group)
{
    const QFileInfo sourceInfo(source);
    const auto id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!GamePaths::copyThroughTemporary(sourceInfo.absoluteFilePath(), QDir(folder).absoluteFilePath(id + ".jar")))
        return nullptr;
    auto library = std::make_shared<Library>(QStringLiteral("%1:%2:1").arg(group, id));
    // Set explicitly because the jar is stored under the bare UUID, without the version 1 of the
    // specifier.
    library->setFilename(id + ".jar");
    // completeBaseName() cuts at the last dot alone, so "map-1.2.jar" shows as "map-1.2".
    library->setDisplayName(sourceInfo.completeBaseName());
    library->setHint("local");
    return library;
}

// Each jar becomes a component of its own with a patch that describes it. The work stops at the
// first failure, and jars added before it stay in the list.
bool PackProfile::installLocalJars(const QStringList &selectedFiles, const QString &folder, bool asAgents)
{
    const auto patchDir = FS::PathCombine(m_owner->instanceRoot(), "patches");
    if (!FS::ensureFolderPathExists(patchDir) || !FS::ensureFolderPathExists(folder))
        return false;
    for (const auto &source : selectedFiles) {
        auto library = copyIntoLocalLibrary(source, folder, asAgents ? "custom.agents" : "custom.jarmods");
        if (!library)
            return false;
        // The artifact id is the UUID from the copy, which makes the component's uid unique and
        // ties the patch to its jar.
        const auto id = library->rawName().artifactId();
        auto file = std::make_shared<VersionFile>();
        if (asAgents) {
            file->name = library->displayNameOverride() + " (agent)";
            file->uid = "custom.agent." + id;
            file->agents.append(Agent { library, QString() });
        } else {
            file->name = library->displayNameOverride() + " (jar mod)";
            file->uid = "custom.jarmod." + id;
            file->jarMods.append(library);
        }
        // The patch is on disk before the component joins the list, so a failed write leaves no
        // entry without a patch.
        if (!writePatch(file->uid, file))
            return false;
        appendComponent(ComponentPtr(new Component(this, file->uid, file)));
    }
    scheduleSave();
    invalidateLaunchProfile();
    return true;
}

bool PackProfile::installJarMods(const QStringList &selectedFiles)
{
    return installLocalJars(selectedFiles, m_owner->jarModsDir(), false);
}

bool PackProfile::installCustomJar(const QString &selectedFile)
{
    const auto patchDir = FS::PathCombine(m_owner->instanceRoot(), "patches");
    const auto librariesDir = m_owner->getLocalLibraryPath();
    if (!FS::ensureFolderPathExists(patchDir) || !FS::ensureFolderPathExists(librariesDir))
        return false;
    // The specifier is fixed, so each install uses the same jar path and the uid "customjar". A
    // jar from an earlier install sits at that path and is deleted before the copy.
    const GradleSpecifier specifier(QStringLiteral("custom:customjar:1"));
    const auto target = QDir(librariesDir).absoluteFilePath(specifier.getFileName());
    if (QFile::exists(target) && !FS::deletePath(target))
        return false;
    const QFileInfo sourceInfo(selectedFile);
    if (!GamePaths::copyThroughTemporary(sourceInfo.absoluteFilePath(), target))
        return false;
    auto library = std::make_shared<Library>(specifier.toString());
    library->setDisplayName(sourceInfo.completeBaseName());
    library->setHint("local");
    auto file = std::make_shared<VersionFile>();
    file->name = sourceInfo.completeBaseName() + " (custom jar)";
    file->uid = specifier.artifactId();
    file->mainJar = library;
    if (!writePatch(file->uid, file))
        return false;
    appendComponent(ComponentPtr(new Component(this, file->uid, file)));
    scheduleSave();
    invalidateLaunchProfile();
    return true;
}

bool PackProfile::installComponents(const QStringList &selectedFiles)
{
    const auto patchDir = FS::PathCombine(m_owner->instanceRoot(), "patches");
    if (!FS::ensureFolderPathExists(patchDir))
        return false;
    bool ok = true;
    // Files are handled one by one: a refused one is skipped and makes the result false, and the
    // loop goes on with the next. The patch is a plain copy of the source, not rewritten through
    // writePatch().
    for (const auto &source : selectedFiles) {
        const QFileInfo sourceInfo(source);
        auto file = ProfileUtils::parseJsonFile(sourceInfo, false);
        // QFile::copy() below does not overwrite, so a leftover patch with this uid also causes a
        // skip, even if no listed component uses it.
        const auto target = patchFilePathForUid(file->uid);
        // A uid in use would take over another component's patch; an invalid one would build
        // a path from the file's own text.
        if (target.isEmpty() || m_componentIndex.contains(file->uid) || !QFile::copy(sourceInfo.absoluteFilePath(), target)) {
            qCWarning(instanceProfileC).noquote() << logPrefix() << "|" << "Component" << source
                                                  << "could not be copied to target" << target;
            ok = false;
            continue;
        }
        appendComponent(ComponentPtr(new Component(this, file->uid, file)));
    }
    scheduleSave();
    // appendComponent() schedules a save but leaves the cached profile alone, so it is dropped
    // here, even when some files were skipped.
    invalidateLaunchProfile();
    return ok;
}

bool PackProfile::installAgents(const QStringList &selectedFiles)
{
    return installLocalJars(selectedFiles, m_owner->getLocalLibraryPath(), true);
}

// Returns false for a taken or invalid uid and for a patch that could not be written. `name` is
// not checked.
bool PackProfile::installEmpty(const QString &uid, const QString &name)
{
    const auto patchDir = FS::PathCombine(m_owner->instanceRoot(), "patches");
    if (!FS::ensureFolderPathExists(patchDir))
        return false;
    // Writing first would replace the patch of the component that already has this uid.
    if (m_componentIndex.contains(uid) || !Component::isValidUid(uid)) {
        qCWarning(instanceProfileC).noquote() << logPrefix() << "|" << "Refusing to add an empty component" << uid;
        return false;
    }
    auto file = std::make_shared<VersionFile>();
    file->name = name;
    file->uid = uid;
    file->version = "1";
    if (!writePatch(uid, file))
        return false;
    appendComponent(ComponentPtr(new Component(this, uid, file)));
    scheduleSave();
    invalidateLaunchProfile();
    return true;
}
