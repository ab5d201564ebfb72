/*
 * Keeps an in-memory index of cached files, grouped by named base folder, and mirrors it to one
 * JSON file. Bases have to be registered before the index is loaded, since stored entries of an
 * unknown base are skipped. A lookup checks the entry against the file on disk and answers with
 * either the indexed entry or a fresh stale one, which is accepted into the index only once its
 * stale flag is cleared. Changes restart a timer so that many of them share one save, and
 * destruction saves whatever is left.
 */
#include "HttpMetaCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Digest.h"
#include "core/Json.h"
#include "Logging.h"

namespace {

qint64 modificationTimeMs(const QFileInfo &info)
{
    return info.fileTime(QFileDevice::FileModificationTime).toUTC().toMSecsSinceEpoch();
}

// JSON numbers are held as doubles, so integers are exact up to 2^53, far above a present-day time
// in milliseconds (about 1.7e12). A missing or non-numeric value reads as 0.
qint64 readInteger(const QJsonObject &object, const QString &key)
{
    return qint64(object.value(key).toDouble());
}

}  // namespace

// Only remembers where the index lives; nothing is read until Load is called.
HttpMetaCache::HttpMetaCache(QString path) : QObject(), m_index_file(path)
{
    saveBatchingTimer.setSingleShot(true);
    saveBatchingTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&saveBatchingTimer, &QTimer::timeout, this, &HttpMetaCache::SaveNow);
}

// Changes still waiting for the timer would be lost without this last save.
HttpMetaCache::~HttpMetaCache()
{
    saveBatchingTimer.stop();
    SaveNow();
}

// The first root given for a base wins: a repeated call changes neither the root nor the entries
// already held.
void HttpMetaCache::addBase(QString base, QString base_root)
{
    if (m_entries.contains(base))
        return;
    EntryMap map;
    map.base_path = base_root;
    m_entries.insert(base, map);
}

QString HttpMetaCache::getBasePath(QString base)
{
    auto it = m_entries.constFind(base);
    return it == m_entries.constEnd() ? QString() : it->base_path;
}

MetaEntry::Ptr HttpMetaCache::getEntry(QString base, QString resource_path)
{
    auto it = m_entries.constFind(base);
    if (it == m_entries.constEnd())
        return {};
    return it->entry_list.value(resource_path);
}

// The new entry is not put into the index. With an unknown base its basePath stays empty, and
// updateEntry will refuse it later.
MetaEntry::Ptr HttpMetaCache::staleEntry(QString base, QString resource_path)
{
    auto entry = std::make_shared<MetaEntry>();
    entry->base = base;
    entry->basePath = getBasePath(base);
    entry->path = resource_path;
    entry->stale = true;
    return entry;
}

// Judges the text alone, without looking at the disk, and applies the Windows forms on every
// platform. "a/b..c" passes because only a whole ".." segment counts, while "a/../b" is refused
// even though it would end up inside the base.
bool HttpMetaCache::isConfinedPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        QDir::isAbsolutePath(path))
        return false;
    // Catches drive-relative paths such as "C:foo" too, which QDir does not count as absolute.
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (driveLetter.match(path).hasMatch())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString &segment : path.split(separators)) {
        if (segment == QLatin1String(".."))
            return false;
    }
    return true;
}

// Drops the index record only; the file stays on disk, and no save is scheduled here.
void HttpMetaCache::removeEntry(const MetaEntry::Ptr &entry)
{
    auto it = m_entries.find(entry->base);
    if (it != m_entries.end())
        it->entry_list.remove(entry->path);
}

