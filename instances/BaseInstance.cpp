/*
 * Keeps the state shared by every kind of instance, most of it in the instance's own settings
 * object and a few runtime flags in members. The constructor registers the common keys, tying some
 * of them to their global counterparts, and has to finish that before the accessors read or write.
 * Const getters read m_settings directly, while settings() first lets the kind load its own keys.
 * Setters store a value and then, where views depend on it, emit a signal. Play time joins the two
 * sides: a start time held in memory is turned into stored seconds when the game stops.
 */
#include "BaseInstance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "InstanceSettingKeys.h"
#include "core/Config.h"
#include "core/Commandline.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/Setting.h"

// Works on m_settings throughout, because settings() calls the pure virtual
// loadSpecificSettings(), which has no implementation to run while the base is being constructed.
// Each gate setting is registered before the overrides that are declared with it.
BaseInstance::BaseInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings,
                           const QString &rootDir)
    : QObject(nullptr), m_rootDir(rootDir), m_settings(std::move(settings)), m_global_settings(std::move(globalSettings))
{
    namespace Key = InstanceSettingKeys;
    namespace Global = GlobalSettingKeys;
    m_settings->registerSettings(Key::name, Key::iconKey, Key::notes, Key::lastLaunchTime, Key::totalTimePlayed);
    // A negative total cannot be a play time, so it goes back to the default before a later
    // session is added to it.
    if (m_settings->get(Key::totalTimePlayed) < 0)
        m_settings->reset(Key::totalTimePlayed);

    m_settings->registerSettings(Key::lastTimePlayed, Key::linkedInstances, Key::shortcuts, Key::uuid);
    const QString storedUuid = m_settings->get(Key::uuid);
    // The first start of an instance without a stored uuid creates one and stores it; later starts
    // reuse it, so the identity survives a restart.
    if (storedUuid.isEmpty())
        regenerateUuid();
    else
        m_uuid = storedUuid;

    auto gameTimeGate = m_settings->registerSetting(Key::OverrideGameTime);
    registerOverrideOf(Global::ShowGameTime.id(), gameTimeGate);
    registerOverrideOf(Global::RecordGameTime.id(), gameTimeGate);

    // The key may already be registered in the settings object handed in, so it is registered here
    // only when absent.
    if (!m_settings->contains(Key::InstanceType))
        m_settings->registerSettings(Key::InstanceType);

    auto commandsGate = m_settings->registerSetting(Key::OverrideCommands);
    registerOverrideOf(Global::PreLaunchCommand.id(), commandsGate);
    registerOverrideOf(Global::WrapperCommand.id(), commandsGate);
    registerOverrideOf(Global::PostExitCommand.id(), commandsGate);

    auto consoleGate = m_settings->registerSetting(Key::OverrideConsole);
    registerOverrideOf(Global::ShowConsole.id(), consoleGate);
    registerOverrideOf(Global::AutoCloseConsole.id(), consoleGate);
    registerOverrideOf(Global::ShowConsoleOnError.id(), consoleGate);
    registerOverrideOf(Global::LogPrePostOutput.id(), consoleGate);
    // These two have no gate setting of their own, unlike the console keys above.
    registerPassthroughOf(Global::ConsoleMaxLines.id());
    registerPassthroughOf(Global::ConsoleOverflowStop.id());

    m_settings->registerSettings(Key::ManagedPack, Key::ManagedPackType, Key::ManagedPackID, Key::ManagedPackName,
                                 Key::ManagedPackVersionID, Key::ManagedPackVersionName, Key::ManagedPackURL, Key::Profiler);
}

BaseInstance::~BaseInstance() = default;

// Declares the instance's version of a global key, with `gate` as the setting that governs the
// override. A null global settings object is treated like a missing key.
void BaseInstance::registerOverrideOf(const QString &id, const std::shared_ptr<Setting> &gate)
{
    // Without the global key (a launcher that has not registered it) the instance keeps a value
    // of its own, so the key still reads and writes instead of crashing the settings layer.
    auto global = m_global_settings ? m_global_settings->getSetting(id) : nullptr;
    if (global)
        m_settings->declareOverride(global, gate);
    else
        m_settings->declareSetting(id);
}

// Works like registerOverrideOf() but passes no gate; without the global key the instance likewise
// gets a plain setting of its own.
void BaseInstance::registerPassthroughOf(const QString &id)
{
    auto global = m_global_settings ? m_global_settings->getSetting(id) : nullptr;
    if (global)
        m_settings->declarePassthrough(global, nullptr);
    else
        m_settings->declareSetting(id);
}

QString BaseInstance::id() const
{
    // The last path component is the id: a root of "/data/instances/foo" gives "foo". A root
    // ending in a slash would give an empty id, so m_rootDir must not have one.
    return QFileInfo(m_rootDir).fileName();
}

