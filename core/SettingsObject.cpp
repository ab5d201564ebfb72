/*
 * Keeps a table of declared settings by id and builds each Setting object only when it is first
 * asked for. A write goes from set() to the Setting, which calls back into settingChanged(); that
 * hands the value to changeSetting() and then emits the signal. Ids of folders take a longer way:
 * a second setting holds a bookmark for the folder, and reads and writes keep the path, the
 * bookmark and the access in m_sandboxedFileAccess in step.
 */
#include "SettingsObject.h"

#include <QDebug>
#include <QDir>
#include <QLoggingCategory>

#include "GlobalSettingKeys.h"
#include "OverrideSetting.h"
#include "PassthroughSetting.h"
#include "Setting.h"

Q_LOGGING_CATEGORY(settingsLogC, "launcher.settings")

namespace {

// The ending of the id alone decides whether a setting is treated as a folder with a bookmark.
bool isFolderId(const QString &id)
{
    return id.endsWith(QLatin1String("Dir"));
}

QString bookmarkId(const QString &id)
{
    return GlobalSettingKeys::FolderBookmark(id).id();
}

QString workingDirectory()
{
    return QDir::current().absolutePath();
}

}  // namespace

SettingsObject::SettingsObject(QObject *parent) : QObject(parent) {}

SettingsObject::~SettingsObject()
{
    // A setting held elsewhere (an instance's override of a global one) outlives this object:
    // it falls back to its default and stores nothing.
    for (const Entry &entry : std::as_const(m_settings)) {
        if (entry.made && entry.made->m_storage == this)
            entry.made->m_storage = nullptr;
    }
    m_settings.clear();
}

// Records what is needed to build the setting later, under its first synonym. A duplicate id
// leaves the earlier entry untouched.
bool SettingsObject::declare(QStringList synonyms, QVariant defVal)
{
    if (synonyms.isEmpty())
        return false;
    const QString id = synonyms.first();
    if (m_settings.contains(id)) {
        qCritical() << qPrintable(QStringLiteral("Failed to register setting %1. ID already exists.").arg(id));
        return false;
    }
    Entry &entry = m_settings[id];
    entry.synonyms = std::move(synonyms);
    entry.defVal = std::move(defVal);
    return true;
}

// The wrapper takes the id of `original`, so `original` must not be null and must be registered in
// another settings object; in this one its id would count as a duplicate.
bool SettingsObject::declareWrapper(Entry::Kind kind, std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate)
{
    const QString id = original->id();
    if (m_settings.contains(id)) {
        qCritical() << qPrintable(QStringLiteral("Failed to register setting %1. ID already exists.").arg(id));
        return false;
    }
    Entry &entry = m_settings[id];
    entry.kind = kind;
    entry.original = std::move(original);
    entry.gate = std::move(gate);
    return true;
}

// Builds the setting on the first request and keeps it in the entry, so later requests get the
// same object and its signal connections hold.
const std::shared_ptr<Setting> &SettingsObject::make(const Entry &entry) const
{
    if (entry.made)
        return entry.made;
    switch (entry.kind) {
    case Entry::Kind::Plain:
        // A default given as a function is computed here, at the first request, and not when the
        // setting is declared.
        entry.made = std::make_shared<Setting>(entry.synonyms, entry.makeDefault ? entry.makeDefault() : entry.defVal);
        break;
    case Entry::Kind::Override:
        entry.made = std::make_shared<OverrideSetting>(entry.original, entry.gate);
        break;
    case Entry::Kind::Passthrough:
        entry.made = std::make_shared<PassthroughSetting>(entry.original, entry.gate);
        break;
    }
    // Lookups are const, yet the setting must be able to write through its owner, hence the cast.
    entry.made->m_storage = const_cast<SettingsObject *>(this);
    return entry.made;
}

std::shared_ptr<Setting> SettingsObject::registerSetting(QStringList synonyms, QVariant defVal)
{
    // Taken before the list is moved away; value(0) gives an empty id for an empty list, which
    // declare() then refuses.
    const QString id = synonyms.value(0);
    if (!declare(std::move(synonyms), std::move(defVal)))
        return nullptr;
    return getSetting(id);
}