// Never answers null: whatever fails a check comes back as a new stale entry.
MetaEntry::Ptr HttpMetaCache::resolveEntry(QString base, QString resource_path, QString expected_etag)
{
    // Cleaned before the lookup, so that the key matches the path staleEntry hands out and
    // updateEntry later stores under.
    resource_path = FS::RemoveInvalidPathChars(resource_path);
    if (!isConfinedPath(resource_path)) {
        // The cache sink refuses such an entry, so nothing is written outside the base.
        qCWarning(taskHttpMetaCacheLogC) << "Refusing cache path outside its base:" << resource_path;
        return staleEntry(base, resource_path);
    }

    auto entry = getEntry(base, resource_path);
    if (!entry)
        return staleEntry(base, resource_path);

    const QString real_path = FS::PathCombine(getBasePath(base), resource_path);
    const QFileInfo finfo(real_path);
    if (!finfo.isFile() || !finfo.isReadable()) {
        removeEntry(entry);
        return staleEntry(base, resource_path);
    }

    // An empty expected etag means the caller has no demand, and the stored one is not compared.
    if (!expected_etag.isEmpty() && expected_etag != entry->etag) {
        removeEntry(entry);
        return staleEntry(base, resource_path);
    }

    const qint64 file_last_changed = modificationTimeMs(finfo);
    // A changed time alone does not condemn the file: if the MD5 still matches, the new time is
    // recorded, which spares the hashing at the next lookup. A file that cannot be opened yields a
    // stale answer but keeps its index entry.
    if (file_last_changed != entry->lastChangedTimestamp) {
        QFile input(real_path);
        if (!input.open(QIODevice::ReadOnly)) {
            qWarning() << "Failed to open file" << real_path << "for reading:" << input.errorString();
            return staleEntry(base, resource_path);
        }
        // Hashed in blocks: cached files can be large archives.
        Digest::Accumulator md5(QCryptographicHash::Md5);
        md5.addData(&input);
        if (QString::fromLatin1(md5.result().toHex()) == entry->md5sum) {
            entry->lastChangedTimestamp = file_last_changed;
            SaveEventually();
        } else {
            removeEntry(entry);
            return staleEntry(base, resource_path);
        }
    }

    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 changed = file_last_changed / 1000;
    // Age is counted from the file's modification time, in seconds, on top of currentAge. With
    // changed = 1000, maxAge = 600 and now = 1300, 300 seconds remain: a currentAge of 299 keeps
    // the entry, 300 removes it.
    if (!entry->eternal && entry->currentAge >= changed + entry->maxAge - now) {
        qCWarning(taskNetLogC) << "[HttpMetaCache]" << "Removing cache entry because of old age!";
        removeEntry(entry);
        return staleEntry(base, resource_path);
    }

    // The index file does not store the base folder, so a loaded entry gets it here.
    entry->basePath = getBasePath(base);
    return entry;
}

// Stores the shared pointer itself, replacing an entry with the same path. The entry must not be
// null and its stale flag must already be cleared.
bool HttpMetaCache::updateEntry(MetaEntry::Ptr stale_entry)
{
    auto it = m_entries.find(stale_entry->base);
    if (it == m_entries.end()) {
        qCCritical(taskHttpMetaCacheLogC) << "Cannot add entry with unknown base:" << stale_entry->base.toLocal8Bit();
        return false;
    }
    if (stale_entry->stale) {
        qCCritical(taskHttpMetaCacheLogC) << "Cannot add stale entry:" << stale_entry->getFullPath().toLocal8Bit();
        return false;
    }
    if (!isConfinedPath(stale_entry->path)) {
        qCCritical(taskHttpMetaCacheLogC) << "Cannot add entry outside its base:" << stale_entry->path.toLocal8Bit();
        return false;
    }
    it->entry_list[stale_entry->path] = stale_entry;
    SaveEventually();
    return true;
}

// The entry stays in the map, marked; the next save leaves it out. Its file is not touched.
bool HttpMetaCache::evictEntry(MetaEntry::Ptr entry)
{
    if (!entry)
        return false;
    entry->stale = true;
    SaveEventually();
    return true;
}

bool HttpMetaCache::evictAll()
{
    bool ret = true;
    // Entries are marked stale before the map lets go of them, so that anyone still holding a
    // pointer sees the eviction. A folder that cannot be emptied makes the result false without
    // stopping the other bases.
    for (const QString &base : m_entries.keys()) {
        auto &map = m_entries[base];
        qCDebug(taskHttpMetaCacheLogC) << "Evicting base" << base;
        for (const auto &entry : std::as_const(map.entry_list)) {
            if (!evictEntry(entry))
                qCWarning(taskHttpMetaCacheLogC) << "Unexpected missing cache entry";
        }
        map.entry_list.clear();
        ret &= FS::deleteContents(map.base_path);
    }
    return ret;
}