QString BaseInstance::name() const
{
    return m_settings->get(InstanceSettingKeys::name);
}

void BaseInstance::setName(const QString &name)
{
    m_settings->set(InstanceSettingKeys::name, name);
    emit propertiesChanged(this);
}

QString BaseInstance::iconKey() const
{
    return m_settings->get(InstanceSettingKeys::iconKey);
}

void BaseInstance::setIconKey(const QString &key)
{
    m_settings->set(InstanceSettingKeys::iconKey, key);
    emit propertiesChanged(this);
}

QString BaseInstance::notes() const
{
    return m_settings->get(InstanceSettingKeys::notes);
}

void BaseInstance::setNotes(const QString &notes)
{
    // Unlike setName() and setIconKey(), this emits no propertiesChanged, so listeners are not
    // told about edited notes.
    m_settings->set(InstanceSettingKeys::notes, notes);
}

QString BaseInstance::instanceType() const
{
    return m_settings->get(InstanceSettingKeys::InstanceType);
}

QString BaseInstance::windowTitle() const
{
    return BuildConfig.productDisplayName + QStringLiteral(": ") + name();
}

bool BaseInstance::isLegacy() const
{
    // The traits come from the kind; either of the two launch traits is enough.
    const auto t = traits();
    return t.contains(QStringLiteral("legacyLaunch")) || t.contains(QStringLiteral("alphaLaunch"));
}

void BaseInstance::regenerateUuid()
{
    // Id128 gives 32 hexadecimal digits without braces or hyphens. The member and the stored key
    // are set together, since uuid() answers from the member alone.
    m_uuid = QUuid::createUuid().toString(QUuid::Id128);
    m_settings->set(InstanceSettingKeys::uuid, m_uuid);
}

bool BaseInstance::syncInstanceDirName(const QString &newRoot) const
{
    // QFile::rename refuses a target that exists, so an unchanged path would fail; it counts as
    // success instead.
    if (newRoot == m_rootDir)
        return true;
    return QFile::rename(m_rootDir, newRoot);
}

bool BaseInstance::reloadSettings()
{
    return m_settings->reload();
}

void BaseInstance::changeStatus(Status newStatus)
{
    const Status old = m_status;
    // The member changes before the signal goes out, so a slot that asks currentStatus() already
    // sees the new status. Setting the same status again emits nothing.
    m_status = newStatus;
    if (old != newStatus)
        emit statusChanged(old, newStatus);
}

void BaseInstance::invalidate()
{
    changeStatus(Status::Gone);
    qDebug() << "Instance" << id() << "has been invalidated.";
}

void BaseInstance::setCrashed(bool crashed)
{
    // An unchanged value returns early, so that repeated calls do not make listeners refresh for
    // nothing. The other flag setters below follow the same pattern.
    if (m_crashed == crashed)
        return;
    m_crashed = crashed;
    emit propertiesChanged(this);
}

void BaseInstance::setUpdateAvailable(bool available)
{
    if (m_updateAvailable == available)
        return;
    m_updateAvailable = available;
    emit propertiesChanged(this);
}

void BaseInstance::setBroken(bool broken)
{
    if (m_broken == broken)
        return;
    m_broken = broken;
    emit propertiesChanged(this);
}

void BaseInstance::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    // Running has a signal of its own; propertiesChanged is not emitted here.
    emit runningStatusChanged(running);
}

// Called with true when play starts and with false when it ends; the second call turns the
// remembered start into stored seconds. It does not touch m_running, which setRunning() controls.
void BaseInstance::setMinecraftRunning(bool running)
{
    // With recording off, neither the start, the last launch time nor the session is stored by
    // this method.
    if (!settings()->get(GlobalSettingKeys::RecordGameTime))
        return;
    if (running) {
        m_timeStarted = QDateTime::currentDateTime();
        setLastLaunch(m_timeStarted.toMSecsSinceEpoch());
        return;
    }
    // Without any recorded start the session counts as 0 seconds. With a stored total of 3600 and
    // a session of 120 seconds, the total becomes 3720 and the last session 120.
    const qint64 session = m_timeStarted.isValid() ? m_timeStarted.secsTo(QDateTime::currentDateTime()) : 0;
    auto s = settings();
    s->set(InstanceSettingKeys::totalTimePlayed, s->get(InstanceSettingKeys::totalTimePlayed) + session);
    s->set(InstanceSettingKeys::lastTimePlayed, qint64(session));
    emit propertiesChanged(this);
}

void BaseInstance::setLastLaunch(qint64 msSinceEpoch)
{
    m_settings->set(InstanceSettingKeys::lastLaunchTime, msSinceEpoch);
    emit propertiesChanged(this);
}

qint64 BaseInstance::lastLaunch() const
{
    return m_settings->get(InstanceSettingKeys::lastLaunchTime);
}