std::shared_ptr<Setting> SettingsObject::registerOverride(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate)
{
    // Read first, because `original` is moved into the entry by the next call.
    const QString id = original->id();
    if (!declareWrapper(Entry::Kind::Override, std::move(original), std::move(gate)))
        return nullptr;
    return getSetting(id);
}

std::shared_ptr<Setting> SettingsObject::registerPassthrough(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate)
{
    const QString id = original->id();
    if (!declareWrapper(Entry::Kind::Passthrough, std::move(original), std::move(gate)))
        return nullptr;
    return getSetting(id);
}

// Unlike registerOverride(), this builds no object and returns nothing; a duplicate id shows only
// in the log.
void SettingsObject::declareOverride(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate)
{
    declareWrapper(Entry::Kind::Override, std::move(original), std::move(gate));
}

void SettingsObject::declarePassthrough(std::shared_ptr<Setting> original, std::shared_ptr<Setting> gate)
{
    declareWrapper(Entry::Kind::Passthrough, std::move(original), std::move(gate));
}

std::shared_ptr<Setting> SettingsObject::getSetting(const QString &id) const
{
    const auto it = m_settings.constFind(id);
    if (it == m_settings.cend())
        return nullptr;
    return make(*it);
}

std::shared_ptr<Setting> SettingsObject::getOrRegisterSetting(const QString &id, QVariant defVal)
{
    // An existing setting keeps its own default, and `defVal` is ignored.
    if (auto existing = getSetting(id))
        return existing;
    return registerSetting(id, defVal);
}

bool SettingsObject::contains(const QString &id)
{
    return m_settings.contains(id);
}

QVariant SettingsObject::get(const QString &id)
{
    auto setting = getSetting(id);
    if (!setting)
        qCWarning(settingsLogC).noquote() << QStringLiteral("Read of the setting %1, which nobody registered.").arg(id);
    // Reading a folder can do more than read: it may create a bookmark, start access, and return a
    // path other than the stored text.
    if (isFolderId(id))
        return getPathFromBookmark(id);
    if (setting)
        return setting->get();
    return {};
}

bool SettingsObject::set(const QString &id, QVariant value)
{
    auto setting = getSetting(id);
    if (!setting) {
        qCWarning(settingsLogC).noquote() << QStringLiteral("Error changing setting %1. Setting doesn't exist.").arg(id);
        return false;
    }
    // A folder whose bookmark cannot be made is refused as a whole: storing the text anyway
    // would report success while the old bookmarked folder stays in force.
    if (value.typeId() == QMetaType::QString && isFolderId(id) && !setPathWithBookmark(id, value.toString()))
        return false;
    // For the default folder or one under the working folder, setPathWithBookmark() has stored no
    // path, so it is stored here. For other folders it has, and Setting::set() drops an equal
    // value.
    setting->set(value);
    return true;
}

void SettingsObject::reset(const QString &id) const
{
    if (auto setting = getSetting(id))
        setting->reset();
    else
        qCWarning(settingsLogC).noquote() << QStringLiteral("Reset of the setting %1, which nobody registered.").arg(id);
}

bool SettingsObject::reload()
{
    // A setting nobody has asked for yet has nobody to tell.
    for (const Entry &entry : std::as_const(m_settings)) {
        if (entry.made)
            entry.made->set(entry.made->get());
    }
    return true;
}

void SettingsObject::settingChanged(const Setting &setting, const QVariant &value)
{
    // Setting::set() calls this before emitting its own signal, so listeners of this object hear
    // of the change before listeners of the setting.
    changeSetting(setting, value);
    emit SettingChanged(setting, value);
}

void SettingsObject::settingWasReset(const Setting &setting)
{
    resetSetting(setting);
    emit settingReset(setting);
}