// Each call starts the 30 seconds over, so the save comes only after a quiet spell of that length.
void HttpMetaCache::SaveEventually()
{
    saveBatchingTimer.stop();
    saveBatchingTimer.start(30000);
}

// Adds to what the map already holds, replacing entries with the same base and path. An unreadable
// index or one of another version leaves the map as it was.
void HttpMetaCache::Load()
{
    if (m_index_file.isNull())
        return;

    QFile index(m_index_file);
    if (!index.open(QIODevice::ReadOnly))
        return;

    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(index.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCritical() << QStringLiteral("Failed to parse HttpMetaCache file: %1 at offset %2")
                           .arg(error.errorString(), QString::number(error.offset));
        return;
    }
    if (!json.isObject()) {
        qCritical() << "HttpMetaCache root should be an object.";
        return;
    }
    const QJsonObject root = json.object();
    if (root.value(QStringLiteral("version")).toString() != QLatin1String("1"))
        return;

    for (const QJsonValue &element : root.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject element_obj = element.toObject();
        const QString base = element_obj.value(QStringLiteral("base")).toString();
        if (!m_entries.contains(base))
            continue;

        auto &entrymap = m_entries[base];
        auto foo = std::make_shared<MetaEntry>();
        foo->base = base;
        foo->path = element_obj.value(QStringLiteral("path")).toString();
        // The path comes from a file and is later joined to the base folder, so it has to pass the
        // same check as a new entry.
        if (!isConfinedPath(foo->path)) {
            qCWarning(taskHttpMetaCacheLogC) << "Dropping cache entry outside its base:" << foo->path;
            continue;
        }
        foo->md5sum = element_obj.value(QStringLiteral("md5sum")).toString();
        foo->etag = element_obj.value(QStringLiteral("etag")).toString();
        foo->lastChangedTimestamp = readInteger(element_obj, QStringLiteral("last_changed_timestamp"));
        foo->remoteChangedTimestamp = element_obj.value(QStringLiteral("remote_changed_timestamp")).toString();
        foo->eternal = element_obj.value(QStringLiteral("eternal")).toBool();
        if (!foo->eternal) {
            foo->currentAge = readInteger(element_obj, QStringLiteral("current_age"));
            foo->maxAge = readInteger(element_obj, QStringLiteral("max_age"));
        }
        entrymap.entry_list[foo->path] = foo;
    }
}

// Rewrites the whole index from memory, without the stale entries.
void HttpMetaCache::SaveNow()
{
    if (m_index_file.isNull())
        return;

    qsizetype count = 0;
    for (const auto &group : std::as_const(m_entries))
        count += group.entry_list.size();
    qCDebug(taskHttpMetaCacheLogC) << "Saving metacache with" << count << "entries";

    QJsonObject toplevel;
    Json::writeString(toplevel, QStringLiteral("version"), QStringLiteral("1"));
    QJsonArray entriesArr;
    for (const auto &group : std::as_const(m_entries)) {
        for (const auto &entry : group.entry_list) {
            if (entry->stale)
                continue;
            QJsonObject entryObj;
            Json::writeString(entryObj, QStringLiteral("base"), entry->base);
            Json::writeString(entryObj, QStringLiteral("path"), entry->path);
            Json::writeString(entryObj, QStringLiteral("md5sum"), entry->md5sum);
            Json::writeString(entryObj, QStringLiteral("etag"), entry->etag);
            entryObj.insert(QStringLiteral("last_changed_timestamp"), double(entry->lastChangedTimestamp));
            Json::writeString(entryObj, QStringLiteral("remote_changed_timestamp"), entry->remoteChangedTimestamp);
            if (entry->eternal) {
                entryObj.insert(QStringLiteral("eternal"), true);
            } else {
                entryObj.insert(QStringLiteral("current_age"), double(entry->currentAge));
                entryObj.insert(QStringLiteral("max_age"), double(entry->maxAge));
            }
            entriesArr.append(entryObj);
        }
    }
    toplevel.insert(QStringLiteral("entries"), entriesArr);

    // This also runs from the destructor, where an escaping exception would end the program. After
    // a failed write the entries remain in memory for a later save.
    try {
        Json::write(toplevel, m_index_file);
    } catch (const Exception &e) {
        qCWarning(taskHttpMetaCacheLogC) << "Error writing cache:" << e.what();
    }
}