qint64 BaseInstance::totalTimePlayed() const
{
    // The stored total lacks the session in progress, so that is added on the fly: 3600 stored and
    // 60 seconds into a running session gives 3660. Nothing is written.
    const qint64 stored = m_settings->get(InstanceSettingKeys::totalTimePlayed);
    if (m_running && m_timeStarted.isValid())
        return stored + m_timeStarted.secsTo(QDateTime::currentDateTime());
    return stored;
}

qint64 BaseInstance::lastTimePlayed() const
{
    // While running, the answer is the current session so far, not the stored previous one, and 0
    // when no start was recorded.
    if (m_running)
        return m_timeStarted.isValid() ? m_timeStarted.secsTo(QDateTime::currentDateTime()) : 0;
    return m_settings->get(InstanceSettingKeys::lastTimePlayed);
}

void BaseInstance::resetTimePlayed()
{
    // Only stored values are reset; m_timeStarted stays, so a session in progress keeps counting.
    settings()->reset(InstanceSettingKeys::totalTimePlayed);
    settings()->reset(InstanceSettingKeys::lastTimePlayed);
}

void BaseInstance::setLaunchTask(shared_qobject_ptr<LaunchTask> task)
{
    // Emits nothing itself; launchTaskChanged is left to the caller.
    m_launchProcess = std::move(task);
}

QString BaseInstance::getPreLaunchCommand()
{
    // Read by its global id through the instance's settings, where the constructor declared it
    // with the commands gate. The other two commands work the same way.
    return settings()->get(GlobalSettingKeys::PreLaunchCommand);
}

QString BaseInstance::getWrapperCommand()
{
    return settings()->get(GlobalSettingKeys::WrapperCommand);
}

QString BaseInstance::getPostExitCommand()
{
    return settings()->get(GlobalSettingKeys::PostExitCommand);
}

bool BaseInstance::isManagedPack() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPack);
}

QString BaseInstance::getManagedPackType() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPackType);
}

QString BaseInstance::getManagedPackID() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPackID);
}

QString BaseInstance::getManagedPackName() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPackName);
}

QString BaseInstance::getManagedPackVersionID() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPackVersionID);
}

QString BaseInstance::getManagedPackVersionName() const
{
    return m_settings->get(InstanceSettingKeys::ManagedPackVersionName);
}

void BaseInstance::setManagedPack(const QString &type, const QString &id, const QString &name,
                                  const QString &versionId, const QString &version)
{
    m_settings->set(InstanceSettingKeys::ManagedPack, true);
    m_settings->set(InstanceSettingKeys::ManagedPackType, type);
    m_settings->set(InstanceSettingKeys::ManagedPackID, id);
    m_settings->set(InstanceSettingKeys::ManagedPackName, name);
    m_settings->set(InstanceSettingKeys::ManagedPackVersionID, versionId);
    m_settings->set(InstanceSettingKeys::ManagedPackVersionName, version);
}

// Takes over the pack record of `other` field by field, then may drop this instance's own Java
// choice.
void BaseInstance::copyManagedPack(BaseInstance &other)
{
    m_settings->set(InstanceSettingKeys::ManagedPack, other.isManagedPack());
    m_settings->set(InstanceSettingKeys::ManagedPackType, other.getManagedPackType());
    m_settings->set(InstanceSettingKeys::ManagedPackID, other.getManagedPackID());
    m_settings->set(InstanceSettingKeys::ManagedPackName, other.getManagedPackName());
    m_settings->set(InstanceSettingKeys::ManagedPackVersionID, other.getManagedPackVersionID());
    m_settings->set(InstanceSettingKeys::ManagedPackVersionName, other.getManagedPackVersionName());

    if (m_global_settings && m_global_settings->get(GlobalSettingKeys::AutomaticJavaSwitch)) {
        // settings() is needed here, not m_settings: the base constructor does not register the
        // Java keys, so the kind must have loaded its own first.
        auto s = settings();
        if (s->get(InstanceSettingKeys::AutomaticJava) && s->get(InstanceSettingKeys::OverrideJavaLocation)) {
            s->set(InstanceSettingKeys::OverrideJavaLocation, false);
            s->set(GlobalSettingKeys::JavaPath, QString());
        }
    }
}

QStringList BaseInstance::getLinkedInstances() const
{
    return Json::toStringList(m_settings->get(InstanceSettingKeys::linkedInstances));
}

void BaseInstance::setLinkedInstances(const QStringList &list)
{
    m_settings->set(InstanceSettingKeys::linkedInstances, Json::fromStringList(list));
}

void BaseInstance::addLinkedInstanceId(const QString &id)
{
    auto list = getLinkedInstances();
    // Duplicates are not checked for, so the same id can be listed twice; removeLinkedInstanceId()
    // allows for that.
    list.append(id);
    setLinkedInstances(list);
}