// The stored text is returned as it is for the default and for folders under the working folder;
// for others the bookmark decides, and the text is the fallback when it does not resolve.
QString SettingsObject::getPathFromBookmark(const QString &id)
{
    auto setting = getSetting(id);
    if (!setting) {
        qCritical() << qPrintable(QStringLiteral("Error changing setting %1. Setting doesn't exist.").arg(id));
        return {};
    }
    const QVariant value = setting->get();
    const QString path = value.toString();
    if (value == setting->defValue())
        return path;
    const QString current = workingDirectory();
    // A relative path is taken from the working folder: with "/srv/app", the text "mods" means
    // "/srv/app/mods" and needs no bookmark.
    if (QDir(path).absolutePath().startsWith(current))
        return path;

    auto bookmarkSetting = getSetting(bookmarkId(id));
    if (!bookmarkSetting) {
        qCritical() << qPrintable(QStringLiteral("Error changing setting %1. Bookmark setting doesn't exist.").arg(id));
        return {};
    }
    QByteArray bookmark = bookmarkSetting->get().toByteArray();
    // A path stored without a bookmark gets one on its first read. The path is returned whether or
    // not that succeeds.
    if (bookmark.isEmpty()) {
        qDebug() << "Creating bookmark for" << id << "at" << path;
        setPathWithBookmark(id, path);
        return path;
    }
    bool stale = false;
    const QUrl url = m_sandboxedFileAccess.securityScopedBookmarkToURL(bookmark, stale);
    if (!url.isValid())
        return path;
    const QString resolved = url.path(QUrl::FullyDecoded);
    // Path and renewed bookmark are written back together, so that the two keep naming the same
    // folder.
    if (stale) {
        setting->set(resolved);
        bookmarkSetting->set(bookmark);
    }
    // Repeated reads are harmless here: access already held is left as it is.
    m_sandboxedFileAccess.startUsingSecurityScopedBookmark(bookmark, stale);
    // With the working folder "/srv/app", a bookmark that resolves to "/srv/app/mods" is returned
    // as "mods".
    if (resolved.startsWith(current))
        return QDir(current).relativeFilePath(resolved);
    return resolved;
}

// The checks that can fail come before the first write, so a refusal leaves the stored path and
// bookmark as they were.
bool SettingsObject::setPathWithBookmark(const QString &id, const QString &path)
{
    auto setting = getSetting(id);
    if (!setting) {
        qCritical() << qPrintable(QStringLiteral("Error changing setting %1. Setting doesn't exist.").arg(id));
        return false;
    }
    if (!QDir(path).exists()) {
        qCritical() << qPrintable(QStringLiteral("Error changing setting %1. Path doesn't exist.").arg(id));
        return false;
    }
    const QString absolute = QDir(path).absolutePath();
    auto bookmarkSetting = getSetting(bookmarkId(id));
    // Such a folder needs no bookmark, so one left from an earlier folder is reset. The path
    // itself is not stored here; set() does that afterwards.
    if (path == setting->defValue().toString() || absolute.startsWith(workingDirectory())) {
        if (bookmarkSetting)
            bookmarkSetting->reset();
        return true;
    }
    QByteArray bookmark = m_sandboxedFileAccess.pathToSecurityScopedBookmark(absolute);
    if (bookmark.isEmpty()) {
        qCritical() << qPrintable(QStringLiteral("Failed to create bookmark for %1 - no access?").arg(id));
        return false;
    }
    if (bookmarkSetting) {
        // The old bookmark must be read before the new one replaces it, or its access could not be
        // ended. When the same folder is chosen again, old and new are equal: the stop also ends
        // the access just begun, and the start below takes it up again.
        QByteArray old = bookmarkSetting->get().toByteArray();
        m_sandboxedFileAccess.stopUsingSecurityScopedBookmark(old);
        bookmarkSetting->set(bookmark);
        bool stale = false;
        m_sandboxedFileAccess.startUsingSecurityScopedBookmark(bookmark, stale);
    }
    // Stored after the bookmark, so a listener that reads the folder on this change already finds
    // the new bookmark. The text is kept as given, while the bookmark is made from the absolute
    // path.
    setting->set(path);
    return true;
}