bool BaseInstance::removeLinkedInstanceId(const QString &id)
{
    auto list = getLinkedInstances();
    // Removes every occurrence: taking "a" from a, b, a leaves b. The list is written back even
    // when nothing matched, and the result tells whether anything did.
    const bool removed = list.removeAll(id) > 0;
    setLinkedInstances(list);
    return removed;
}

bool BaseInstance::isLinkedToInstanceId(const QString &id) const
{
    return getLinkedInstances().contains(id, Qt::CaseSensitive);
}

// Reads the stored JSON leniently: text that is not a JSON array gives an empty list, and a
// malformed entry is skipped without losing the others.
QList<ShortcutData> BaseInstance::shortcuts() const
{
    QList<ShortcutData> result;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(m_settings->get(InstanceSettingKeys::shortcuts).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return result;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        if (!object.contains(QStringLiteral("name")) || !object.contains(QStringLiteral("filePath"))
            || !object.contains(QStringLiteral("target")))
            continue;
        const QJsonValue nameValue = object.value(QStringLiteral("name"));
        const QJsonValue pathValue = object.value(QStringLiteral("filePath"));
        const QJsonValue targetValue = object.value(QStringLiteral("target"));
        // toInt(-1) yields -1 for a number that is not whole, so 1.5 or a string such as "1" ends
        // up as -1 and is rejected by the range check below.
        const int target = targetValue.isDouble() ? targetValue.toInt(-1) : -1;
        // The range must match the values of ShortcutTarget, because the number is cast to it
        // unchecked further down; a new target needs a higher limit here.
        if (!nameValue.isString() || !pathValue.isString() || target < 0 || target > 2)
            continue;
        const QString path = pathValue.toString();
        // A shortcut whose file has been deleted is left out of the result, while the stored text
        // stays as it is until the next setShortcuts().
        if (!QFileInfo::exists(path)) {
            qWarning() << "Shortcut" << nameValue.toString() << "for instance" << name() << "have non-existent path" << path;
            continue;
        }
        result.append({nameValue.toString(), path, static_cast<ShortcutTarget>(target)});
    }
    return result;
}

void BaseInstance::setShortcuts(const QList<ShortcutData> &shortcuts)
{
    QJsonArray array;
    for (const auto &shortcut : shortcuts) {
        QJsonObject object;
        // These key names and the numeric target are what shortcuts() expects; an entry lacking
        // one of them would be skipped on reading.
        object.insert(QStringLiteral("name"), shortcut.name);
        object.insert(QStringLiteral("filePath"), shortcut.filePath);
        object.insert(QStringLiteral("target"), static_cast<int>(shortcut.target));
        array.append(object);
    }
    m_settings->set(InstanceSettingKeys::shortcuts, QString::fromUtf8(Json::toText(array)));
}

void BaseInstance::registerShortcut(const ShortcutData &shortcut)
{
    // Starts from the filtered list, so writing it back also drops stored entries that are
    // malformed or whose file is gone.
    auto list = shortcuts();
    list.append(shortcut);
    qDebug() << "Registering shortcut for instance" << id() << "with name" << shortcut.name << "and path"
             << shortcut.filePath;
    setShortcuts(list);
}

QStringList BaseInstance::extraArguments()
{
    return Commandline::splitArgs(settings()->get(GlobalSettingKeys::JvmArgs));
}

SettingsObjectPtr BaseInstance::settings()
{
    // Runs on every call, so a kind's loadSpecificSettings() must tolerate being called
    // repeatedly.
    loadSpecificSettings();
    return m_settings;
}

bool BaseInstance::canLaunch() const
{
    return !isBroken() && !isRunning();
}

void BaseInstance::iconUpdated(QString key)
{
    // Every instance can receive any key; only the one using that icon reports a change.
    if (iconKey() == key)
        emit propertiesChanged(this);
}

int getConsoleMaxLines(SettingsObject *settings)
{
    const QVariant value = settings->variant(GlobalSettingKeys::ConsoleMaxLines);
    bool ok = false;
    // Only text that does not convert to an int falls through to the default; zero and negative
    // numbers are returned as stored, and `settings` must not be null.
    const int lines = value.toInt(&ok);
    if (ok)
        return lines;
    auto setting = settings->getSetting(GlobalSettingKeys::ConsoleMaxLines);
    // The fallback is the setting's own default, or 0 when the key is not registered.
    const int fallback = setting ? setting->defValue().toInt() : 0;
    qWarning() << "ConsoleMaxLines has nonsensical value, defaulting to" << fallback;
    return fallback;
}

bool shouldStopOnConsoleOverflow(SettingsObject *settings)
{
    return settings->get(GlobalSettingKeys::ConsoleOverflowStop);
}
